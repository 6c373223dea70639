// Removal of unit lengths and concatenation of dimension records.  One
// instance serves several builds, so this is build-independent code.
#include <stdint.h>
#include <string.h>

#include "dft/primitive/dims_ops.h"
#include "service/service.h"

namespace {

int32_t concat(zeb_dft_dims* dst, const zeb_dft_dims* a, const zeb_dft_dims* b) {
  int32_t total = a->count + b->count;
  zeb_dft_dim_triple* entries = dst->entries;
  // Allocate before releasing, so a failure leaves the destination whole
  // (count and array still agree).
  if (dst->count < total) {
    entries = (zeb_dft_dim_triple*)zeb_serv_malloc(sizeof(zeb_dft_dim_triple) * (uint64_t)total, 16);
    if (!entries) return 1;
  }
  // a or b may be the destination itself: copy before releasing its array
  memmove(entries + a->count, b->entries, sizeof(zeb_dft_dim_triple) * (size_t)b->count);
  memmove(entries, a->entries, sizeof(zeb_dft_dim_triple) * (size_t)a->count);
  if (entries != dst->entries) zeb_serv_free(dst->entries);
  dst->entries = entries;
  dst->count = total;
  return 0;
}

}  // namespace

extern "C" void zeb_dft_dims_drop_unit_sse42(zeb_dft_dims* r) {
  int32_t count = r->count;
  for (int32_t i = r->count - 1; i >= 0; --i) {
    if (r->entries[i].length != 1) continue;
    memmove(r->entries + i, r->entries + i + 1, sizeof(zeb_dft_dim_triple) * (size_t)(count - i - 1 > 0 ? count - i - 1 : 0));
    if (count > 1) --count;
  }
  r->count = count;
}

extern "C" int32_t zeb_dft_dims_concat_avx(zeb_dft_dims* d, const zeb_dft_dims* a, const zeb_dft_dims* b) {
  return concat(d, a, b);
}
extern "C" int32_t zeb_dft_dims_concat_ssse3(zeb_dft_dims* d, const zeb_dft_dims* a, const zeb_dft_dims* b) {
  return concat(d, a, b);
}
