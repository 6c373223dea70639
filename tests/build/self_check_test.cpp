// The self-check itself: it passes the long-double reference and a plain
// double-precision FFT, and names the property that each deliberately broken
// transform breaks, including a forward and backward pair that a round trip
// lets through.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "tests/support/self_check.h"

using namespace zeb_test;

namespace {

// Runs self_check and its real-data variants on transforms known to be right and on ones with a
// planted fault, and compares the property reported with the one expected. The calls under test
// come from small factories: reference, real_forward and real_backward wrap the long-double
// reference and round its result to double, while Radix2 is an independent FFT. A fault is a
// function run inside the call, so that one factory supplies both the right transform and its
// broken forms.
cd narrow(cld z) { return cd(static_cast<double>(z.real()), static_cast<double>(z.imag())); }

// The reference transform as a call: sign, scale, and a fault applied to its
// output.
ComplexCall reference(size_t n, int sign, double scale, std::function<void(cd*, cd*)> fault = nullptr) {
  // Captures by value, since the returned call outlives the parameters.
  return [=](cd* in, cd* out) -> int64_t {
    const std::vector<cld> r = ref_dft(in, n, sign);
    // The scale is applied in long double, before the one rounding to double.
    for (size_t k = 0; k < n; ++k) out[k] = narrow(r[k] * (long double)scale);
    // Runs after the output is complete, so a fault that changes the input leaves the output
    // right.
    if (fault) fault(in, out);
    return 0;
  };
}

// A radix-2 decimation-in-time FFT in double precision over a twiddle table
// that a test may spoil.
struct Radix2 {
  size_t n;
  int sign;
  std::vector<cd> twiddles;  // exp(sign 2 pi i m / n), m < n/2
  Radix2(size_t n_, int sign_) : n(n_), sign(sign_), twiddles(n_ / 2) {
    // Each entry is computed on its own and rounded once, so no error builds up along the table.
    for (size_t m = 0; m < n / 2; ++m) twiddles[m] = narrow(unit_root(m, n, sign));
  }
  int64_t operator()(cd* in, cd* out) const {
    // The base-2 logarithm of n, which must be a power of two.
    size_t bits = 0;
    while ((size_t{1} << bits) < n) ++bits;
    for (size_t j = 0; j < n; ++j) {
      size_t r = 0;
      // Reverses the low bits of j: with n = 8, j = 1 (001) goes to r = 4 (100). The butterflies
      // below then work in place and leave the output in natural order. The input is only read, so
      // out must be a separate array.
      for (size_t b = 0; b < bits; ++b) r |= ((j >> b) & 1) << (bits - 1 - b);
      out[r] = in[j];
    }
    for (size_t len = 2; len <= n; len *= 2)
      for (size_t start = 0; start < n; start += len)
        for (size_t j = 0; j < len / 2; ++j) {
          // One table serves all stages through the stride n / len: with n = 8 and len = 4, j = 1
          // takes twiddle 2, which is exp(sign 2 pi i / 4). Both values are read before either is
          // overwritten.
          const cd u = out[start + j], v = out[start + j + len / 2] * twiddles[j * (n / len)];
          out[start + j] = u + v;
          out[start + j + len / 2] = u - v;
        }
    return 0;
  }
};

TEST(SelfCheck, PassesTheReferenceInBothDirectionsAndScales) {
  for (size_t n : {1u, 2u, 3u, 5u, 16u, 97u, 720u, 1024u})
    for (int sign : {-1, +1})
      for (double scale : {1.0, 1.0 / n}) {
        const SelfCheckResult r = self_check({n, sign, scale, log2_bound(n, 2.0)}, reference(n, sign, scale));
        EXPECT_TRUE(r.ok()) << "N=" << n << " sign " << sign << " scale " << scale << ": " << r;
      }
}

TEST(SelfCheck, PassesADoublePrecisionFft) {
  for (size_t n : {2u, 64u, 4096u, 65536u}) {
    const SelfCheckResult r = self_check({n, -1, 1.0, log2_bound(n, 2.0)}, Radix2(n, -1));
    EXPECT_TRUE(r.ok()) << "N=" << n << ": " << r;
  }
}

// True for the properties judged by the output values, not by the status or an altered input.
bool numerical(Property p) { return p != Property::kNone && p != Property::kStatus && p != Property::kInputKept; }

// Lets a fault stay hidden from impulses, which have a single non-zero element. A negative zero
// compares equal to zero and is not counted.
size_t nonzero_inputs(const cd* in, size_t n) {
  size_t count = 0;
  for (size_t j = 0; j < n; ++j) count += in[j] != cd(0, 0);
  return count;
}

TEST(SelfCheck, NamesTheBrokenProperty) {
  const size_t n = 256;
  const struct {
    const char* what;
    ComplexCall call;
    Property broken;
  } cases[] = {
      {"backward for forward", reference(n, +1, 0.5), Property::kImpulse},
      {"one bin conjugated", reference(n, -1, 0.5, [](cd*, cd* out) { out[5] = std::conj(out[5]); }),
       Property::kImpulseAtZero},
      {"unscaled", reference(n, -1, 1.0), Property::kImpulseAtZero},
      {"input scribbled", reference(n, -1, 0.5, [](cd* in, cd*) { in[n - 1] = -in[n - 1]; }), Property::kInputKept},
      {"a negative zero left in the input", reference(n, -1, 0.5, [](cd* in, cd*) {
         // The two zeros compare equal, so only a check that tells their signs apart notices this
         // change.
         if (in[3] == cd(0, 0)) in[3] = cd(-0.0, 0.0);
       }),
       Property::kInputKept},
      {"failing status", [](cd*, cd*) -> int64_t { return 7; }, Property::kStatus},
      // Faults that impulses do not see.
      {"one bin picks up one input", reference(n, -1, 0.5, [](cd* in, cd* out) {
         // The leak is itself linear in the input, so sums and multiples do not show it; a shift
         // does, because it brings another value to position 100.
         if (nonzero_inputs(in, n) > 1) out[9] += 1e-3 * in[100];
       }),
       Property::kTimeShift},
      {"a gain that grows with the input's energy", reference(n, -1, 0.5, [](cd* in, cd* out) {
         if (nonzero_inputs(in, n) < 2) return;
         double energy = 0;
         for (size_t j = 0; j < n; ++j) energy += std::norm(in[j]);
         // Doubling the input makes its energy four times as large, so the output no longer just
         // doubles. A circular shift leaves the energy as it was and does not reveal this fault.
         for (size_t k = 0; k < n; ++k) out[k] *= 1 + 1e-6 * energy / n;
       }),
       Property::kLinearity},
  };
  for (const auto& c : cases) {
    const SelfCheckResult r = self_check({n, -1, 0.5, log2_bound(n, 5.0)}, c.call);
    EXPECT_EQ(r.failed, c.broken) << c.what << ": " << r;
    // The call's own status, 7, must come through unchanged.
    if (c.broken == Property::kStatus) {
      EXPECT_EQ(r.status, 7);
    }
  }
}

TEST(SelfCheck, RefusesAnFftWithOneWrongTwiddle) {
  // The table has 128 entries, so these are one near each end and one between. Entry 0 would be no
  // fault: it is 1, its own conjugate.
  for (size_t wrong : {1u, 37u, 127u}) {
    Radix2 fft(256, -1);
    fft.twiddles[wrong] = std::conj(fft.twiddles[wrong]);
    const SelfCheckResult r = self_check({256, -1, 1.0, log2_bound(256, 5.0)}, fft);
    EXPECT_TRUE(numerical(r.failed)) << "twiddle " << wrong;
    // The error must exceed the bound a million times over, so the refusal is no matter of
    // rounding.
    EXPECT_GT(r.error, 1e6 * r.bound) << r;
  }
}

// A forward transform that conjugates bin 5 and a backward transform that
// conjugates its input's bin 5 first: their round trip gives N x exactly as
// the right pair does, and the self-check refuses each of them.
TEST(SelfCheck, RefusesAPairThatIsWrongTheSameWayBothWays) {
  const size_t n = 64;
  const ComplexCall forward = reference(n, -1, 1.0, [](cd*, cd* out) { out[5] = std::conj(out[5]); });
  const ComplexCall backward = [](cd* in, cd* out) -> int64_t {
    // Works on a copy, so the caller's input stays intact and the wrong values are the only fault.
    std::vector<cd> y(in, in + n);
    y[5] = std::conj(y[5]);
    return reference(n, +1, 1.0)(y.data(), out);
  };
  std::vector<cd> x = random_complex(n, 3), y(n), z(n);
  ASSERT_EQ(forward(x.data(), y.data()), 0);
  ASSERT_EQ(backward(y.data(), z.data()), 0);
  std::vector<cld> nx(n);
  for (size_t j = 0; j < n; ++j) nx[j] = cld(x[j].real(), x[j].imag()) * (long double)n;
  EXPECT_LE(rel_rms_error(z.data(), nx), log2_bound(n, 1.0)) << "the round trip passes";
  EXPECT_FALSE(self_check({n, -1, 1.0, log2_bound(n, 5.0)}, forward).ok());
  EXPECT_FALSE(self_check({n, +1, 1.0, log2_bound(n, 5.0)}, backward).ok());
}

// Real transforms through the reference: X_0 .. X_N/2 of real data, and real
// data from X_0 .. X_N/2 extended to the whole conjugate-even spectrum.
RealForwardCall real_forward(size_t n, std::function<void(double*, cd*)> fault = nullptr) {
  return [=](double* in, cd* out) -> int64_t {
    const std::vector<cld> r = ref_dft_real(in, n, -1);
    for (size_t k = 0; k <= n / 2; ++k) out[k] = narrow(r[k]);
    if (fault) fault(in, out);
    return 0;
  };
}
RealBackwardCall real_backward(size_t n, double scale, std::function<void(cd*)> fault = nullptr) {
  return [=](cd* in, double* out) -> int64_t {
    std::vector<cd> full(n);
    // With n = 7 the input holds bins 0 to 3, and bin 4 is the conjugate of bin 3. For even n the
    // middle bin, 2k = n, is taken from the input as it is.
    for (size_t k = 0; k < n; ++k) full[k] = 2 * k <= n ? in[k] : std::conj(in[n - k]);
    if (fault) fault(full.data());
    const std::vector<cld> r = ref_dft(full.data(), n, +1);
    // Drops the imaginary part, which is only rounding when the spectrum is conjugate-even.
    for (size_t j = 0; j < n; ++j) out[j] = static_cast<double>(r[j].real() * scale);
    return 0;
  };
}

TEST(SelfCheck, RealTransformsPassTheReferenceAndFailBrokenOnes) {
  for (size_t n : {1u, 2u, 7u, 16u, 100u, 243u}) {
    SCOPED_TRACE(testing::Message() << "N=" << n);
    const double bound = log2_bound(n, 2.0);
    SelfCheckResult r = self_check_real_forward({n, -1, 1.0, bound}, real_forward(n));
    EXPECT_TRUE(r.ok()) << r;
    r = self_check_real_backward({n, +1, 1.0 / n, bound}, real_backward(n, 1.0 / n));
    EXPECT_TRUE(r.ok()) << r;
    // The faults below touch element 6 of the real input, which exists only from n = 7 on.
    if (n < 7) continue;
    r = self_check_real_forward({n, -1, 1.0, bound}, real_forward(n, [](double*, cd* out) { out[3] = std::conj(out[3]); }));
    EXPECT_TRUE(numerical(r.failed)) << r;
    r = self_check_real_forward({n, -1, 1.0, bound}, real_forward(n, [](double* in, cd*) { in[6] *= 2; }));
    EXPECT_EQ(r.failed, Property::kInputKept) << r;
    // Only bin 2 loses its imaginary part; its mirror, bin n - 2, keeps its own.
    r = self_check_real_backward({n, +1, 1.0, bound}, real_backward(n, 1.0, [](cd* full) { full[2] = full[2].real(); }));
    EXPECT_TRUE(numerical(r.failed)) << r;
    r = self_check_real_backward({n, +1, 1.0, bound}, [&](cd* in, double* out) {
      // Doubled before the transform runs, so the output is wrong as well; the altered input is
      // still the property to be named.
      in[1] *= 2;
      return real_backward(n, 1.0)(in, out);
    });
    EXPECT_EQ(r.failed, Property::kInputKept) << r;
  }
}

TEST(SelfCheck, ResultSaysWhatBroke) {
  SelfCheckResult r;
  r.failed = Property::kTimeShift;
  r.error = 0.25;
  r.bound = 1e-14;
  std::ostringstream os;
  os << r;
  // Pins the whole message, with the numbers in the stream's default format.
  EXPECT_EQ(os.str(), "self-check failed: time shift, error 0.25 above the bound 1e-14");
}

}  // namespace
