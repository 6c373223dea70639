// Compute functions of the split-storage composite candidates (one instance
// serves every build).
#include "dft/complex1d/split_compose.h"

namespace {

// Element size: 4 bytes in single precision, 8 otherwise.
int64_t element(const dfti_descriptor* d) { return d->precision == DFTI_SINGLE_PRECISION ? 4 : 8; }
char* moved(void* p, int64_t elements, int64_t size) { return static_cast<char*>(p) + elements * size; }

int over_outer(dfti_descriptor* d, void* a, void* b, void* c, void* e, bool forward, bool in_place) {
  const zeb_dft_z_split_batch_subdesc_state* s = static_cast<const zeb_dft_z_split_batch_subdesc_state*>(d->candidate_state);
  dfti_descriptor* sub = s->subdescriptor;
  const int64_t z = element(d);
  char* ir = moved(a, d->input_offset, z);
  char* ii = moved(b, d->input_offset, z);
  char* orr = in_place ? nullptr : moved(c, d->output_offset, z);
  char* oi = in_place ? nullptr : moved(e, d->output_offset, z);
  for (int64_t t = 0; t < s->outer_count; ++t) {
    const int st = (forward ? sub->compute_forward : sub->compute_backward)(sub, ir, ii, orr, oi);
    if (st != 0) return st;
    ir += s->outer_input_distance * z;
    ii += s->outer_input_distance * z;
    if (!in_place) {
      orr += s->outer_output_distance * z;
      oi += s->outer_output_distance * z;
    }
  }
  return 0;
}

int by_dimension(dfti_descriptor* d, void* a, void* b, void* c, void* e, bool forward, bool in_place) {
  const zeb_dft_z_split_multidim_state* s = static_cast<const zeb_dft_z_split_multidim_state*>(d->candidate_state);
  const int64_t z = element(d);
  char* ir = moved(a, d->input_offset, z);
  char* ii = moved(b, d->input_offset, z);
  char* orr = in_place ? ir : moved(c, d->output_offset, z);
  char* oi = in_place ? ii : moved(e, d->output_offset, z);
  int st = 0;
  for (int32_t i = 0; i < s->dimension_count && st == 0; ++i) {
    dfti_descriptor* sub = s->subdescriptors[i];
    const zeb_dft_compute_fn f = forward ? sub->compute_forward : sub->compute_backward;
    // The first dimension reads the input; every other one works on the output in place.
    st = (!in_place && i == 0) ? f(sub, ir, ii, orr, oi) : f(sub, orr, oi, nullptr, nullptr);
  }
  return st;
}

}  // namespace

extern "C" int zeb_dft_z_split_batch_subdesc_fwd_oop_avx(dfti_descriptor* d, void* a, void* b, void* c, void* e) {
  return over_outer(d, a, b, c, e, true, false);
}
extern "C" int zeb_dft_z_split_batch_subdesc_bwd_oop_avx(dfti_descriptor* d, void* a, void* b, void* c, void* e) {
  return over_outer(d, a, b, c, e, false, false);
}
extern "C" int zeb_dft_z_split_batch_subdesc_fwd_ip_sse2(dfti_descriptor* d, void* a, void* b, void* c, void* e) {
  return over_outer(d, a, b, c, e, true, true);
}
extern "C" int zeb_dft_z_split_batch_subdesc_bwd_ip_sse42(dfti_descriptor* d, void* a, void* b, void* c, void* e) {
  return over_outer(d, a, b, c, e, false, true);
}
extern "C" int zeb_dft_z_split_multidim_fwd_ip_sse42(dfti_descriptor* d, void* a, void* b, void* c, void* e) {
  return by_dimension(d, a, b, c, e, true, true);
}
extern "C" int zeb_dft_z_split_multidim_bwd_ip_sse42(dfti_descriptor* d, void* a, void* b, void* c, void* e) {
  return by_dimension(d, a, b, c, e, false, true);
}
extern "C" int zeb_dft_z_split_multidim_fwd_oop_sse2(dfti_descriptor* d, void* a, void* b, void* c, void* e) {
  return by_dimension(d, a, b, c, e, true, false);
}
extern "C" int zeb_dft_z_split_multidim_bwd_oop_ssse3(dfti_descriptor* d, void* a, void* b, void* c, void* e) {
  return by_dimension(d, a, b, c, e, false, false);
}
