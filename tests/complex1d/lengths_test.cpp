// Every length 1 to 1100 and a set of long ones through the public interface:
// forward and backward, in and out of place, interleaved and split storage,
// unit scales, 1/N and 1/sqrt(N), against the long-double reference (the long
// ones through the self-check), with nothing written outside the caller's
// arrays.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/complex1d/support.h"
#include "tests/support/self_check.h"

using namespace z1d_test;

namespace {

enum class Scale { kUnit, kInverse, kSqrt };

// An offset makes the single-transform candidate step aside, so the same
// lengths also run through the plan step's kernels; preferring the two-factor
// split hands long lengths from 65536 points to the two-factor planner.
struct Config {
  bool in_place;
  bool split;
  Scale scale;
  int64_t offset = 0;
  bool two_factor = false;
};

const Config kConfigs[] = {
    {true, false, Scale::kUnit},     {false, false, Scale::kUnit},     {true, true, Scale::kUnit},
    {false, true, Scale::kUnit},     {false, false, Scale::kInverse},  {true, true, Scale::kInverse},
    {true, false, Scale::kSqrt},     {false, true, Scale::kSqrt},      {true, false, Scale::kUnit, 3},
    {false, false, Scale::kSqrt, 2}, {false, false, Scale::kInverse, 1},
};

// The caller's arrays of one configuration: a holds the input (and, in
// place, the output), b the output out of place; interleaved, or each split
// into a real and an imaginary half; the offset moves the data in both.
class Caller {
 public:
  Caller(size_t n, const Config& c) : n_(n), c_(c), a_(2 * (n + c.offset)), b_(2 * (n + c.offset)) {}
  void load(const cd* x) {
    for (size_t k = 0; k < n_; ++k) set(a_, k, x[k]);
  }
  cd input(size_t k) { return get(a_, k); }
  cd output(size_t k) { return get(c_.in_place ? a_ : b_, k); }
  int64_t compute(dfti_descriptor* d, int sign) {
    auto f = sign < 0 ? dfti_compute_forward : dfti_compute_backward;
    double* a0 = a_.data();
    double* b0 = b_.data();
    const size_t half = n_ + c_.offset;
    if (c_.split) return c_.in_place ? f(d, a0, a0 + half) : f(d, a0, a0 + half, b0, b0 + half);
    return c_.in_place ? f(d, a0) : f(d, a0, b0);
  }
  bool guards_intact() const { return a_.guards_intact() && b_.guards_intact(); }

 private:
  // Where the real and imaginary parts of element k lie.
  double* re(Guarded& g, size_t k) { return g.data() + (c_.split ? c_.offset + k : 2 * (c_.offset + k)); }
  double* im(Guarded& g, size_t k) { return c_.split ? re(g, k) + n_ + c_.offset : re(g, k) + 1; }
  void set(Guarded& g, size_t k, cd v) {
    *re(g, k) = v.real();
    *im(g, k) = v.imag();
  }
  cd get(Guarded& g, size_t k) { return cd(*re(g, k), *im(g, k)); }
  size_t n_;
  Config c_;
  Guarded a_, b_;
};

double forward_scale(int64_t n, Scale s) {
  if (s == Scale::kInverse) return 1.0 / static_cast<double>(n);
  return s == Scale::kSqrt ? 1.0 / std::sqrt(static_cast<double>(n)) : 1.0;
}
double backward_scale(int64_t n, Scale s) { return s == Scale::kSqrt ? forward_scale(n, s) : 1.0; }

void commit(dfti_descriptor** d, int64_t n, const Config& c) {
  ASSERT_EQ(dfti_create_descriptor_1d_double(d, DFTI_COMPLEX_DOMAIN, n), 0);
  ASSERT_EQ(dfti_set_value(*d, DFTI_FORWARD_SCALE_FACTOR, forward_scale(n, c.scale)), 0);
  ASSERT_EQ(dfti_set_value(*d, DFTI_BACKWARD_SCALE_FACTOR, backward_scale(n, c.scale)), 0);
  ASSERT_EQ(dfti_set_value(*d, DFTI_PLACEMENT, c.in_place ? DFTI_IN_PLACE_MODE : DFTI_NOT_INPLACE), 0);
  if (c.split) {
    ASSERT_EQ(dfti_set_value(*d, DFTI_COMPLEX_LAYOUT, DFTI_REAL_REAL_SPLIT), 0);
  }
  if (c.two_factor) {
    ASSERT_EQ(dfti_set_value(*d, DFTI_TWO_FACTOR_SELECT, DFTI_TWO_FACTOR_PREFERRED), 0);
  }
  const int64_t strides[2] = {c.offset, 1};
  ASSERT_EQ(dfti_set_value(*d, DFTI_INPUT_STRIDE_ARRAY, strides), 0);
  ASSERT_EQ(dfti_set_value(*d, DFTI_OUTPUT_STRIDE_ARRAY, strides), 0);
  ASSERT_EQ(dfti_commit_descriptor(*d), 0);
}

testing::Message describe(int64_t n, const Config& c) {
  return testing::Message() << "N=" << n << (c.in_place ? " in place" : " out of place")
                            << (c.split ? " split" : " interleaved") << " scale " << static_cast<int>(c.scale)
                            << " offset " << c.offset << (c.two_factor ? " two-factor" : "");
}

// Forward then backward through one descriptor, each from x, against the
// reference times the direction's scale.
void check(int64_t n, const Config& c, const std::vector<cd>& x, const std::vector<cld>& fwd,
           const std::vector<cld>& bwd) {
  SCOPED_TRACE(describe(n, c));
  dfti_descriptor* d = nullptr;
  ASSERT_NO_FATAL_FAILURE(commit(&d, n, c));
  const size_t un = static_cast<size_t>(n);
  Caller io(un, c);
  for (int sign : {-1, +1}) {
    io.load(x.data());
    ASSERT_EQ(io.compute(d, sign), 0);
    const long double scale = sign < 0 ? forward_scale(n, c.scale) : backward_scale(n, c.scale);
    EXPECT_LE(rel_rms(sign < 0 ? fwd : bwd, scale, [&](size_t k) { return io.output(k); }), bound(un)) << "sign " << sign;
    if (!c.in_place) {
      EXPECT_EQ(rel_rms(std::vector<cld>(x.begin(), x.end()), 1, [&](size_t k) { return io.input(k); }), 0.0)
          << "input changed";
    }
  }
  EXPECT_TRUE(io.guards_intact());
  EXPECT_EQ(dfti_free_descriptor(&d), 0);
}

void sweep(int64_t n, const Config* first, const Config* last) {
  const auto x = zeb_test::random_complex(static_cast<size_t>(n), static_cast<uint64_t>(n));
  const auto fwd = zeb_test::ref_dft(x, -1);
  // The backward sum at k is the forward sum at -k.
  std::vector<cld> bwd(fwd.size());
  for (size_t k = 0; k < fwd.size(); ++k) bwd[k] = fwd[(fwd.size() - k) % fwd.size()];
  for (const Config* c = first; c != last; ++c) check(n, *c, x, fwd, bwd);
}

// Long lengths: each direction of each configuration through the self-check,
// the caller's arrays loaded from its input and read back into its output
// (and, out of place, into its input, which must come back unchanged).
void self_check(int64_t n, const Config* first, const Config* last) {
  const size_t un = static_cast<size_t>(n);
  for (const Config* c = first; c != last; ++c) {
    SCOPED_TRACE(describe(n, *c));
    dfti_descriptor* d = nullptr;
    ASSERT_NO_FATAL_FAILURE(commit(&d, n, *c));
    Caller io(un, *c);
    for (int sign : {-1, +1}) {
      const double scale = sign < 0 ? forward_scale(n, c->scale) : backward_scale(n, c->scale);
      const auto r = zeb_test::self_check({un, sign, scale, bound(un)}, [&](cd* in, cd* out) {
        io.load(in);
        const int64_t st = io.compute(d, sign);
        for (size_t k = 0; k < un; ++k) out[k] = io.output(k);
        if (!c->in_place)
          for (size_t k = 0; k < un; ++k) in[k] = io.input(k);
        return st;
      });
      EXPECT_TRUE(r.ok()) << (sign < 0 ? "forward: " : "backward: ") << r;
    }
    EXPECT_TRUE(io.guards_intact());
    EXPECT_EQ(dfti_free_descriptor(&d), 0);
  }
}

}  // namespace

TEST(ComplexLengths, EveryLengthUpTo1100) {
  for (int64_t n = 1; n <= 1100; ++n) {
    sweep(n, std::begin(kConfigs), std::end(kConfigs));
    if (HasFailure()) break;
  }
}

const Config kLongConfigs[] = {{true, false, Scale::kUnit},
                               {false, false, Scale::kInverse},
                               {true, true, Scale::kSqrt},
                               {false, true, Scale::kUnit},
                               {false, false, Scale::kSqrt, 5},
                               {false, false, Scale::kUnit, 0, true}};

TEST(ComplexLengths, LongLengths) {
  for (int64_t n : {4096, 4099, 10007, 65536, 100000}) self_check(n, std::begin(kLongConfigs), std::end(kLongConfigs));
}

// Split powers of two above the lengths swept one by one: the one-call
// orders, the blocked driver (or the stage plan) on split arrays, in place
// and out of place, every order the other tests here leave out up to 19.
TEST(ComplexLengths, SplitPowersOfTwo) {
  for (int k : {11, 13, 14, 15, 17, 18, 19}) self_check(int64_t{1} << k, kLongConfigs + 2, kLongConfigs + 4);
}

// The longest lengths cost seconds each: one class, fewer layouts.
TEST(ComplexLengths, HugeLengths) {
  self_check(1 << 20, kLongConfigs + 1, kLongConfigs + 4);
  self_check(1 << 21, kLongConfigs + 2, kLongConfigs + 4);
  self_check(1 << 22, kLongConfigs, kLongConfigs + 1);
  self_check(1 << 22, kLongConfigs + 2, kLongConfigs + 4);
}
