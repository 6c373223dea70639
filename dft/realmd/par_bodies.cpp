// Thread bodies of a real 2-D transform spread over a team: each runs one
// step of the plane (forward rows; backward complex columns, real columns,
// rows) over the share of rows or columns its caller hands it, with its
// own scratch.  The bodies write their status, 1 when the scratch cannot be
// had, into *status.
#include <cstdint>

#include "dft/realmd/col_moves.h"
#include "dft/realmd/md_buffer.h"
#include "dft/realmd/realmd.h"
#include "dft/support/block_copy.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
#include "dft/realmd/plane_steps.h"
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" void ZEB_SFX(zeb_dft_par_2d_dz_rows_thread)(double* in, double* out, const int64_t* is0,
                                                        const int64_t* is1, const int64_t* os0, const int64_t* os1,
                                                        const int64_t* count, zeb_dft_kernel kernel,
                                                        dfti_descriptor* d, int32_t* status, void* work) {
  double* buf = zeb_rmd_take(d->length / 2 + 1, 0);
  *status = buf ? plane::forward_rows(d, kernel, in, out, *is0, *is1, *os0, *os1, *count, buf, work) : 1;
  zeb_rmd_give(buf);
}

extern "C" void ZEB_SFX(zeb_dft_par_2d_zd_phase1_thread)(double* in, double* out, const int64_t* count,
                                                          zeb_dft_kernel kernel, dfti_descriptor* d,
                                                          int32_t* status, void* work) {
  dfti_descriptor* next = d->next;
  double* w = zeb_rmd_take(8 * next->length, 0);
  const int64_t os0 = d->output_stride;
  *status = w ? plane::backward_columns(in, d->input_stride, next->input_stride, *count,
                                        {out, next->output_stride, 0, 2 * os0, os0}, next, kernel, w, work)
              : 1;
  zeb_rmd_give(w);
}

extern "C" int32_t ZEB_SFX(zeb_dft_par_2d_zd_real_columns)(double* in, double* out, dfti_descriptor* d,
                                                          void* work) {
  dfti_descriptor* next = d->next;
  const bool in_place = d->placement == DFTI_IN_PLACE_MODE;
  const int64_t n = d->length, os1 = next->output_stride;
  double* w = zeb_rmd_take(next->length / 2 + 1, 0);
  if (!w) return 1;
  int32_t s = plane::backward_real_column(in, next->input_stride, out, os1, next, w, in_place, work);
  // The Nyquist column's reals go where the row kernel reads R(N/2).
  if (s == 0 && n % 2 == 0)
    s = plane::backward_real_column(in + n * d->input_stride, next->input_stride,
                                    out + (in_place ? n : d->output_stride), os1, next, w, in_place, work);
  zeb_rmd_give(w);
  return s;
}

extern "C" void ZEB_SFX(zeb_dft_par_2d_zd_phase2_thread)(double* out, const int64_t* os0, const int64_t* os1,
                                                          const int64_t* count, zeb_dft_kernel kernel,
                                                          dfti_descriptor* d, int32_t* status, void* work) {
  double* w = zeb_rmd_take(d->length / 2 + 1, 0);
  *status = w ? plane::backward_rows(d, kernel, out, *os0, *os1, *count, d->length, w, work) : 1;
  zeb_rmd_give(w);
}
