/* The real Bluestein candidate of every build: a single unscaled real
 * transform of a length that is not a power of two, as a chirp-z
 * convolution through a complex sub-descriptor of power-of-two length. */
#ifndef ZEB_DFT_REAL1D_BLUESTEIN_REAL_H
#define ZEB_DFT_REAL1D_BLUESTEIN_REAL_H

#include "dfti/descriptor.h"
#include "service/build/build_list.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZEB_D1D_BLUESTEIN_DECLARE(b)                                                                        \
  extern const zeb_dft_commit_candidate zeb_dft_d1d_bluestein_candidate_##b;                                \
  int32_t zeb_dft_d1d_bluestein_commit_##b(const zeb_dft_commit_candidate* self, dfti_descriptor* d);      \
  int32_t zeb_dft_d1d_bluestein_release_##b(const zeb_dft_commit_candidate* self, dfti_descriptor* d);     \
  int32_t zeb_dft_d1d_bluestein_compute_fwd_##b(dfti_descriptor* d, void* a0, void* a1, void* a2, void* a3); \
  int32_t zeb_dft_d1d_bluestein_compute_bwd_##b(dfti_descriptor* d, void* a0, void* a1, void* a2, void* a3);
ZEB_FOR_EACH_BUILD(ZEB_D1D_BLUESTEIN_DECLARE)

#ifdef __cplusplus
}
#endif

#endif
