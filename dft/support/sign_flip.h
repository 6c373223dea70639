/* The sign bit of a double or a float flipped, nothing else changed: the
 * conjugations of the element moves.  Per-build sources. */
#ifndef ZEB_DFT_SUPPORT_SIGN_FLIP_H
#define ZEB_DFT_SUPPORT_SIGN_FLIP_H

#include <stdint.h>
#include <string.h>

#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
inline void flip(double* x) {
  uint64_t b;
  memcpy(&b, x, 8);
  b ^= uint64_t{1} << 63;
  memcpy(x, &b, 8);
}
inline void flip(float* x) {
  uint32_t b;
  memcpy(&b, x, 4);
  b ^= uint32_t{1} << 31;
  memcpy(x, &b, 4);
}
ZEB_BUILD_NS_END

#endif
