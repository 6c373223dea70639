// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// Thread bodies of one packed 2-D transform (formats 54, 55, 56) spread
// over a team: rows forward and backward in place in one array, the pair
// columns in place or from the input into the output, and the two real
// columns on the calling thread.  Each runs the serial entry's own step on
// its share, so the result is the serial one bit for bit.  The bodies
// write their status, 1 when their scratch cannot be had, into *status.
#include <cstdint>

#include "dft/realmd/md_buffer.h"
#include "dft/realmd/realmd.h"
#include "dft/support/block_copy.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
#include "dft/realmd/plane_steps.h"
#include "dft/realmd/packed_steps.h"
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" void ZEB_SFX(zeb_dft_par_2d_d_phase1_thread)(double* data, const int64_t* s0, const int64_t* s1,
                                                         const int64_t* count, zeb_dft_kernel kernel,
                                                         dfti_descriptor* d, int32_t* status, void* work) {
  double* w = zeb_rmd_take(packed::layout(d->packing_format, d->length).width, 0);
  *status = w ? packed::forward_rows(data, data, *s0, *s1, *s0, *s1, *count, kernel, d, w, work) : 1;
  zeb_rmd_give(w);
}

// In place a half-spectrum row keeps N + 2 values; out of place the column
// step has left N.
extern "C" void ZEB_SFX(zeb_dft_par_2d_d_bwd_phase2_thread)(double* data, const int64_t* s0, const int64_t* s1,
                                                             const int64_t* count, zeb_dft_kernel kernel,
                                                             dfti_descriptor* d, int32_t* status, void* work) {
  const int64_t width =
      d->placement == DFTI_IN_PLACE_MODE ? packed::layout(d->packing_format, d->length).width : d->length;
  double* w = zeb_rmd_take(width, 0);
  *status = w ? plane::backward_rows(d, kernel, data, *s0, *s1, *count, width, w, work) : 1;
  zeb_rmd_give(w);
}

namespace {

// Pair columns of the share through the column worker with a buffer of
// eight columns when they travel in blocks, of one otherwise.
int32_t pairs(double* in, double* out, const int64_t* s_in, const int64_t* d_in, const int64_t* s_out,
              const int64_t* d_out, int64_t count, zeb_dft_kernel kernel, dfti_descriptor* d, void* work) {
  const int64_t m = d->next->length;
  double* w = zeb_rmd_take(*s_in == 1 && *s_out == 1 ? 8 * m : m, 0);
  if (!w) return 1;
  const int32_t s = ZEB_SFX(zeb_dft_rmd_d_cols)(in, out, s_in, d_in, s_out, d_out, d, kernel, w, work, 0, 0, count);
  zeb_rmd_give(w);
  return s;
}

}  // namespace

extern "C" void ZEB_SFX(zeb_dft_par_2d_d_phase2_thread)(double* data, const int64_t* s0, const int64_t* s1,
                                                         const int64_t* count, zeb_dft_kernel kernel,
                                                         dfti_descriptor* d, int32_t* status, void* work) {
  *status = pairs(data, data, s0, s1, s0, s1, *count, kernel, d, work);
}

extern "C" void ZEB_SFX(zeb_dft_par_2d_d_bwd_phase1_thread)(double* in, double* out, const int64_t* count,
                                                             zeb_dft_kernel kernel, dfti_descriptor* d,
                                                             int32_t* status, void* work) {
  *status = pairs(in, out, &d->input_stride, &d->next->input_stride, &d->output_stride, &d->next->output_stride,
                  *count, kernel, d, work);
}

extern "C" int32_t ZEB_SFX(zeb_dft_par_2d_d_real_columns)(double* in, double* out, const int64_t* in0,
                                                           const int64_t* in1, const int64_t* out0,
                                                           const int64_t* out1, dfti_descriptor* d,
                                                           int32_t direction, void* work) {
  double* w = zeb_rmd_take(d->next->length + 2, 0);
  if (!w) return 1;
  const int32_t s =
      direction == 0
          ? packed::forward_real_columns(out, *out0, *out1, d, w, work)
          : packed::backward_real_columns(in, out, *in0, *in1, *out0, *out1,
                                          packed::half_spectrum(d) && in != out, d, w, work);
  zeb_rmd_give(w);
  return s;
}
