/*
 * Draws the fuzzer's input from a seeded Rng: lengths, domains, single set-value calls and whole
 * layouts. generate_set_value picks a parameter, asks value_type which kind of value it takes and
 * hands over to the helper for that kind, mixing usable values with wrong and extreme ones.
 * generate_layout instead works out placement, storage, strides and distances together, so that a
 * commit and a compute have a fair chance of being accepted. Weights are expressed by repeating
 * entries in the tables. A seed replays the same values only while the order and number of the
 * draws stay the same.
 */
#include "tests/fuzz/generator.h"

#include <cmath>
#include <limits>

#include "dfti/dfti.h"
#include "tests/fuzz/layout.h"

namespace zeb_fuzz {
namespace {

constexpr int64_t kP62 = int64_t{1} << 62;

const int64_t kMedium[] = {65,  72,   96,   97,   100,  127,  128,  168,  192,  243,  256,  500,  512,  600,
                           625, 1000, 1024, 1536, 2048, 2187, 3000, 4093, 4095, 4096, 4097, 6561, 8191, 10007};
const int64_t kLarge[] = {16384, 30030, 65536, 65537, 100000, 131072, 262144};
// Lengths no plan takes (real: above 2^24 or 2^26; complex: no factor plan and
// no Bluestein size), answered at commit without work.
const int64_t kHuge[] = {(int64_t{1} << 26) + 1, (int64_t{1} << 32) - 1, int64_t{1} << 32,
                         (int64_t{1} << 32) + 1, int64_t{1} << 40, (int64_t{1} << 61) + 1,
                         kP62 + 3, kP62, INT64_MAX, INT64_MAX - 1};
// Lengths whose commit plans gigabytes for seconds.
const int64_t kExpensive[] = {(int64_t{1} << 24) + 1, int64_t{1} << 24, int64_t{1} << 22, 3 << 20};
const int64_t kRefused[] = {0, -1, -2, INT64_MIN, -(int64_t{1} << 40)};

const int64_t kWild[] = {0,           1,          -1,         2,          3,         7,         64,
                         1000,        1 << 20,    int64_t{1} << 31,       (int64_t{1} << 31) - 1,
                         int64_t{1} << 32,        int64_t{1} << 40,       int64_t{1} << 55,
                         int64_t{1} << 59,        kP62,       -kP62,      INT64_MAX, INT64_MIN,
                         INT64_MAX - 1,           INT64_MIN + 1,          -(int64_t{1} << 31),
                         -1000};

int64_t wild(Rng& rng) { return rng.pick(kWild); }

// Layout arithmetic on lengths that no plan takes would overflow: such
// descriptors get the layouts of a length of 2^32.
int64_t layout_length(int64_t n) { return n < (int64_t{1} << 32) ? n : int64_t{1} << 32; }

// Of the 14 draws, three give 1.0, two give 1/n, the natural inverse scale, and 11 to 13 fall to
// the default; the rest are zero, negative, tiny, huge or non-finite.
double generate_scale(Rng& rng, int64_t n) {
  switch (rng.below(14)) {
    case 0: case 1: case 2: return 1.0;
    case 3: case 4: return 1.0 / (double)n;
    case 5: return 0.5;
    case 6: return -2.0;
    case 7: return 0.0;
    case 8: return rng.chance(0.5) ? 1e-300 : 1e300;
    case 9: return std::numeric_limits<double>::quiet_NaN();
    case 10: return rng.chance(0.5) ? INFINITY : -INFINITY;
    case 11: return std::numeric_limits<double>::denorm_min();
    default: return 4 * rng.unit();
  }
}

// A stride-array value: mostly small offsets and strides, some extreme ones.
void generate_strides(Rng& rng, int64_t n, int64_t s[2]) {
  static const int64_t kOffsets[] = {0, 0, 0, 1, 2, 3, 5, 8, -1, -4};
  static const int64_t kStrides[] = {1, 1, 1, 2, 3, -1, -2, 0, 4, 5, -3};
  s[0] = rng.chance(0.15) ? wild(rng) : rng.pick(kOffsets);
  s[1] = rng.chance(0.15) ? wild(rng) : rng.chance(0.1) ? n + 1 : rng.pick(kStrides);
  // Keep a row with a small negative stride from the pointer up.
  if (s[1] < 0 && s[1] > -16 && s[0] >= 0 && rng.chance(0.7)) s[0] = (layout_length(n) - 1) * -s[1];
}

int64_t generate_distance(Rng& rng, int64_t length) {
  if (rng.chance(0.15)) return wild(rng);
  const int64_t n = layout_length(length);
  const int64_t h = half_length(n);
  // Besides distances that fit a row of n or of half_length(n) elements, the list has 1 and 0,
  // which make rows overlap, and negative ones, which place later rows below the first. With n
  // capped at 2^32, even 3 * n + 1 fits easily in 64 bits.
  const int64_t choices[] = {n, n + 1, n + 3, 2 * n, h, 2 * h, 2 * h + 2, 1, 0, -n, -2 * h, 3 * n + 1};
  return rng.pick(choices);
}

int64_t generate_count(Rng& rng) {
  static const int64_t kCounts[] = {1, 1, 1, 1, 2, 2, 3, 3, 4, 5, 7, 8, 16, 0, -1, 100};
  return rng.chance(0.05) ? wild(rng) : rng.pick(kCounts);
}

int64_t generate_user_threads(Rng& rng, int64_t n) {
  static const int64_t kFew[] = {1, 1, 2, 2, 3, 4, 8, 0, -1, INT32_MIN, INT32_MAX, 134217728,
                                 int64_t{1} << 31, INT64_MIN};
  // 64 user threads are tried only for lengths up to 4096.
  return n <= 4096 && rng.chance(0.1) ? 64 : rng.pick(kFew);
}

std::string generate_label(Rng& rng) {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789 _-";
  std::string s;
  // sizeof counts the terminating null, so the minus 1 keeps it out of the labels. Labels may be
  // longer than the 10 bytes that Config keeps, which exercises the case where the text does not
  // fit.
  for (int64_t i = rng.range(0, 15); i > 0; --i) s += kChars[rng.below(sizeof kChars - 1)];
  return s;
}

// Returns a code for a 32-bit integer parameter, mostly from a list that mixes its own codes with
// those of other parameters and plain wrong numbers. For placement, 43 and 44 fill four of the
// seven entries. Parameters without a list get zero or a small number from the default.
int64_t code_for(Rng& rng, int32_t param, const Config& c) {
  switch (param) {
    case DFTI_COMPLEX_LAYOUT: { static const int64_t v[] = {39, 42, 39, 42, 40, 41, 0, 43, -1, INT32_MIN}; return rng.pick(v); }
    case DFTI_REAL_LAYOUT: { static const int64_t v[] = {42, 42, 41, 39, 0}; return rng.pick(v); }
    case DFTI_CONJUGATE_EVEN_STORAGE: { static const int64_t v[] = {39, 40, 39, 40, 41, 42, 0, 55}; return rng.pick(v); }
    case DFTI_PLACEMENT: { static const int64_t v[] = {43, 44, 43, 44, 45, 0, 42}; return rng.pick(v); }
    case DFTI_TWO_FACTOR_SELECT: { static const int64_t v[] = {51, 52, 51, 52, 50, 53}; return rng.pick(v); }
    case DFTI_OUTPUT_ORDERING: { static const int64_t v[] = {48, 48, 49, 50, 47, 0}; return rng.pick(v); }
    case DFTI_PACKING_FORMAT: { static const int64_t v[] = {54, 55, 56, 57, 54, 55, 56, 53, 58, 0}; return rng.pick(v); }
    case DFTI_FORWARD_DOMAIN: case DFTI_PRECISION: case DFTI_RESERVED_19: case DFTI_COMMIT_STATE: {
      static const int64_t v[] = {32, 33, 35, 36, 30, 31, 53, 0};
      return rng.pick(v);
    }
    default: (void)c; return rng.chance(0.5) ? 0 : rng.range(-3, 60);
  }
}

}  // namespace

int64_t generate_length(Rng& rng, bool big) {
  // The bounds are cumulative percentages: 55 small, 33 medium, 2 large, 6 huge or expensive and 4
  // refused. Without big the chance(0.3) draw is skipped, so a seed gives another stream with big
  // on than with it off.
  const uint64_t r = rng.below(100);
  if (r < 55) return rng.range(1, 64);
  if (r < 88) return rng.chance(0.5) ? rng.pick(kMedium) : rng.range(65, 1100);
  if (r < 90) return rng.pick(kLarge);
  if (r < 96) return big && rng.chance(0.3) ? rng.pick(kExpensive) : rng.pick(kHuge);
  return rng.pick(kRefused);
}

int32_t generate_domain(Rng& rng) {
  static const int32_t kDomains[] = {32, 33, 32, 33, 32, 33, 32, 33, 32, 33, 32, 33, 0, 34, -1, 36};
  return rng.pick(kDomains);
}

// For a parameter whose type is not an integer, the integer is not the value passed;
// generate_layout calls this with 0 and then fills in strides or real itself.
SetValue make_int_value(int32_t param, int64_t value) {
  SetValue v;
  v.param = param;
  v.type = value_type(param);
  v.integer = value;
  return v;
}

SetValue generate_set_value(Rng& rng, const Config& c) {
  static const int32_t kParams[] = {0, 1, 2, 3, 4,  4,  5,  5,  6,  7,  7,  7,  8,  8,  9,  10, 10, 11, 11, 12, 12,
                                    12, 13, 13, 13, 14, 14, 14, 15, 15, 15, 16, 17, 18, 18, 19, 20, 20, 21, 21, 21,
                                    22, 23, 24, 25, 26, 26, 27, 27};
  static const int32_t kOutside[] = {-1, 28, 29, 100, INT32_MIN, INT32_MAX};
  // About 3 percent of the calls use a number outside 0 to 27, to test how unknown parameters are
  // answered.
  const int32_t param = rng.chance(0.03) ? rng.pick(kOutside) : rng.pick(kParams);
  SetValue v;
  v.param = param;
  v.type = value_type(param);
  const int64_t n = c.length;
  // Fills only the fields that belong to the type, so a new SetValue type needs a case here as
  // well as in value_type.
  switch (v.type) {
    case SetValue::kDouble: v.real = generate_scale(rng, n); break;
    case SetValue::kStrides:
      v.null_pointer = rng.chance(0.05);
      generate_strides(rng, layout_length(n), v.strides);
      break;
    case SetValue::kLabel:
      v.null_pointer = rng.chance(0.1);
      v.label = generate_label(rng);
      break;
    case SetValue::kInt64:
      switch (param) {
        case DFTI_TRANSFORM_COUNT: v.integer = generate_count(rng); break;
        case DFTI_NUMBER_OF_USER_THREADS: v.integer = generate_user_threads(rng, n); break;
        case DFTI_THREAD_CAP: {
          static const int64_t kCaps[] = {0, 0, 1, 2, 3, 4, 8, -1, INT32_MAX, int64_t{1} << 31, INT64_MIN};
          v.integer = rng.pick(kCaps);
          break;
        }
        default: v.integer = generate_distance(rng, n); break;
      }
      break;
    case SetValue::kInt32: v.integer = code_for(rng, param, c); break;
    case SetValue::kNone: v.integer = wild(rng); break;
  }
  return v;
}

// Chooses the values in dependency order: the storage and format give the elements per row, those
// give strides and distances, and the count and signs give the offsets. The calls are returned,
// not made, and c is left as it is.
std::vector<SetValue> generate_layout(Rng& rng, const Config& c) {
  std::vector<SetValue> sets;
  const int64_t n = layout_length(c.length);
  const bool in_place = rng.chance(0.5);
  sets.push_back(make_int_value(DFTI_PLACEMENT, in_place ? 43 : 44));
  int32_t storage = 39, format = 54;
  if (c.real()) {
    storage = rng.chance(0.5) ? 39 : 40;
    sets.push_back(make_int_value(DFTI_CONJUGATE_EVEN_STORAGE, storage));
    if (storage == 40) {
      static const int64_t kFormats[] = {54, 55, 56, 54, 55, 56, 57};
      format = (int32_t)rng.pick(kFormats);
      sets.push_back(make_int_value(DFTI_PACKING_FORMAT, format));
    }
  } else {
    storage = rng.chance(0.7) ? 39 : 42;
    sets.push_back(make_int_value(DFTI_COMPLEX_LAYOUT, storage));
  }
  static const int64_t kCounts[] = {1, 1, 2, 3, 4, 7};
  const int64_t count = rng.pick(kCounts);
  sets.push_back(make_int_value(DFTI_TRANSFORM_COUNT, count));

  // Elements per row on each side, for the direction the layout is made for
  // (the other direction gets the same numbers, which may or may not fit).
  int64_t real_elements = n, spectral_elements = n;
  if (c.real()) spectral_elements = storage == 39 ? half_length(n) : packed_length(format, n);
  const bool forward = rng.chance(0.5);
  const int64_t in_elements = forward ? real_elements : spectral_elements;
  const int64_t out_elements = forward ? spectral_elements : real_elements;
  // In place, a packed row holds the spectrum where the real values were.
  const bool packed_in_place = c.real() && in_place && storage == 40;
  int64_t strides[2][2], distance[2];
  for (int side = 0; side < 2; ++side) {
    int64_t e = side == 0 ? in_elements : out_elements;
    if (packed_in_place) e = spectral_elements;
    int64_t s, d;
    if (count > 1 && rng.chance(0.25)) {  // rows interleaved
      // Each row starts one element after the previous one, and a stride of at least count keeps
      // them apart: with count 3 and stride 3, row 0 takes 0, 3, 6 and row 1 takes 1, 4, 7.
      s = count + rng.range(0, 1);
      d = 1;
    } else {
      static const int64_t kStrides[] = {1, 1, 1, 2, -1, 3};
      s = rng.pick(kStrides);
      static const int64_t kPads[] = {0, 0, 1, 3};
      // A distance of at least |s| * e leaves no overlap between rows, whichever sign it gets
      // below.
      d = (s < 0 ? -s : s) * e + rng.pick(kPads);
      if (rng.chance(0.1)) d = -d;
    }
    // The lowest position from the pointer up, plus a little.
    const int64_t low = (d < 0 ? (count - 1) * d : 0) + (s < 0 ? (e - 1) * s : 0);
    strides[side][0] = -low + rng.range(0, 2);
    strides[side][1] = s;
    distance[side] = d;
  }
  if (c.real() && in_place && storage == 39 && rng.chance(0.9)) {
    // Offsets in the ratio two either way keep the commit's layout rule.
    const int64_t a = strides[0][0];
    strides[1][0] = rng.chance(0.5) ? 2 * a : a / 2;
    // Halving an odd offset loses the ratio, so it falls back to doubling: 5 / 2 gives 2, which is
    // replaced by 10, while 6 / 2 gives 3 and stays.
    if (strides[1][0] * 2 != a && strides[1][0] != 2 * a) strides[1][0] = 2 * a;
  }
  SetValue in = make_int_value(DFTI_INPUT_STRIDE_ARRAY, 0), out = make_int_value(DFTI_OUTPUT_STRIDE_ARRAY, 0);
  for (int i = 0; i < 2; ++i) {
    in.strides[i] = strides[0][i];
    out.strides[i] = strides[1][i];
  }
  sets.push_back(in);
  sets.push_back(out);
  sets.push_back(make_int_value(DFTI_INPUT_TRANSFORM_DISTANCE, distance[0]));
  sets.push_back(make_int_value(DFTI_OUTPUT_TRANSFORM_DISTANCE, distance[1]));
  if (rng.chance(0.3)) {
    SetValue f = make_int_value(DFTI_FORWARD_SCALE_FACTOR, 0), b = make_int_value(DFTI_BACKWARD_SCALE_FACTOR, 0);
    f.real = rng.chance(0.5) ? 1.0 : 0.5;
    b.real = rng.chance(0.5) ? 1.0 / (double)n : 2.0;
    sets.push_back(f);
    sets.push_back(b);
  }
  // The placement and storage first (storage 39 resets the packing format);
  // the rest in any order.
  const size_t fixed = c.real() ? (storage == 40 ? 3 : 2) : 2;
  // A Fisher-Yates shuffle of the entries from fixed on. At least seven calls are always present,
  // so size() - 1 cannot wrap.
  for (size_t i = sets.size() - 1; i > fixed; --i) std::swap(sets[i], sets[fixed + rng.below(i - fixed + 1)]);
  return sets;
}

}  // namespace zeb_fuzz
