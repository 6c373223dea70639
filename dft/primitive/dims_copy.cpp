// Map PRIM, builds sse2 sse3 ssse3 sse42 avx.
// Copy of a dimension record, the per-build instances the split
// sub-descriptor candidate calls: the destination's array is reused when it
// holds enough triples, else grown.
#include <stdint.h>

#include "dft/primitive/dims_ops.h"
#include "service/build/build.h"
#include "service/service.h"

extern "C" int32_t ZEB_SFX(zeb_dft_dims_copy)(zeb_dft_dims* dst, const zeb_dft_dims* src, int32_t mode) {
  if (dst->entries == nullptr || dst->count < src->count) {
    zeb_dft_dim_triple* grown =
        (zeb_dft_dim_triple*)zeb_serv_malloc(sizeof(zeb_dft_dim_triple) * (uint64_t)src->count, 16);
    if (!grown) return 1;
    zeb_serv_free(dst->entries);
    dst->entries = grown;
  }
  dst->count = src->count;
  for (int32_t i = 0; i < src->count; ++i) {
    zeb_dft_dim_triple t = src->entries[i];
    if (mode == 1) t.output_stride = t.input_stride;
    dst->entries[i] = t;
  }
  return 0;
}
