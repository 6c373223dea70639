/* Operations on dimension and batch records: copy, removal of unit lengths,
 * concatenation.  Arrays come from zeb_serv_malloc with 16-byte alignment. */
#ifndef ZEB_DFT_PRIMITIVE_DIMS_OPS_H
#define ZEB_DFT_PRIMITIVE_DIMS_OPS_H

#include <stdint.h>

#include "dfti/descriptor.h"
#include "service/build/build_list.h"

#ifdef __cplusplus
extern "C" {
#endif

/* mode 0 copies every triple; mode 1 sets each output stride to the input
 * stride.  0, or 1 when memory runs out (destination unchanged). */
#define ZEB_DIMS_DECLARE_COPY(b) \
  int32_t zeb_dft_dims_copy_##b(zeb_dft_dims* destination, const zeb_dft_dims* source, int32_t mode);
ZEB_FOR_EACH_BUILD(ZEB_DIMS_DECLARE_COPY)

/* Removes the triples of length 1, never the last remaining one
 * (ZEB_DIMS_DROP_UNIT_BUILDS). */
void zeb_dft_dims_drop_unit_sse42(zeb_dft_dims* record);

/* destination = first's triples then second's; 0, or 1 when memory runs out
 * (destination unchanged).  ZEB_DIMS_CONCAT_BUILDS says which instance
 * serves each class. */
int32_t zeb_dft_dims_concat_avx(zeb_dft_dims* destination, const zeb_dft_dims* first,
                                const zeb_dft_dims* second);
int32_t zeb_dft_dims_concat_ssse3(zeb_dft_dims* destination, const zeb_dft_dims* first,
                                  const zeb_dft_dims* second);

#ifdef __cplusplus
}
#endif

#endif
