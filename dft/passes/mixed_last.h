/* The last twiddle level of an interleaved transform of even length, as the
 * mixed-radix driver calls it: the twiddle pass of radix r over pair-blocked
 * data (even m) that stores its results as plain (re, im) values, so no lane
 * swap follows.  Null for a radix without such a pass (the generic radices,
 * and every radix of a build without pair blocks).  Per build, C++. */
#ifndef ZEB_DFT_PASSES_MIXED_LAST_H
#define ZEB_DFT_PASSES_MIXED_LAST_H

#include "dft/passes/cmix_passes.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
zeb_dft_cmix_twiddle_fn cmix_twiddle_plain_out(int r, bool fwd);
ZEB_BUILD_NS_END

#endif
