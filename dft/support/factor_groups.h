/* Factors in the layout of the blocked passes' tables: groups of L
 * neighbouring columns, L the build's block width, holding per power L
 * cosines then L negated sines.  Per-build sources. */
#ifndef ZEB_DFT_SUPPORT_FACTOR_GROUPS_H
#define ZEB_DFT_SUPPORT_FACTOR_GROUPS_H

#include <stdint.h>

#include "dft/support/support_params.h"
#include "dft/support/twiddle_read.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
namespace twiddle {

/* The factors of powers 1 .. powers of the columns c0 .. c0 + L - 1 over d:
 * L cosines, then L negated sines, power after power. */
inline double* group(Quarter w, int64_t c0, int powers, int64_t d, double* dst) {
  constexpr int L = kSupport.block_lanes;
  for (int p = 1; p <= powers; ++p, dst += 2 * L)
    for (int u = 0; u < L; ++u) factor(w, p * (c0 + u), d, dst + u, dst + L + u);
  return dst;
}

/* The stages of a blocked radix-4 or radix-8 pass. */
inline int log2_of(int radix) { return radix == 4 ? 2 : 3; }

}  // namespace twiddle
ZEB_BUILD_NS_END

#endif
