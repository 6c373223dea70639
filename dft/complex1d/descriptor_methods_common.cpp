// Method-table members that are one function for every build.
#include "dfti/descriptor.h"
#include "service/service.h"

namespace {
// Reads and sets a descriptor's strides, scales, batch layout and thread limit, each call
// answering a status code. The stride setters drop any committed plan before they store the new
// layout. The batch getters read entry 0 of the batch, which the matching setters write together
// with a second field of the descriptor. The thread-limit pair asks the descriptor's threading
// record through two helpers, which answer one thread and not in parallel when the record or its
// callback is null.
int64_t fft_max_threads(const dfti_descriptor* d) {
  const zeb_serv_threading_record* t = d->threading;
  return t && t->fft_max_threads ? t->fft_max_threads() : 1;
}
bool in_parallel(const dfti_descriptor* d) {
  const zeb_serv_threading_record* t = d->threading;
  return t && t->in_parallel && t->in_parallel() != 0;
}
}  // namespace

extern "C" {

int32_t zeb_dft_descriptor_set_input_strides(dfti_descriptor* d, const int64_t* in) {
  // Released before any field changes, so the release still sees the layout the plan was committed
  // with.
  d->release(d);
  d->input_offset = in[0];
  // The caller passes dims.count + 1 values: with two dimensions, in[0] is the offset and in[1]
  // and in[2] are the strides.
  for (int32_t i = 0; i < d->dims.count; ++i) d->dims.entries[i].input_stride = in[i + 1];
  return ZEB_DFT_SUCCESS;
}

int32_t zeb_dft_descriptor_set_output_strides(dfti_descriptor* d, const int64_t* in) {
  d->release(d);
  d->output_offset = in[0];
  for (int32_t i = 0; i < d->dims.count; ++i) d->dims.entries[i].output_stride = in[i + 1];
  return ZEB_DFT_SUCCESS;
}

int32_t zeb_dft_descriptor_get_scale(dfti_descriptor* d, double* out, int32_t which) {
  // A selector that is neither scale factor leaves *out unwritten.
  if (which == DFTI_FORWARD_SCALE_FACTOR) *out = d->forward_scale;
  else if (which == DFTI_BACKWARD_SCALE_FACTOR) *out = d->backward_scale;
  else return ZEB_DFT_INCONSISTENT_CONFIGURATION;
  return ZEB_DFT_SUCCESS;
}

int32_t zeb_dft_descriptor_get_input_distance(dfti_descriptor* d, int64_t* out) {
  *out = d->batch.entries[0].input_stride;
  return ZEB_DFT_SUCCESS;
}

int32_t zeb_dft_descriptor_get_output_distance(dfti_descriptor* d, int64_t* out) {
  *out = d->batch.entries[0].output_stride;
  return ZEB_DFT_SUCCESS;
}

int32_t zeb_dft_descriptor_get_transform_count(dfti_descriptor* d, int64_t* out) {
  *out = d->batch.entries[0].length;
  return ZEB_DFT_SUCCESS;
}

int32_t zeb_dft_descriptor_set_input_distance(dfti_descriptor* d, int64_t value) {
  d->batch.entries[0].input_stride = value;
  d->input_distance = value;
  return ZEB_DFT_SUCCESS;
}

int32_t zeb_dft_descriptor_set_output_distance(dfti_descriptor* d, int64_t value) {
  d->batch.entries[0].output_stride = value;
  d->output_distance = value;
  return ZEB_DFT_SUCCESS;
}

int32_t zeb_dft_descriptor_set_transform_count(dfti_descriptor* d, int64_t value) {
  d->batch.entries[0].length = value;
  d->transform_count = value;
  return ZEB_DFT_SUCCESS;
}

// Committed: the team of the plan, lowered to what the library would give
// now; uncommitted: the caller's cap (1 inside a thread team).
int32_t zeb_dft_descriptor_get_thread_limit(dfti_descriptor* d, int64_t* out) {
  // A plan committed for 8 threads reads back as 4 when the library would now give 4, and still as
  // 8 when it would give 16.
  if (d->commit_state == DFTI_STATE_COMMITTED) {
    const int64_t now = fft_max_threads(d);
    const int64_t planned = d->plan.team.count;
    *out = planned < now ? planned : now;
  } else {
    *out = in_parallel(d) ? 1 : d->thread_limit;
  }
  return ZEB_DFT_SUCCESS;
}

// The limit is stored in 32 bits: values that do not fit are refused rather
// than truncated into a different (possibly negative) count.
int32_t zeb_dft_descriptor_set_thread_limit(dfti_descriptor* d, int64_t value) {
  if (value < 0 || value > INT32_MAX) return ZEB_DFT_INCONSISTENT_CONFIGURATION;
  // Inside a thread team the requested value is dropped and 1 is stored, which outlasts the
  // parallel region.
  d->thread_limit = in_parallel(d) ? 1 : static_cast<int32_t>(value);
  return ZEB_DFT_SUCCESS;
}

}  // extern "C"
