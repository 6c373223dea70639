// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// Thread bodies of a real 2-D transform spread over a team: each runs one
// step of the plane (forward rows; backward complex columns, real columns,
// rows) over the share of rows or columns its caller hands it, with its
// own scratch.  The bodies write their status, 1 when the scratch cannot be
// had, into *status.
#include <cstdint>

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
  const int64_t m = next->length;
  // Blocks of eight columns when both sides have them side by side, else
  // one column at a time (with the worker's alignment slack).
  const bool unit = d->input_stride == 1 && d->output_stride == 1;
  double* w = zeb_rmd_take(unit ? 8 * m : m + zeb_serv_work_alignment(), 0);
  *status = w ? ZEB_SFX(zeb_dft_rmd_bwd_zd_cols)(in, out, &d->input_stride, &next->input_stride,
                                                 &d->output_stride, &next->output_stride, d, kernel, w, work, 0, 0,
                                                 *count)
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
