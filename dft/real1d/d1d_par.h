/* The real domain's parallel compute drivers, their per-build trampolines and
 * the user-thread slots the compute entries take.  One copy serves every
 * build. */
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

/* User-thread slots: the slot index the calling thread now holds, or -1;
 * with no workspace every call gets slot 0 and nothing is marked. */
int32_t zeb_dft_d1d_slot_acquire(dfti_descriptor* d);
void zeb_dft_d1d_slot_release(dfti_descriptor* d, int32_t slot);

#ifdef __cplusplus
}
#endif

#endif
