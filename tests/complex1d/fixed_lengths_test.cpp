// The length-96 and length-168 candidates of the AVX and AVX2 builds: which
// descriptors they take, exact values of the two-pass and pair paths, the
// twiddle table, which kernels a batch takes on every team, and
// every layout against the long-double reference.  On the other classes the
// lengths keep their ordinary path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "dft/fixed/fixed_kernels.h"
#include "service/service.h"
#include "tests/complex1d/internals.h"
#include "tests/complex1d/support.h"
#include "tests/service/fake_machine.h"

using namespace z1d_test;

namespace {

struct FixedBuild {
  const zeb_dft_commit_candidate* n96;
  const zeb_dft_commit_candidate* n168;
  void (*pass1)(const double*, double*, int64_t, int64_t, int64_t);
  void (*pass2)(const double*, double*, const double*, int64_t, int64_t, int64_t);
  void (*pass1_168)(const double*, double*, int64_t, int64_t, int64_t);
  void (*pass2_168)(const double*, double*, const double*, int64_t, int64_t, int64_t);
  void (*pairs_out)(const double*, double*, int64_t, int64_t, int64_t);
  void (*pairs_out_bwd)(const double*, double*, int64_t, int64_t, int64_t);
  __m256d (*pair_load)(const double*, int64_t);
};
#define FIXED_BUILD(b)                                                                                            \
  FixedBuild {                                                                                                    \
    &zeb_dft_z1d_n96_candidate_##b, &zeb_dft_z1d_n168_candidate_##b, zeb_dft_fixed_n96_pass1_fwd_##b,             \
        zeb_dft_fixed_n96_pass2_fwd_##b, zeb_dft_fixed_n168_pass1_fwd_##b, zeb_dft_fixed_n168_pass2_fwd_##b,        \
        zeb_dft_fixed_n96_pairs_out_fwd_##b, zeb_dft_fixed_n96_pairs_out_bwd_##b, zeb_dft_fixed_pair_load_##b      \
  }
const FixedBuild kAvx = FIXED_BUILD(avx), kAvx2 = FIXED_BUILD(avx2);

// The fixed-length build serving this process, or null on the SSE classes.
const FixedBuild* fixed_build() {
  const int c = zeb_serv_cpu_type();
  return c == 5 ? &kAvx2 : c == 4 ? &kAvx : nullptr;
}

struct Layout {
  int64_t n, count, in_distance, out_distance, in_offset, out_offset;
  bool in_place;
  int64_t cap;
};

dfti_descriptor* commit(const Layout& l) {
  dfti_descriptor* d = nullptr;
  EXPECT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, l.n), 0);
  dfti_set_value(d, DFTI_TRANSFORM_COUNT, l.count);
  dfti_set_value(d, DFTI_INPUT_TRANSFORM_DISTANCE, l.in_distance);
  dfti_set_value(d, DFTI_OUTPUT_TRANSFORM_DISTANCE, l.out_distance);
  const int64_t in_strides[2] = {l.in_offset, 1}, out_strides[2] = {l.out_offset, 1};
  dfti_set_value(d, DFTI_INPUT_STRIDE_ARRAY, in_strides);
  dfti_set_value(d, DFTI_OUTPUT_STRIDE_ARRAY, out_strides);
  dfti_set_value(d, DFTI_PLACEMENT, l.in_place ? DFTI_IN_PLACE_MODE : DFTI_NOT_INPLACE);
  dfti_set_value(d, DFTI_THREAD_CAP, l.cap);
  EXPECT_EQ(dfti_commit_descriptor(d), 0);
  return d;
}

// Teams of four on any machine: where it has fewer processors the library's
// probe is shown four, and the budget has the caller run the members it
// holds back.
const bool g_four_shown = zeb_test::ensure_processors(4);

bool taken_by_fixed(const dfti_descriptor* d) {
  const FixedBuild* b = fixed_build();
  return b && (d->committed_candidate == b->n96 || d->committed_candidate == b->n168);
}

// The candidates take exactly the unit-stride unscaled interleaved lengths
// 96 and 168 with distances of a whole transform, on the 256-bit builds only.
TEST(FixedLengths, WhichDescriptorsTheCandidatesTake) {
  struct Case {
    const char* what;
    int64_t n, count, distance, stride;
    double scale;
    int32_t layout;
    bool taken;
  } cases[] = {
      {"96, one transform", 96, 1, 0, 1, 1.0, DFTI_COMPLEX_COMPLEX, true},
      {"168, batch", 168, 3, 168, 1, 1.0, DFTI_COMPLEX_COMPLEX, true},
      {"96, distance 96", 96, 2, 96, 1, 1.0, DFTI_COMPLEX_COMPLEX, true},
      {"96, distance -96", 96, 2, -96, 1, 1.0, DFTI_COMPLEX_COMPLEX, false},
      {"96, stride 2", 96, 1, 0, 2, 1.0, DFTI_COMPLEX_COMPLEX, false},
      {"96, scaled", 96, 1, 0, 1, 0.5, DFTI_COMPLEX_COMPLEX, false},
      {"96, split storage", 96, 1, 0, 1, 1.0, DFTI_REAL_REAL_SPLIT, false},
      {"97", 97, 1, 0, 1, 1.0, DFTI_COMPLEX_COMPLEX, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dfti_descriptor* d = nullptr;
    ASSERT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, c.n), 0);
    dfti_set_value(d, DFTI_TRANSFORM_COUNT, c.count);
    dfti_set_value(d, DFTI_INPUT_TRANSFORM_DISTANCE, c.distance);
    dfti_set_value(d, DFTI_OUTPUT_TRANSFORM_DISTANCE, c.distance);
    dfti_set_value(d, DFTI_FORWARD_SCALE_FACTOR, c.scale);
    dfti_set_value(d, DFTI_COMPLEX_LAYOUT, c.layout);
    // A negative distance starts the first transform past the others.
    const int64_t strides[2] = {c.distance < 0 ? -c.distance * (c.count - 1) : 0, c.stride};
    dfti_set_value(d, DFTI_INPUT_STRIDE_ARRAY, strides);
    ASSERT_EQ(dfti_commit_descriptor(d), 0);
    EXPECT_EQ(taken_by_fixed(d), c.taken && fixed_build() != nullptr) << plan_of(d);
    dfti_free_descriptor(&d);
  }
}

// One descriptor recommitted between the fixed-length candidate and the
// others (a scale sends it elsewhere) leaves no state behind for the next
// candidate to take for its own, and computes right after every commit.
TEST(FixedLengths, RecommitsBetweenCandidates) {
  dfti_descriptor* d = nullptr;
  ASSERT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, int64_t{96}), 0);
  dfti_set_value(d, DFTI_PLACEMENT, DFTI_NOT_INPLACE);
  const auto x = zeb_test::random_complex(96, 9);
  const auto ref = zeb_test::ref_dft(x, -1);
  std::vector<cd> y(96);
  for (double scale : {1.0, 1.0, 0.5, 1.0, 0.25, 0.5, 1.0}) {
    SCOPED_TRACE(scale);
    dfti_set_value(d, DFTI_FORWARD_SCALE_FACTOR, scale);
    ASSERT_EQ(dfti_commit_descriptor(d), 0);
    EXPECT_EQ(taken_by_fixed(d), scale == 1.0 && fixed_build() != nullptr);
    ASSERT_EQ(dfti_compute_forward(d, const_cast<cd*>(x.data()), y.data()), 0);
    EXPECT_LE(rel_rms(ref, scale, [&](size_t k) { return y[k]; }), bound(96));
  }
  dfti_free_descriptor(&d);
}

// Impulse at 1 and all ones through the two-pass path (an odd share) and the
// pair path (an even share on one thread): the values exact to the bit.
TEST(FixedLengths, ExactValuesOnBothPaths) {
  if (!fixed_build()) GTEST_SKIP() << "no fixed-length kernels on this class";
  const double h3 = 0.8660254037844386;
  for (int64_t count : {1, 2})
    for (int sign : {-1, 1}) {
      SCOPED_TRACE(testing::Message() << "count " << count << ", sign " << sign);
      dfti_descriptor* d = commit({96, count, 96, 96, 0, 0, false, 1});
      ASSERT_TRUE(taken_by_fixed(d));
      std::vector<cd> x(96 * count), y(96 * count);
      for (int64_t t = 0; t < count; ++t) x[96 * t + 1] = 1.0;
      ASSERT_EQ(sign < 0 ? dfti_compute_forward(d, x.data(), y.data()) : dfti_compute_backward(d, x.data(), y.data()),
                0);
      for (int64_t t = 0; t < count; ++t) {
        const cd* z = y.data() + 96 * t;
        EXPECT_EQ(z[24], cd(0, sign));
        EXPECT_EQ(z[48], cd(-1, 0));
        EXPECT_EQ(z[72], cd(0, -sign));
        EXPECT_EQ(z[8], cd(h3, 0.5 * sign));
      }
      std::fill(x.begin(), x.end(), cd(1, 0));
      ASSERT_EQ(sign < 0 ? dfti_compute_forward(d, x.data(), y.data()) : dfti_compute_backward(d, x.data(), y.data()),
                0);
      for (int64_t t = 0; t < count; ++t)
        for (int k = 0; k < 96; ++k) EXPECT_EQ(y[96 * t + k], cd(k == 0 ? 96 : 0, 0)) << "output " << k;
      dfti_free_descriptor(&d);
    }
}

// Rows 12 of length 96 (exponents 4 and 6) and 77 of length 168 (130, 143).
TEST(FixedLengths, TwiddleRows) {
  if (!fixed_build()) GTEST_SKIP() << "no fixed-length kernels on this class";
  struct Case {
    int64_t n, row, ea, eb;
  } cases[] = {{96, 12, 4, 6}, {168, 77, 130, 143}};
  for (const Case& c : cases) {
    dfti_descriptor* d = commit({c.n, 1, 0, 0, 0, 0, false, 1});
    ASSERT_TRUE(taken_by_fixed(d));
    const double* row = static_cast<const zeb_dft_z1d_fixed_state*>(d->candidate_state)->twiddles + 8 * c.row;
    const double qa = static_cast<double>(c.ea) / c.n, qb = static_cast<double>(c.eb) / c.n;
    const double two_pi = 6.283185307179586;
    const double want[8] = {std::cos(two_pi * qa),  std::cos(two_pi * qa),  std::cos(two_pi * qb),
                            std::cos(two_pi * qb),  std::sin(qa * -two_pi), -std::sin(qa * -two_pi),
                            std::sin(qb * -two_pi), -std::sin(qb * -two_pi)};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(row[i], want[i]) << "length " << c.n << ", position " << i;
    dfti_free_descriptor(&d);
  }
}

// The kernels follow the batch count alone: the pair kernels over the whole
// of an even batch of 96 points, the two-pass kernels over every transform
// of an odd one, on every committed team (four threads in this process, or
// the cap).  The two agree only to rounding, so the bits show which kernel
// took each transform.
TEST(FixedLengths, TheBatchCountChoosesTheKernelsOnEveryTeam) {
  const FixedBuild* b = fixed_build();
  if (!b) GTEST_SKIP() << "no fixed-length kernels on this class";
  std::vector<double> scratch(2 * 96), table(44 * 8);
  zeb_dft_fixed_twiddles_fill(table.data(), 8, 12);
  for (int64_t count : {5, 6}) {
    const auto x = zeb_test::random_complex(static_cast<size_t>(count) * 96, 3);
    std::vector<cd> want(x.size());
    const double* in = reinterpret_cast<const double*>(x.data());
    double* out = reinterpret_cast<double*>(want.data());
    if (count % 2 == 0) {
      b->pairs_out(in, out, count, 192, 192);
    } else {
      for (int64_t t = 0; t < count; ++t) {
        b->pass1(in + 192 * t, scratch.data(), 24, 12, 16);
        b->pass2(scratch.data(), out + 192 * t, table.data(), 16, 0, 8);
      }
    }
    for (int64_t cap : {1, 2, 3, 0}) {
      SCOPED_TRACE(testing::Message() << count << " transforms, cap " << cap);
      std::vector<cd> got(x.size());
      dfti_descriptor* d = commit({96, count, 96, 96, 0, 0, false, cap});
      ASSERT_TRUE(taken_by_fixed(d));
      ASSERT_EQ(dfti_compute_forward(d, const_cast<cd*>(x.data()), got.data()), 0);
      EXPECT_EQ(std::memcmp(got.data(), want.data(), got.size() * sizeof(cd)), 0);
      dfti_free_descriptor(&d);
    }
  }
}

// Every batch size 1 to 17 of both lengths, with distances beyond the length,
// offsets, in and out of place (a lone transform, which has entries of its
// own, both ways), both directions: each transform matches the reference,
// the values between transforms and around the arrays are left alone, and an
// out-of-place input is unchanged.
TEST(FixedLengths, BatchesMatchTheReference) {
  for (int64_t n : {96, 168})
    for (int64_t count = 1; count <= 17; ++count)
      for (bool in_place : {false, true}) {
        if (count > 1 && in_place != (count % 2 == 0)) continue;
        const int64_t in_distance = n + (count % 3), out_distance = in_place ? in_distance : n + 2 * (count % 4);
        const Layout l{n, count, in_distance, out_distance, count % 5, in_place ? count % 5 : 3, in_place, 0};
        SCOPED_TRACE(testing::Message() << "n " << n << ", count " << count << (in_place ? ", in place" : ""));
        dfti_descriptor* d = commit(l);
        EXPECT_EQ(taken_by_fixed(d), fixed_build() != nullptr) << plan_of(d);
        const int64_t in_size = l.in_offset + (count - 1) * in_distance + n;
        const int64_t out_size = l.out_offset + (count - 1) * out_distance + n;
        const auto x = zeb_test::random_complex(static_cast<size_t>(in_size), static_cast<uint64_t>(n + count));
        for (int sign : {-1, 1}) {
          Guarded a(2 * static_cast<size_t>(in_size)), o(2 * static_cast<size_t>(out_size));
          std::memcpy(a.data(), x.data(), x.size() * sizeof(cd));
          for (size_t i = 0; i < o.size(); ++i) o.data()[i] = -7.0;
          int64_t st;
          if (in_place)
            st = sign < 0 ? dfti_compute_forward(d, a.data()) : dfti_compute_backward(d, a.data());
          else
            st = sign < 0 ? dfti_compute_forward(d, a.data(), o.data()) : dfti_compute_backward(d, a.data(), o.data());
          ASSERT_EQ(st, 0);
          const cd* y = reinterpret_cast<const cd*>(in_place ? a.data() : o.data());
          const int64_t y_offset = in_place ? l.in_offset : l.out_offset;
          const int64_t y_size = in_place ? in_size : out_size;
          std::vector<bool> inside(static_cast<size_t>(y_size), false);
          for (int64_t t = 0; t < count; ++t) {
            const int64_t at = y_offset + t * (in_place ? in_distance : out_distance);
            const auto ref = zeb_test::ref_dft(x.data() + l.in_offset + t * in_distance, static_cast<size_t>(n), sign);
            EXPECT_LE(rel_rms(ref, 1, [&](size_t k) { return y[at + static_cast<int64_t>(k)]; }), bound(n))
                << "transform " << t << ", sign " << sign;
            for (int64_t k = 0; k < n; ++k) inside[static_cast<size_t>(at + k)] = true;
          }
          for (int64_t i = 0; i < y_size; ++i)
            if (!inside[static_cast<size_t>(i)]) {
              const cd untouched = in_place ? x[static_cast<size_t>(i)] : cd(-7.0, -7.0);
              ASSERT_EQ(y[i], untouched) << "element " << i << " outside the transforms";
            }
          if (!in_place) {
            EXPECT_EQ(std::memcmp(a.data(), x.data(), x.size() * sizeof(cd)), 0) << "input changed";
          }
          EXPECT_TRUE(a.guards_intact() && o.guards_intact());
        }
        dfti_free_descriptor(&d);
      }
}

// One transform of length n (96 or 168) by the two-pass kernels, or two of
// length 96 side by side by the pair kernels, of one build and direction.
using Kernel = void (*)(bool avx2, bool forward, const double* in, double* out);
template <int64_t N1, int64_t N2>
void two_pass(bool avx2, bool forward, const double* in, double* out) {
  using P1 = void (*)(const double*, double*, int64_t, int64_t, int64_t);
  using P2 = void (*)(const double*, double*, const double*, int64_t, int64_t, int64_t);
  constexpr bool k96 = N1 * N2 == 96;
  const P1 pass1[2][2] = {
      {k96 ? zeb_dft_fixed_n96_pass1_bwd_avx : zeb_dft_fixed_n168_pass1_bwd_avx,
       k96 ? zeb_dft_fixed_n96_pass1_fwd_avx : zeb_dft_fixed_n168_pass1_fwd_avx},
      {k96 ? zeb_dft_fixed_n96_pass1_bwd_avx2 : zeb_dft_fixed_n168_pass1_bwd_avx2,
       k96 ? zeb_dft_fixed_n96_pass1_fwd_avx2 : zeb_dft_fixed_n168_pass1_fwd_avx2}};
  const P2 pass2[2][2] = {
      {k96 ? zeb_dft_fixed_n96_pass2_bwd_avx : zeb_dft_fixed_n168_pass2_bwd_avx,
       k96 ? zeb_dft_fixed_n96_pass2_fwd_avx : zeb_dft_fixed_n168_pass2_fwd_avx},
      {k96 ? zeb_dft_fixed_n96_pass2_bwd_avx2 : zeb_dft_fixed_n168_pass2_bwd_avx2,
       k96 ? zeb_dft_fixed_n96_pass2_fwd_avx2 : zeb_dft_fixed_n168_pass2_fwd_avx2}};
  std::vector<double> scratch(2 * N1 * N2), table(4 * N1 * (N2 - 1));
  zeb_dft_fixed_twiddles_fill(table.data(), N1, N2);
  pass1[avx2][forward](in, scratch.data(), 2 * N2, N2, 2 * N1);
  pass2[avx2][forward](scratch.data(), out, table.data(), 2 * N1, 0, N1);
}
void pairs(bool avx2, bool forward, const double* in, double* out) {
  const auto run = avx2 ? (forward ? zeb_dft_fixed_n96_pairs_out_fwd_avx2 : zeb_dft_fixed_n96_pairs_out_bwd_avx2)
                        : (forward ? zeb_dft_fixed_n96_pairs_out_fwd_avx : zeb_dft_fixed_n96_pairs_out_bwd_avx);
  run(in, out, 2, 192, 192);
}

// Every kernel of both builds on random data.  The AVX build rounds every
// product, so its rotations mirror exactly between the directions: backward
// is the conjugate of forward on the conjugated input, to the bit, and for
// the pair kernels, whose constants serve both directions alike, also forward
// output (n - k) mod n (the two-pass table holds e and n - e apart).  The AVX2 build runs the same operations with
// products fused into their sums: it must differ from the AVX result (else it
// does not fuse) and only in the last bits, both within the bound of the
// reference.
TEST(FixedLengths, KernelsOfBothBuilds) {
  if (!zeb_test::machine_supports_class(4)) GTEST_SKIP() << "no AVX on this machine";
  const bool fma = zeb_test::machine_supports_class(5);
  struct Case {
    const char* what;
    Kernel run;
    size_t n, transforms;
    bool mirror;
  } cases[] = {{"96 two-pass", two_pass<8, 12>, 96, 1, false},
               {"168 two-pass", two_pass<12, 14>, 168, 1, false},
               {"96 pairs", pairs, 96, 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t size = c.n * c.transforms;
    const auto x = zeb_test::random_complex(size, c.n + 1);
    std::vector<cd> xc(size), fwd(size), fwd_c(size), bwd(size), fused(size);
    for (size_t i = 0; i < size; ++i) xc[i] = std::conj(x[i]);
    const auto run = [&](bool avx2, bool forward, const std::vector<cd>& in, std::vector<cd>& out) {
      c.run(avx2, forward, reinterpret_cast<const double*>(in.data()), reinterpret_cast<double*>(out.data()));
    };
    run(false, true, x, fwd);
    run(false, true, xc, fwd_c);
    run(false, false, x, bwd);
    for (size_t t = 0; t < c.transforms; ++t)
      for (size_t k = 0; k < c.n; ++k) {
        const size_t at = t * c.n + k, mirror = t * c.n + (c.n - k) % c.n;
        ASSERT_EQ(bwd[at], std::conj(fwd_c[at])) << "output " << at;
        if (c.mirror) {
          ASSERT_EQ(bwd[at], fwd[mirror]) << "output " << at;
        }
      }
    if (!fma) continue;
    run(true, false, x, fused);
    EXPECT_NE(std::memcmp(fused.data(), bwd.data(), size * sizeof(cd)), 0) << "the AVX2 build does not fuse";
    for (size_t t = 0; t < c.transforms; ++t) {
      const auto ref = zeb_test::ref_dft(x.data() + c.n * t, c.n, 1);
      EXPECT_LE(zeb_test::rel_rms_error(fused.data() + c.n * t, ref), bound(c.n));
      EXPECT_LE(zeb_test::rel_rms_error(bwd.data() + c.n * t, ref), bound(c.n));
    }
  }
}

// A pair batch whose output is larger than the caches leaves by streaming
// stores when the output is 16-byte aligned, and by ordinary stores when it
// is not: either way each transform's bits are those of the same pair
// computed alone, the gaps between the outputs stay untouched and the input
// unchanged.
TEST(FixedLengths, LargePairBatchesMatchSinglePairs) {
  const FixedBuild* b = fixed_build();
  if (!b) GTEST_SKIP() << "no fixed-length kernels on this class";
  // Output of at least half the last-level cache (at least 1 MiB) streams:
  // an even count past it.
  const int64_t in_distance = 192 + 4, out_distance = 192 + 6;
  const int64_t half_cache = std::max<int64_t>(zeb_serv_cache_size(0), int64_t{1} << 20) / 2;
  const int64_t count = std::max<int64_t>(3000, half_cache / (8 * out_distance) / 2 * 2 + 2);
  const auto x = zeb_test::random_complex(static_cast<size_t>(count * in_distance / 2), 5);
  const double* in = reinterpret_cast<const double*>(x.data());
  for (bool forward : {true, false})
    for (int64_t shift : {0, 1}) {
      SCOPED_TRACE(testing::Message() << (forward ? "forward" : "backward") << ", output shifted by " << shift);
      const auto run = forward ? b->pairs_out : b->pairs_out_bwd;
      std::vector<double> out(static_cast<size_t>(count * out_distance + 2), -7.0), alone(384);
      run(in, out.data() + shift, count, in_distance, out_distance);
      for (int64_t p = 0; p < count; p += 2) {
        run(in + p * in_distance, alone.data(), 2, in_distance, 192);
        for (int64_t t = 0; t < 2; ++t) {
          const double* y = out.data() + shift + (p + t) * out_distance;
          ASSERT_EQ(std::memcmp(y, alone.data() + 192 * t, 192 * sizeof(double)), 0) << "transform " << p + t;
          for (int64_t g = 192; g < out_distance && p + t + 1 < count; ++g) ASSERT_EQ(y[g], -7.0) << "gap after " << p + t;
        }
      }
      const size_t end = static_cast<size_t>(shift + (count - 1) * out_distance + 192);
      for (size_t i = 0; i < out.size(); ++i) {
        if (i < static_cast<size_t>(shift) || i >= end) {
          ASSERT_EQ(out[i], -7.0) << "double " << i << " outside";
        }
      }
    }
  EXPECT_EQ(std::memcmp(in, x.data(), x.size() * sizeof(cd)), 0) << "input changed";
}

// A one-thread batch of single transforms (length 168, or an odd count of
// length 96) whose output is larger than the caches is made in the scratch
// and leaves by streaming stores when the output is 16-byte aligned, by
// ordinary stores when it is not: either way each transform's bits are those
// of the same transform committed alone, the gaps between the outputs stay
// untouched and the input unchanged.
TEST(FixedLengths, LargeSingleBatchesMatchLoneTransforms) {
  if (!fixed_build()) GTEST_SKIP() << "no fixed-length kernels on this class";
  const int64_t half_cache = std::max<int64_t>(zeb_serv_cache_size(0), int64_t{1} << 20) / 2;
  for (int64_t n : {168, 96})
    for (int64_t shift : {0, 1}) {
      const int64_t in_distance = n + 3, out_distance = n + 1;
      const int64_t count = (half_cache / (16 * out_distance) + 1) | 1;
      SCOPED_TRACE(testing::Message() << "n " << n << ", count " << count << ", output shifted by " << shift);
      dfti_descriptor* d = commit({n, count, in_distance, out_distance, 2, 1, false, 1});
      dfti_descriptor* lone = commit({n, 1, n, n, 0, 0, false, 1});
      ASSERT_TRUE(taken_by_fixed(d) && taken_by_fixed(lone)) << plan_of(d);
      const auto x = zeb_test::random_complex(static_cast<size_t>(2 + count * in_distance), static_cast<uint64_t>(n));
      std::vector<double> in(2 * x.size()), out(static_cast<size_t>(2 * (1 + count * out_distance) + 1), -7.0),
          alone(2 * static_cast<size_t>(n));
      std::memcpy(in.data(), x.data(), x.size() * sizeof(cd));
      for (int sign : {-1, 1}) {
        double* o = out.data() + shift;
        ASSERT_EQ(sign < 0 ? dfti_compute_forward(d, in.data(), o) : dfti_compute_backward(d, in.data(), o), 0);
        for (int64_t t = 0; t < count; ++t) {
          double* lone_in = in.data() + 2 * (2 + t * in_distance);
          ASSERT_EQ(sign < 0 ? dfti_compute_forward(lone, lone_in, alone.data())
                             : dfti_compute_backward(lone, lone_in, alone.data()),
                    0);
          const double* y = o + 2 * (1 + t * out_distance);
          ASSERT_EQ(std::memcmp(y, alone.data(), alone.size() * sizeof(double)), 0) << "transform " << t << ", sign " << sign;
          ASSERT_EQ(y[2 * n], -7.0) << "gap after " << t;
          ASSERT_EQ(y[2 * n + 1], -7.0) << "gap after " << t;
        }
        ASSERT_EQ(o[0], -7.0);
        ASSERT_EQ(o[1], -7.0);
      }
      EXPECT_EQ(std::memcmp(in.data(), x.data(), x.size() * sizeof(cd)), 0) << "input changed";
      dfti_free_descriptor(&lone);
      dfti_free_descriptor(&d);
    }
}

// The kernels' general arguments, which the team bodies never pass: pass 1
// over the columns in two calls with padded row and column strides, pass 2
// over the column pairs in two calls (the twiddle rows follow the first
// column) with the padded element stride; an empty range of pass 2 writes
// nothing.
TEST(FixedLengths, KernelsOnOtherArguments) {
  const FixedBuild* b = fixed_build();
  if (!b) GTEST_SKIP() << "no fixed-length kernels on this class";
  struct Case {
    int64_t n1, n2;
    decltype(b->pass1) pass1;
    decltype(b->pass2) pass2;
  } cases[] = {{8, 12, b->pass1, b->pass2}, {12, 14, b->pass1_168, b->pass2_168}};
  for (const Case& c : cases) {
    const int64_t n = c.n1 * c.n2, row = 2 * c.n2 + 6, elem = 2 * c.n1 + 4;
    SCOPED_TRACE(n);
    const auto x = zeb_test::random_complex(static_cast<size_t>(n), 11);
    std::vector<double> in(c.n1 * row, NAN), scratch(c.n2 * elem), out(c.n2 * elem), table(4 * c.n1 * (c.n2 - 1));
    for (int64_t s = 0; s < c.n1; ++s)
      for (int64_t col = 0; col < c.n2; ++col) {
        in[s * row + 2 * col] = x[col + c.n2 * s].real();
        in[s * row + 2 * col + 1] = x[col + c.n2 * s].imag();
      }
    zeb_dft_fixed_twiddles_fill(table.data(), c.n1, c.n2);
    c.pass1(in.data(), scratch.data(), row, 4, elem);
    c.pass1(in.data() + 8, scratch.data() + 4 * elem, row, c.n2 - 4, elem);
    c.pass2(scratch.data(), out.data(), table.data(), elem, 4, 4);
    EXPECT_EQ(std::count(out.begin(), out.end(), 0.0), static_cast<std::ptrdiff_t>(out.size())) << "empty range wrote";
    c.pass2(scratch.data(), out.data(), table.data(), elem, 0, 2);
    c.pass2(scratch.data(), out.data(), table.data(), elem, 2, c.n1);
    std::vector<cd> y(static_cast<size_t>(n));
    for (int64_t k1 = 0; k1 < c.n1; ++k1)
      for (int64_t k2 = 0; k2 < c.n2; ++k2) y[k1 + c.n1 * k2] = {out[k2 * elem + 2 * k1], out[k2 * elem + 2 * k1 + 1]};
    EXPECT_LE(zeb_test::rel_rms_error(y.data(), zeb_test::ref_dft(x.data(), static_cast<size_t>(n), -1)), bound(n));
  }
}

// The pair loader of the class: the complex value at p in the low half of
// the register, the one `distance` doubles further in the high half, bit for
// bit (signed zeros, a NaN's payload, subnormals), at either 8-byte
// alignment and for distances of either sign and any parity.
__attribute__((target("avx"))) void store_pair(const FixedBuild& b, const double* p, int64_t distance, double* out) {
  _mm256_storeu_pd(out, b.pair_load(p, distance));
}

TEST(FixedLengths, PairLoaderJoinsTheSameElementOfTwoTransforms) {
  const FixedBuild* b = fixed_build();
  if (!b) GTEST_SKIP() << "no fixed-length kernels on this class";
  uint64_t nan_bits = 0x7ff4000000000abcu;
  double nan;
  std::memcpy(&nan, &nan_bits, 8);
  std::vector<double> a(256);
  for (size_t i = 0; i < a.size(); ++i) a[i] = std::ldexp(static_cast<double>(i) + 0.25, static_cast<int>(i % 64) - 32);
  a[10] = -0.0, a[11] = nan, a[20] = std::numeric_limits<double>::denorm_min(), a[21] = -HUGE_VAL;
  for (int64_t first : {10, 11, 20, 31})
    for (int64_t distance : {10, -10, 1, -9, 0, 192}) {
      double got[4];
      store_pair(*b, a.data() + first, distance, got);
      const double want[4] = {a[first], a[first + 1], a[first + distance], a[first + distance + 1]};
      EXPECT_EQ(std::memcmp(got, want, sizeof got), 0) << "first " << first << " distance " << distance;
    }
}

}  // namespace
