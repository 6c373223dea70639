/* The 64-point transform as the compute entries of a one-transform
 * descriptor: the codelet where a build has it (dft/pow2/quad_codelets_64.cpp),
 * the radix-4 passes in the SSE2 build (dft/pow2/passes_64.cpp).  In place
 * the data is the only array, out of place the input then the output. */
#ifndef ZEB_DFT_POW2_N64_ENTRIES_H
#define ZEB_DFT_POW2_N64_ENTRIES_H

#include <stdint.h>

#include "service/build/build_list.h"

#ifdef __cplusplus
extern "C" {
#endif

struct dfti_descriptor;

#define ZEB_N64_DECLARE_ENTRIES(b)                                                                       \
  int32_t zeb_dft_cpow2_n64_entry_fwd_in_##b(struct dfti_descriptor*, void* x, void*, void*, void*);    \
  int32_t zeb_dft_cpow2_n64_entry_bwd_in_##b(struct dfti_descriptor*, void* x, void*, void*, void*);    \
  int32_t zeb_dft_cpow2_n64_entry_fwd_out_##b(struct dfti_descriptor*, void* x, void* y, void*, void*); \
  int32_t zeb_dft_cpow2_n64_entry_bwd_out_##b(struct dfti_descriptor*, void* x, void* y, void*, void*);
ZEB_FOR_EACH_BUILD(ZEB_N64_DECLARE_ENTRIES)

#ifdef __cplusplus
}
#endif

#endif
