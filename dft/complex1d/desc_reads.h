/* What a descriptor's get methods read: the offset, then one stride per
 * configured dimension, innermost first; the lengths, innermost first; the
 * name, at most its n first bytes.  Per-build sources. */
#ifndef ZEB_DFT_COMPLEX1D_DESC_READS_H
#define ZEB_DFT_COMPLEX1D_DESC_READS_H

#include <cstring>

#include "dfti/descriptor.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
template <int64_t dfti_descriptor::*offset, int64_t zeb_dft_dim_triple::*stride>
int32_t read_strides(const dfti_descriptor* d, int64_t* out) {
  out[0] = d->*offset;
  for (int32_t i = 0; i < d->dims.count; ++i) out[i + 1] = d->dims.entries[i].*stride;
  return ZEB_DFT_SUCCESS;
}

inline int32_t read_lengths(const dfti_descriptor* d, int64_t* out) {
  for (int32_t i = 0; i < d->dims.count; ++i) out[i] = d->dims.entries[i].length;
  return ZEB_DFT_SUCCESS;
}

inline int32_t read_name(const dfti_descriptor* d, char* out, int64_t n) {
  if (n > 0) std::memcpy(out, d->name, n < ZEB_DFT_NAME_LENGTH ? n : ZEB_DFT_NAME_LENGTH);
  return ZEB_DFT_SUCCESS;
}
ZEB_BUILD_NS_END

#endif
