/* The real domain's parallel compute drivers.  One copy serves every build;
 * each reaches the serial driver of the processor's build through a
 * dispatch point. */
#ifndef ZEB_DFT_REALMD_D_PAR_H
#define ZEB_DFT_REALMD_D_PAR_H

#include <stdint.h>

#include "dfti/descriptor.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Run the descriptor's batch on a team of at most min(the transform
 * domain's thread count, the committed thread count) threads, each running
 * its build's serial driver on a contiguous share of the transforms with its
 * own slice of the workspace; what the split leaves over, and a batch no
 * team takes, runs through the serial driver on the calling thread.  3 for
 * a null array (and for a packed backward call whose input is its output),
 * else the first non-zero status, else 0. */
int32_t zeb_dft_compute_forward_dz_out_par(dfti_descriptor** d, double* in, double* out);
int32_t zeb_dft_compute_backward_zd_out_par(dfti_descriptor** d, double* in, double* out);
int32_t zeb_dft_compute_forward_dz_par(dfti_descriptor** d, double* in, double* out);
int32_t zeb_dft_compute_backward_zd_par(dfti_descriptor** d, double* in, double* out);
int32_t zeb_dft_compute_forward_d_out_par(dfti_descriptor** d, double* in, double* out);
int32_t zeb_dft_compute_backward_d_out_par(dfti_descriptor** d, double* in, double* out);
int32_t zeb_dft_compute_forward_d_par(dfti_descriptor** d, double* data);
int32_t zeb_dft_compute_backward_d_par(dfti_descriptor** d, double* data);

#ifdef __cplusplus
}
#endif

#endif
