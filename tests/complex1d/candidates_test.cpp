// Which candidate takes a complex descriptor, checked through what commit
// leaves behind, and the faults this family mends: an overwritten twiddle
// buffer, thread counts that could turn negative, a split length beyond 32
// bits, a normalised batch lost on the generic path, split storage with
// unordered output, a failing plan set-up that cut the chain, candidates
// that refused or failed while staying named in the descriptor, and lengths
// too large for any candidate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "dft/fixed/fixed_size.h"
#include "tests/complex1d/internals.h"
#include "tests/complex1d/support.h"
#include "tests/service/fake_machine.h"
#include "tests/support/self_check.h"

using namespace z1d_test;

namespace {

// A team of two on any machine: where it has one processor the library's
// probe is shown two, and the budget has the caller run the member it holds
// back.
const bool g_two_shown = zeb_test::ensure_processors(2);

dfti_descriptor* committed(int64_t n, double forward_scale = 1.0) {
  dfti_descriptor* d = nullptr;
  EXPECT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, n), 0);
  EXPECT_EQ(dfti_set_value(d, DFTI_FORWARD_SCALE_FACTOR, forward_scale), 0);
  EXPECT_EQ(dfti_commit_descriptor(d), 0);
  return d;
}

// Forward transform of data in place, compared with the reference.
void expect_forward(dfti_descriptor* d, int64_t n, uint64_t seed) {
  auto x = zeb_test::random_complex(static_cast<size_t>(n), seed);
  const auto ref = zeb_test::ref_dft(x, -1);
  ASSERT_EQ(dfti_compute_forward(d, x.data()), 0);
  EXPECT_LE(rel_rms(ref, 1, [&](size_t k) { return x[k]; }), bound(static_cast<size_t>(n)));
}

}  // namespace

TEST(ComplexCandidates, SingleTransformTakesPlansWithinItsStackWorkArea) {
  dfti_descriptor* d = committed(93);
  EXPECT_EQ(d->committed_candidate, build().single);
  int32_t bytes = -1;
  const auto* s = static_cast<const zeb_dft_z1d_plan_state*>(d->candidate_state);
  EXPECT_EQ((zeb_serv_cpu_type() == 0 ? zeb_dft_prim_cplx_work_size_sse2 : zeb_dft_prim_cplx_work_size_avx)(s->plan, &bytes), 0);
  EXPECT_EQ(bytes, 2048);
  expect_forward(d, 93, 1);
  dfti_free_descriptor(&d);
  // 124 needs more work memory: the candidate refuses before planning,
  // leaving nothing recorded, and the generic candidate, which keeps no
  // record, takes the descriptor; a recommit and the free find nothing stale.
  d = committed(124);
  EXPECT_EQ(d->candidate_state, nullptr);
  EXPECT_EQ(d->committed_candidate, nullptr);
  expect_forward(d, 124, 2);
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  EXPECT_EQ(d->committed_candidate, nullptr);
  expect_forward(d, 124, 3);
  EXPECT_EQ(dfti_free_descriptor(&d), 0);
}

// The primitive's compute of the build serving each class.
using Prim = int (*)(const void*, void*, const zeb_dft_prim_spec*, void*);
const Prim kPrimForward[] = {zeb_dft_prim_cplx_fwd_sse2,  zeb_dft_prim_cplx_fwd_sse3, zeb_dft_prim_cplx_fwd_ssse3,
                             zeb_dft_prim_cplx_fwd_sse42, zeb_dft_prim_cplx_fwd_avx,  zeb_dft_prim_cplx_fwd_avx};
const Prim kPrimBackward[] = {zeb_dft_prim_cplx_bwd_sse2,  zeb_dft_prim_cplx_bwd_sse3, zeb_dft_prim_cplx_bwd_ssse3,
                              zeb_dft_prim_cplx_bwd_sse42, zeb_dft_prim_cplx_bwd_avx,  zeb_dft_prim_cplx_bwd_avx};

// The primitive of the build serving each class: the create, the work size
// of a built plan and the work size decided from the length alone.
struct PrimBuild {
  int (*create)(zeb_dft_prim_spec**, int32_t, int32_t, int32_t);
  int (*free)(zeb_dft_prim_spec*);
  int (*work_size)(const zeb_dft_prim_spec*, int32_t*);
  int64_t (*work_bytes)(int32_t);
};
#define PRIM_BUILD(b, shared) \
  {zeb_dft_prim_cplx_create_##b, zeb_dft_prim_cplx_free_##shared, zeb_dft_prim_cplx_work_size_##shared, \
   zeb_dft_prim_cplx_work_bytes_##b}
const PrimBuild kPrimBuilds[] = {PRIM_BUILD(sse2, sse2), PRIM_BUILD(sse3, avx),  PRIM_BUILD(ssse3, avx),
                                 PRIM_BUILD(sse42, avx), PRIM_BUILD(avx, avx), PRIM_BUILD(avx, avx)};

// The single-transform candidate decides from the work a plan would get
// before it builds one: that work is the built plan's, to the byte, for
// every length the candidate considers.
TEST(ComplexCandidates, WorkDecidedFromTheLengthIsTheBuiltPlans) {
  const PrimBuild& b = kPrimBuilds[zeb_serv_cpu_type()];
  int mismatches = 0;
  for (int32_t n = 1; n <= 4096; ++n) {
    zeb_dft_prim_spec* plan = nullptr;
    ASSERT_EQ(b.create(&plan, n, ZEB_SCALE_NONE, 0), 0) << n;
    int32_t built = -1;
    ASSERT_EQ(b.work_size(plan, &built), 0) << n;
    b.free(plan);
    if (b.work_bytes(n) != built && ++mismatches <= 10)
      ADD_FAILURE() << "length " << n << ": decided " << b.work_bytes(n) << ", built " << built;
  }
  EXPECT_EQ(mismatches, 0);
}

// A length whose plan would not fit the stack area is refused before
// anything is built: the try allocates nothing and leaves the descriptor
// as the commit left it.
TEST(ComplexCandidates, SingleTransformRefusesBeforeBuilding) {
  Allocations a;
  for (int64_t n : {124, 1000, 1024, 4096}) {
    // The radix-4 passes of some builds need no work at powers of two.
    if (kPrimBuilds[zeb_serv_cpu_type()].work_bytes(static_cast<int32_t>(n)) <= ZEB_DFT_Z1D_STACK_WORK) continue;
    SCOPED_TRACE(testing::Message() << "length " << n);
    dfti_descriptor* d = committed(n);
    EXPECT_NE(d->committed_candidate, build().single);
    std::vector<unsigned char> before(sizeof *d);
    std::memcpy(before.data(), d, sizeof *d);
    const int64_t blocks = a.blocks();
    a.fail_at(1);  // the first allocation would fail: none may be asked for
    EXPECT_EQ(build().single->try_commit(build().single, d), ZEB_DFT_NOT_APPLICABLE_FIXED);
    EXPECT_EQ(Allocations::countdown().load(), 1) << "the refusal allocated";
    a.fail_at(0);
    EXPECT_EQ(a.blocks(), blocks);
    EXPECT_EQ(std::memcmp(before.data(), d, sizeof *d), 0);
    expect_forward(d, n, 5);
    dfti_free_descriptor(&d);
  }
}

// Transforms that are one codelet call or one kernel call (a power of two,
// or mixed radix with the plan record as its table) skip the plan at compute
// time: both directions, both placements and a scale set before a recommit
// must still come out right, and bit for bit as the plan computes them.  A
// scaled direction keeps the plan unless a codelet applies the scale itself;
// 77 runs generic radices at class 0, which need the work area; 17 is
// neither power of two nor mixed radix.
TEST(ComplexCandidates, CodeletAndKernelSizedSinglesSkipThePlan) {
  struct Case {
    int64_t n;
    bool scaled;
    bool direct;
    bool kernel;
  };
  const bool n64 = zeb_serv_cpu_type() >= 4;
  for (const Case c : {Case{1, true, true, false}, Case{16, true, true, false}, Case{32, true, true, false},
                       Case{64, true, n64, false}, Case{64, false, n64, !n64}, Case{93, true, false, false},
                       Case{60, false, false, true}, Case{60, true, false, false}, Case{77, false, false, true},
                       Case{17, false, false, false}})
    for (const int32_t placement : {DFTI_IN_PLACE_MODE, DFTI_NOT_INPLACE}) {
      SCOPED_TRACE(testing::Message() << "n " << c.n << " scaled " << c.scaled << " placement " << placement);
      // The SSE builds' fixed-size candidates, tried first, take unscaled 64.
      if (zeb_serv_cpu_type() <= 3 && c.n == 64 && !c.scaled) continue;
      const size_t n = static_cast<size_t>(c.n);
      dfti_descriptor* d = nullptr;
      ASSERT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, c.n), 0);
      ASSERT_EQ(dfti_set_value(d, DFTI_PLACEMENT, placement), 0);
      ASSERT_EQ(dfti_commit_descriptor(d), 0);
      // A new backward scale releases the plan; the recommit records the
      // scaled codelet.
      const double scale = c.scaled ? 1.0 / static_cast<double>(c.n) : 1.0;
      ASSERT_EQ(dfti_set_value(d, DFTI_BACKWARD_SCALE_FACTOR, scale), 0);
      ASSERT_EQ(dfti_commit_descriptor(d), 0);
      ASSERT_EQ(d->committed_candidate, build().single);
      const auto* s = static_cast<const zeb_dft_z1d_plan_state*>(d->candidate_state);
      EXPECT_EQ(s->has_direct != 0, c.direct);
      EXPECT_EQ(s->has_kernel != 0, c.kernel);
      for (const int sign : {-1, 1}) {
        const auto x = zeb_test::random_complex(n, 7 + sign);
        auto data = x;
        std::vector<std::complex<double>> y(n), via_plan(n);
        auto* out = placement == DFTI_IN_PLACE_MODE ? data.data() : y.data();
        ASSERT_EQ(sign < 0 ? dfti_compute_forward(d, data.data(), y.data())
                           : dfti_compute_backward(d, data.data(), y.data()),
                  0);
        const auto ref = zeb_test::ref_dft(x, sign);
        EXPECT_LE(rel_rms(ref, sign < 0 ? 1.0L : static_cast<long double>(scale), [&](size_t k) { return out[k]; }),
                  bound(n));
        alignas(32) unsigned char work[2048];
        const Prim prim = (sign < 0 ? kPrimForward : kPrimBackward)[zeb_serv_cpu_type()];
        ASSERT_EQ(prim(x.data(), via_plan.data(), s->plan, work), 0);
        EXPECT_EQ(std::memcmp(out, via_plan.data(), n * sizeof via_plan[0]), 0);
      }
      dfti_free_descriptor(&d);
    }
}

// A generic-path node whose transform is one unscaled codelet or kernel call
// of its plan makes that call itself: batches in both directions, with a
// scale on the backward one, match the reference, and the forward results
// match the plan's bit for bit.  A stride keeps the whole-transform kernels
// of the SSE builds out; the AVX builds take unit strides too.
TEST(ComplexCandidates, NodesOfOneCodeletOrKernelCallSkipThePlan) {
  const int64_t count = 3;
  for (const int64_t n : {16, 64, 1024})
    for (const int64_t stride : {1, 2})
      for (const int32_t placement : {DFTI_IN_PLACE_MODE, DFTI_NOT_INPLACE}) {
        if (stride == 1 && zeb_serv_cpu_type() < 4) continue;
        SCOPED_TRACE(testing::Message() << "n " << n << " stride " << stride << " placement " << placement);
        const size_t un = static_cast<size_t>(n), extent = static_cast<size_t>(count * n * stride);
        const int64_t strides[2] = {0, stride}, scale_n = n;
        dfti_descriptor* d = nullptr;
        ASSERT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, n), 0);
        ASSERT_EQ(dfti_set_value(d, DFTI_TRANSFORM_COUNT, count), 0);
        ASSERT_EQ(dfti_set_value(d, DFTI_INPUT_STRIDE_ARRAY, strides), 0);
        ASSERT_EQ(dfti_set_value(d, DFTI_OUTPUT_STRIDE_ARRAY, strides), 0);
        ASSERT_EQ(dfti_set_value(d, DFTI_INPUT_TRANSFORM_DISTANCE, n * stride), 0);
        ASSERT_EQ(dfti_set_value(d, DFTI_OUTPUT_TRANSFORM_DISTANCE, n * stride), 0);
        ASSERT_EQ(dfti_set_value(d, DFTI_PLACEMENT, placement), 0);
        ASSERT_EQ(dfti_set_value(d, DFTI_BACKWARD_SCALE_FACTOR, 1.0 / static_cast<double>(scale_n)), 0);
        ASSERT_EQ(dfti_commit_descriptor(d), 0);
        ASSERT_NE(d->cplx_plan, nullptr);
        for (const int sign : {-1, 1}) {
          const auto x = zeb_test::random_complex(extent, 11 + sign);
          auto data = x;
          std::vector<std::complex<double>> y(extent);
          ASSERT_EQ(sign < 0 ? dfti_compute_forward(d, data.data(), y.data())
                             : dfti_compute_backward(d, data.data(), y.data()),
                    0);
          const auto* out = placement == DFTI_IN_PLACE_MODE ? data.data() : y.data();
          std::vector<unsigned char> work(16 * un + 64);
          for (int64_t t = 0; t < count; ++t) {
            std::vector<std::complex<double>> xt(un), via_plan(un), got(un);
            for (size_t k = 0; k < un; ++k) {
              xt[k] = x[static_cast<size_t>(t * n * stride) + k * static_cast<size_t>(stride)];
              got[k] = out[static_cast<size_t>(t * n * stride) + k * static_cast<size_t>(stride)];
            }
            const long double scale = sign < 0 ? 1.0L : 1.0L / static_cast<long double>(n);
            EXPECT_LE(rel_rms(zeb_test::ref_dft(xt, sign), scale, [&](size_t k) { return got[k]; }), bound(un));
            if (sign > 0) continue;
            ASSERT_EQ(kPrimForward[zeb_serv_cpu_type()](xt.data(), via_plan.data(), d->cplx_plan, work.data()), 0);
            EXPECT_EQ(std::memcmp(got.data(), via_plan.data(), un * sizeof got[0]), 0) << "transform " << t;
          }
        }
        dfti_free_descriptor(&d);
      }
}

TEST(ComplexCandidates, ScaledPrimeAboveTheGenericLimitIsRefused) {
  const int64_t n = 16777259;  // a prime above 2^24
  dfti_descriptor* d = nullptr;
  ASSERT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, n), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_FORWARD_SCALE_FACTOR, 1.0 / n), 0);
  // The generic set-up's 9, not the refusals of the candidates after it.
  EXPECT_EQ(dfti_commit_descriptor(d), 9);
  dfti_free_descriptor(&d);
}

TEST(ComplexCandidates, BluesteinTakesWhatTheGenericPathRefuses) {
  // Fail each allocation of the commit in turn until the generic candidate
  // fails and Bluestein, last in the list, takes the descriptor: with the
  // team the cap offered, not the one thread the generic step had lowered
  // it to.
  Allocations a;
  bool reached = false;
  for (int64_t k = 1; k < 200 && !reached; ++k) {
    dfti_descriptor* d = nullptr;
    ASSERT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, int64_t{5000}), 0);
    ASSERT_EQ(dfti_set_value(d, DFTI_THREAD_CAP, int64_t{2}), 0);
    a.fail_at(k);
    const int64_t st = dfti_commit_descriptor(d);
    a.fail_at(0);
    if (st == 0 && d->committed_candidate == build().bluestein) {
      reached = true;
      int64_t team = 0;
      EXPECT_EQ(dfti_get_value(d, DFTI_THREAD_CAP, &team), 0);
      EXPECT_EQ(team, 2);
      expect_forward(d, 5000, 3);
      auto x = zeb_test::random_complex(5000, 4);
      const auto ref = zeb_test::ref_dft(x, +1);
      ASSERT_EQ(dfti_compute_backward(d, x.data()), 0);
      EXPECT_LE(rel_rms(ref, 1, [&](size_t i) { return x[i]; }), bound(5000));
    }
    dfti_free_descriptor(&d);
  }
  EXPECT_TRUE(reached);
}

TEST(ComplexCandidates, BluesteinRefusesScaledAndPowerOfTwoLengths) {
  dfti_descriptor* d = nullptr;
  const zeb_dft_commit_candidate* only[] = {build().bluestein, nullptr};
  for (int64_t n : {1024, 1000}) {
    ASSERT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, n), 0);
    d->candidate_list = only;
    if (n == 1000) {
      ASSERT_EQ(dfti_set_value(d, DFTI_FORWARD_SCALE_FACTOR, 1.0 / n), 0);
    }
    EXPECT_EQ(dfti_commit_descriptor(d), 3) << n;
    dfti_free_descriptor(&d);
  }
}

// A candidate's try decides from the caller's scales as they are when it
// runs, also when called on its own after a commit made with other scales:
// unscaled at commit then scaled, it refuses (100 or 101); scaled at commit then
// unscaled, the candidates that take only unscaled transforms accept.
TEST(ComplexCandidates, TriesReadTheCallersScalesNotTheLastCommits) {
  const int c = zeb_serv_cpu_type();
  static const zeb_dft_commit_candidate* const kPacked[4] = {
      &zeb_dft_z1d_fixed_packed_candidate_sse2, &zeb_dft_z1d_fixed_packed_candidate_sse3,
      &zeb_dft_z1d_fixed_packed_candidate_ssse3, &zeb_dft_z1d_fixed_packed_candidate_sse42};
  static const zeb_dft_commit_candidate* const kScalar[4] = {
      &zeb_dft_z1d_fixed_scalar_candidate_sse2, &zeb_dft_z1d_fixed_scalar_candidate_sse3,
      &zeb_dft_z1d_fixed_scalar_candidate_ssse3, &zeb_dft_z1d_fixed_scalar_candidate_sse42};
  struct Case {
    const char* what;
    const zeb_dft_commit_candidate* candidate;
    int64_t n;
  };
  const Case cases[] = {
      {"fixed-size packed", c < 4 ? kPacked[c] : nullptr, 16},
      {"fixed-size scalar", c < 4 ? kScalar[c] : nullptr, 4},
      {"length 96", c == 5 ? &zeb_dft_z1d_n96_candidate_avx2 : c == 4 ? &zeb_dft_z1d_n96_candidate_avx : nullptr, 96},
      {"single transform", build().single, 20},
      {"Bluestein", build().bluestein, 97},
  };
  for (const Case& k : cases) {
    if (!k.candidate) continue;
    for (const bool scaled_at_commit : {false, true}) {
      SCOPED_TRACE(testing::Message() << k.what << (scaled_at_commit ? ", scaled at commit" : ", unscaled at commit"));
      dfti_descriptor* d = nullptr;
      ASSERT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, k.n), 0);
      ASSERT_EQ(dfti_set_value(d, DFTI_PLACEMENT, DFTI_NOT_INPLACE), 0);
      ASSERT_EQ(dfti_set_value(d, DFTI_THREAD_CAP, int64_t{1}), 0);
      ASSERT_EQ(dfti_set_value(d, DFTI_FORWARD_SCALE_FACTOR, scaled_at_commit ? 0.5 : 1.0), 0);
      ASSERT_EQ(dfti_commit_descriptor(d), 0);
      ASSERT_EQ(dfti_set_value(d, DFTI_FORWARD_SCALE_FACTOR, scaled_at_commit ? 1.0 : 0.5), 0);
      const int32_t answer = k.candidate->try_commit(k.candidate, d);
      if (scaled_at_commit)
        EXPECT_EQ(answer, 0);
      else
        EXPECT_TRUE(answer == ZEB_DFT_NOT_APPLICABLE || answer == ZEB_DFT_NOT_APPLICABLE_FIXED) << answer;
      dfti_free_descriptor(&d);
    }
  }
}

TEST(ComplexFaults, PowerOfTwoSelectorFreesTheLargeDriversTwiddleBuffer) {
  if (zeb_serv_cpu_type() > 3) GTEST_SKIP() << "the selectors exist in the SSE builds";
  static int (*const select[4])(dfti_descriptor*) = {zeb_dft_z1d_pow2_fwd_select_sse2, zeb_dft_z1d_pow2_fwd_select_sse3,
                                                      zeb_dft_z1d_pow2_fwd_select_ssse3, zeb_dft_z1d_pow2_fwd_select_sse42};
  Allocations a;
  dfti_descriptor node{};
  node.length = 1024;
  const int64_t before = a.blocks();
  node.twiddle_buffer = static_cast<zeb_dft_pow2par_twiddle_buffer*>(zeb_serv_malloc(4096, 16));
  ASSERT_EQ(select[zeb_serv_cpu_type()](&node), 0);
  ASSERT_NE(node.twiddle_buffer, nullptr);
  zeb_serv_free(node.twiddle_buffer);
  EXPECT_EQ(a.blocks(), before);
}

TEST(ComplexFaults, ThreadCountsStayPositive) {
  dfti_descriptor d{};
  d.normalised_rank = 7;
  d.input_product = int64_t{1} << 60;
  d.transform_count = int64_t{1} << 20;
  d.placement = DFTI_NOT_INPLACE;
  // The work bytes wrap to 0: no bound (0), never a negative count.
  EXPECT_EQ(build().thread_estimate(&d), 0);
  // Work bytes of 2^63 - 32, which do not wrap.
  d.input_product = (int64_t{1} << 58) - 1;
  d.transform_count = 1;
  EXPECT_GT(build().thread_estimate(&d), 0);
  d.user_threads = 1;
  d.thread_count = -5;  // what a cap stored in too narrow a field would become
  d.transform_count = 4;
  ASSERT_EQ(build().thread_setup(&d, 1), 0);
  EXPECT_GE(d.thread_count, 1);
}

TEST(ComplexFaults, SplitLengthBeyond32BitsIsRefused) {
  dfti_descriptor* d = nullptr;
  ASSERT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, (int64_t{1} << 32) + 5), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_COMPLEX_LAYOUT, DFTI_REAL_REAL_SPLIT), 0);
  // The generic set-up refuses more than 2^24 points (9) and the Bluestein
  // candidate, asked last, takes no split storage: the commit reports the 9.
  EXPECT_EQ(dfti_commit_descriptor(d), 9);
  dfti_free_descriptor(&d);
}

// Lengths no candidate can take: Bluestein's padded length would pass the
// longest power of two a sub-descriptor plans, or not fit 64 bits at all.
// Commit answers 9 at once, as the real domain does for the same lengths.
TEST(ComplexFaults, LengthsNoCandidateTakesAreTooLarge) {
  // Complex lengths up to 2^32 + 1 split in two factors and are computed.
  const int64_t lengths[] = {(int64_t{1} << 25) + 1, (int64_t{1} << 25) + 3, (int64_t{1} << 32) + 1,
                             0x2000000000000001, 0x4000000000000003, INT64_MAX};
  for (int64_t n : lengths) {
    for (int32_t domain : {DFTI_COMPLEX_DOMAIN, DFTI_REAL}) {
      if (domain == DFTI_COMPLEX_DOMAIN && n <= (int64_t{1} << 32) + 1) continue;
      dfti_descriptor* d = nullptr;
      ASSERT_EQ(dfti_create_descriptor_1d_double(&d, domain, n), 0);
      EXPECT_EQ(dfti_commit_descriptor(d), 9) << "N=" << n << " domain " << domain;
      dfti_free_descriptor(&d);
    }
  }
}

// Layouts whose extent leaves 64 bits are refused at commit in both domains,
// before any candidate computes with them.
TEST(ComplexFaults, LayoutsBeyond64BitsAreRefused) {
  constexpr int64_t kMin = INT64_MIN, kMax = INT64_MAX, k62 = int64_t{1} << 62;
  struct Case {
    const char* name;
    int64_t n, offset, stride, count, distance;
  } cases[] = {
      {"offset 2^62", 8, k62, 1, 1, 8},
      {"offset -2^62", 8, -k62, 1, 1, 8},
      {"offset INT64_MIN", 8, kMin, 1, 1, 8},
      {"offset 2^59, in bytes 2^63", 8, int64_t{1} << 59, 1, 1, 8},
      {"stride 2^62", 4, 0, k62, 1, 8},
      {"stride INT64_MIN", 2, 0, kMin, 1, 8},
      {"stride INT64_MAX", 2, 0, kMax, 1, 8},
      {"distance INT64_MAX", 8, 0, 1, 2, kMax},
      {"distance INT64_MIN", 8, 0, 1, 3, kMin},
      {"count INT64_MAX", 8, 0, 1, kMax, 8},
      {"count 2^62, distance 4", 8, 0, 1, k62, 4},
  };
  for (const Case& c : cases)
    for (int32_t domain : {DFTI_COMPLEX_DOMAIN, DFTI_REAL})
      for (int32_t storage : {DFTI_COMPLEX_COMPLEX, DFTI_REAL_REAL_SPLIT}) {
        if (domain == DFTI_REAL && storage == DFTI_REAL_REAL_SPLIT) continue;
        SCOPED_TRACE(testing::Message() << c.name << " domain " << domain << " storage " << storage);
        dfti_descriptor* d = nullptr;
        ASSERT_EQ(dfti_create_descriptor_1d_double(&d, domain, c.n), 0);
        const int64_t strides[2] = {c.offset, c.stride};
        if (storage == DFTI_REAL_REAL_SPLIT) {
          ASSERT_EQ(dfti_set_value(d, DFTI_COMPLEX_LAYOUT, storage), 0);
        }
        ASSERT_EQ(dfti_set_value(d, DFTI_PLACEMENT, DFTI_NOT_INPLACE), 0);
        ASSERT_EQ(dfti_set_value(d, DFTI_INPUT_STRIDE_ARRAY, strides), 0);
        ASSERT_EQ(dfti_set_value(d, DFTI_TRANSFORM_COUNT, c.count), 0);
        ASSERT_EQ(dfti_set_value(d, DFTI_INPUT_TRANSFORM_DISTANCE, c.distance), 0);
        EXPECT_EQ(dfti_commit_descriptor(d), 3);
        dfti_free_descriptor(&d);
      }
}

namespace {
// A split descriptor committed by the generic candidate alone, as a
// sub-descriptor that no earlier candidate took would be.
dfti_descriptor* generic_split(int64_t n, const zeb_dft_commit_candidate* const* list) {
  dfti_descriptor* d = nullptr;
  EXPECT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, n), 0);
  EXPECT_EQ(dfti_set_value(d, DFTI_COMPLEX_LAYOUT, DFTI_REAL_REAL_SPLIT), 0);
  d->candidate_list = list;
  return d;
}

void expect_split_forward(dfti_descriptor* d, int64_t n, int64_t count, int64_t distance, int64_t stride = 1) {
  std::vector<double> re(static_cast<size_t>(distance * count + n * stride)), im(re.size());
  std::vector<std::vector<cd>> x;
  for (int64_t t = 0; t < count; ++t) {
    x.push_back(zeb_test::random_complex(static_cast<size_t>(n), static_cast<uint64_t>(t + 7)));
    for (int64_t k = 0; k < n; ++k) {
      re[t * distance + k * stride] = x[t][k].real();
      im[t * distance + k * stride] = x[t][k].imag();
    }
  }
  ASSERT_EQ(dfti_compute_forward(d, re.data(), im.data()), 0);
  for (int64_t t = 0; t < count; ++t) {
    const auto ref = zeb_test::ref_dft(x[t], -1);
    EXPECT_LE(rel_rms(ref, 1, [&](size_t k) { return cd(re[t * distance + k * stride], im[t * distance + k * stride]); }),
              bound(static_cast<size_t>(n)))
        << "transform " << t;
  }
}
}  // namespace

TEST(ComplexFaults, GenericPathComputesTheNormalisedBatch) {
  const zeb_dft_commit_candidate* only[] = {build().generic, nullptr};
  dfti_descriptor* d = generic_split(20, only);
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  // As the composite candidates do: the batch is set up in normalised form only.
  d->normalised_batch.entries[0] = {3, 24, 24};
  ASSERT_EQ(d->methods->refresh(d), 0);
  expect_split_forward(d, 20, 3, 24);
  dfti_free_descriptor(&d);
}

TEST(ComplexFaults, GenericPathStagesStridedSplitData) {
  const zeb_dft_commit_candidate* only[] = {build().generic, nullptr};
  dfti_descriptor* d = generic_split(20, only);
  const int64_t strides[2] = {0, 3};
  ASSERT_EQ(dfti_set_value(d, DFTI_INPUT_STRIDE_ARRAY, strides), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_TRANSFORM_COUNT, int64_t{2}), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_INPUT_TRANSFORM_DISTANCE, int64_t{61}), 0);
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  expect_split_forward(d, 20, 2, 61, 3);
  dfti_free_descriptor(&d);
}

TEST(ComplexFaults, SplitUnorderedComputesInNaturalOrder) {
  const zeb_dft_commit_candidate* only[] = {build().generic, nullptr};
  dfti_descriptor* d = generic_split(30, only);
  ASSERT_EQ(dfti_set_value(d, DFTI_OUTPUT_ORDERING, DFTI_ORDER_UNORDERED), 0);
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  expect_split_forward(d, 30, 1, 30);
  dfti_free_descriptor(&d);
}

TEST(ComplexFaults, FailingPlanSetUpLeaksNoChainNode) {
  // Three dimensions, so that the plan of a later node can fail.
  const int64_t lengths[3] = {6, 10, 14};
  dfti_descriptor* first = committed(8);  // fills the threading record the constructor leaves empty
  dfti_free_descriptor(&first);
  Allocations a;
  for (int64_t k = 1; k < 80; ++k) {
    const int64_t before = a.blocks();
    dfti_descriptor* d = nullptr;
    ASSERT_EQ(build().ctor(&d, DFTI_DOUBLE, DFTI_COMPLEX_DOMAIN, 3, lengths), 0);
    const zeb_dft_commit_candidate* only[] = {build().generic, nullptr};
    d->candidate_list = only;
    a.fail_at(k);
    const int32_t st = d->methods->commit(d);
    a.fail_at(0);
    d->destroy(d);
    EXPECT_EQ(a.blocks(), before) << "failing allocation " << k << ", commit answered " << st;
    if (st == 0) break;
  }
}

TEST(ComplexFaults, UnorderedComputeRunsInTheWorkspaceItWasSized) {
  // Unordered output takes the general plan object; 5004 = 4 * 3 * 3 * 139
  // runs a generic radix, whose kernels need the plan's work area.  The
  // commit sizes the descriptor's workspace by the plan's work-size query,
  // so a compute call allocates nothing and cannot fail for memory.
  const int64_t n = 5004;
  dfti_descriptor* d = nullptr;
  ASSERT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, n), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_OUTPUT_ORDERING, DFTI_ORDER_UNORDERED), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_PLACEMENT, DFTI_NOT_INPLACE), 0);
  const zeb_dft_commit_candidate* only[] = {build().generic, nullptr};
  d->candidate_list = only;
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  EXPECT_GE(d->plan.thread_work_size, 2288);
  const auto x = zeb_test::random_complex(static_cast<size_t>(n), 5);
  std::vector<zeb_test::cd> y(static_cast<size_t>(n), zeb_test::cd(7.0, 7.0));
  Allocations a;
  a.fail_at(1);
  EXPECT_EQ(dfti_compute_forward(d, const_cast<zeb_test::cd*>(x.data()), y.data()), 0);
  a.fail_at(0);
  int untouched = 0;
  for (const auto& v : y) untouched += v == zeb_test::cd(7.0, 7.0);
  EXPECT_EQ(untouched, 0);
  dfti_free_descriptor(&d);
}

namespace {

// What a descriptor records after a commit: a candidate only together with
// the state it owns, and nothing after a failed commit.
void expect_consistent_record(const dfti_descriptor* d, int64_t status) {
  if (status != 0 || d->committed_candidate == nullptr) {
    EXPECT_EQ(d->committed_candidate, nullptr) << "commit answered " << status;
    EXPECT_EQ(d->candidate_state, nullptr) << "commit answered " << status;
  } else {
    EXPECT_NE(d->candidate_state, nullptr);
  }
}

// A split 3-D descriptor: the multi-dimensional candidate takes it, and its
// sub-descriptors go to the batch-over-a-sub-descriptor and split batch
// candidates.
constexpr int64_t kSplit3dLengths[3] = {4, 6, 5};
constexpr size_t kSplit3dTotal = 120;

dfti_descriptor* make_split_3d() {
  dfti_descriptor* d = nullptr;
  EXPECT_EQ(build().ctor(&d, DFTI_DOUBLE, DFTI_COMPLEX_DOMAIN, 3, kSplit3dLengths), 0);
  d->candidate_list = build().list;
  d->complex_storage = DFTI_REAL_REAL_SPLIT;
  return d;
}

std::vector<double> split_3d_forward(dfti_descriptor* d) {
  const auto x = zeb_test::random_complex(kSplit3dTotal, 9);
  std::vector<double> re(kSplit3dTotal), im(kSplit3dTotal);
  for (size_t k = 0; k < kSplit3dTotal; ++k) re[k] = x[k].real(), im[k] = x[k].imag();
  EXPECT_EQ(d->compute_forward(d, re.data(), im.data(), nullptr, nullptr), 0);
  re.insert(re.end(), im.begin(), im.end());
  return re;
}

}  // namespace

TEST(ComplexFaults, AReleasedCandidateIsNoLongerNamed) {
  // A single transform taken by the single-transform candidate, then a batch
  // that only the generic candidate serves.
  dfti_descriptor* d = committed(93);
  EXPECT_EQ(d->committed_candidate, build().single);
  ASSERT_EQ(dfti_set_value(d, DFTI_TRANSFORM_COUNT, int64_t{2}), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_INPUT_TRANSFORM_DISTANCE, int64_t{93}), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_OUTPUT_TRANSFORM_DISTANCE, int64_t{93}), 0);
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  EXPECT_EQ(d->committed_candidate, nullptr);
  EXPECT_EQ(d->candidate_state, nullptr);
  EXPECT_EQ(dfti_free_descriptor(&d), 0);
}

// Each candidate that keeps state, committed with its k-th allocation
// failing for k = 1, 2, ... until every allocation has run: a failed commit
// leaves nothing recorded, a plain recommit takes the usual candidate and
// computes as a fresh descriptor does, and the free gives every block back.
TEST(ComplexFaults, ACandidateThatFailsLeavesNothingRecorded) {
  dfti_descriptor* warm = committed(8);  // fills the threading record the constructor leaves empty
  dfti_free_descriptor(&warm);
  const zeb_dft_commit_candidate* only_bluestein[] = {build().bluestein, nullptr};
  struct Case {
    const char* name;
    int64_t n;  // 1-D length, or 0 for the split 3-D descriptor
    const zeb_dft_commit_candidate* const* list;
    const zeb_dft_commit_candidate* taker;
  } cases[] = {
      {"single transform", 93, nullptr, build().single},
      {"Bluestein", 5000, only_bluestein, build().bluestein},
      {"split multi-dimensional, batch over a sub-descriptor, split batch", 0, nullptr, build().split_multidim},
  };
  auto make = [](const Case& c) {
    dfti_descriptor* d = nullptr;
    if (!c.n) return make_split_3d();
    EXPECT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, c.n), 0);
    if (c.list) d->candidate_list = c.list;
    return d;
  };
  Allocations a;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A first commit and compute outside the count: the per-thread buffer
    // cache keeps what computing takes.
    dfti_descriptor* d = make(c);
    ASSERT_EQ(d->methods->commit(d), 0);
    ASSERT_EQ(d->committed_candidate, c.taker);
    const std::vector<double> fresh = c.n ? std::vector<double>() : split_3d_forward(d);
    if (c.n) expect_forward(d, c.n, 7);
    d->destroy(d);
    bool every_allocation_ran = false;
    for (int64_t k = 1; k < 400 && !every_allocation_ran; ++k) {
      const int64_t before = a.blocks();
      d = make(c);
      a.fail_at(k);
      const int64_t st = d->methods->commit(d);
      every_allocation_ran = Allocations::countdown().load() > 0;
      a.fail_at(0);
      expect_consistent_record(d, st);
      // A commit that answered 0 computes, whichever candidate took it.
      if (st == 0 && !c.n) {
        EXPECT_EQ(split_3d_forward(d), fresh) << "failing allocation " << k;
      }
      // A plain recommit takes the usual candidate and computes as a fresh
      // descriptor does.
      ASSERT_EQ(d->methods->commit(d), 0) << "failing allocation " << k;
      EXPECT_EQ(d->committed_candidate, c.taker) << "failing allocation " << k;
      if (c.n) {
        expect_forward(d, c.n, 7);
      } else {
        EXPECT_EQ(split_3d_forward(d), fresh) << "failing allocation " << k;
      }
      d->destroy(d);
      EXPECT_EQ(a.blocks(), before) << "failing allocation " << k << ", commit answered " << st;
    }
    EXPECT_TRUE(every_allocation_ran);
  }
}

TEST(ComplexUnordered, BothDirectionsPassTheSelfCheckInTheirOwnOrder) {
  // Above 5000 points the unordered forward transform leaves its result in
  // the order of its passes, and the backward transform takes its input in
  // that order.  The forward transform of an impulse at 1 holds
  // exp(-2 pi i m / N) at the place of natural index m, which names every
  // place; through that order each direction must pass the self-check.
  const int64_t n = 6000;
  const size_t un = static_cast<size_t>(n);
  dfti_descriptor* d = nullptr;
  ASSERT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, n), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_OUTPUT_ORDERING, DFTI_ORDER_UNORDERED), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_PLACEMENT, DFTI_NOT_INPLACE), 0);
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  ASSERT_NE(d->general_plan, nullptr);
  std::vector<cd> impulse(un), ramp(un), staged(un);
  impulse[1] = 1;
  ASSERT_EQ(dfti_compute_forward(d, impulse.data(), ramp.data()), 0);
  std::vector<size_t> natural(un);
  std::vector<int> seen(un, 0);
  for (size_t i = 0; i < un; ++i) {
    const double m = std::round(-std::arg(ramp[i]) * n / (2 * M_PI));
    natural[i] = static_cast<size_t>(m < 0 ? m + n : m) % un;
    ++seen[natural[i]];
  }
  ASSERT_EQ(std::count(seen.begin(), seen.end(), 1), n) << "the order is no permutation";
  const double bound_n = bound(un);
  auto forward = zeb_test::self_check({un, -1, 1.0, bound_n}, [&](cd* in, cd* out) {
    const int64_t st = dfti_compute_forward(d, in, staged.data());
    for (size_t i = 0; i < un; ++i) out[natural[i]] = staged[i];
    return st;
  });
  EXPECT_TRUE(forward.ok()) << "forward: " << forward;
  auto backward = zeb_test::self_check({un, +1, 1.0, bound_n}, [&](cd* in, cd* out) {
    for (size_t i = 0; i < un; ++i) staged[i] = in[natural[i]];
    const int64_t st = dfti_compute_backward(d, staged.data(), out);
    for (size_t i = 0; i < un; ++i) in[natural[i]] = staged[i];  // what the call left in its input
    return st;
  });
  EXPECT_TRUE(backward.ok()) << "backward: " << backward;
  EXPECT_EQ(dfti_free_descriptor(&d), 0);
}

// The distance of a single transform is never used: even INT64_MIN (whose
// negation leaves 64 bits) commits, and the transform, staged for its
// stride, is right.
TEST(ComplexFaults, SplitSingleTransformTakesAnyDistance) {
  dfti_descriptor* d = generic_split(20, build().list);
  const int64_t strides[2] = {0, 2};
  ASSERT_EQ(dfti_set_value(d, DFTI_INPUT_STRIDE_ARRAY, strides), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_OUTPUT_STRIDE_ARRAY, strides), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_INPUT_TRANSFORM_DISTANCE, int64_t{INT64_MIN}), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_OUTPUT_TRANSFORM_DISTANCE, int64_t{INT64_MIN}), 0);
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  EXPECT_EQ(d->committed_candidate, build().split_batch);
  expect_split_forward(d, 20, 1, 20, 2);
  dfti_free_descriptor(&d);
}
