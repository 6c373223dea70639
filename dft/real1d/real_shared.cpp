// Build-independent members of the real layer: the work-size queries of the
// real plan object and of its power-of-two sub-object, the block-layout
// compact twiddle table of the split step, and the cache limiter that every
// build's thread limiter list holds.
#include <cstdint>

#include "dft/real1d/d1d.h"
#include "dft/real1d/real1d.h"
#include "dft/realkernels/rpow2_obj.h"
#include "service/service.h"

extern "C" int zeb_dft_prim_real_work_size(const zeb_dft_prim_spec* p, int32_t* bytes) {
  if (!p || !bytes) return ZEB_PRIM_NULL;
  if (p->kind != ZEB_KIND_REAL) return ZEB_PRIM_BAD_KIND;
  *bytes = p->work_bytes;
  return 0;
}

extern "C" int zeb_dft_rdft_pow2_work_size(const void* sub, int32_t* bytes) {
  if (!sub || !bytes) return ZEB_PRIM_NULL;
  const zeb_dft_rkern_pow2_obj* o = static_cast<const zeb_dft_rkern_pow2_obj*>(sub);
  if (o->kind != ZEB_KIND_RPOW2) return ZEB_PRIM_BAD_KIND;
  *bytes = o->work_bytes > 0 ? o->work_bytes + 32 : 0;
  return 0;
}

// Blocks of four doubles for k = 2t+1 and 2t+2: Re w^k, Re w^k+1, Im w^k,
// Im w^k+1, from k = 1; c = ceil(N/4) entries' worth.
extern "C" double* zeb_dft_rdft_compact_twiddles(int32_t n, const double* w) {
  const int32_t c = (n + 3) / 4, blocks = (c + 1) / 2;
  double* t = static_cast<double*>(zeb_dft_prim_alloc_avx(16 * c + 16));
  if (!t) return nullptr;
  for (int32_t b = 0; b < blocks; ++b)
    for (int32_t lane = 0; lane < 2; ++lane) {
      int32_t k = 2 * b + 1 + lane;
      if (k >= n) k = 0;  // a surplus lane is never read
      t[4 * b + lane] = w[2 * k];
      t[4 * b + 2 + lane] = w[2 * k + 1];
    }
  return t;
}

// One thread when the data of one call fit the level-1 data cache.
extern "C" int32_t zeb_dft_d1d_cache_thread_limit(dfti_descriptor* d) {
  if (d->transform_count <= 1) return 0;
  int32_t sizes[5] = {0, 0, 0, 0, 0};
  zeb_serv_cache_sizes(sizes);
  const uint64_t c = (sizes[0] > 0 && sizes[1] > 0) ? (uint64_t)sizes[1] : 8192u;
  uint64_t b = (uint64_t)d->input_product * (uint64_t)d->transform_count;
  if (d->placement == DFTI_NOT_INPLACE) b *= 2;
  return b * 8 < c ? 1 : 0;
}
