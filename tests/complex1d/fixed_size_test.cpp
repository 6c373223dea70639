// The fixed-size power-of-two candidates of the SSE builds: which
// configurations they take and which they refuse without touching the
// descriptor, what they install, the commit faults around them, and their
// kernels against the long-double DFT, across routes, placements and builds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "dft/fixed/fixed_size.h"
#include "tests/complex1d/internals.h"
#include "tests/complex1d/support.h"

using namespace z1d_test;

namespace {

struct FixedBuild {
  int32_t (*packed_commit)(const zeb_dft_commit_candidate*, dfti_descriptor*);
  int32_t (*scalar_commit)(const zeb_dft_commit_candidate*, dfti_descriptor*);
  const zeb_dft_z1d_fixed_size_row* packed;
  const zeb_dft_z1d_fixed_size_row* scalar;
};
#define FIXED_BUILD(b)                                                                                  \
  {zeb_dft_z1d_fixed_packed_commit_##b, zeb_dft_z1d_fixed_scalar_commit_##b, zeb_dft_z1d_fixed_packed_sizes_##b, \
   zeb_dft_z1d_fixed_scalar_sizes_##b}
const FixedBuild kBuilds[4] = {FIXED_BUILD(sse2), FIXED_BUILD(sse3), FIXED_BUILD(ssse3), FIXED_BUILD(sse42)};

// The build serving this process's class, or null above the SSE classes.
const FixedBuild* fixed_build() {
  const int c = zeb_serv_cpu_type();
  return c < 4 ? &kBuilds[c] : nullptr;
}

const zeb_dft_z1d_fixed_size_row* row(const zeb_dft_z1d_fixed_size_row* t, int64_t n) {
  for (; t->n; ++t)
    if (t->n == n) return t;
  return nullptr;
}

// Whether a compute slot holds any kernel of the two tables.
bool fixed_kernel(const FixedBuild& b, zeb_dft_compute_fn f) {
  for (const auto* t : {b.packed, b.scalar})
    for (; t->n; ++t)
      if (f == t->oop_fwd || f == t->oop_bwd || f == t->ip_fwd || f == t->ip_bwd) return true;
  return false;
}

dfti_descriptor* make(int64_t n, int32_t domain = DFTI_COMPLEX_DOMAIN) {
  dfti_descriptor* d = nullptr;
  EXPECT_EQ(dfti_create_descriptor_1d_double(&d, domain, n), 0);
  // The scales a commit plans, for the kernels called here without one.
  d->plan.forward_scale = d->plan.backward_scale = 1.0;
  return d;
}

void set_strides(dfti_descriptor* d, int param, int64_t offset, int64_t stride) {
  const int64_t s[2] = {offset, stride};
  ASSERT_EQ(dfti_set_value(d, param, s), 0);
}

}  // namespace

// Every listed refusal answers 101 from both candidates and changes not a
// byte of the descriptor, which the commit through the list left to another
// candidate (or to a failure).
TEST(FixedSizeCandidates, RefusalsLeaveTheDescriptorAsItWas) {
  const FixedBuild* b = fixed_build();
  if (!b) GTEST_SKIP() << "no fixed-size candidates at this class";
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    int64_t n;
    std::function<void(dfti_descriptor*)> setup;
    int32_t domain = DFTI_COMPLEX_DOMAIN;
  };
  const auto oop = [](dfti_descriptor* d) { ASSERT_EQ(dfti_set_value(d, DFTI_PLACEMENT, DFTI_NOT_INPLACE), 0); };
  const auto none = [](dfti_descriptor*) {};
  const Case cases[] = {
      {"length 1", 1, none},
      {"length 3", 3, none},
      {"length 6", 6, none},
      {"length 12", 12, none},
      {"length 256", 256, none},
      {"unequal scales", 16, [](dfti_descriptor* d) { ASSERT_EQ(dfti_set_value(d, DFTI_BACKWARD_SCALE_FACTOR, 0.5), 0); }},
      {"NaN scale", 4, [&](dfti_descriptor* d) { ASSERT_EQ(dfti_set_value(d, DFTI_FORWARD_SCALE_FACTOR, nan), 0); }},
      {"two transforms", 8,
       [](dfti_descriptor* d) {
         ASSERT_EQ(dfti_set_value(d, DFTI_TRANSFORM_COUNT, int64_t{2}), 0);
         ASSERT_EQ(dfti_set_value(d, DFTI_INPUT_TRANSFORM_DISTANCE, int64_t{8}), 0);
         ASSERT_EQ(dfti_set_value(d, DFTI_OUTPUT_TRANSFORM_DISTANCE, int64_t{8}), 0);
       }},
      {"out of place, output offset 1", 32,
       [&](dfti_descriptor* d) {
         oop(d);
         set_strides(d, DFTI_OUTPUT_STRIDE_ARRAY, 1, 1);
       }},
      {"out of place, output stride 2", 2,
       [&](dfti_descriptor* d) {
         oop(d);
         set_strides(d, DFTI_OUTPUT_STRIDE_ARRAY, 0, 2);
       }},
      {"input offset 1", 64, [](dfti_descriptor* d) { set_strides(d, DFTI_INPUT_STRIDE_ARRAY, 1, 1); }},
      {"input stride 2", 128, [](dfti_descriptor* d) { set_strides(d, DFTI_INPUT_STRIDE_ARRAY, 0, 2); }},
      {"split storage", 16,
       [](dfti_descriptor* d) { ASSERT_EQ(dfti_set_value(d, DFTI_COMPLEX_LAYOUT, DFTI_REAL_REAL_SPLIT), 0); }},
      {"real domain", 16, none, DFTI_REAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dfti_descriptor* d = make(c.n, c.domain);
    c.setup(d);
    dfti_commit_descriptor(d);
    EXPECT_FALSE(fixed_kernel(*b, d->compute_forward));
    std::vector<unsigned char> before(sizeof *d);
    std::memcpy(before.data(), d, sizeof *d);
    EXPECT_EQ(b->packed_commit(nullptr, d), 101);
    EXPECT_EQ(b->scalar_commit(nullptr, d), 101);
    EXPECT_EQ(std::memcmp(before.data(), d, sizeof *d), 0);
    dfti_free_descriptor(&d);
  }
  // The half of a two-factor split, otherwise qualifying.
  dfti_descriptor* d = make(16);
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  d->flags |= ZEB_DFT_FLAG_TWO_FACTOR_SUB;
  EXPECT_EQ(b->packed_commit(nullptr, d), 101);
  EXPECT_EQ(b->scalar_commit(nullptr, d), 101);
  d->flags &= static_cast<uint8_t>(~ZEB_DFT_FLAG_TWO_FACTOR_SUB);
  dfti_free_descriptor(&d);
}

// Lengths 2 and 4 go to the scalar row, 8 to 128 to the packed row, in the
// slots of the configured placement; in place the output layout is not
// consulted.
TEST(FixedSizeCandidates, AcceptedLengthsInstallTheirRow) {
  const FixedBuild* b = fixed_build();
  if (!b) GTEST_SKIP() << "no fixed-size candidates at this class";
  for (int64_t n = 2; n <= 128; n *= 2) {
    for (const bool in_place : {true, false}) {
      SCOPED_TRACE(testing::Message() << "n " << n << (in_place ? " in place" : " out of place"));
      dfti_descriptor* d = make(n);
      if (in_place) {
        set_strides(d, DFTI_OUTPUT_STRIDE_ARRAY, 3, 2);
      } else {
        ASSERT_EQ(dfti_set_value(d, DFTI_PLACEMENT, DFTI_NOT_INPLACE), 0);
      }
      ASSERT_EQ(dfti_commit_descriptor(d), 0);
      const zeb_dft_z1d_fixed_size_row* r = row(n < 8 ? b->scalar : b->packed, n);
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(d->compute_forward, in_place ? r->ip_fwd : r->oop_fwd);
      EXPECT_EQ(d->compute_backward, in_place ? r->ip_bwd : r->oop_bwd);
      EXPECT_EQ(d->data_argument_count, in_place ? 1 : 2);
      EXPECT_EQ(d->commit_state, DFTI_STATE_COMMITTED);
      if (n == 2) {
        EXPECT_EQ(d->compute_forward, d->compute_backward);
      }
      auto x = zeb_test::random_complex(static_cast<size_t>(n), static_cast<uint64_t>(n));
      const auto ref = zeb_test::ref_dft(x, -1);
      std::vector<cd> y(x.size());
      ASSERT_EQ(in_place ? dfti_compute_forward(d, x.data()) : dfti_compute_forward(d, x.data(), y.data()), 0);
      const std::vector<cd>& got = in_place ? x : y;
      EXPECT_LE(rel_rms(ref, 1, [&](size_t k) { return got[k]; }), bound(static_cast<size_t>(n)));
      dfti_free_descriptor(&d);
    }
  }
}

// Where the builds' code of a small kernel is one, one function serves
// several tables: the length-2 pair all four, the length-4 set the SSE2,
// SSE3 and SSSE3 tables (SSE4.2 has its own four).
TEST(FixedSizeCandidates, SmallRowsNameTheSharedKernels) {
  const auto same = [](const zeb_dft_z1d_fixed_size_row* a, const zeb_dft_z1d_fixed_size_row* b) {
    return a->oop_fwd == b->oop_fwd && a->oop_bwd == b->oop_bwd && a->ip_fwd == b->ip_fwd && a->ip_bwd == b->ip_bwd;
  };
  const zeb_dft_z1d_fixed_size_row* four = row(kBuilds[0].scalar, 4);
  EXPECT_EQ(four->oop_fwd, &zeb_dft_z1d_fixed_scalar_n4_oop_fwd_ssse3);
  EXPECT_EQ(four->oop_bwd, &zeb_dft_z1d_fixed_scalar_n4_oop_bwd_sse2);
  EXPECT_EQ(four->ip_fwd, &zeb_dft_z1d_fixed_scalar_n4_ip_fwd_sse3);
  EXPECT_EQ(four->ip_bwd, &zeb_dft_z1d_fixed_scalar_n4_ip_bwd_ssse3);
  for (int b = 1; b < 4; ++b) {
    SCOPED_TRACE(b);
    EXPECT_TRUE(same(row(kBuilds[b].scalar, 2), row(kBuilds[0].scalar, 2)));
    EXPECT_EQ(same(row(kBuilds[b].scalar, 4), four), b < 3);
  }
  EXPECT_EQ(row(kBuilds[3].scalar, 4)->oop_fwd, &zeb_dft_z1d_fixed_scalar_n4_oop_fwd_sse42);
}

// A scale set to its own value keeps the kernels; another value uncommits,
// and the recommit leaves the fixed candidates out; a placement switch
// installs the other pair of the same row.
TEST(FixedSizeCandidates, ConfigurationChangesAfterAcceptance) {
  const FixedBuild* b = fixed_build();
  if (!b) GTEST_SKIP() << "no fixed-size candidates at this class";
  const zeb_dft_z1d_fixed_size_row* r = row(b->packed, 16);
  dfti_descriptor* d = make(16);
  ASSERT_EQ(dfti_set_value(d, DFTI_PLACEMENT, DFTI_NOT_INPLACE), 0);
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  ASSERT_EQ(d->compute_forward, r->oop_fwd);
  std::vector<cd> x = zeb_test::random_complex(16, 7), y(16);
  ASSERT_EQ(dfti_set_value(d, DFTI_FORWARD_SCALE_FACTOR, 1.0), 0);
  EXPECT_EQ(d->compute_forward, r->oop_fwd);
  EXPECT_EQ(dfti_compute_forward(d, x.data(), y.data()), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_FORWARD_SCALE_FACTOR, 0.5), 0);
  EXPECT_EQ(dfti_compute_forward(d, x.data(), y.data()), 2);
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  EXPECT_FALSE(fixed_kernel(*b, d->compute_forward));
  EXPECT_FALSE(fixed_kernel(*b, d->compute_backward));
  ASSERT_EQ(dfti_compute_forward(d, x.data(), y.data()), 0);
  const auto ref = zeb_test::ref_dft(x, -1);
  EXPECT_LE(rel_rms(ref, 0.5L, [&](size_t k) { return y[k]; }), bound(16));

  ASSERT_EQ(dfti_set_value(d, DFTI_FORWARD_SCALE_FACTOR, 1.0), 0);
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  EXPECT_EQ(d->compute_backward, r->oop_bwd);
  ASSERT_EQ(dfti_set_value(d, DFTI_PLACEMENT, DFTI_IN_PLACE_MODE), 0);
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  EXPECT_EQ(d->compute_forward, r->ip_fwd);
  EXPECT_EQ(d->compute_backward, r->ip_bwd);
  EXPECT_EQ(d->data_argument_count, 1);
  dfti_free_descriptor(&d);
}

// An acceptance after another candidate's commit releases that state once:
// nothing leaks and nothing is freed twice, also through further releases.
TEST(FixedSizeCandidates, AcceptanceAfterAnotherCommitFreesItOnce) {
  const FixedBuild* b = fixed_build();
  if (!b) GTEST_SKIP() << "no fixed-size candidates at this class";
  Allocations a;
  const int64_t before = a.blocks();
  dfti_descriptor* d = make(64);
  d->release(d);  // never committed
  ASSERT_EQ(dfti_set_value(d, DFTI_BACKWARD_SCALE_FACTOR, 0.25), 0);
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  ASSERT_FALSE(fixed_kernel(*b, d->compute_backward));
  ASSERT_EQ(dfti_set_value(d, DFTI_BACKWARD_SCALE_FACTOR, 1.0), 0);
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  EXPECT_EQ(d->compute_backward, row(b->packed, 64)->ip_bwd);
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  d->release(d);
  d->release(d);
  EXPECT_EQ(dfti_compute_backward(d, nullptr), 2);
  EXPECT_EQ(dfti_free_descriptor(&d), 0);
  EXPECT_EQ(a.blocks(), before);
}

// An allocation that fails inside a candidate is the commit's answer (1),
// not the refusal of a later candidate turned into 3; a descriptor whose
// commit failed computes nothing.
TEST(FixedSizeCandidates, FailedAllocationIsTheCommitsAnswer) {
  Allocations a;
  int failed = 0;
  for (int64_t k = 1; k < 400; ++k) {
    SCOPED_TRACE(testing::Message() << "failing allocation " << k);
    dfti_descriptor* d = make(512);
    ASSERT_EQ(dfti_set_value(d, DFTI_FORWARD_SCALE_FACTOR, 3.0), 0);
    a.fail_at(k);
    const int64_t st = dfti_commit_descriptor(d);
    const bool reached = a.countdown().load() <= 0;
    a.fail_at(0);
    if (!reached) {
      EXPECT_EQ(st, 0);
      dfti_free_descriptor(&d);
      break;
    }
    if (st != 0) {
      ++failed;
      EXPECT_EQ(st, 1);
      std::vector<cd> x(512);
      EXPECT_EQ(dfti_compute_forward(d, x.data()), 2);
      EXPECT_EQ(dfti_compute_backward(d, x.data()), 2);
    }
    dfti_free_descriptor(&d);
  }
  EXPECT_GT(failed, 0);
}

namespace {

using Kernel = zeb_dft_z1d_fixed_kernel;

// Room for n complex values 16-byte aligned or `skew` bytes past it, with a
// guard band; y() is where a kernel reads or writes.
struct Buffer {
  Buffer(size_t n, size_t skew) : g(2 * n + 4), skew(skew) {}
  double* y() { return reinterpret_cast<double*>(reinterpret_cast<char*>(g.data()) + skew); }
  void put(const std::vector<cd>& x) { std::memcpy(y(), x.data(), 16 * x.size()); }
  std::vector<cd> get(size_t n) {
    std::vector<cd> v(n);
    std::memcpy(static_cast<void*>(v.data()), y(), 16 * n);
    return v;
  }
  Guarded g;
  size_t skew;
};

bool same_bits(const std::vector<cd>& a, const std::vector<cd>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), 16 * a.size()) == 0;
}

// Out of place on buffers at the given skews, checking the guards and that
// the input is left as it was.
std::vector<cd> run_oop(Kernel k, dfti_descriptor* d, const std::vector<cd>& x, size_t in_skew, size_t out_skew) {
  Buffer in(x.size(), in_skew), out(x.size(), out_skew);
  in.put(x);
  EXPECT_EQ(k(d, in.y(), out.y(), nullptr, nullptr), 0);
  EXPECT_TRUE(same_bits(in.get(x.size()), x));
  EXPECT_TRUE(out.g.guards_intact());
  return out.get(x.size());
}

std::vector<cd> run_ip(Kernel k, dfti_descriptor* d, const std::vector<cd>& x, size_t skew) {
  Buffer b(x.size(), skew);
  b.put(x);
  EXPECT_EQ(k(d, b.y(), nullptr, nullptr, nullptr), 0);
  EXPECT_TRUE(b.g.guards_intact());
  return b.get(x.size());
}

}  // namespace

// Every kernel of both tables of every SSE build: the DFT within the bound,
// the same bits on both routes, both placements, any double alignment and
// the four builds; packed kernels apply their direction's scale as one last
// product, scalar kernels never scale.
TEST(FixedSizeKernels, MatchTheReferenceOnEveryRouteAndBuild) {
  for (const bool packed : {true, false}) {
    for (const zeb_dft_z1d_fixed_size_row* r = packed ? kBuilds[0].packed : kBuilds[0].scalar; r->n; ++r) {
      const size_t n = static_cast<size_t>(r->n);
      dfti_descriptor* d = make(r->n);
      const auto x = zeb_test::random_complex(n, n + (packed ? 1000 : 0));
      for (const bool fwd : {true, false}) {
        SCOPED_TRACE(testing::Message() << (packed ? "packed " : "scalar ") << n << (fwd ? " forward" : " backward"));
        const Kernel oop0 = fwd ? r->oop_fwd : r->oop_bwd;
        const auto first = run_oop(oop0, d, x, 0, 0);
        const auto ref = zeb_test::ref_dft(x, fwd ? -1 : +1);
        EXPECT_LE(rel_rms(ref, 1, [&](size_t k) { return first[k]; }), bound(n));
        for (const FixedBuild& b : kBuilds) {
          const zeb_dft_z1d_fixed_size_row* rb = row(packed ? b.packed : b.scalar, r->n);
          ASSERT_NE(rb, nullptr);
          const Kernel oop = fwd ? rb->oop_fwd : rb->oop_bwd, ip = fwd ? rb->ip_fwd : rb->ip_bwd;
          EXPECT_TRUE(same_bits(run_oop(oop, d, x, 0, 0), first));
          EXPECT_TRUE(same_bits(run_oop(oop, d, x, 8, 0), first));
          EXPECT_TRUE(same_bits(run_oop(oop, d, x, 0, 8), first));
          EXPECT_TRUE(same_bits(run_ip(ip, d, x, 0), first));
          EXPECT_TRUE(same_bits(run_ip(ip, d, x, 8), first));
          Buffer same(n, 0);
          same.put(x);
          EXPECT_EQ(oop(d, same.y(), same.y(), nullptr, nullptr), 0);
          EXPECT_TRUE(same_bits(same.get(n), first));
          // The other direction's scale is never read; this one's, by the
          // packed kernels only, on both routes.
          (fwd ? d->plan.backward_scale : d->plan.forward_scale) = 0.25;
          (fwd ? d->plan.forward_scale : d->plan.backward_scale) = 0.3;
          std::vector<cd> scaled = first;
          if (packed)
            for (cd& v : scaled) v = cd(v.real() * 0.3, v.imag() * 0.3);
          EXPECT_TRUE(same_bits(run_oop(oop, d, x, 0, 0), scaled));
          EXPECT_TRUE(same_bits(run_ip(ip, d, x, 8), scaled));
          d->plan.forward_scale = d->plan.backward_scale = 1.0;
        }
      }
      dfti_free_descriptor(&d);
    }
  }
}

// A scalar kernel's backward transform is its forward one with every root
// conjugated: conj(forward(conj x)) bit for bit (no result is zero here).
TEST(FixedSizeKernels, ScalarBackwardIsTheConjugatedForward) {
  for (const zeb_dft_z1d_fixed_size_row* r = kBuilds[0].scalar; r->n; ++r) {
    SCOPED_TRACE(r->n);
    dfti_descriptor* d = make(r->n);
    const auto x = zeb_test::random_complex(static_cast<size_t>(r->n), 99);
    std::vector<cd> xc(x.size());
    for (size_t i = 0; i < x.size(); ++i) xc[i] = std::conj(x[i]);
    auto f = run_oop(r->oop_fwd, d, xc, 0, 0);
    for (cd& v : f) v = std::conj(v);
    EXPECT_TRUE(same_bits(run_oop(r->oop_bwd, d, x, 0, 0), f));
    dfti_free_descriptor(&d);
  }
}

// The exact values of a unit impulse at x_1 and at x_0, and of a constant
// input.
TEST(FixedSizeKernels, ImpulsesGiveTheStoredRoots) {
  const zeb_dft_z1d_fixed_size_row* s32 = row(kBuilds[3].scalar, 32);
  const zeb_dft_z1d_fixed_size_row* s64 = row(kBuilds[3].scalar, 64);
  const zeb_dft_z1d_fixed_size_row* p64 = row(kBuilds[3].packed, 64);
  struct Bin {
    int k;
    double re, im;
  };
  struct Case {
    const zeb_dft_z1d_fixed_size_row* r;
    std::vector<Bin> bins;
  };
  const double r = 0.7071067811865476;
  const Case cases[] = {
      {s32,
       {{1, 0.9807852804032304, -0.19509032201612825},
        {2, 0.9238795325112867, -0.3826834323650898},
        {3, 0.8314696123025452, -0.5555702330196022},
        {4, r, -r},
        {8, 0, -1}}},
      {s64,
       {{1, 0.9951847266721969, -0.0980171403295606},
        {2, 0.9807852804032304, -0.19509032201612825},
        {3, 0.9569403357322088, -0.29028467725446233},
        {8, r, -r},
        {16, 0, -1},
        {24, -r, -r},
        {41, -0.6343932841636455, 0.773010453362737}}},
      {p64,
       {{0, 1, 0},
        {1, 0.9951847266721969, -0.0980171403295606},
        {2, 0.9807852804032304, -0.19509032201612825},
        {8, r, -r},
        {16, 0, -1},
        {32, -1, 0},
        {63, 0.9951847266721968, 0.0980171403295606}}},
  };
  for (const Case& c : cases) {
    const size_t n = static_cast<size_t>(c.r->n);
    dfti_descriptor* d = make(c.r->n);
    std::vector<cd> x(n);
    x[1] = 1;
    for (const bool fwd : {true, false}) {
      const auto y = run_oop(fwd ? c.r->oop_fwd : c.r->oop_bwd, d, x, 0, 0);
      for (const Bin& b : c.bins) {
        SCOPED_TRACE(testing::Message() << n << (fwd ? " forward" : " backward") << " X" << b.k);
        EXPECT_EQ(y[b.k].real(), b.re);
        EXPECT_EQ(y[b.k].imag(), fwd ? b.im : -b.im);
      }
    }
    dfti_free_descriptor(&d);
  }
  // Length 128 at a scale s: an impulse at x_0 gives s in every bin, a
  // constant c gives 128 c s in X_0 and exact zeros elsewhere.
  const zeb_dft_z1d_fixed_size_row* p128 = row(kBuilds[3].packed, 128);
  dfti_descriptor* d = make(128);
  for (const double s : {1.0, 0.25}) {
    d->plan.forward_scale = d->plan.backward_scale = s;
    std::vector<cd> impulse(128), constant(128, cd(0.75, -1.5));
    impulse[0] = 1;
    for (const Kernel k : {p128->oop_fwd, p128->oop_bwd}) {
      const auto y = run_oop(k, d, impulse, 0, 0);
      const auto z = run_oop(k, d, constant, 8, 8);
      for (size_t i = 0; i < 128; ++i) {
        EXPECT_TRUE(y[i] == cd(s, 0)) << i;
        EXPECT_TRUE(z[i] == (i == 0 ? cd(96 * s, -192 * s) : cd(0, 0))) << i;
      }
    }
  }
  dfti_free_descriptor(&d);
}
