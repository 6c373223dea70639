// Compute functions of the split-storage composite candidates (one instance
// serves every build).  A composite runs several calls of its
// sub-descriptors; it takes the buffers of all of them in one block before
// the first call writes (the calls run one after another and share it), so
// that a compute short of memory answers 1 with the caller's arrays as they
// were.
#include "dft/complex1d/candidates.h"
#include "dft/complex1d/split_compose.h"
#include "service/service.h"

namespace {

// Element size: 4 bytes in single precision, 8 otherwise.
int64_t element(const dfti_descriptor* d) { return d->precision == DFTI_SINGLE_PRECISION ? 4 : 8; }
char* moved(void* p, int64_t elements, int64_t size) { return static_cast<char*>(p) + elements * size; }

const zeb_dft_algorithm* row_of(const dfti_descriptor* d) {
  return d->committed_candidate ? d->committed_candidate->row : nullptr;
}

// Bytes of buffers one call of sub-descriptor d takes, which a caller can
// lend it: the most any of its own calls takes.
int64_t lent_bytes(const dfti_descriptor* d) {
  const zeb_dft_algorithm* row = row_of(d);
  if (row == &zeb_dft_z1d_row_split_batch)
    return static_cast<const zeb_dft_z1d_split_batch_state*>(d->candidate_state)->call_bytes(d);
  if (row == &zeb_dft_z1d_row_split_subdesc)
    return lent_bytes(static_cast<const zeb_dft_z_split_batch_subdesc_state*>(d->candidate_state)->subdescriptor);
  if (row == &zeb_dft_z1d_row_split_multidim) {
    const zeb_dft_z_split_multidim_state* s = static_cast<const zeb_dft_z_split_multidim_state*>(d->candidate_state);
    int64_t most = 0;
    for (int32_t i = 0; i < s->dimension_count; ++i) {
      const int64_t b = lent_bytes(s->subdescriptors[i]);
      if (b > most) most = b;
    }
    return most;
  }
  return 0;  // a compute that takes nothing, or what it takes itself
}

int over_outer(dfti_descriptor* d, void* a, void* b, void* c, void* e, bool forward, bool in_place, void* block,
               int64_t bytes);
int by_dimension(dfti_descriptor* d, void* a, void* b, void* c, void* e, bool forward, bool in_place, void* block,
                 int64_t bytes);

// One call of sub-descriptor d on the caller's block of lent_bytes(d) bytes.
int lent_call(dfti_descriptor* d, void* a, void* b, void* c, void* e, bool forward, void* block, int64_t bytes) {
  const zeb_dft_algorithm* row = row_of(d);
  const bool in_place = d->placement == DFTI_IN_PLACE_MODE;
  if (row == &zeb_dft_z1d_row_split_batch)
    return static_cast<const zeb_dft_z1d_split_batch_state*>(d->candidate_state)
        ->compute_on(d, a, b, c, e, forward, block, bytes);
  if (row == &zeb_dft_z1d_row_split_subdesc) return over_outer(d, a, b, c, e, forward, in_place, block, bytes);
  if (row == &zeb_dft_z1d_row_split_multidim) return by_dimension(d, a, b, c, e, forward, in_place, block, bytes);
  return (forward ? d->compute_forward : d->compute_backward)(d, a, b, c, e);
}

int over_outer(dfti_descriptor* d, void* a, void* b, void* c, void* e, bool forward, bool in_place, void* block,
               int64_t bytes) {
  const zeb_dft_z_split_batch_subdesc_state* s = static_cast<const zeb_dft_z_split_batch_subdesc_state*>(d->candidate_state);
  dfti_descriptor* sub = s->subdescriptor;
  const int64_t z = element(d);
  char* ir = moved(a, d->input_offset, z);
  char* ii = moved(b, d->input_offset, z);
  char* orr = in_place ? nullptr : moved(c, d->output_offset, z);
  char* oi = in_place ? nullptr : moved(e, d->output_offset, z);
  for (int64_t t = 0; t < s->outer_count; ++t) {
    const int st = lent_call(sub, ir, ii, orr, oi, forward, block, bytes);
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

int by_dimension(dfti_descriptor* d, void* a, void* b, void* c, void* e, bool forward, bool in_place, void* block,
                 int64_t bytes) {
  const zeb_dft_z_split_multidim_state* s = static_cast<const zeb_dft_z_split_multidim_state*>(d->candidate_state);
  const int64_t z = element(d);
  char* ir = moved(a, d->input_offset, z);
  char* ii = moved(b, d->input_offset, z);
  char* orr = in_place ? ir : moved(c, d->output_offset, z);
  char* oi = in_place ? ii : moved(e, d->output_offset, z);
  int st = 0;
  for (int32_t i = 0; i < s->dimension_count && st == 0; ++i) {
    dfti_descriptor* sub = s->subdescriptors[i];
    // The first dimension reads the input; every other one works on the output in place.
    st = (!in_place && i == 0) ? lent_call(sub, ir, ii, orr, oi, forward, block, bytes)
                               : lent_call(sub, orr, oi, nullptr, nullptr, forward, block, bytes);
  }
  return st;
}

// A composite's compute: the block for all its calls, then the calls.
int composite(dfti_descriptor* d, void* a, void* b, void* c, void* e, bool forward, bool in_place) {
  const int64_t bytes = lent_bytes(d);
  void* block = nullptr;
  if (bytes != 0 && !(block = zeb_serv_thread_buffer_alloc(static_cast<uint64_t>(bytes), 64))) return 1;
  const int st = row_of(d) == &zeb_dft_z1d_row_split_subdesc
                     ? over_outer(d, a, b, c, e, forward, in_place, block, bytes)
                     : by_dimension(d, a, b, c, e, forward, in_place, block, bytes);
  zeb_serv_thread_buffer_free(block);
  return st;
}

}  // namespace

extern "C" int zeb_dft_z_split_batch_subdesc_fwd_oop_avx(dfti_descriptor* d, void* a, void* b, void* c, void* e) {
  return composite(d, a, b, c, e, true, false);
}
extern "C" int zeb_dft_z_split_batch_subdesc_bwd_oop_avx(dfti_descriptor* d, void* a, void* b, void* c, void* e) {
  return composite(d, a, b, c, e, false, false);
}
extern "C" int zeb_dft_z_split_batch_subdesc_fwd_ip_sse2(dfti_descriptor* d, void* a, void* b, void* c, void* e) {
  return composite(d, a, b, c, e, true, true);
}
extern "C" int zeb_dft_z_split_batch_subdesc_bwd_ip_sse42(dfti_descriptor* d, void* a, void* b, void* c, void* e) {
  return composite(d, a, b, c, e, false, true);
}
extern "C" int zeb_dft_z_split_multidim_fwd_ip_sse42(dfti_descriptor* d, void* a, void* b, void* c, void* e) {
  return composite(d, a, b, c, e, true, true);
}
extern "C" int zeb_dft_z_split_multidim_bwd_ip_sse42(dfti_descriptor* d, void* a, void* b, void* c, void* e) {
  return composite(d, a, b, c, e, false, true);
}
extern "C" int zeb_dft_z_split_multidim_fwd_oop_sse2(dfti_descriptor* d, void* a, void* b, void* c, void* e) {
  return composite(d, a, b, c, e, true, false);
}
extern "C" int zeb_dft_z_split_multidim_bwd_oop_ssse3(dfti_descriptor* d, void* a, void* b, void* c, void* e) {
  return composite(d, a, b, c, e, false, false);
}
