// Set value: one configuration parameter of a descriptor.  Scales, strides
// and the label go through the method table; every other parameter goes
// through the integer body, which uncommits the descriptor first, whether or
// not the value is then accepted.
#include <cstdarg>
#include <cstring>
#include <initializer_list>

#include "dfti/descriptor.h"

namespace {

bool live(const dfti_descriptor* d) { return d != nullptr && d->magic == ZEB_DFT_MAGIC; }

// Parameters whose value arrives as a 64-bit integer; the others as int32.
bool takes_int64(int32_t param) {
  return param == DFTI_TRANSFORM_COUNT || param == DFTI_INPUT_TRANSFORM_DISTANCE ||
         param == DFTI_OUTPUT_TRANSFORM_DISTANCE || param == DFTI_NUMBER_OF_USER_THREADS ||
         param == DFTI_THREAD_CAP;
}

int64_t set_strides(dfti_descriptor* d, int32_t param, const int64_t* caller) {
  if (caller == nullptr || d->rank > ZEB_DFT_MAX_ARRAY_RANK) return ZEB_DFT_INCONSISTENT_CONFIGURATION;
  // The caller gives the offset, then the strides outermost first.
  int64_t internal[ZEB_DFT_MAX_ARRAY_RANK + 1];
  internal[0] = caller[0];
  for (int32_t i = 0; i < d->rank; ++i) internal[1 + i] = caller[d->rank - i];
  return param == DFTI_INPUT_STRIDE_ARRAY ? d->methods->set_input_strides(d, internal)
                                          : d->methods->set_output_strides(d, internal);
}

// Stores an accepted layout value on the descriptor and every chain node.
template <typename Store>
void store_on_chain(dfti_descriptor* d, Store store) {
  for (dfti_descriptor* node = d; node != nullptr; node = node->next) store(node);
}

bool in(int64_t v, std::initializer_list<int64_t> values) {
  for (int64_t x : values)
    if (v == x) return true;
  return false;
}

}  // namespace

extern "C" int64_t dfti_set_int_param(dfti_descriptor** handle, const int32_t* param_ptr,
                                      const int64_t* value_ptr) {
  if (handle == nullptr || param_ptr == nullptr || value_ptr == nullptr)
    return ZEB_DFT_INCONSISTENT_CONFIGURATION;
  dfti_descriptor* d = *handle;
  if (!live(d)) return ZEB_DFT_BAD_DESCRIPTOR;
  const int32_t param = *param_ptr;
  const int64_t v = *value_ptr;

  // Any change of configuration invalidates the compute functions; the
  // committed state itself goes with the next commit's release.
  d->flags &= static_cast<uint8_t>(~ZEB_DFT_FLAG_SINGLE_UNIT);
  d->commit_state = DFTI_STATE_UNCOMMITTED;
  d->compute_forward = nullptr;
  d->compute_backward = nullptr;

  const zeb_dft_descriptor_methods* m = d->methods;
  switch (param) {
    case 6: case 16: case 24: case 25:
      return ZEB_DFT_NOT_IMPLEMENTED;
    case DFTI_TRANSFORM_COUNT:
      return m->set_transform_count(d, v);
    case DFTI_INPUT_TRANSFORM_DISTANCE:
      return m->set_input_distance(d, v);
    case DFTI_OUTPUT_TRANSFORM_DISTANCE:
      return m->set_output_distance(d, v);
    case DFTI_THREAD_CAP:
      return m->set_thread_limit(d, v);
    case DFTI_TWO_FACTOR_SELECT:
      if (!in(v, {DFTI_TWO_FACTOR_BY_SIZE, DFTI_TWO_FACTOR_PREFERRED})) break;
      d->two_factor_select = static_cast<int32_t>(v);
      return ZEB_DFT_SUCCESS;
    case DFTI_COMPLEX_LAYOUT:
      if (in(v, {DFTI_COMPLEX_AS_REAL, DFTI_REAL_AS_COMPLEX})) return ZEB_DFT_NOT_IMPLEMENTED;
      if (!in(v, {DFTI_COMPLEX_COMPLEX, DFTI_REAL_REAL_SPLIT})) break;
      store_on_chain(d, [&](dfti_descriptor* n) { n->complex_storage = static_cast<int32_t>(v); });
      return ZEB_DFT_SUCCESS;
    case DFTI_REAL_LAYOUT:
      if (v == DFTI_REAL_AS_COMPLEX) return ZEB_DFT_NOT_IMPLEMENTED;
      if (v != DFTI_REAL_REAL_SPLIT) break;
      store_on_chain(d, [&](dfti_descriptor* n) { n->real_storage = static_cast<int32_t>(v); });
      return ZEB_DFT_SUCCESS;
    case DFTI_CONJUGATE_EVEN_STORAGE:
      if (in(v, {DFTI_REAL_AS_COMPLEX, DFTI_REAL_REAL_SPLIT})) return ZEB_DFT_NOT_IMPLEMENTED;
      if (!in(v, {DFTI_COMPLEX_COMPLEX, DFTI_COMPLEX_AS_REAL})) break;
      store_on_chain(d, [&](dfti_descriptor* n) {
        n->conjugate_even_storage = static_cast<int32_t>(v);
        if (v == DFTI_COMPLEX_COMPLEX) n->packing_format = DFTI_PACKING_CONJUGATE_EVEN;
      });
      return ZEB_DFT_SUCCESS;
    case DFTI_PLACEMENT:
      if (!in(v, {DFTI_IN_PLACE_MODE, DFTI_NOT_INPLACE})) break;
      store_on_chain(d, [&](dfti_descriptor* n) { n->placement = static_cast<int32_t>(v); });
      return ZEB_DFT_SUCCESS;
    case DFTI_OUTPUT_ORDERING:
      // Unordered output exists for complex transforms only.
      if (v == 50 || (v == DFTI_ORDER_UNORDERED && d->forward_domain == DFTI_REAL))
        return ZEB_DFT_NOT_IMPLEMENTED;
      if (!in(v, {DFTI_ORDER_NATURAL, DFTI_ORDER_UNORDERED})) break;
      store_on_chain(d, [&](dfti_descriptor* n) { n->output_ordering = static_cast<int32_t>(v); });
      return ZEB_DFT_SUCCESS;
    case DFTI_PACKING_FORMAT:
      if (v < DFTI_PACKING_HALF_SPECTRUM || v > DFTI_PACKING_CONJUGATE_EVEN) break;
      store_on_chain(d, [&](dfti_descriptor* n) { n->packing_format = static_cast<int32_t>(v); });
      return ZEB_DFT_SUCCESS;
    case DFTI_NUMBER_OF_USER_THREADS:
      // A count of caller threads: none or fewer would read as one.
      if (v < 1 || v > INT32_MAX) break;
      store_on_chain(d, [&](dfti_descriptor* n) { n->user_threads = static_cast<int32_t>(v); });
      return ZEB_DFT_SUCCESS;
    default:  // read-only, or not a parameter of this body
      break;
  }
  return ZEB_DFT_INCONSISTENT_CONFIGURATION;
}

extern "C" ZEB_API int64_t dfti_set_value(dfti_descriptor* d, int32_t param, ...) {
  if (!live(d)) return ZEB_DFT_BAD_DESCRIPTOR;
  if (param < 0 || param > DFTI_THREAD_CAP || param == DFTI_DIMENSION || param == DFTI_LENGTHS ||
      param == DFTI_LIBRARY_VERSION)
    return ZEB_DFT_INCONSISTENT_CONFIGURATION;

  va_list args;
  va_start(args, param);
  int64_t status;
  if (param == DFTI_FORWARD_SCALE_FACTOR || param == DFTI_BACKWARD_SCALE_FACTOR) {
    status = d->methods->set_scale(d, va_arg(args, double), param);
  } else if (param == DFTI_INPUT_STRIDE_ARRAY || param == DFTI_OUTPUT_STRIDE_ARRAY) {
    status = set_strides(d, param, va_arg(args, const int64_t*));
  } else if (param == DFTI_DESCRIPTOR_LABEL) {
    const char* label = va_arg(args, const char*);
    status = label == nullptr ? ZEB_DFT_INCONSISTENT_CONFIGURATION
                              : d->methods->set_name(d, label, strnlen(label, ZEB_DFT_NAME_LENGTH), 0);
  } else {
    const int64_t value = takes_int64(param) ? va_arg(args, int64_t) : va_arg(args, int32_t);
    status = dfti_set_int_param(&d, &param, &value);
  }
  va_end(args);
  return status;
}
