/* Power-of-two selectors of the SSE builds: install the whole-transform
 * kernels of a node's length (2 to 1024), the forward one building the
 * twiddle table that both directions of 256, 512 and 1024 points read. */
#ifndef ZEB_DFT_COMPLEX1D_POW2_SELECT_H
#define ZEB_DFT_COMPLEX1D_POW2_SELECT_H

#include "dfti/descriptor.h"
#include "service/build/build_list.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZEB_POW2_SELECT_DECLARE(b)                               \
  int zeb_dft_z1d_pow2_fwd_select_##b(dfti_descriptor* node);    \
  int zeb_dft_z1d_pow2_bwd_select_##b(dfti_descriptor* node);    \
  extern const zeb_dft_kernel zeb_dft_z1d_pow2_whole_fwd_##b[11]; /* by order, entry 0 null */
ZEB_FOR_EACH_BUILD(ZEB_POW2_SELECT_DECLARE)

#ifdef __cplusplus
}
#endif

#endif
