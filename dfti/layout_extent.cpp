// Whether a descriptor's layout can be addressed at all, whether it gives
// each element its own address, and where it reaches in the caller's arrays.
// On each side (the input's alone where the output is the input) the
// offset, plus (length - 1) x |stride| over the dimensions, plus (count - 1)
// x |distance| over the batch, counted in bytes of the widest element (a
// complex double, 16 bytes), must fit a signed 64-bit integer.  Commit
// refuses any other layout, so that the later products, sums and negations
// of these caller-given values never leave 64 bits.
#include <algorithm>
#include <utility>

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
                    (zeb_dft_output_is_input(d) || side_fits<&zeb_dft_dim_triple::output_stride>(d, d->output_offset));
  return fits ? ZEB_DFT_SUCCESS : ZEB_DFT_INCONSISTENT_CONFIGURATION;
}

namespace {

// A zero step walks one address over and over: the elements (or the
// transforms) would overwrite each other, and no result is the transform
// asked for.  The input side alike, so that one rule serves both placements.
bool zero_step(const dfti_descriptor* d) {
  const zeb_dft_dims* const records[2] = {&d->normalised_dims, &d->normalised_batch};
  for (const zeb_dft_dims* r : records)
    for (int32_t i = 0; i < r->count; ++i) {
      const zeb_dft_dim_triple& e = r->entries[i];
      if (e.length > 1 && (e.input_stride == 0 || e.output_stride == 0)) return true;
    }
  return false;
}

using wide = __int128;

// One side of a transform in the caller's array: the elements at offset +
// the sum of index x step over the dimensions and the batch, each element
// `unit` bytes.  The innermost dimension holds `first_length` elements on
// this side (a real transform's conjugate-even side has fewer or more).
struct Side {
  const dfti_descriptor* d;
  int64_t zeb_dft_dim_triple::*stride;
  int64_t first_length, offset, unit;

  template <class Visit>
  void steps(Visit visit) const {
    for (int32_t i = 0; i < d->normalised_dims.count; ++i) {
      const zeb_dft_dim_triple& e = d->normalised_dims.entries[i];
      visit(i == 0 ? first_length : e.length, e.*stride);
    }
    for (int32_t i = 0; i < d->normalised_batch.count; ++i) {
      const zeb_dft_dim_triple& e = d->normalised_batch.entries[i];
      visit(e.length, e.*stride);
    }
  }
};

uint64_t magnitude(int64_t v) { return v < 0 ? uint64_t{0} - static_cast<uint64_t>(v) : static_cast<uint64_t>(v); }

// Euclid's steps by remainder (the library's baseline build takes no
// bit-scan instructions, which a binary gcd compiles to).
uint64_t gcd(uint64_t a, uint64_t b) {
  while (b != 0) {
    const uint64_t r = a % b;
    a = b;
    b = r;
  }
  return a;
}

// Whether i x a = j x b for some |i| < m, |j| < n, not both 0 (steps a and
// b not 0).  With g = gcd(a, b), a / g and b / g share no factor, so every
// such pair is i = k x b / g, j = k x a / g for an integer k: the least has
// |i| = |b| / g and |j| = |a| / g.
bool steps_meet(int64_t m, int64_t a, int64_t n, int64_t b) {
  if (m < 2 || n < 2) return false;
  const uint64_t x = magnitude(a), y = magnitude(b), g = gcd(x, y);
  return y / g < static_cast<uint64_t>(m) && x / g < static_cast<uint64_t>(n);
}

// Whether two index tuples of the side give one element.  Exact for one
// dimension and one batch entry; with more, it finds every pair of
// dimensions that meets with the others held fixed.
bool elements_meet(const Side& s) {
  int64_t length[2 * ZEB_DFT_MAX_ARRAY_RANK + 2], step[2 * ZEB_DFT_MAX_ARRAY_RANK + 2];
  int count = 0;
  bool meet = false;
  s.steps([&](int64_t n, int64_t k) {
    if (n < 2) return;
    if (k == 0) meet = true;
    if (count < 2 * ZEB_DFT_MAX_ARRAY_RANK + 2) {
      length[count] = n;
      step[count++] = k;
    }
  });
  for (int i = 0; i < count && !meet; ++i)
    for (int j = i + 1; j < count && !meet; ++j) meet = steps_meet(length[i], step[i], length[j], step[j]);
  return meet;
}

// The first and last byte of the side from the caller's pointer; false when
// either leaves 64 bits.
bool reach(const Side& s, int64_t* first, int64_t* last) {
  wide low = s.offset, high = s.offset;
  s.steps([&](int64_t n, int64_t k) {
    if (n < 2) return;
    const wide span = wide(n - 1) * k;
    (span < 0 ? low : high) += span;
  });
  low *= s.unit;
  high = high * s.unit + s.unit - 1;
  if (low < INT64_MIN || high > INT64_MAX) return false;
  *first = static_cast<int64_t>(low);
  *last = static_cast<int64_t>(high);
  return true;
}

bool same_positions(const Side& a, const Side& b) {
  bool same = a.offset == b.offset && a.unit == b.unit && a.first_length == b.first_length;
  for (int32_t i = 0; i < a.d->normalised_dims.count; ++i)
    same = same && a.d->normalised_dims.entries[i].*a.stride == b.d->normalised_dims.entries[i].*b.stride;
  for (int32_t i = 0; i < a.d->normalised_batch.count; ++i)
    same = same && a.d->normalised_batch.entries[i].*a.stride == b.d->normalised_batch.entries[i].*b.stride;
  return same;
}

// The input and output sides of one direction.
struct Sides {
  Side in, out;
};

Sides complex_sides(const dfti_descriptor* d) {
  const int64_t unit = d->complex_storage == DFTI_REAL_REAL_SPLIT ? 8 : 16, n = d->normalised_dims.entries[0].length;
  // In place the output is the input: its offset plays no part.
  const int64_t out_offset = d->placement == DFTI_IN_PLACE_MODE ? d->input_offset : d->output_offset;
  return {{d, &zeb_dft_dim_triple::input_stride, n, d->input_offset, unit},
          {d, &zeb_dft_dim_triple::output_stride, n, out_offset, unit}};
}

// A real transform: N real values against the conjugate-even side, N/2 + 1
// complex values or a packed row of doubles.  In place a packed row lies
// where the real values do, at the input offset, strides and distance, in
// both directions.
Sides real_sides(const dfti_descriptor* d, bool forward) {
  const int64_t n = d->normalised_dims.entries[0].length, h = n / 2 + 1;
  const bool complex_values = d->conjugate_even_storage == DFTI_COMPLEX_COMPLEX;
  const int64_t packed = d->packing_format == DFTI_PACKING_REAL_PAIRS || d->packing_format == DFTI_PACKING_NYQUIST_SECOND
                             ? n
                             : 2 * h;
  const Side in_real{d, &zeb_dft_dim_triple::input_stride, n, d->input_offset, 8};
  const Side out_real{d, &zeb_dft_dim_triple::output_stride, n, d->output_offset, 8};
  const Side in_spectrum = complex_values ? Side{d, &zeb_dft_dim_triple::input_stride, h, d->input_offset, 16}
                                          : Side{d, &zeb_dft_dim_triple::input_stride, packed, d->input_offset, 8};
  const Side out_spectrum = complex_values ? Side{d, &zeb_dft_dim_triple::output_stride, h, d->output_offset, 16}
                                           : Side{d, &zeb_dft_dim_triple::output_stride, packed, d->output_offset, 8};
  if (d->placement == DFTI_IN_PLACE_MODE && !complex_values) return {in_spectrum, in_spectrum};
  return forward ? Sides{in_real, out_spectrum} : Sides{in_spectrum, out_real};
}

int64_t clamped(wide v) { return v < INT64_MIN ? INT64_MIN : v > INT64_MAX ? INT64_MAX : static_cast<int64_t>(v); }

// Whether a direction can compute its layout, with the placements of the
// output array that meet the input's bytes.  The input is only read before
// its bytes are written, so its rows may overlap; the output must give
// every element its own address.
bool direction_sound(dfti_descriptor* d, const Sides& s, int direction) {
  zeb_dft_layout_reach& r = d->layout_reach;
  r.same[direction] = same_positions(s.in, s.out);
  int64_t in_first, in_last, out_first, out_last;
  if (!reach(s.in, &in_first, &in_last) || !reach(s.out, &out_first, &out_last)) return false;
  if (in_first < 0 || out_first < 0) return false;
  // Output at in + delta meets the input when in_first - out_last <= delta
  // <= in_last - out_first.
  const int64_t low = clamped(wide(in_first) - out_last), high = clamped(wide(in_last) - out_first);
  r.low[direction] = static_cast<uint64_t>(low);
  r.span[direction] = static_cast<uint64_t>(high) - static_cast<uint64_t>(low);
  return !elements_meet(s.out);
}

// u and v with u x a + v x b = 1, for a, b > 0 that share no factor.
void bezout(wide a, wide b, wide* u, wide* v) {
  wide u0 = 1, v0 = 0, u1 = 0, v1 = 1;
  while (b != 0) {
    const wide t = a / b, r = a - t * b, u2 = u0 - t * u1, v2 = v0 - t * v1;
    a = b, b = r, u0 = u1, v0 = v1, u1 = u2, v1 = v2;
  }
  *u = u0;
  *v = v0;
}

// The inverse of a modulo m, for a and m > 0 that share no factor.
int64_t inverse_mod(int64_t a, int64_t m) {
  if (m == 1) return 0;
  wide u, v;
  bezout(a % m, m, &u, &v);
  return static_cast<int64_t>((u % m + m) % m);
}

// a x b modulo m in [0, m), for |a| < m and 0 <= b < m: in 64 bits where
// the product fits.
int64_t mul_mod(int64_t a, int64_t b, int64_t m) {
  const int64_t r = m <= INT32_MAX ? a * b % m : static_cast<int64_t>(wide(a) * b % m);
  return r < 0 ? r + m : r;
}

int64_t floor_div64(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }
int64_t ceil_div64(int64_t a, int64_t b) { return a / b + (a % b != 0 && (a < 0) == (b < 0)); }

// The least value at or above `low` that is `residue` modulo m.
int64_t class_from(int64_t low, int64_t residue, int64_t m) {
  const int64_t r = (residue - low) % m;
  return low + (r < 0 ? r + m : r);
}

constexpr int kMaxSteps = 2 * ZEB_DFT_MAX_ARRAY_RANK + 2;

// Whether q = the sum of i_k x step_k for some |i_k| < length_k, the steps
// positive.  A committed layout's side spans less than 2^59 elements, so its
// steps and spans, and q less the values walked, keep to 64 bits (only the
// products of two residues take 128).  Every constant of the search is fixed
// once per call: for each step the common divisor of it and the steps after
// it (q must be a multiple), the span the later steps reach, and the class
// modulo `period` of the walked values that leave a multiple of the later
// steps' divisor.  Exact for up to two steps, solved by Euclid's method; with
// more the first steps are walked, and a search that would take more than
// `budget` tries answers yes, so that a call is refused rather than computed
// on parts that may meet.
class StepSearch {
 public:
  StepSearch(const int64_t* length, const int64_t* step, int count) : count_(count) {
    for (int k = 0; k < count; ++k) length_[k] = length[k], step_[k] = step[k];
    for (int k = count - 1; k >= 0; --k) {
      divisor_[k] = k + 1 == count ? step[k] : static_cast<int64_t>(gcd(uint64_t(step[k]), uint64_t(divisor_[k + 1])));
      rest_[k] = k + 1 == count ? 0 : rest_[k + 1] + (length[k + 1] - 1) * step[k + 1];
    }
    for (int k = 0; k + 2 < count; ++k) {
      period_[k] = divisor_[k + 1] / divisor_[k];
      inverse_[k] = inverse_mod(step[k] / divisor_[k], period_[k]);
    }
    if (count >= 2) {
      // The last two steps a and b over their divisor g: the solutions of
      // i x a + j x b = q are i = u x q / g modulo b / g, with u x a / g = 1
      // modulo b / g.
      const int k = count - 2;
      pair_a_ = step[k] / divisor_[k];
      pair_b_ = step[k + 1] / divisor_[k];
      pair_u_ = inverse_mod(pair_a_, pair_b_);
    }
  }

  bool reaches(int64_t q) { return count_ == 0 ? q == 0 : q % divisor_[0] == 0 && reaches(q, 0); }

 private:
  // q a multiple of divisor_[k].
  bool reaches(int64_t q, int k) {
    if (k + 1 >= count_) return k == count_ ? q == 0 : (q < 0 ? -q : q) / step_[k] < length_[k];
    if (k + 2 == count_) return pair_reaches(q / divisor_[k], length_[k], length_[k + 1]);
    const int64_t period = period_[k], high = std::min(length_[k] - 1, floor_div64(q + rest_[k], step_[k]));
    int64_t i = std::max(-(length_[k] - 1), ceil_div64(q - rest_[k], step_[k]));
    if (period > 1) i = class_from(i, mul_mod(q / divisor_[k] % period, inverse_[k], period), period);
    for (; i <= high; i += period) {
      if (--budget_ < 0) return true;
      if (reaches(q - i * step_[k], k + 1)) return true;
    }
    return false;
  }

  // Whether q = i x a + j x b with |i| < m, |j| < n: the values of i in their
  // class that the bound on j leaves, within the bound on i.
  bool pair_reaches(int64_t q, int64_t m, int64_t n) const {
    const int64_t a = pair_a_, b = pair_b_;
    const int64_t low = std::max(-(m - 1), ceil_div64(q - (n - 1) * b, a));
    const int64_t high = std::min(m - 1, floor_div64(q + (n - 1) * b, a));
    return low <= high && class_from(low, mul_mod(q % b, pair_u_, b), b) <= high;
  }

  int64_t length_[kMaxSteps], step_[kMaxSteps], divisor_[kMaxSteps], rest_[kMaxSteps], period_[kMaxSteps],
      inverse_[kMaxSteps];
  int64_t pair_a_ = 1, pair_b_ = 1, pair_u_ = 0;
  int count_;
  int64_t budget_ = int64_t{1} << 16;
};

int32_t refused_layout(dfti_descriptor*, void*, void*, void*, void*) {
  return ZEB_DFT_INCONSISTENT_CONFIGURATION;
}

}  // namespace

extern "C" int32_t zeb_dft_layout_distinct_check(dfti_descriptor* d) {
  zeb_dft_layout_reach& r = d->layout_reach;
  r = zeb_dft_layout_reach{};
  if (zero_step(d)) return ZEB_DFT_INCONSISTENT_CONFIGURATION;
  // A real layout of several dimensions keeps to the rule above.
  if (d->forward_domain == DFTI_REAL && d->normalised_dims.count > 1) return ZEB_DFT_SUCCESS;
  // A complex layout is one for both directions; a real one may serve one
  // direction and not the other (the sides swap their kinds of element).
  const bool complex_domain = d->forward_domain == DFTI_COMPLEX_DOMAIN;
  for (int direction = 0; direction < 2; ++direction) {
    const Sides s = complex_domain ? complex_sides(d) : real_sides(d, direction == 0);
    if (!direction_sound(d, s, direction)) r.refused |= static_cast<uint8_t>(1 << direction);
  }
  if (r.refused == 3 || (complex_domain && r.refused != 0)) return ZEB_DFT_INCONSISTENT_CONFIGURATION;
  // Split storage: the real and imaginary arrays of each side.
  const bool split = complex_domain && d->complex_storage == DFTI_REAL_REAL_SPLIT;
  r.arrays = d->placement == DFTI_IN_PLACE_MODE ? 0 : split ? 2 : 1;
  if (split) {
    int64_t first, last;
    reach(complex_sides(d).out, &first, &last);
    r.split = 1;
    r.parts_reach = static_cast<uint64_t>(last - first);
  }
  return ZEB_DFT_SUCCESS;
}

// The output side's positions, in doubles: the parts' elements share bytes
// when the parts' distance in bytes, less 8 x (one position less another),
// lies within one double either way.
extern "C" int zeb_dft_layout_parts_share(const dfti_descriptor* d, const void* re, const void* im) {
  const Side out = complex_sides(d).out;
  int64_t length[kMaxSteps], step[kMaxSteps];
  int count = 0;
  out.steps([&](int64_t n, int64_t k) {
    if (n > 1 && count < kMaxSteps) {
      length[count] = n;
      step[count++] = static_cast<int64_t>(magnitude(k));
    }
  });
  // The shortest steps are walked, the two longest solved.
  for (int i = 1; i < count; ++i)
    for (int j = i; j > 0 && length[j] < length[j - 1]; --j) {
      std::swap(length[j], length[j - 1]);
      std::swap(step[j], step[j - 1]);
    }
  const int64_t delta = static_cast<int64_t>(reinterpret_cast<uintptr_t>(im) - reinterpret_cast<uintptr_t>(re));
  const int64_t q = floor_div64(delta, out.unit);
  StepSearch search(length, step, count);
  // One budget for both distances.
  return search.reaches(q) || (delta % out.unit != 0 && search.reaches(q + 1));
}

extern "C" void zeb_dft_layout_refuse_directions(dfti_descriptor* d) {
  if (d->layout_reach.refused & 1) d->compute_forward = refused_layout;
  if (d->layout_reach.refused & 2) d->compute_backward = refused_layout;
}
