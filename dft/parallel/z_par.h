/* The complex parallel compute drivers and the per-build thread bodies their
 * regions run.  Counts, strides and distances are in complex elements; the
 * bodies read them through pointers to the calling region's variables. */
#ifndef ZEB_DFT_PARALLEL_Z_PAR_H
#define ZEB_DFT_PARALLEL_Z_PAR_H

#include <stdint.h>

#include "dft/parallel/parallel_params.h"
#include "dfti/descriptor.h"
#include "service/dispatch.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Compute a committed interleaved complex descriptor on a team: the batch
 * split over the threads, or each transform of two or more dimensions
 * spread over a team.  3 for a null data pointer, else the first non-zero
 * status of a thread or transform, else 0. */
int32_t zeb_dft_compute_forward_z_out_par(dfti_descriptor** d, void* in, void* out);
int32_t zeb_dft_compute_backward_z_out_par(dfti_descriptor** d, void* in, void* out);
int32_t zeb_dft_compute_forward_z_par(dfti_descriptor** d, void* data);
int32_t zeb_dft_compute_backward_z_par(dfti_descriptor** d, void* data);

/* The per-build thread bodies of the regions, and their dispatch points. */
ZEB_PARALLEL_DISPATCH(ZEB_DISPATCH_ROW_MEMBERS)
ZEB_PARALLEL_DISPATCH(ZEB_DISPATCH_ROW_CALLS)

#ifdef __cplusplus
}
#endif

#endif
