// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// 2-D real transforms whose half spectrum is held in a packed real array
// (formats 54, 55 and 56).  Forward: every row through the head's real
// kernel, then the zero-frequency column and (even N) the Nyquist column
// through the next node's real kernel, each into its own 1-D packed column
// spectrum, and the pair columns through the packed column worker.
// Backward: the pair columns first, then the real columns, the rows last.
// Out of place the half-spectrum backward has only N doubles per output
// row, so the column results go there in the Nyquist-second order, which is
// what the real backward kernels read on such a node.
#include <cstdint>

#include "dft/realmd/md_buffer.h"
#include "dft/realmd/realmd.h"
#include "dft/support/block_copy.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
#include "dft/realmd/plane_steps.h"
#include "dft/realmd/packed_steps.h"
namespace {

using packed::half_spectrum;

int32_t forward(double* in, double* out, int64_t in0, int64_t in1, int64_t out0, int64_t out1, dfti_descriptor* d,
                double* w, void* work) {
  dfti_descriptor* next = d->next;
  const int64_t n = d->length, m = next->length;
  if (int32_t s = packed::forward_rows(in, out, in0, in1, out0, out1, m, d->plan.real_node_forward, d, w, work))
    return s;
  if (m <= 1) return 0;
  if (int32_t s = packed::forward_real_columns(out, out0, out1, d, w, work)) return s;
  if (n <= 2) return 0;
  const int64_t p = packed::layout(d->packing_format, n).p;
  return ZEB_SFX(zeb_dft_rmd_d_cols)(out, out, &out0, &out1, &out0, &out1, d, next->plan.node_forward, w, work, p, p,
                                     (n - 1) / 2);
}

int32_t backward(double* in, double* out, int64_t in0, int64_t in1, int64_t out0, int64_t out1, dfti_descriptor* d,
                 double* w, void* work) {
  dfti_descriptor* next = d->next;
  const int64_t n = d->length, m = next->length;
  const packed::Layout row = packed::layout(d->packing_format, n);
  const bool reorder = half_spectrum(d) && in != out;
  if (m > 1) {
    if (int32_t s = ZEB_SFX(zeb_dft_rmd_d_cols)(in, out, &in0, &in1, &out0, &out1, d, next->plan.node_backward, w, work,
                                                row.p, packed::backward_out_layout(d, reorder).p, (n - 1) / 2))
      return s;
    if (int32_t s = packed::backward_real_columns(in, out, in0, in1, out0, out1, reorder, d, w, work)) return s;
    if (n <= 1) return 0;
    return plane::backward_rows(d, d->plan.real_node_backward, out, out0, out1, m, reorder ? n : row.width, w, work);
  }
  double* r = out0 == 1 ? out : w;
  if (reorder) {
    packed::nyquist_second(r, in, n, in0);
  } else if (out0 == 1 && in0 == 1) {
    return d->plan.real_node_backward(in, out, d, work);
  } else {
    plane::gather_reals(r, in, row.width, in0);
  }
  if (int32_t s = d->plan.real_node_backward(r, r, d, work)) return s;
  if (r == w) plane::scatter_reals(out, w, n, out0);
  return 0;
}

// One work block for a row or real column (up to L + 2 doubles) and eight
// complex columns of M values.
double* take_block(const dfti_descriptor* d) {
  const int64_t l = d->max_length + (half_spectrum(d) ? 2 : 0), m8 = 8 * d->next->length;
  return zeb_rmd_take(l > m8 ? l : m8, 0);
}

using Entry = int32_t (*)(double*, double*, int64_t, int64_t, int64_t, int64_t, dfti_descriptor*, double*, void*);

int32_t entry(Entry e, double* in, double* out, const int64_t* in0, const int64_t* in1, const int64_t* out0,
              const int64_t* out1, dfti_descriptor* d, void* work) {
  double* w = take_block(d);
  if (!w) return 1;
  const int32_t s = e(in, out, *in0, *in1, *out0, *out1, d, w, work);
  zeb_rmd_give(w);
  return s;
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" int32_t ZEB_SFX(zeb_dft_rmd_d_fwd_entry)(double* in, double* out, const int64_t* in0, const int64_t* in1,
                                                    const int64_t* out0, const int64_t* out1, dfti_descriptor* d,
                                                    void* work) {
  return entry(forward, in, out, in0, in1, out0, out1, d, work);
}

extern "C" int32_t ZEB_SFX(zeb_dft_rmd_d_bwd_entry)(double* in, double* out, const int64_t* in0, const int64_t* in1,
                                                    const int64_t* out0, const int64_t* out1, dfti_descriptor* d,
                                                    void* work) {
  return entry(backward, in, out, in0, in1, out0, out1, d, work);
}

extern "C" int32_t ZEB_SFX(zeb_dft_rmd_d_batch)(dfti_descriptor* d, double* in, double* out, int64_t count,
                                                int32_t direction, void* work) {
  if (d->normalised_rank != 2) return ZEB_DFT_NOT_IMPLEMENTED;
  const bool in_place = d->placement == DFTI_IN_PLACE_MODE;
  const int64_t in0 = d->input_stride, in1 = d->next->input_stride;
  const int64_t out0 = in_place ? in0 : d->output_stride, out1 = in_place ? in1 : d->next->output_stride;
  const int64_t od = in_place ? d->input_distance : d->output_distance;
  if (in_place) out = in;
  auto e = direction == 0 ? ZEB_SFX(zeb_dft_rmd_d_fwd_entry) : ZEB_SFX(zeb_dft_rmd_d_bwd_entry);
  for (int64_t t = 0; t < count; ++t)
    if (int32_t s = e(in + t * d->input_distance, out + t * od, &in0, &in1, &out0, &out1, d, work)) return s;
  return 0;
}
