/* One real transform of two or more dimensions in conjugate-even storage
 * (or of two in a packed format),
 * spread over thread teams region by region: the batch drivers run it for
 * a batch of one and for each transform their split leaves over. */
#ifndef ZEB_DFT_REALMD_D_PAR_MD_H
#define ZEB_DFT_REALMD_D_PAR_MD_H

#include <stdint.h>

#include "dft/realmd/md_bytes.h"
#include "dfti/descriptor.h"
#include "service/team_slices.h"

#ifdef __cplusplus

/* The serial driver of the placement and direction, for count transforms. */
using zeb_real_serial_fn = int32_t (*)(dfti_descriptor*, double*, double*, int64_t, void*);

/* call(), a serial driver's call on the calling thread: on slice 0 of
 * lent, or without it (several dimensions) on a block of the serial
 * driver's buffers taken first. */
template <class Call>
int32_t zeb_real_on_caller(const dfti_descriptor* d, bool forward, const double* in, const double* out,
                           const zeb_serv_slices* lent, const Call& call) {
  if (lent || d->normalised_rank == 1) return zeb_serv_with_slice(lent, 0, call);
  return zeb_serv_with_lent_block(zeb_rmd_serial_bytes(d, forward, in, out), call);
}

/* The transform at in (real side in doubles, the other side's address
 * likewise a double pointer) of a descriptor of rank 2 to 7.  In place, an
 * array that is not in the standard layout (one address, unit first
 * strides, every further stride of the real side twice the complex side's,
 * distances in that ratio or wider) goes to `serial` on the calling thread.
 * The members' buffers come from lent (a slice of at least
 * zeb_rmd_serial_bytes per member of zeb_par_team) or, without it, from
 * slices taken first; backward with three or more dimensions the dense
 * work array is `work`, or without it one taken first.  0, 1 when a buffer
 * cannot be had, or the first non-zero status. */
int32_t zeb_real_par_inside(dfti_descriptor* d, double* in, double* out, bool forward, bool in_place,
                            zeb_real_serial_fn serial, const zeb_serv_slices* lent, double* work);

/* One packed 2-D transform (formats 54, 55, 56; rank 2, columns longer
 * than one for the backward, rows too out of place) in the descriptor's
 * layout, in place through `in`, its members' buffers taken first.  0, 1
 * when a buffer cannot be had, or the first non-zero status. */
int32_t zeb_real_par_packed_2d(dfti_descriptor* d, double* in, double* out, bool forward, bool in_place);

#endif

#endif
