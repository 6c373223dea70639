// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// Forward real-to-conjugate-even transform of one plane: the M rows of
// dimension 0 through the head's real kernel (N doubles in, H complex values
// out), then the H complex columns of dimension 1 through the next node's
// complex kernel.  The staged variant puts every row result in the caller's
// work array first, so a plane may overwrite its own input in any layout.
#include <cstdint>

#include "dft/parallel/z_blocks.h"
#include "dft/realmd/md_buffer.h"
#include "dft/realmd/realmd.h"
#include "dft/support/block_copy.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
#include "dft/realmd/plane_steps.h"
namespace {

using plane::gather_reals;

// Columns c0 ... c0 + count - 1 of M complex values, read from `src`
// (element stride ss, column distance sd) and written to `dst` (ds, dd), up
// to eight at a time through `block`, each run through the node's kernel.
int32_t columns_through(double* src, int64_t ss, int64_t sd, double* dst, int64_t ds, int64_t dd, int64_t count,
                        dfti_descriptor* node, zeb_dft_kernel k, double* block, void* work) {
  const int64_t m = node->length;
  for (int64_t c = 0; c < count; c += 8) {
    const int64_t v = count - c < 8 ? count - c : 8;
    ZEB_SFX(zeb_dft_block_gather)(m, v, block, m, src + 2 * c * sd, ss, sd);
    for (int64_t j = 0; j < v; ++j)
      if (int32_t s = k(block + 2 * j * m, block + 2 * j * m, node, work)) return s;
    ZEB_SFX(zeb_dft_block_scatter)(m, v, block, m, dst + 2 * c * dd, ds, dd);
  }
  return 0;
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" int32_t ZEB_SFX(zeb_dft_rmd_fwd_dz_plane)(double* in, double* out, const int64_t* is0_, const int64_t* is1_,
                                                     const int64_t* os0_, const int64_t* os1_, dfti_descriptor* d,
                                                     void* work) {
  dfti_descriptor* next = d->next;
  const int64_t n = d->length, m = next->length, h = n / 2 + 1, l = d->max_length;
  const int64_t is0 = *is0_, is1 = *is1_, os0 = *os0_, os1 = *os1_;
  double* buf = zeb_rmd_take(8 * m > l + 2 ? 8 * m : l + 2, 0);
  if (!buf) return 1;
  int32_t s = plane::forward_rows(d, d->plan.real_node_forward, in, out, is0, is1, os0, os1, m, buf, work);
  if (s == 0 && m > 1) {
    if (os0 == 1)
      s = ZEB_SFX(zeb_dft_z_columns_block)(out, os1, next->plan.node_forward, next, h, 1, nullptr, 3, work);
    else
      s = columns_through(out, os1, os0, out, os1, os0, h, next, next->plan.node_forward, buf, work);
  }
  zeb_rmd_give(buf);
  return s;
}

extern "C" int32_t ZEB_SFX(zeb_dft_rmd_fwd_dz_inplace_part)(double* in, double* out, const int64_t* is0_,
                                                            const int64_t* is1_, const int64_t* os0_,
                                                            const int64_t* os1_, double* rows, dfti_descriptor* d,
                                                            void* work) {
  dfti_descriptor* next = d->next;
  const int64_t n = d->length, m = next->length, h = n / 2 + 1;
  const int64_t is0 = *is0_, is1 = *is1_, os0 = *os0_, os1 = *os1_;
  for (int64_t j = 0; j < m; ++j) {
    double* r = rows + 2 * j * h;
    if (is0 != 1) gather_reals(r, in + j * is1, n, is0);
    if (int32_t s = d->plan.real_node_forward(is0 == 1 ? in + j * is1 : r, r, d, work)) return s;
  }
  if (m == 1) {
    ZEB_SFX(zeb_dft_block_scatter)(h, 1, rows, 0, out, os0, 0);
    return 0;
  }
  double* block = zeb_rmd_take(8 * m, 0);
  if (!block) return 1;
  const int32_t s = columns_through(rows, h, 1, out, os1, os0, h, next, next->plan.node_forward, block, work);
  zeb_rmd_give(block);
  return s;
}
