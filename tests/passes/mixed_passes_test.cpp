// The mixed-radix passes called directly, in every build the machine runs:
// the stored butterfly constants, impulses and round trips, the bit
// identities between builds, and no access outside the arrays for any count.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "dft/passes/cmix_passes.h"
#include "tests/support/reference_dft.h"

using namespace zeb_test;

namespace {

typedef void (*first_fn)(const double*, int32_t, double*, int32_t, int32_t, const int32_t*);
typedef void (*twiddle_fn)(const double*, double*, int32_t, int32_t, const double*);
typedef void (*split_first_fn)(const double*, const double*, int32_t, double*, int32_t, int32_t, const int32_t*);
typedef void (*split_last_fn)(const double*, double*, double*, int32_t, const double*);

struct build_passes {
  const char* name;
  int cls;
  first_fn first[17][2];  // [radix][fwd, bwd]
  twiddle_fn twiddle[14][2];
  void (*lane_swap)(double*, int32_t);
  split_first_fn split_first[17][2];
  split_last_fn split_last[14][2];
};

#define ZEB_T_FIRST(r, b) {zeb_dft_cmix_first_r##r##_fwd_##b, zeb_dft_cmix_first_r##r##_bwd_##b}
#define ZEB_T_TW(r, b) {zeb_dft_cmix_twiddle_r##r##_fwd_##b, zeb_dft_cmix_twiddle_r##r##_bwd_##b}
#define ZEB_T_SFIRST(r, b) {zeb_dft_csplit_first_r##r##_fwd_##b, zeb_dft_csplit_first_r##r##_bwd_##b}
#define ZEB_T_LAST(r, b) {zeb_dft_csplit_last_r##r##_fwd_##b, zeb_dft_csplit_last_r##r##_bwd_##b}
#define ZEB_T_RADICES(F, b, r2)                                                                  \
  {{}, {}, r2, F(3, b), F(4, b), F(5, b), {}, F(7, b), F(8, b), {}, {}, F(11, b), {}, F(13, b), {}, {}, F(16, b)}
#define ZEB_T_TW_RADICES(F, b) \
  {{}, {}, F(2, b), F(3, b), F(4, b), F(5, b), {}, F(7, b), {}, {}, {}, F(11, b), {}, F(13, b)}
#define ZEB_T_BUILD(b, k, r2f, r2b, sr2f, sr2b, swap)                                                   \
  build_passes {                                                                                   \
    #b, k, ZEB_T_RADICES(ZEB_T_FIRST, b, ZEB_T_PAIR(r2f, r2b)), ZEB_T_TW_RADICES(ZEB_T_TW, b), swap, \
        ZEB_T_RADICES(ZEB_T_SFIRST, b, ZEB_T_PAIR(sr2f, sr2b)), ZEB_T_TW_RADICES(ZEB_T_LAST, b)     \
  }
#define ZEB_T_PAIR(f, g) {f, g}

std::vector<build_passes> builds() {
  build_passes sse2{"sse2", 0, {}, {}, nullptr, {}, {}};
  sse2.first[3][0] = zeb_dft_cmix_first_r3_fwd_sse2, sse2.first[3][1] = zeb_dft_cmix_first_r3_bwd_sse2;
  sse2.first[5][0] = zeb_dft_cmix_first_r5_fwd_sse2, sse2.first[5][1] = zeb_dft_cmix_first_r5_bwd_sse2;
  sse2.twiddle[2][0] = zeb_dft_cmix_twiddle_r2_fwd_sse2, sse2.twiddle[2][1] = zeb_dft_cmix_twiddle_r2_bwd_sse2;
  sse2.twiddle[3][0] = zeb_dft_cmix_twiddle_r3_fwd_sse2, sse2.twiddle[3][1] = zeb_dft_cmix_twiddle_r3_bwd_sse2;
  sse2.twiddle[4][0] = zeb_dft_cmix_twiddle_r4_fwd_sse2, sse2.twiddle[4][1] = zeb_dft_cmix_twiddle_r4_bwd_sse2;
  sse2.twiddle[5][0] = zeb_dft_cmix_twiddle_r5_fwd_sse2, sse2.twiddle[5][1] = zeb_dft_cmix_twiddle_r5_bwd_sse2;
  for (int r : {3, 5}) {
    sse2.split_first[r][0] = r == 3 ? zeb_dft_csplit_first_r3_fwd_sse2 : zeb_dft_csplit_first_r5_fwd_sse2;
    sse2.split_first[r][1] = r == 3 ? zeb_dft_csplit_first_r3_bwd_sse2 : zeb_dft_csplit_first_r5_bwd_sse2;
  }
  const split_last_fn last2[4][2] = {{zeb_dft_csplit_last_r2_fwd_sse2, zeb_dft_csplit_last_r2_bwd_sse2},
                                     {zeb_dft_csplit_last_r3_fwd_sse2, zeb_dft_csplit_last_r3_bwd_sse2},
                                     {zeb_dft_csplit_last_r4_fwd_sse2, zeb_dft_csplit_last_r4_bwd_sse2},
                                     {zeb_dft_csplit_last_r5_fwd_sse2, zeb_dft_csplit_last_r5_bwd_sse2}};
  for (int r = 2; r <= 5; ++r) sse2.split_last[r][0] = last2[r - 2][0], sse2.split_last[r][1] = last2[r - 2][1];
  std::vector<build_passes> all{
      sse2,
      ZEB_T_BUILD(sse3, 1, zeb_dft_cmix_first_r2_fwd_sse3, zeb_dft_cmix_first_r2_bwd_sse3,
                  zeb_dft_csplit_first_r2_fwd_sse3, zeb_dft_csplit_first_r2_bwd_sse3, zeb_dft_cmix_lane_swap_sse3),
      ZEB_T_BUILD(ssse3, 2, zeb_dft_cmix_first_r2_fwd_ssse3, zeb_dft_cmix_first_r2_bwd_ssse3,
                  zeb_dft_csplit_first_r2_fwd_ssse3, zeb_dft_csplit_first_r2_bwd_ssse3, zeb_dft_cmix_lane_swap_sse3),
      ZEB_T_BUILD(sse42, 3, zeb_dft_cmix_first_r2_fwd_sse42, zeb_dft_cmix_first_r2_bwd_sse42,
                  zeb_dft_csplit_first_r2_fwd_sse42, zeb_dft_csplit_first_r2_bwd_sse42, zeb_dft_cmix_lane_swap_sse3),
      ZEB_T_BUILD(avx, 4, zeb_dft_cmix_first_r2_avx, zeb_dft_cmix_first_r2_avx, zeb_dft_csplit_first_r2_avx,
                  zeb_dft_csplit_first_r2_avx, zeb_dft_cmix_lane_swap_avx),
  };
  std::vector<build_passes> here;
  for (auto& b : all)
    if (machine_supports_class(b.cls)) here.push_back(b);
  return here;
}

const int kOdd[] = {3, 5, 7, 11, 13};

// cos and sin of 2 pi j / p as the butterflies store them, j = 1 .. (p-1)/2.
const std::vector<double> kCos[14] = {{}, {}, {}, {-0.5}, {}, {0.30901699437494745, -0.8090169943749473}, {},
    {0.6234898018587336, -0.22252093395631434, -0.900968867902419}, {}, {}, {},
    {0.8412535328311812, 0.41541501300188644, -0.142314838273285, -0.654860733945285, -0.9594929736144974}, {},
    {0.8854560256532099, 0.5680647467311559, 0.120536680255323, -0.35460488704253545, -0.7485107481711012,
     -0.970941817426052}};
const std::vector<double> kSin[14] = {{}, {}, {}, {0.8660254037844386}, {}, {0.9510565162951535, 0.5877852522924732}, {},
    {0.7818314824680298, 0.9749279121818236, 0.43388373911755823}, {}, {}, {},
    {0.5406408174555976, 0.9096319953545183, 0.9898214418809328, 0.7557495743542583, 0.28173255684142967}, {},
    {0.4647231720437685, 0.8229838658936564, 0.992708874098054, 0.9350162426854148, 0.6631226582407952,
     0.23931566428755768}};

// cos(2 pi t / 16), t = 0 .. 15: c8 = cos(pi/4), C16 = cos(pi/8), S16 = sin(pi/8).
const double kC8 = 0.7071067811865476, kC16 = 0.9238795325112867, kS16 = 0.3826834323650898;
const double kCos16[16] = {1.0,  kC16,  kC8,  kS16,  0.0, -kS16, -kC8, -kC16,
                           -1.0, -kC16, -kC8, -kS16, 0.0, kS16,  kC8,  kC16};

std::vector<double> one_butterfly(first_fn f, const std::vector<double>& x, int p) {
  std::vector<double> y(2 * p, -1.0);
  const int32_t list[1] = {0};
  f(x.data(), 1, y.data(), 1, 1, list);
  return y;
}

// Memory that ends at an inaccessible page: an access past the end faults.
struct guarded {
  size_t page = (size_t)sysconf(_SC_PAGESIZE), span;
  char* base;
  explicit guarded(size_t bytes) {
    span = (bytes + page - 1) / page * page + page;
    base = (char*)mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    mprotect(base + span - page, page, PROT_NONE);
  }
  ~guarded() { munmap(base, span); }
  double* tail(size_t doubles) { return (double*)(base + span - page) - doubles; }
};

}  // namespace

TEST(MixedButterflies, ImpulsesGiveTheStoredConstantsAndRoundTripsScaleByP) {
  for (const auto& b : builds())
    for (int p : kOdd)
      for (int dir = 0; dir < 2 && b.first[p][dir]; ++dir) {
        std::vector<double> x(2 * p, 0.0);
        x[2] = 1.0;  // x1 = 1
        std::vector<double> y = one_butterfly(b.first[p][dir], x, p);
        EXPECT_EQ(y[0], 1.0);
        EXPECT_EQ(y[1], 0.0);
        for (int k = 1; k < p; ++k) {
          int j = k <= p / 2 ? k : p - k;
          double s = kSin[p][j - 1] * (k <= p / 2 ? -1.0 : 1.0) * (dir ? -1.0 : 1.0);
          EXPECT_EQ(y[2 * k], kCos[p][j - 1]) << b.name << " radix " << p << " X" << k;
          EXPECT_EQ(y[2 * k + 1], s) << b.name << " radix " << p << " X" << k;
        }
        x.assign(2 * p, 0.0);
        x[0] = 0.375, x[1] = -1.25;  // impulse at x0
        y = one_butterfly(b.first[p][dir], x, p);
        for (int k = 0; k < p; ++k) EXPECT_TRUE(y[2 * k] == 0.375 && y[2 * k + 1] == -1.25) << b.name << " " << p;
      }
  // Radices 8 and 16: the roots of unity, on the AVX build's pair steps
  // (count 2) and lone positions (count 1) alike.
  for (const auto& b : builds())
    for (int p : {8, 16})
      for (int count : {1, 2})
        for (int dir = 0; dir < 2 && b.first[p][dir]; ++dir) {
          std::vector<double> x(2 * p * count, 0.0), y(2 * p * count);
          for (int c = 0; c < count; ++c) x[2 * (count + c)] = 1.0;  // z1 of each position
          const int32_t list[1] = {0};
          b.first[p][dir](x.data(), 1, y.data(), count, 1, list);
          for (int c = 0; c < count; ++c)
            for (int k = 0; k < p; ++k) {
              int t = k * 16 / p;
              double re = kCos16[t], im = kCos16[(t + 12) % 16] * (dir ? 1.0 : -1.0);
              const double* blk = y.data() + 2 * p * c + 4 * (k / 2);
              EXPECT_EQ(blk[k % 2], re) << b.name << " radix " << p << " count " << count << " Y" << k;
              EXPECT_EQ(blk[2 + k % 2], im) << b.name << " radix " << p << " count " << count << " Y" << k;
            }
        }
  for (const auto& b : builds())
    for (int p : kOdd) {
      if (!b.first[p][0]) continue;
      std::vector<cd> x = random_complex(p, 40 + p);
      std::vector<double> in(2 * p);
      std::memcpy(in.data(), x.data(), 16 * p);
      std::vector<double> back = one_butterfly(b.first[p][1], one_butterfly(b.first[p][0], in, p), p);
      for (int k = 0; k < 2 * p; ++k) EXPECT_NEAR(back[k], p * in[k], 8 * p * 2.3e-16) << b.name << " " << p;
    }
}

// Every count, odd or even, on arrays that end at a guard page; the results
// equal those of the SSE4.2 passes (radix 5: to rounding, as its sums add
// x0 in a different place).
TEST(MixedPasses, FirstPassesStayInsideTheirArraysForEveryCount) {
  std::vector<build_passes> bs = builds();
  const build_passes* ref = nullptr;
  for (auto& b : bs)
    if (b.cls == 3) ref = &b;
  for (const auto& b : bs)
    for (int p : {2, 3, 4, 5, 7, 8, 11, 13, 16})
      for (int count = 1; count <= 6; ++count)
        for (int dir = 0; dir < 2 && b.first[p][dir]; ++dir) {
          const int32_t list[2] = {0, 0};
          const long n = (long)p * count;  // stride 1: inputs 0 .. n - 1
          guarded gin(16 * n), gout(16 * 2 * n);
          double* in = gin.tail(2 * n);
          double* out = gout.tail(2 * 2 * n);
          std::vector<cd> x = random_complex(n, count * 100 + p);
          std::memcpy(in, x.data(), 16 * n);
          b.first[p][dir](in, 1, out, count, 2, list);
          if (!ref) continue;
          std::vector<double> want(4 * n);
          ref->first[p][dir](in, 1, want.data(), count, 2, list);
          // Radix 5 adds x0 elsewhere on AVX, and its lone positions of
          // radices 8 and 16 split the other way: equal to rounding.
          bool rounding = p == 5 || ((p == 8 || p == 16) && count % 2);
          for (long i = 0; i < 4 * n; ++i) {
            if (rounding)
              EXPECT_NEAR(out[i], want[i], 1e-14) << b.name << " radix " << p << " count " << count;
            else
              EXPECT_EQ(out[i], want[i]) << b.name << " radix " << p << " count " << count << " at " << i;
          }
        }
}

// A count of zero computes nothing: no read or write, even where the list
// holds a run of entries at neighbouring points (split data take such runs
// four columns at a time).  Every array ends at a guard page.
TEST(MixedPasses, FirstPassesOfZeroCountTouchNothing) {
  const int32_t list[4] = {0, 1, 2, 3};
  for (const auto& b : builds())
    for (int p : {2, 3, 4, 5, 7, 8, 11, 13, 16})
      for (int dir = 0; dir < 2; ++dir) {
        guarded gre(0), gim(0), gout(0);
        if (b.first[p][dir]) b.first[p][dir](gre.tail(0), 1, gout.tail(0), 0, 4, list);
        if (b.split_first[p][dir]) b.split_first[p][dir](gre.tail(0), gim.tail(0), 1, gout.tail(0), 0, 4, list);
      }
}

// Several list entries in one call give each entry's results bit for bit
// as a call of that entry alone: a position's bits must not depend on the
// position it happens to be computed beside (the drivers call the first
// pass with all entries of a block or with one entry at a time, and both
// must give the same transform).  Distinct entries at interleaved offsets,
// odd and even counts.
TEST(MixedPasses, EntriesTogetherEqualEntriesAlone) {
  for (const auto& b : builds())
    for (int p : {2, 3, 4, 5, 7, 8, 11, 13, 16})
      for (int count : {1, 2, 3, 5})
        for (int dir = 0; dir < 2 && b.first[p][dir]; ++dir) {
          const int32_t list[4] = {0, 2, 1, 3};  // points; stride 4 leaves room
          const int32_t s = 4;
          const long n = 4L * p * count;
          std::vector<cd> x = random_complex(n, count * 31 + p);
          const double* in = (const double*)x.data();
          std::vector<double> all(2 * n, -1.0), alone(2 * n, -2.0);
          b.first[p][dir](in, s, all.data(), count, 4, list);
          for (int g = 0; g < 4; ++g)
            b.first[p][dir](in, s, alone.data() + 2L * p * count * g, count, 1, list + g);
          EXPECT_EQ(0, std::memcmp(all.data(), alone.data(), 16 * n))
              << b.name << " radix " << p << " count " << count << (dir ? " bwd" : " fwd");
        }
}

TEST(MixedPasses, LaneSwapOfOddLengthsStaysInside) {
  for (const auto& b : builds())
    for (int n : {1, 2, 3, 5, 8, 17, 18}) {
      if (!b.lane_swap) continue;
      guarded g(16 * n);
      double* a = g.tail(2 * n);
      for (int i = 0; i < 2 * n; ++i) a[i] = i;
      b.lane_swap(a, n);
      for (int e = 0; e + 1 < n; e += 2) {
        EXPECT_EQ(a[2 * e + 1], 2 * e + 2.0) << b.name << " n " << n;
        EXPECT_EQ(a[2 * e + 2], 2 * e + 1.0) << b.name << " n " << n;
      }
      if (n % 2) { EXPECT_EQ(a[2 * n - 1], 2 * n - 1.0); }
    }
}

// The twiddle passes of the 128-bit builds with pair blocks are one code; the
// AVX ones agree with them bit for bit on pair blocks (every radix) and on
// plain values (radices 7, 11, 13).  Inputs and outputs 8 bytes off 16 change
// nothing, in any build.
TEST(MixedPasses, TwiddlePassesAgreeAcrossBuildsAndOffsets) {
  std::vector<build_passes> bs = builds();
  if (bs.empty()) GTEST_SKIP();
  for (int r : {2, 3, 4, 5, 7, 11, 13})
    for (int m : {2, 4, 6, 8, 10, 3, 5, 9, 15}) {
      if (r == 2 || r == 4) {
        if (m % 2) continue;
      }
      const int count = 3;
      const long n = (long)r * m * count;
      std::vector<cd> x = random_complex(n, r * 1000 + m);
      // Rows of either layout: every value a unit root, so any reading of
      // the table computes finite numbers.
      std::vector<double> tw(2 * r * m + 64);
      for (size_t i = 0; i + 1 < tw.size(); i += 2) tw[i] = 0.6, tw[i + 1] = -0.8;
      for (int dir = 0; dir < 2; ++dir) {
        std::vector<std::vector<double>> outs;
        for (const auto& b : bs) {
          if (!b.twiddle[r][dir]) continue;
          std::vector<double> buf(2 * n + 1);
          double* d = buf.data() + 1;  // 8 bytes off
          std::memcpy(d, x.data(), 16 * n);
          b.twiddle[r][dir](d, d, m, count, tw.data());
          std::vector<double> aligned(2 * n);
          b.twiddle[r][dir]((const double*)x.data(), aligned.data(), m, count, tw.data());
          EXPECT_EQ(0, std::memcmp(d, aligned.data(), 16 * n)) << b.name << " r " << r << " m " << m;
          bool plain_odd_table = m % 2 && (r == 3 || r == 5);  // rows laid out per build
          if (b.cls == 0 || (b.cls == 4 && plain_odd_table)) continue;
          outs.push_back(aligned);
        }
        for (size_t i = 1; i < outs.size(); ++i)
          EXPECT_EQ(0, std::memcmp(outs[0].data(), outs[i].data(), 16 * n)) << "r " << r << " m " << m;
      }
    }
}

// Split data runs the interleaved loops through other loads and stores: a
// split first pass equals the interleaved one on the same values, and every
// column of a split last pass equals the twiddle pass of one group (radix 13
// included), with output arrays on 16-byte boundaries or 8 bytes off.
TEST(SplitPasses, FirstPassesEqualTheInterleavedOnes) {
  for (const auto& b : builds())
    for (int p : {2, 3, 4, 5, 7, 8, 11, 13, 16})
      for (int count : {1, 2, 3, 5})
        for (int dir = 0; dir < 2 && b.first[p][dir]; ++dir) {
          const int32_t list[2] = {0, 1};
          const long n = (long)p * count + 1;  // stride 1, entries 0 and 1
          std::vector<cd> x = random_complex(n, 7 * p + count);
          std::vector<double> re(n), im(n), want(4 * n), got(4 * n);
          for (long i = 0; i < n; ++i) re[i] = x[i].real(), im[i] = x[i].imag();
          b.first[p][dir]((const double*)x.data(), 1, want.data(), count, 2, list);
          b.split_first[p][dir](re.data(), im.data(), 1, got.data(), count, 2, list);
          EXPECT_EQ(0, std::memcmp(want.data(), got.data(), 16 * 2 * p * count))
              << b.name << " radix " << p << " count " << count << " dir " << dir;
        }
}

// The AVX build's first pass of four sub-blocks whose points sit side by
// side equals four calls of the split first pass, one per sub-block: each
// position keeps its butterfly (the lone one of radices 8 and 16 for the
// last of an odd count) and its place, whichever column of a step it takes.
TEST(SplitPasses, FourSubBlocksEqualACallPerSubBlock) {
#define ZEB_T_QUAD(r, b) {zeb_dft_csplit_first_quad_r##r##_fwd_##b, zeb_dft_csplit_first_quad_r##r##_bwd_##b}
  const split_first_fn quad[17][2] = ZEB_T_RADICES(ZEB_T_QUAD, avx, ZEB_T_PAIR(nullptr, nullptr));
#undef ZEB_T_QUAD
  const build_passes* avx = nullptr;
  std::vector<build_passes> bs = builds();
  for (auto& b : bs)
    if (b.cls == 4) avx = &b;
  if (!avx) GTEST_SKIP();
  for (int p : {3, 4, 5, 7, 8, 11, 13, 16})
    for (int count : {1, 2, 3, 5})
      for (int dir = 0; dir < 2; ++dir) {
        // Sub-block b, entry g, position k, leg j at b + list[g] + 12 (k + j count).
        const int32_t list[3] = {0, 8, 4}, s = 12;
        const long n = 12L * p * count, span = 2L * p * count * 3;
        std::vector<cd> x = random_complex(n, 13 * p + count);
        std::vector<double> re(n), im(n), want(4 * span, -1.0), got(4 * span, -2.0);
        for (long i = 0; i < n; ++i) re[i] = x[i].real(), im[i] = x[i].imag();
        for (int b = 0; b < 4; ++b)
          avx->split_first[p][dir](re.data() + b, im.data() + b, s, want.data() + b * span, count, 3, list);
        quad[p][dir](re.data(), im.data(), s, got.data(), count, 3, list);
        EXPECT_EQ(0, std::memcmp(want.data(), got.data(), 8 * want.size()))
            << "radix " << p << " count " << count << (dir ? " bwd" : " fwd");
      }
}

TEST(SplitPasses, LastPassColumnsEqualTheTwiddlePass) {
  for (const auto& b : builds())
    for (int r : {2, 3, 4, 5, 7, 11, 13})
      for (int m : {1, 2, 3, 4, 6, 7, 10})
        for (int dir = 0; dir < 2 && b.twiddle[r][dir]; ++dir) {
          if ((r == 2 || r == 4) && m % 2) continue;
          const long n = (long)r * m;
          std::vector<cd> x = random_complex(n, 31 * r + m), t = random_complex(r * m + 16, r + 100 * m);
          const double* tw = (const double*)t.data();
          std::vector<double> inter(2 * n);
          b.twiddle[r][dir]((const double*)x.data(), inter.data(), m, 1, tw);
          // Point s of the interleaved result: pair blocks for even m where
          // the build keeps them.
          const bool blocks = b.cls != 0 && m % 2 == 0;
          for (int off : {0, 1}) {
            std::vector<double> buf(2 * n + 4, -7.0);
            double* re = buf.data() + off;  // off = 1: 8 bytes off, the unaligned stores
            double* im = re + n + 1;
            b.split_last[r][dir]((const double*)x.data(), re, im, m, tw);
            for (long s = 0; s < n; ++s) {
              const double* v = blocks ? inter.data() + 4 * (s / 2) + s % 2 : inter.data() + 2 * s;
              const double vi = blocks ? v[2] : v[1];
              ASSERT_TRUE(std::memcmp(&re[s], v, 8) == 0 && std::memcmp(&im[s], &vi, 8) == 0)
                  << b.name << " radix " << r << " m " << m << " dir " << dir << " point " << s << " offset " << off;
            }
            EXPECT_EQ(buf[off == 0 ? n : 0], -7.0);  // nothing between or before the arrays
          }
        }
}

// The aligned and unaligned bodies of radices 7, 11 and 13 (the SSE3 to
// SSE4.2 builds): the unaligned radix-13 first pass is a 13-point DFT from
// and to addresses 8 bytes off, and every body gives its instance's bits on
// the addresses it serves (8 bytes off for the unaligned ones).
TEST(MixedPasses, AlignmentBodiesComputeTheirInstance) {
  struct bodies {
    int cls;
    first_fn first13[2];
    twiddle_fn tw[3][2][2];  // [radix 7, 11, 13][aligned, unaligned][fwd, bwd]
    split_last_fn last[2][2][2];  // [radix 11, 13]
  };
#define ZEB_T_TWB(r, b)                                                                 \
  {{zeb_dft_cmix_twiddle_r##r##_aligned_fwd_##b, zeb_dft_cmix_twiddle_r##r##_aligned_bwd_##b}, \
   {zeb_dft_cmix_twiddle_r##r##_unaligned_fwd_##b, zeb_dft_cmix_twiddle_r##r##_unaligned_bwd_##b}}
#define ZEB_T_LASTB(r, b)                                                               \
  {{zeb_dft_csplit_last_r##r##_aligned_fwd_##b, zeb_dft_csplit_last_r##r##_aligned_bwd_##b}, \
   {zeb_dft_csplit_last_r##r##_unaligned_fwd_##b, zeb_dft_csplit_last_r##r##_unaligned_bwd_##b}}
#define ZEB_T_BODIES(b, k)                                                                                        \
  bodies {                                                                                                        \
    k, {zeb_dft_cmix_first_r13_unaligned_fwd_##b, zeb_dft_cmix_first_r13_unaligned_bwd_##b},                      \
        {ZEB_T_TWB(7, b), ZEB_T_TWB(11, b), ZEB_T_TWB(13, b)}, {ZEB_T_LASTB(11, b), ZEB_T_LASTB(13, b)}           \
  }
  const bodies all[] = {ZEB_T_BODIES(sse3, 1), ZEB_T_BODIES(ssse3, 2), ZEB_T_BODIES(sse42, 3)};
  const int radix[3] = {7, 11, 13};
  for (const auto& bb : builds())
    for (const bodies& b : all) {
      if (b.cls != bb.cls) continue;
      SCOPED_TRACE(bb.name);
      for (int dir = 0; dir < 2; ++dir) {
        // 13 points 8 bytes off, through the list, count 1.
        const auto x = random_complex(13, 5 + dir);
        std::vector<double> in(27), out(27, -1.0);
        std::memcpy(in.data() + 1, x.data(), 16 * 13);
        const int32_t list[1] = {0};
        b.first13[dir](in.data() + 1, 1, out.data() + 1, 1, 1, list);
        std::vector<cd> y(13);
        std::memcpy(static_cast<void*>(y.data()), out.data() + 1, 16 * 13);
        EXPECT_LE(max_abs_error(y.data(), ref_dft(x, dir ? +1 : -1)), 13 * 0x1p-52) << "dir " << dir;
        std::vector<double> want13(26);
        bb.first[13][dir]((const double*)x.data(), 1, want13.data(), 1, 1, list);
        EXPECT_EQ(0, std::memcmp(want13.data(), y.data(), 16 * 13));
        for (int ri = 0; ri < 3; ++ri)
          for (int m : {1, 2, 3, 4, 6}) {
            const int r = radix[ri], count = 2;
            const long n = (long)r * m * count;
            const auto v = random_complex(n, 3 * r + m), t = random_complex(r * m + 16, r * m);
            const double* tw = (const double*)t.data();
            std::vector<double> want(2 * n), got(2 * n + 1);
            bb.twiddle[r][dir]((const double*)v.data(), want.data(), m, count, tw);
            for (int al = 0; al < 2; ++al) {
              std::vector<double> src(2 * n + 1);
              std::memcpy(src.data() + al, v.data(), 16 * n);
              b.tw[ri][al][dir](src.data() + al, got.data() + al, m, count, tw);
              EXPECT_EQ(0, std::memcmp(want.data(), got.data() + al, 16 * n)) << "r " << r << " m " << m << " al " << al;
            }
            if (ri == 0) continue;
            std::vector<double> wre(n), wim(n), gre(n + 1), gim(n + 1);
            bb.split_last[r][dir]((const double*)v.data(), wre.data(), wim.data(), m, tw);
            for (int al = 0; al < 2; ++al) {
              b.last[ri - 1][al][dir]((const double*)v.data(), gre.data() + al, gim.data() + al, m, tw);
              EXPECT_EQ(0, std::memcmp(wre.data(), gre.data() + al, 8 * r * m)) << "last r " << r << " m " << m;
              EXPECT_EQ(0, std::memcmp(wim.data(), gim.data() + al, 8 * r * m)) << "last r " << r << " m " << m;
            }
          }
      }
    }
}
