// Whether a descriptor's layout can be addressed at all, and whether it gives
// each element its own address.  On each side the
// offset, plus (length - 1) x |stride| over the dimensions, plus (count - 1)
// x |distance| over the batch, counted in bytes of the widest element (a
// complex double, 16 bytes), must fit a signed 64-bit integer.  Commit
// refuses any other layout, so that the later products, sums and negations
// of these caller-given values never leave 64 bits.
#include "dfti/descriptor.h"

namespace {

constexpr int64_t kWidestElement = 16;

// total += steps x |step|, false when anything leaves 64 bits.  A step taken
// no time (one element, one transform) adds nothing, whatever its size.
// The steps across `count` elements or transforms: none for a count below
// two (below one commit refuses elsewhere), tested before the decrement so
// that no caller value overflows.
int64_t steps_across(int64_t count) { return count > 1 ? count - 1 : 0; }

bool add_span(int64_t* total, int64_t steps, int64_t step) {
  if (steps <= 0 || step == 0) return true;
  int64_t size = step;
  if (step < 0 && __builtin_sub_overflow(int64_t{0}, step, &size)) return false;
  return !__builtin_mul_overflow(steps, size, &size) && !__builtin_add_overflow(*total, size, total);
}

template <int64_t zeb_dft_dim_triple::*stride>
bool side_fits(const dfti_descriptor* d, int64_t offset) {
  int64_t total = 0;
  if (!add_span(&total, 1, offset)) return false;
  for (int32_t i = 0; i < d->dims.count; ++i)
    if (!add_span(&total, steps_across(d->dims.entries[i].length), d->dims.entries[i].*stride)) return false;
  for (int32_t i = 0; i < d->batch.count; ++i)
    if (!add_span(&total, steps_across(d->batch.entries[i].length), d->batch.entries[i].*stride)) return false;
  return !__builtin_add_overflow(total, int64_t{1}, &total) && !__builtin_mul_overflow(total, kWidestElement, &total);
}

}  // namespace

extern "C" int32_t zeb_dft_layout_check(const dfti_descriptor* d) {
  // A length whose elements alone cannot be counted in bytes is a dimension
  // too large, whatever the strides.
  for (int32_t i = 0; i < d->dims.count; ++i)
    if (d->dims.entries[i].length > INT64_MAX / kWidestElement) return ZEB_DFT_DIMENSION_TOO_LARGE;
  const bool fits = side_fits<&zeb_dft_dim_triple::input_stride>(d, d->input_offset) &&
                    side_fits<&zeb_dft_dim_triple::output_stride>(d, d->output_offset);
  return fits ? ZEB_DFT_SUCCESS : ZEB_DFT_INCONSISTENT_CONFIGURATION;
}

// A zero step walks one address over and over: the elements (or the
// transforms) would overwrite each other, and no result is the transform
// asked for.  The input side alike, so that one rule serves both placements.
extern "C" int32_t zeb_dft_layout_distinct_check(const dfti_descriptor* d) {
  const zeb_dft_dims* const records[2] = {&d->normalised_dims, &d->normalised_batch};
  for (const zeb_dft_dims* r : records)
    for (int32_t i = 0; i < r->count; ++i) {
      const zeb_dft_dim_triple& e = r->entries[i];
      if (e.length > 1 && (e.input_stride == 0 || e.output_stride == 0)) return ZEB_DFT_INCONSISTENT_CONFIGURATION;
    }
  return ZEB_DFT_SUCCESS;
}
