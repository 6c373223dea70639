// The unrolled power-of-two kernels of the SSE builds (2 to 1024 points):
// accuracy and exact values through the public interface at the running
// class, and, calling the four builds' kernels directly, bit identity across
// builds, alignments, placement and scales, the backward-forward conjugate
// relation, the twiddle tables, the workspace and the faults.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include "dfti/descriptor.h"
#include "dfti/dfti.h"
#include "dft/pow2/unrolled.h"
#include "service/service.h"
#include "tests/support/reference_dft.h"

namespace {

using zeb_test::cd;

constexpr int kLengths[] = {2, 4, 8, 16, 32, 64, 128, 256, 512, 1024};

// The kernels of one build, by length; every entry has the node kernel's
// type, so a kernel declared with another shape fails to compile here.
struct Build {
  const char* name;
  zeb_dft_kernel fwd[11], bwd[11];
  int (*table[11])(dfti_descriptor*);
};
#define ROW(b)                                                                                                  \
  {#b,                                                                                                          \
   {nullptr, zeb_dft_z1d_pow2_n2_fwd_##b, zeb_dft_z1d_pow2_n4_fwd_##b, zeb_dft_z1d_pow2_n8_fwd_##b,              \
    zeb_dft_z1d_pow2_n16_fwd_##b, zeb_dft_z1d_pow2_n32_fwd_##b, zeb_dft_z1d_pow2_n64_fwd_##b,                    \
    zeb_dft_z1d_pow2_n128_fwd_##b, zeb_dft_z1d_pow2_n256_fwd_##b, zeb_dft_z1d_pow2_n512_fwd_##b,                 \
    zeb_dft_z1d_pow2_n1024_fwd_##b},                                                                            \
   {nullptr, zeb_dft_z1d_pow2_n2_bwd_##b, zeb_dft_z1d_pow2_n4_bwd_##b, zeb_dft_z1d_pow2_n8_bwd_##b,              \
    zeb_dft_z1d_pow2_n16_bwd_##b, zeb_dft_z1d_pow2_n32_bwd_##b, zeb_dft_z1d_pow2_n64_bwd_##b,                    \
    zeb_dft_z1d_pow2_n128_bwd_##b, zeb_dft_z1d_pow2_n256_bwd_##b, zeb_dft_z1d_pow2_n512_bwd_##b,                 \
    zeb_dft_z1d_pow2_n1024_bwd_##b},                                                                            \
   {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, zeb_dft_z1d_pow2_twiddles_n256_##b,  \
    zeb_dft_z1d_pow2_twiddles_n512_##b, zeb_dft_z1d_pow2_twiddles_n1024_##b}}
const Build kBuilds[] = {ROW(sse2), ROW(sse3), ROW(ssse3), ROW(sse42)};
static_assert(std::is_same<decltype(&zeb_dft_z1d_pow2_n1024_unaligned_bwd_sse2), zeb_dft_kernel>::value,
              "twins have the node kernel's shape");

int order(int n) { return __builtin_ctz(static_cast<unsigned>(n)); }

// A node of length n with its table built by the build's builder.
struct Node {
  dfti_descriptor d{};
  Node(const Build& b, int n, double fwd = 1.0, double bwd = 1.0) {
    d.length = n;
    d.plan.forward_scale = fwd;
    d.plan.backward_scale = bwd;
    if (b.table[order(n)]) {
      EXPECT_EQ(b.table[order(n)](&d), 0);
    }
  }
  ~Node() { zeb_serv_free(d.twiddle_buffer); }
};

bool machine_has(int cls) { return zeb_test::machine_supports_class(cls); }

// One kernel call on data placed `offset` doubles past 16-byte alignment,
// in place or out of place; returns the output.
std::vector<double> run(zeb_dft_kernel k, dfti_descriptor* node, const std::vector<double>& x, int offset,
                        bool in_place, void* work = nullptr) {
  const size_t m = x.size();
  std::vector<double> a(m + 4), b(m + 4);
  double* pa = a.data() + ((reinterpret_cast<uintptr_t>(a.data()) & 15) ? 1 : 0) + offset;
  double* pb = b.data() + ((reinterpret_cast<uintptr_t>(b.data()) & 15) ? 1 : 0) + offset;
  std::memcpy(pa, x.data(), m * sizeof(double));
  double* out = in_place ? pa : pb;
  EXPECT_EQ(k(pa, out, node, work), 0);
  if (!in_place) {
    EXPECT_EQ(std::memcmp(pa, x.data(), m * sizeof(double)), 0) << "input written";
  }
  return std::vector<double>(out, out + m);
}

std::vector<double> random_data(int n, uint64_t seed) {
  const auto v = zeb_test::random_complex(n, seed);
  std::vector<double> x(2 * n);
  std::memcpy(x.data(), v.data(), x.size() * sizeof(double));
  return x;
}

// Through the public interface at the running class.
std::vector<cd> public_transform(int n, bool forward, const std::vector<cd>& x, double scale) {
  dfti_descriptor* d = nullptr;
  EXPECT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, n), 0);
  EXPECT_EQ(dfti_set_value(d, DFTI_PLACEMENT, DFTI_NOT_INPLACE), 0);
  EXPECT_EQ(dfti_set_value(d, forward ? DFTI_FORWARD_SCALE_FACTOR : DFTI_BACKWARD_SCALE_FACTOR, scale), 0);
  EXPECT_EQ(dfti_commit_descriptor(d), 0);
  std::vector<cd> in = x, out(n);
  EXPECT_EQ((forward ? dfti_compute_forward : dfti_compute_backward)(d, in.data(), out.data()), 0);
  dfti_free_descriptor(&d);
  return out;
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(Unrolled, MatchesTheReferenceThroughThePublicInterface) {
  for (int n : kLengths)
    for (bool forward : {true, false}) {
      const auto x = zeb_test::random_complex(n, 7 + n);
      const auto y = public_transform(n, forward, x, 1.0);
      const auto ref = zeb_test::ref_dft(x, forward ? -1 : +1);
      EXPECT_LE(zeb_test::max_abs_error(y.data(), ref),
                zeb_test::log2_bound(n, 2.0) * zeb_test::sum_abs(x.data(), n) / std::sqrt(double(n)))
          << n << (forward ? " forward" : " backward");
    }
}

// Exact values: the stored constants come out of an impulse at index 1.
TEST(Unrolled, ExactValuesThroughThePublicInterface) {
  if (zeb_serv_cpu_type() > 3) GTEST_SKIP() << "the unrolled kernels serve the SSE classes";
  std::vector<cd> x(128);
  x[1] = 1.0;
  auto y = public_transform(128, true, x, 1.0);
  EXPECT_EQ(y[4], cd(0.9807852804032304, -0.19509032201612825));
  EXPECT_EQ(y[20], cd(0.5555702330196022, -0.8314696123025452));
  y = public_transform(128, false, x, 1.0);
  EXPECT_EQ(y[4], cd(0.9807852804032304, 0.19509032201612825));
  // Two points scale their inputs first: 3 + 3 2^-53 rounds up, 3 (1 + 2^-53) would not.
  y = public_transform(2, true, {cd(1, 0), cd(std::ldexp(1.0, -53), 0)}, 3.0);
  EXPECT_EQ(y[0].real(), 3.0000000000000004);
  // An impulse at 0 gives exactly (1, +0) everywhere; at 1 the quarter turn
  // of 512 points is exact.
  for (int n : kLengths) {
    std::vector<cd> e(n);
    e[0] = 1.0;
    for (bool forward : {true, false}) {
      const auto z = public_transform(n, forward, e, 1.0);
      for (int k = 0; k < n; ++k)
        ASSERT_TRUE(same_bits(z[k].real(), 1.0) && same_bits(z[k].imag(), 0.0)) << n << " k " << k;
    }
  }
  std::vector<cd> e(512);
  e[1] = 1.0;
  EXPECT_EQ(public_transform(512, true, e, 1.0)[128], cd(0.0, -1.0));
  EXPECT_EQ(public_transform(512, false, e, 1.0)[128], cd(0.0, 1.0));
  std::vector<cd> e64(64);
  e64[1] = 1.0;
  EXPECT_EQ(public_transform(64, true, e64, 1.0)[1], cd(0.9951847266721969, -0.0980171403295606));
  std::vector<cd> e32(32);
  e32[1] = 1.0;
  EXPECT_EQ(public_transform(32, true, e32, 1.0)[3], cd(0.8314696123025452, -0.5555702330196022));
}

// The four builds, aligned or 8 bytes off, in place or not, give the bits of
// the SSE2 build's aligned out-of-place call, for every scale rule's case.
TEST(Unrolled, SameBitsAcrossBuildsAlignmentsAndPlacement) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (int n : kLengths)
    for (double s : {1.0, 0.3, -0.0, nan})
      for (bool forward : {true, false}) {
        const auto x = random_data(n, 100 + n);
        Node base(kBuilds[0], n, s, s);
        const auto want = run((forward ? kBuilds[0].fwd : kBuilds[0].bwd)[order(n)], &base.d, x, 0, false);
        for (int b = 0; b < 4; ++b) {
          if (!machine_has(b)) continue;
          Node node(kBuilds[b], n, s, s);
          const zeb_dft_kernel k = (forward ? kBuilds[b].fwd : kBuilds[b].bwd)[order(n)];
          for (int offset : {0, 1})
            for (bool in_place : {false, true}) {
              const auto got = run(k, &node.d, x, offset, in_place);
              ASSERT_EQ(std::memcmp(got.data(), want.data(), got.size() * sizeof(double)), 0)
                  << kBuilds[b].name << " n " << n << " scale " << s << (forward ? " fwd" : " bwd") << " offset "
                  << offset << (in_place ? " in place" : "");
            }
        }
      }
}

// The two-pass kernels called directly, every build the machine runs: within
// the log2(N) bound of the long-double DFT in both directions, and exact
// where the input makes every partial sum exact.
std::vector<cd> direct(const Build& b, int n, bool forward, const std::vector<cd>& x) {
  Node node(b, n);
  std::vector<double> flat(2 * n);
  std::memcpy(flat.data(), x.data(), flat.size() * sizeof(double));
  const auto y = run((forward ? b.fwd : b.bwd)[order(n)], &node.d, flat, 0, false);
  std::vector<cd> out(n);
  for (int k = 0; k < n; ++k) out[k] = cd(y[2 * k], y[2 * k + 1]);
  return out;
}

TEST(Unrolled, TwoPassKernelsMatchTheReference) {
  for (int n : {256, 512, 1024})
    for (int b = 0; b < 4; ++b) {
      if (!machine_has(b)) continue;
      for (bool forward : {true, false}) {
        const auto x = zeb_test::random_complex(n, 40 + n);
        const auto ref = zeb_test::ref_dft(x, forward ? -1 : +1);
        EXPECT_LE(zeb_test::max_abs_error(direct(kBuilds[b], n, forward, x).data(), ref),
                  zeb_test::log2_bound(n, 2.0) * zeb_test::sum_abs(x.data(), n) / std::sqrt(double(n)))
            << kBuilds[b].name << " n " << n << (forward ? " forward" : " backward");
      }
    }
}

TEST(Unrolled, TwoPassKernelsExactValues) {
  // An impulse at 0 gives exactly (1, +0) everywhere; all ones give n at 0
  // and exact zeros elsewhere; (-1)^j gives n at n/2 and exact zeros.
  enum Input { kImpulse, kOnes, kAlternating };
  const std::pair<int, Input> cases[] = {{256, kImpulse},     {256, kOnes},     {512, kImpulse}, {512, kOnes},
                                         {512, kAlternating}, {1024, kImpulse}, {1024, kOnes}};
  for (const auto& [n, input] : cases)
    for (int b = 0; b < 4; ++b) {
      if (!machine_has(b)) continue;
      std::vector<cd> x(n);
      for (int j = 0; j < n; ++j)
        x[j] = input == kImpulse ? (j == 0 ? 1.0 : 0.0) : (input == kOnes || j % 2 == 0 ? 1 : -1);
      const int peak = input == kAlternating ? n / 2 : 0;
      for (bool forward : {true, false}) {
        const auto y = direct(kBuilds[b], n, forward, x);
        for (int k = 0; k < n; ++k) {
          if (input == kImpulse) {
            ASSERT_TRUE(same_bits(y[k].real(), 1.0) && same_bits(y[k].imag(), 0.0))
                << kBuilds[b].name << " " << n << " k " << k;
          } else {
            ASSERT_EQ(y[k], cd(k == peak ? n : 0, 0))
                << kBuilds[b].name << " " << n << " input " << input << " k " << k;
          }
        }
      }
    }
}

// The first pass of 256 and 1024 points transforms x[0], x[n/16], ... as the
// 16-point kernel does, bit for bit: a caller's workspace holds it after the
// call in its first 16 entries.
TEST(Unrolled, TwoPassRowZeroIsTheSixteenPointKernel) {
  for (int n : {256, 1024})
    for (int b = 0; b < 4; ++b) {
      if (!machine_has(b)) continue;
      for (bool forward : {true, false}) {
        const auto x = random_data(n, 60 + n);
        std::vector<double> work(2 * n), x16(32);
        for (int m = 0; m < 16; ++m) {
          x16[2 * m] = x[2 * (n / 16) * m];
          x16[2 * m + 1] = x[2 * (n / 16) * m + 1];
        }
        Node node(kBuilds[b], n), node16(kBuilds[b], 16);
        run((forward ? kBuilds[b].fwd : kBuilds[b].bwd)[order(n)], &node.d, x, 0, false, work.data());
        const auto want = run((forward ? kBuilds[b].fwd : kBuilds[b].bwd)[order(16)], &node16.d, x16, 0, false);
        ASSERT_EQ(std::memcmp(work.data(), want.data(), want.size() * sizeof(double)), 0)
            << kBuilds[b].name << " n " << n << (forward ? " fwd" : " bwd");
      }
    }
}

// At 512 points the directions differ only in the sign of the last turn:
// the backward output at k is the forward output at 512 - k, bit for bit.
TEST(Unrolled, BackwardOf512IsTheForwardMirrored) {
  const auto x = zeb_test::random_complex(512, 9);
  for (int b = 0; b < 4; ++b) {
    if (!machine_has(b)) continue;
    const auto f = direct(kBuilds[b], 512, true, x), g = direct(kBuilds[b], 512, false, x);
    for (int k = 0; k < 512; ++k)
      ASSERT_TRUE(same_bits(g[k].real(), f[(512 - k) % 512].real()) &&
                  same_bits(g[k].imag(), f[(512 - k) % 512].imag()))
          << kBuilds[b].name << " k " << k;
  }
}

TEST(Unrolled, BackwardIsTheConjugateOfForwardOnConjugatedInput) {
  for (int n : kLengths) {
    const auto x = random_data(n, 300 + n);
    auto xc = x;
    for (int j = 0; j < n; ++j) xc[2 * j + 1] = -xc[2 * j + 1];
    for (int b = 0; b < 4; ++b) {
      if (!machine_has(b)) continue;
      Node node(kBuilds[b], n, 0.5, 0.5);
      const auto f = run(kBuilds[b].fwd[order(n)], &node.d, xc, 0, false);
      const auto g = run(kBuilds[b].bwd[order(n)], &node.d, x, 0, false);
      for (int i = 0; i < 2 * n; ++i) {
        const double want = (i & 1) ? -f[i] : f[i];
        ASSERT_TRUE(same_bits(g[i], want) || (g[i] == 0 && want == 0)) << kBuilds[b].name << " n " << n << " " << i;
      }
    }
  }
}

struct TableCase {
  int n;
  uint64_t bytes, work;
  int last;            // index of the last cosine entry (in entries)
  double first_sine;   // second entry
  double last_cos, last_sine;
};

TEST(Unrolled, TwiddleTables) {
  const TableCase cases[] = {{256, 3360, 4096, 208, -0.024541228522912, -0.84485356524971, -0.53499761988710},
                             {512, 7200, 8192, 448, 0.012271538285720, -0.92850608047322, 0.37131719395184},
                             {1024, 14112, 16384, 880, -0.0061358846491544, -0.90659570451492, -0.42200027079980}};
  for (const auto& c : cases)
    for (int b = 0; b < 4; ++b) {
      Node node(kBuilds[b], c.n);
      const double* t = reinterpret_cast<const double*>(node.d.twiddle_buffer);
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(node.d.plan.work_size, c.work);
      EXPECT_EQ(reinterpret_cast<const uint64_t*>(t)[-1] - 64 - 16, c.bytes) << "table bytes";
      EXPECT_NEAR(t[2], c.first_sine, 1e-14);
      EXPECT_EQ(t[2], t[3]);
      EXPECT_NEAR(t[2 * c.last], c.last_cos, 1e-13);
      EXPECT_NEAR(t[2 * c.last + 2], c.last_sine, 1e-13);
      const size_t entries = c.bytes / 16;
      for (size_t e = 1; e < entries; e += 2)
        ASSERT_TRUE(c.n == 512 ? t[2 * e] > 0 : t[2 * e] < 0) << c.n << " sine entry " << e;
      Node other(kBuilds[0], c.n);
      EXPECT_EQ(std::memcmp(t, other.d.twiddle_buffer, c.bytes), 0) << "builds' tables differ";
    }
}

// Allocation hooks counting blocks, able to fail the next one.
struct Hooks {
  static std::atomic<int>& mallocs() {
    static std::atomic<int> n{0};
    return n;
  }
  static std::atomic<int>& frees() {
    static std::atomic<int> n{0};
    return n;
  }
  static std::atomic<bool>& fail() {
    static std::atomic<bool> f{false};
    return f;
  }
  static void* m(size_t size) {
    if (fail()) return nullptr;
    ++mallocs();
    return std::malloc(size);
  }
  static void f(void* p) {
    if (p) ++frees();
    std::free(p);
  }
  Hooks() {
    zeb_serv_alloc_hooks.malloc = m;
    zeb_serv_alloc_hooks.free = f;
  }
  ~Hooks() {
    zeb_serv_alloc_hooks.malloc = std::malloc;
    zeb_serv_alloc_hooks.free = std::free;
  }
};

// With the buffer cache off (the test's environment) a null workspace costs
// one allocation and one free; a failed one answers 1 before any store.
TEST(Unrolled, NullWorkspaceTakesOneBufferOrFails) {
  for (int n : {256, 512, 1024})
    for (int offset : {0, 1}) {
      Node node(kBuilds[0], n);
      const auto x = random_data(n, 5);
      const auto want = run(kBuilds[0].fwd[order(n)], &node.d, x, 0, false, std::vector<double>(2 * n).data());
      {
        Hooks h;
        const int m0 = h.mallocs(), f0 = h.frees();
        const auto got = run(kBuilds[0].fwd[order(n)], &node.d, x, offset, false);
        EXPECT_EQ(h.mallocs() - m0, 1);
        EXPECT_EQ(h.frees() - f0, 1);
        EXPECT_EQ(got, want);
      }
      Hooks h;
      std::vector<double> in = x, out(2 * n + 1, 7.0);
      h.fail() = true;
      const int32_t st = kBuilds[0].bwd[order(n)](in.data(), out.data() + offset, &node.d, nullptr);
      h.fail() = false;
      EXPECT_EQ(st, 1);
      for (double v : out) ASSERT_EQ(v, 7.0);
    }
}

TEST(Unrolled, BuilderGivesBackATableTheNodeHolds) {
  Hooks h;
  dfti_descriptor node{};
  node.length = 512;
  const int before = h.mallocs() - h.frees();
  ASSERT_EQ(zeb_dft_z1d_pow2_twiddles_n512_sse2(&node), 0);
  ASSERT_EQ(zeb_dft_z1d_pow2_twiddles_n512_sse2(&node), 0);
  zeb_serv_free(node.twiddle_buffer);
  node.twiddle_buffer = nullptr;
  EXPECT_EQ(h.mallocs() - h.frees(), before);
  // A failed rebuild leaves no table and the work size set.
  ASSERT_EQ(zeb_dft_z1d_pow2_twiddles_n1024_sse2(&node), 0);
  h.fail() = true;
  EXPECT_EQ(zeb_dft_z1d_pow2_twiddles_n256_sse2(&node), 1);
  h.fail() = false;
  EXPECT_EQ(node.twiddle_buffer, nullptr);
  EXPECT_EQ(node.plan.work_size, 4096u);
  EXPECT_EQ(h.mallocs() - h.frees(), before);
}

TEST(Unrolled, NullDataNeverReachesAKernel) {
  for (int n : {64, 1024}) {
    dfti_descriptor* d = nullptr;
    ASSERT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, n), 0);
    ASSERT_EQ(dfti_commit_descriptor(d), 0);
    EXPECT_NE(dfti_compute_forward(d, nullptr), 0);
    EXPECT_NE(dfti_compute_backward(d, nullptr), 0);
    dfti_free_descriptor(&d);
    ASSERT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, n), 0);
    ASSERT_EQ(dfti_set_value(d, DFTI_PLACEMENT, DFTI_NOT_INPLACE), 0);
    ASSERT_EQ(dfti_commit_descriptor(d), 0);
    std::vector<cd> x(n);
    EXPECT_NE(dfti_compute_forward(d, x.data(), nullptr), 0);
    EXPECT_NE(dfti_compute_backward(d, nullptr, x.data()), 0);
    dfti_free_descriptor(&d);
  }
}

TEST(Unrolled, ScaleRoutinesTouchExactlyTheirDoubles) {
  const std::pair<int, void (*)(double*, int64_t, double, int64_t)> routines[] = {
      {256, zeb_dft_scale_d256_sse2}, {256, zeb_dft_scale256}, {2048, zeb_dft_scale_d2048_sse2}};
  for (const auto& [count, fn] : routines) {
    std::vector<double> ref(count);
    for (int i = 0; i < count; ++i) ref[i] = (i + 1) * 0.1 * 0.3;
    for (int offset : {0, 1}) {
      std::vector<double> v(count + 4, 9.0);
      double* p = v.data() + 1 + offset + ((reinterpret_cast<uintptr_t>(v.data()) & 15) ? 1 : 0);
      for (int i = 0; i < count; ++i) p[i] = (i + 1) * 0.1;
      fn(p, 0, 0.3, 0);
      EXPECT_EQ(p[-1], 9.0);
      EXPECT_EQ(p[count], 9.0);
      EXPECT_EQ(std::vector<double>(p, p + count), ref) << count << " offset " << offset;
    }
  }
}

}  // namespace
