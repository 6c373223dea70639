// The floating-point probes on this machine: each setting is checked by the
// arithmetic it changes and by the C library's view of the environment.
#include <fenv.h>
#include <float.h>
#include <gtest/gtest.h>
#include <math.h>
#include <string.h>

#include "service/probes.h"

namespace {

// Hardware encodings of the SSE register and the x87 control word.
constexpr uint32_t kMxcsrDefault = 0x1f80, kX87Default = 0x037f;
// The rounding field is two bits wide: 0x2000 rounds down, 0x4000 rounds up, and both together
// round toward zero. kMxcsrRound therefore serves as the mask of the field and, in
// SseLoadAndReset, as a rounding value.
constexpr uint32_t kMxcsrRound = 0x6000, kMxcsrDown = 0x2000, kMxcsrUp = 0x4000;
constexpr uint32_t kMxcsrDaz = 0x0040;
// Precision is a two-bit field as well: both bits set give the 64-bit significand of the default
// 0x037f, and both clear give 24 bits.
constexpr uint32_t kX87Precision = 0x0300;
// The exception flags sit at the same bit positions in MXCSR and in the x87 status word, so one
// set of constants does for both registers.
constexpr uint32_t kFlags = 0x3f, kDivByZeroFlag = 0x04, kInexactFlag = 0x20;

// Every test starts from the default environment and leaves it behind.
class FpProbes : public ::testing::Test {
 protected:
  // Saving comes first, so that TearDown can hand back what the thread had. The tests compare
  // whole register values, so a flag or mode left over from earlier arithmetic would fail them.
  void SetUp() override {
    fegetenv(&saved_);
    fesetenv(FE_DFL_ENV);
  }
  void TearDown() override { fesetenv(&saved_); }

 private:
  fenv_t saved_;
};

// Volatile operands keep the compiler from folding the divisions. A folded quotient would ignore
// the rounding and precision set at run time and raise no flag.
volatile double one = 1, three = 3;
volatile long double x87_one = 1, x87_three = 3, x87_zero = 0;

TEST_F(FpProbes, SseRoundingTakesEffect) {
  EXPECT_EQ(zeb_serv_rt_mxcsr(), kMxcsrDefault);
  // The update replaces only the bits in its second argument and answers the new register: 0x1f80
  // with 0x2000 gives 0x3f80.
  EXPECT_EQ(zeb_serv_rt_mxcsr_update(kMxcsrDown, kMxcsrRound), kMxcsrDefault | kMxcsrDown);
  const volatile double down = one / three;
  // The division raised the inexact flag.
  EXPECT_EQ(zeb_serv_rt_mxcsr_update(kMxcsrUp, kMxcsrRound),
            kMxcsrDefault | kMxcsrUp | kInexactFlag);
  const volatile double up = one / three;
  // One third has no exact double, so rounding down and rounding up must give the two neighbours
  // on either side of it.
  EXPECT_EQ(up, nextafter(down, 1.0));
}

TEST_F(FpProbes, SseLoadAndReset) {
  // Reserved bits would fault: the load drops them.  (Bits 16 and 17 are
  // implemented on some processors.)
  zeb_serv_rt_mxcsr_load(0xfffc0000u | kMxcsrDefault | kMxcsrRound);
  EXPECT_EQ(zeb_serv_rt_mxcsr(), kMxcsrDefault | kMxcsrRound);
  zeb_serv_rt_mxcsr_load(kMxcsrDefault | kMxcsrRound | kDivByZeroFlag);
  // The reset answers the register as it stood before, raised flag included, here 0x7f84. Only the
  // next read shows the default.
  EXPECT_EQ(zeb_serv_rt_mxcsr_reset(), kMxcsrDefault | kMxcsrRound | kDivByZeroFlag);
  EXPECT_EQ(zeb_serv_rt_mxcsr(), kMxcsrDefault);
}

TEST_F(FpProbes, DenormalsAreZero) {
  // Processors without the mode predate SSE3.
  if (!__builtin_cpu_supports("sse3")) GTEST_SKIP() << "no SSE3";
  ASSERT_EQ(zeb_serv_rt_has_daz(), 1);
  volatile double tiny = DBL_TRUE_MIN;
  zeb_serv_rt_mxcsr_update(kMxcsrDaz, kMxcsrDaz);
  const volatile double flushed = tiny * 2;
  // The mode has to be off before the checks below, because a comparison made under it would read
  // a subnormal operand as zero too, and the check of `kept` would prove nothing.
  zeb_serv_rt_mxcsr_update(0, kMxcsrDaz);
  const volatile double kept = tiny * 2;
  EXPECT_EQ(flushed, 0.0);
  EXPECT_EQ(kept, 2 * DBL_TRUE_MIN);
}

TEST_F(FpProbes, X87PrecisionTakesEffect) {
  const long double float_third = 1.0f / 3.0f;
  EXPECT_EQ(zeb_serv_rt_x87_control(), kX87Default);
  // Clearing both precision bits takes 0x037f to 0x007f, so the next x87 division rounds to the 24
  // bits of a float although its operands are long double.
  EXPECT_EQ(zeb_serv_rt_x87_control_update(0, kX87Precision), kX87Default & ~kX87Precision);
  const volatile long double short_third = x87_one / x87_three;
  zeb_serv_rt_x87_control_load(kX87Default);
  EXPECT_EQ(zeb_serv_rt_x87_control(), kX87Default);
  const volatile long double long_third = x87_one / x87_three;
  EXPECT_EQ(short_third, float_third);
  EXPECT_NE(long_third, float_third);
  // Differing from the double quotient as well shows that the full 64-bit significand came back,
  // not just 53 bits.
  EXPECT_NE(long_third, (long double)(1.0 / 3.0));
}

TEST_F(FpProbes, X87StatusReadAndCleared) {
  // The status word also holds condition codes and the stack top, which ordinary x87 code changes,
  // so just the exception flags are compared.
  EXPECT_EQ(zeb_serv_rt_x87_status() & kFlags, 0u);
  const volatile long double infinite = x87_one / x87_zero;
  EXPECT_EQ(zeb_serv_rt_x87_status() & kFlags, kDivByZeroFlag);
  // Clearing answers the status from before the clear, so a caller can read and clear in one call.
  EXPECT_EQ(zeb_serv_rt_x87_status_clear() & kFlags, kDivByZeroFlag);
  EXPECT_EQ(zeb_serv_rt_x87_status() & kFlags, 0u);
  EXPECT_EQ(fetestexcept(FE_ALL_EXCEPT), 0);
  EXPECT_TRUE(isinf(infinite));
}

TEST_F(FpProbes, PortableStatusJoinsBothUnits) {
  EXPECT_EQ(zeb_serv_rt_fp_status(), 0u);
  volatile double big = DBL_MAX;
  // Doubling the largest double raises overflow and inexact in MXCSR, while the x87 division below
  // raises divide-by-zero alone. The joined status must show all three, though neither register
  // holds them all.
  const volatile double overflowed = big * 2;                // SSE
  const volatile long double infinite = x87_one / x87_zero;  // x87
  const uint32_t raised = ZEB_SERV_FP_OVERFLOW | ZEB_SERV_FP_INEXACT | ZEB_SERV_FP_DIVBYZERO;
  EXPECT_EQ(zeb_serv_rt_fp_status(), raised);
  EXPECT_EQ(fetestexcept(FE_ALL_EXCEPT), FE_OVERFLOW | FE_INEXACT | FE_DIVBYZERO);
  EXPECT_EQ(zeb_serv_rt_fp_status_clear(), raised);
  EXPECT_EQ(zeb_serv_rt_fp_status(), 0u);
  EXPECT_EQ(fetestexcept(FE_ALL_EXCEPT), 0);
  EXPECT_TRUE(isinf(overflowed) && isinf(infinite));
}

TEST_F(FpProbes, PortableControlSetsBothUnits) {
  const uint32_t initial =
      ZEB_SERV_FP_EXCEPTIONS | ZEB_SERV_FP_ROUND_NEAREST | ZEB_SERV_FP_PRECISION_64;
  // Each row gives a portable value and mask, then the two hardware words expected from the
  // defaults 0x1f80 and 0x037f. Rounding up adds 0x4000 to the first and 0x0800 to the second,
  // giving 0x5f80 and 0x0b7f. A set exception bit means masked, so a value of 0 unmasks. Precision
  // changes the x87 word alone, and the two subnormal modes change MXCSR alone.
  const struct {
    const char* what;
    uint32_t value, mask;
    uint32_t mxcsr, x87;
  } cases[] = {
      {"round up", ZEB_SERV_FP_ROUND_UP, ZEB_SERV_FP_ROUNDING, 0x5f80, 0x0b7f},
      {"round down", ZEB_SERV_FP_ROUND_DOWN, ZEB_SERV_FP_ROUNDING, 0x3f80, 0x077f},
      {"round to zero", ZEB_SERV_FP_ROUND_ZERO, ZEB_SERV_FP_ROUNDING, 0x7f80, 0x0f7f},
      {"53-bit precision", ZEB_SERV_FP_PRECISION_53, ZEB_SERV_FP_PRECISION, 0x1f80, 0x027f},
      {"24-bit precision", ZEB_SERV_FP_PRECISION_24, ZEB_SERV_FP_PRECISION, 0x1f80, 0x007f},
      {"divide by zero unmasked", 0, ZEB_SERV_FP_DIVBYZERO, 0x1d80, 0x037b},
      {"all exceptions unmasked", 0, ZEB_SERV_FP_EXCEPTIONS, 0x0000, 0x0340},
      {"flush to zero", ZEB_SERV_FP_FLUSH_TO_ZERO, ZEB_SERV_FP_FLUSH_TO_ZERO, 0x9f80, 0x037f},
      {"denormals are zero", ZEB_SERV_FP_DENORMALS_ARE_ZERO, ZEB_SERV_FP_DENORMALS_ARE_ZERO, 0x1fc0,
       0x037f},
      {"bits outside the mask", ZEB_SERV_FP_ROUND_UP, ZEB_SERV_FP_FLUSH_TO_ZERO, 0x1f80, 0x037f},
  };
  for (const auto& c : cases) {
    // A fresh environment for each row also drops flags raised meanwhile, which would otherwise
    // show in the exact MXCSR comparison.
    fesetenv(FE_DFL_ENV);
    ASSERT_EQ(zeb_serv_rt_fp_control(), initial);
    EXPECT_EQ(zeb_serv_rt_fp_control_update(c.value, c.mask),
              (initial & ~c.mask) | (c.value & c.mask))
        << c.what;
    EXPECT_EQ(zeb_serv_rt_mxcsr(), c.mxcsr) << c.what;
    EXPECT_EQ(zeb_serv_rt_x87_control(), c.x87) << c.what;
    EXPECT_EQ(fegetround(), (int)(c.x87 & 0x0c00)) << c.what;  // the C library reads the x87 word
    zeb_serv_rt_fp_control_load(initial);
    EXPECT_EQ(zeb_serv_rt_mxcsr(), kMxcsrDefault) << c.what;
    EXPECT_EQ(zeb_serv_rt_x87_control(), kX87Default) << c.what;
  }
  // Loading the control leaves raised flags alone.
  const volatile double infinite = one / 0.0;
  zeb_serv_rt_fp_control_load(initial | ZEB_SERV_FP_ROUND_UP);
  EXPECT_EQ(zeb_serv_rt_fp_status(), (uint32_t)ZEB_SERV_FP_DIVBYZERO);
  EXPECT_TRUE(isinf(infinite));
}

TEST(DoubleClass, NanAndFinite) {
  // A double whose exponent bits are all ones is an infinity when its fraction is zero and a NaN
  // otherwise, so the rows sit on both sides of each boundary. Infinities answer 0 to both
  // questions.
  const struct {
    uint64_t bits;
    int32_t nan, finite;
  } cases[] = {
      {0x7ff8000000000000ull, 1, 0},  // quiet NaN
      {0xfff8000000000000ull, 1, 0},  // negative quiet NaN
      {0x7ff0000000000001ull, 1, 0},  // signalling NaN
      {0x7fffffffffffffffull, 1, 0},  // NaN with every fraction bit
      {0x7ff0000000000000ull, 0, 0},  // +infinity
      {0xfff0000000000000ull, 0, 0},  // -infinity
      {0x7fefffffffffffffull, 0, 1},  // largest finite
      {0xffefffffffffffffull, 0, 1},  // its negative
      {0x0000000000000001ull, 0, 1},  // smallest subnormal
      {0x0000000000000000ull, 0, 1},  // +0
      {0x8000000000000000ull, 0, 1},  // -0
      {0x3ff0000000000000ull, 0, 1},  // 1
  };
  for (const auto& c : cases) {
    double x;
    // Copying the bytes keeps the exact bit pattern, where a numeric conversion from the integer
    // would give a different value.
    memcpy(&x, &c.bits, sizeof x);
    EXPECT_EQ(zeb_serv_rt_is_nan(x), c.nan) << std::hex << c.bits;
    EXPECT_EQ(zeb_serv_rt_is_finite(x), c.finite) << std::hex << c.bits;
  }
}

}  // namespace
