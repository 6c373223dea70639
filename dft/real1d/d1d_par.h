/* The real domain's parallel compute drivers.  One copy serves every build;
 * each reaches the serial driver of the processor's build through a
 * trampoline. */
#ifndef ZEB_DFT_REAL1D_D1D_PAR_H
#define ZEB_DFT_REAL1D_D1D_PAR_H

#include <stdint.h>

#include "dfti/descriptor.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Run the descriptor's transforms on a team of min(the library's maximum
 * thread count for transforms, committed thread count) threads, each running
 * its build's serial driver on a contiguous share of the transforms with its
 * own share of the workspace; answer 3 for a null data pointer, else the
 * first non-zero status of a thread, else 0. */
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
