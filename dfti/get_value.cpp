// Get value: one configuration parameter of a descriptor, or the library
// version without any descriptor.
#include <cstdarg>
#include <cstring>

#include "dfti/descriptor.h"
#include "service/service.h"

namespace {

// The whole buffer is written at this size, so a caller asking for the version must supply at
// least this many bytes.
constexpr int kVersionBytes = 198;

// The null test comes first, so the magic is read only through a non-null pointer.
bool live(const dfti_descriptor* d) { return d != nullptr && d->magic == ZEB_DFT_MAGIC; }

// Writes exactly four bytes, so the upper half of a wider caller variable keeps its old contents.
// Copying bytes asks no alignment of the pointer.
int64_t put_int32(void* out, int32_t v) {
  std::memcpy(out, &v, sizeof v);
  return ZEB_DFT_SUCCESS;
}

// Writes eight bytes; a 32-bit field passed here, such as the rank, is widened first.
int64_t put_int64(void* out, int64_t v) {
  std::memcpy(out, &v, sizeof v);
  return ZEB_DFT_SUCCESS;
}

int64_t get_version(void* out) {
  char* text = static_cast<char*>(out);
  std::memset(text, 0, kVersionBytes);
  zeb_get_version_string_dispatch(text, kVersionBytes);
  // Ends the text even when the version string fills the buffer.
  text[kVersionBytes - 1] = 0;
  return ZEB_DFT_SUCCESS;
}

// Lengths (count values) or offset-and-strides (count + 1 values), turned
// from the internal innermost-first order into the caller's outermost-first.
int64_t put_reversed(void* out, const int64_t* internal, int32_t leading, int32_t count) {
  int64_t caller[ZEB_DFT_MAX_ARRAY_RANK + 1];
  for (int32_t i = 0; i < leading; ++i) caller[i] = internal[i];
  // With leading 1 and count 3, internal {o, a, b, c} becomes {o, c, b, a}: the offset stays in
  // front and only the strides turn round.
  for (int32_t i = 0; i < count; ++i) caller[leading + i] = internal[leading + count - 1 - i];
  std::memcpy(out, caller, sizeof(int64_t) * (leading + count));
  return ZEB_DFT_SUCCESS;
}

int64_t get_array(dfti_descriptor* d, int32_t param, void* out) {
  // Bounds the rank before the fixed arrays here and in put_reversed are filled; strides need one
  // slot more than the rank, for the offset.
  if (d->rank > ZEB_DFT_MAX_ARRAY_RANK || d->dims.count != d->rank)
    return ZEB_DFT_INCONSISTENT_CONFIGURATION;
  int64_t internal[ZEB_DFT_MAX_ARRAY_RANK + 1];
  const zeb_dft_descriptor_methods* m = d->methods;
  if (param == DFTI_LENGTHS) {
    m->get_lengths(d, internal);
    return put_reversed(out, internal, 0, d->rank);
  }
  if (param == DFTI_INPUT_STRIDE_ARRAY) m->get_input_strides(d, internal);
  else m->get_output_strides(d, internal);
  return put_reversed(out, internal, 1, d->rank);
}

// The method hands over a double whatever the precision. A single precision descriptor narrows it
// and writes four bytes, any other writes eight, so the caller's variable must match the
// descriptor's precision.
int64_t get_scale(dfti_descriptor* d, int32_t param, void* out) {
  double scale = 0.0;
  d->methods->get_scale(d, &scale, param);
  if (d->precision == DFTI_SINGLE_PRECISION) {
    const float single = static_cast<float>(scale);
    std::memcpy(out, &single, sizeof single);
  } else {
    std::memcpy(out, &scale, sizeof scale);
  }
  return ZEB_DFT_SUCCESS;
}

// The value is stored even when the slot reports a failure, so the output is overwritten either
// way: with zero if the slot left the value alone. The slot's status is the answer.
int64_t get_from_slot(dfti_descriptor* d, int32_t (*slot)(dfti_descriptor*, int64_t*), void* out) {
  int64_t value = 0;
  const int32_t status = slot(d, &value);
  put_int64(out, value);
  return status;
}

int64_t get_name(dfti_descriptor* d, void* out) {
  char* text = static_cast<char*>(out);
  d->methods->get_name(d, text, ZEB_DFT_NAME_LENGTH);
  // This byte is written however short the name is, so the caller's buffer must hold the full
  // ZEB_DFT_NAME_LENGTH bytes.
  text[ZEB_DFT_NAME_LENGTH - 1] = 0;
  return ZEB_DFT_SUCCESS;
}

// Relies on dfti_get_value having checked the descriptor and the output pointer. The width written
// depends on the parameter: settings go out as 32 bits, the rank, counts and distances as 64.
int64_t get(dfti_descriptor* d, int32_t param, void* out) {
  const zeb_dft_descriptor_methods* m = d->methods;
  switch (param) {
    case DFTI_FORWARD_DOMAIN: return put_int32(out, d->forward_domain);
    case DFTI_DIMENSION: return put_int64(out, d->rank);
    case DFTI_LENGTHS: return get_array(d, param, out);
    case DFTI_PRECISION: return put_int32(out, d->precision);
    case DFTI_FORWARD_SCALE_FACTOR:
    case DFTI_BACKWARD_SCALE_FACTOR: return get_scale(d, param, out);
    case DFTI_TRANSFORM_COUNT: return get_from_slot(d, m->get_transform_count, out);
    case DFTI_COMPLEX_LAYOUT: return put_int32(out, d->complex_storage);
    case DFTI_REAL_LAYOUT: return put_int32(out, d->real_storage);
    case DFTI_CONJUGATE_EVEN_STORAGE: return put_int32(out, d->conjugate_even_storage);
    case DFTI_PLACEMENT: return put_int32(out, d->placement);
    case DFTI_INPUT_STRIDE_ARRAY:
    case DFTI_OUTPUT_STRIDE_ARRAY: return get_array(d, param, out);
    case DFTI_INPUT_TRANSFORM_DISTANCE: return get_from_slot(d, m->get_input_distance, out);
    case DFTI_OUTPUT_TRANSFORM_DISTANCE: return get_from_slot(d, m->get_output_distance, out);
    case DFTI_TWO_FACTOR_SELECT: return put_int32(out, d->two_factor_select);
    case DFTI_OUTPUT_ORDERING: return put_int32(out, d->output_ordering);
    case DFTI_RESERVED_19: return put_int32(out, d->reserved_19);
    case DFTI_DESCRIPTOR_LABEL: return get_name(d, out);
    case DFTI_PACKING_FORMAT: return put_int32(out, d->packing_format);
    case DFTI_COMMIT_STATE: return put_int32(out, d->commit_state);
    case DFTI_NUMBER_OF_USER_THREADS: return put_int64(out, d->user_threads);
    case DFTI_THREAD_CAP: return get_from_slot(d, m->get_thread_limit, out);
    default: return ZEB_DFT_NOT_IMPLEMENTED;  // 6, 16, 24 and 25
  }
}

}  // namespace

// The output pointer is fetched before any test, so a caller must pass one with every parameter.
extern "C" ZEB_API int64_t dfti_get_value(dfti_descriptor* d, int32_t param, ...) {
  va_list args;
  va_start(args, param);
  void* out = va_arg(args, void*);
  va_end(args);
  // Numbers inside this range that have no case in get answer not implemented; those outside it
  // answer inconsistent configuration.
  const bool known = param >= 0 && param <= DFTI_THREAD_CAP;
  // Answered before the descriptor is looked at, so a null one will do here.
  if (param == DFTI_LIBRARY_VERSION)
    return out == nullptr ? int64_t{ZEB_DFT_INCONSISTENT_CONFIGURATION} : get_version(out);
  // A dead descriptor is reported ahead of an unknown parameter or a null output.
  if (!live(d)) return ZEB_DFT_BAD_DESCRIPTOR;
  if (!known || out == nullptr) return ZEB_DFT_INCONSISTENT_CONFIGURATION;
  return get(d, param, out);
}
