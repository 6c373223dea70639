// A compute that runs out of memory on a thread team or between passes: with
// the buffer cache
// off (the suite runs this program with ZEB_DISABLE_FAST_MM set and four
// threads without dynamic adjustment), every buffer of a call comes from
// the allocator, and failing the k-th allocation of the call for each k in
// turn must give either status 0 with the result of an undisturbed call or
// status 1 with the caller's arrays as they were, input and output, in
// place and out of place.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "dft/complex1d/z1d.h"
#include "tests/complex1d/internals.h"
#include "tests/complex1d/support.h"
#include "tests/service/fake_machine.h"

using namespace z1d_test;

namespace {

struct Case {
  const char* name;
  std::vector<int64_t> lengths;  // outermost first
  int64_t count;
  int64_t in_stride, in_distance, out_stride, out_distance;  // rank 1; 0: the packed defaults
  bool in_place, split;
  bool backward = false;
};

// Elements one side of a case touches.
int64_t extent(const Case& c, int64_t stride, int64_t distance) {
  int64_t n = 1;
  for (int64_t l : c.lengths) n *= l;
  if (c.lengths.size() > 1) return n * c.count;
  return (c.count - 1) * distance + (n - 1) * stride + 1;
}

// The caller's arrays of one call: two sides (in place the first only), as
// pairs of real arrays for split storage or one array of pairs.
struct Arrays {
  std::vector<double> a, b, c, e;
  bool operator==(const Arrays& o) const { return a == o.a && b == o.b && c == o.c && e == o.e; }
};

// flags: descriptor flags set before the commit.
dfti_descriptor* commit(const Case& c, uint32_t flags = 0) {
  dfti_descriptor* d = nullptr;
  const int64_t rank = static_cast<int64_t>(c.lengths.size());
  if (rank == 1) {
    if (dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, c.lengths[0]) != 0) return nullptr;
  } else {
    // The constructor takes the lengths innermost first, as the composite
    // candidates make such descriptors; the list is the public create's.
    if (dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, int64_t{4}) != 0) return nullptr;
    const zeb_dft_commit_candidate* const* list = d->candidate_list;
    dfti_free_descriptor(&d);
    const std::vector<int64_t> inner_first(c.lengths.rbegin(), c.lengths.rend());
    if (build().ctor(&d, DFTI_DOUBLE, DFTI_COMPLEX_DOMAIN, static_cast<int32_t>(rank), inner_first.data()) != 0)
      return nullptr;
    d->candidate_list = list;
  }
  bool ok = dfti_set_value(d, DFTI_PLACEMENT, c.in_place ? DFTI_IN_PLACE_MODE : DFTI_NOT_INPLACE) == 0;
  if (c.split) ok = ok && dfti_set_value(d, DFTI_COMPLEX_LAYOUT, DFTI_REAL_REAL_SPLIT) == 0;
  if (rank == 1) {
    const int64_t is[2] = {0, c.in_stride}, os[2] = {0, c.out_stride};
    ok = ok && dfti_set_value(d, DFTI_TRANSFORM_COUNT, c.count) == 0 &&
         dfti_set_value(d, DFTI_INPUT_STRIDE_ARRAY, is) == 0 &&
         dfti_set_value(d, DFTI_INPUT_TRANSFORM_DISTANCE, c.in_distance) == 0 &&
         (c.in_place || (dfti_set_value(d, DFTI_OUTPUT_STRIDE_ARRAY, os) == 0 &&
                         dfti_set_value(d, DFTI_OUTPUT_TRANSFORM_DISTANCE, c.out_distance) == 0));
  }
  d->flags |= flags;
  if (ok && dfti_commit_descriptor(d) == 0) return d;
  dfti_free_descriptor(&d);
  return nullptr;
}

Arrays inputs(const Case& c) {
  const int64_t in = extent(c, c.in_stride, c.in_distance), out = extent(c, c.out_stride, c.out_distance);
  const int64_t parts = c.split ? 1 : 2;
  Arrays x;
  const auto v = zeb_test::random_complex(static_cast<size_t>(in), 7);
  for (const cd& z : v) {
    x.a.push_back(z.real());
    (c.split ? x.b : x.a).push_back(z.imag());
  }
  if (!c.in_place) {
    x.c.assign(static_cast<size_t>(parts * out), -1.5);
    if (c.split) x.e.assign(static_cast<size_t>(out), -2.5);
  }
  return x;
}

int compute(dfti_descriptor* d, const Case& c, Arrays& x) {
  auto run = c.backward ? dfti_compute_backward : dfti_compute_forward;
  if (c.split)
    return c.in_place ? run(d, x.a.data(), x.b.data()) : run(d, x.a.data(), x.b.data(), x.c.data(), x.e.data());
  return c.in_place ? run(d, x.a.data()) : run(d, x.a.data(), x.c.data());
}

// Transform t of the result against the long-double reference.
double error_of(const Case& c, const Arrays& x0, const Arrays& y, int64_t t) {
  int64_t n = 1;
  for (int64_t l : c.lengths) n *= l;
  const int64_t is = c.lengths.size() > 1 ? 1 : c.in_stride, os = c.lengths.size() > 1 ? 1 : c.out_stride;
  const int64_t id = c.lengths.size() > 1 ? n : c.in_distance, od = c.lengths.size() > 1 ? n : c.out_distance;
  auto value = [&](const Arrays& z, bool output, int64_t i) {
    const std::vector<double>& re = output && !c.in_place ? z.c : z.a;
    if (c.split) return cd(re[i], (output && !c.in_place ? z.e : z.b)[i]);
    return cd(re[2 * i], re[2 * i + 1]);
  };
  std::vector<cd> v(static_cast<size_t>(n));
  for (int64_t k = 0; k < n; ++k) v[k] = value(x0, false, t * id + k * is);
  const int sign = c.backward ? 1 : -1;
  auto ref = c.lengths.size() > 1
                 ? zeb_test::ref_dft_nd(v, std::vector<int64_t>(c.lengths.rbegin(), c.lengths.rend()), sign)
                 : zeb_test::ref_dft(v, sign);
  const int64_t ostride = c.in_place ? is : os, odist = c.in_place ? id : od;
  return rel_rms(ref, 1, [&](size_t k) { return value(y, true, t * odist + static_cast<int64_t>(k) * ostride); });
}

// Teams of four on any machine: where it has fewer processors the library's
// probe is shown four, and the budget has the caller run the members it
// holds back.
const bool g_four_shown = zeb_test::ensure_processors(4);

// Fails the k-th allocation of compute(arrays) for k = 1, 2, ... until a
// call makes no more than k: each call answers 0 with `good` or 1 with the
// arrays as they were (x0).
template <class Compute>
void fails_cleanly(Allocations& hooks, const Arrays& x0, const Arrays& good, Compute compute) {
  bool failed_one = false;
  for (int64_t k = 1;; ++k) {
    SCOPED_TRACE(testing::Message() << "allocation " << k << " fails");
    Arrays y = x0;
    hooks.fail_at(k);
    const int st = compute(y);
    const bool reached = Allocations::countdown().load() <= 0;
    hooks.fail_at(0);
    if (st == 0) {
      EXPECT_TRUE(y == good);
    } else {
      EXPECT_EQ(st, 1);
      EXPECT_TRUE(y == x0) << "a failed compute changed the caller's arrays";
    }
    failed_one = failed_one || st != 0;
    if (!reached || k > 64) break;
  }
  EXPECT_TRUE(failed_one) << "no allocation of the call could be failed: the case tests nothing";
}

bool four_threads() { return zeb_serv_domain_max_threads(ZEB_SERV_DOMAIN_FFT) == 4; }

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ComputeOutOfMemory : public testing::TestWithParam<Case> {};

TEST_P(ComputeOutOfMemory, AnswersOneWithTheArraysUntouchedOrZeroWithTheResult) {
  const Case& c = GetParam();
  ASSERT_TRUE(four_threads()) << "run with ZEB_NUM_THREADS=4 ZEB_DYNAMIC=false";
  Allocations hooks;
  dfti_descriptor* d = commit(c);
  ASSERT_NE(d, nullptr);
  const Arrays x0 = inputs(c);
  Arrays good = x0;
  ASSERT_EQ(compute(d, c, good), 0);
  int64_t n = 1;
  for (int64_t l : c.lengths) n *= l;
  for (int64_t t = 0; t < (c.lengths.size() > 1 ? 1 : c.count); ++t)
    ASSERT_LE(error_of(c, x0, good, t), bound(static_cast<size_t>(n))) << "transform " << t;
  fails_cleanly(hooks, x0, good, [&](Arrays& y) { return compute(d, c, y); });
  EXPECT_EQ(dfti_free_descriptor(&d), 0);
}

// Layouts whose compute takes buffers for several members of a team or for
// several passes: split-storage rows staged through row buffers (strided
// input or output) and a length whose plan needs a work buffer; split
// storage of two and three dimensions (a call per dimension, each over a
// sub-descriptor's batch); interleaved batches of strided rows, and
// interleaved transforms of two and three dimensions (rows, then columns);
// forward and backward.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ComputeOutOfMemory,
    testing::Values(Case{"split_in_place_strided", {24}, 32, 32, 1, 0, 0, true, true},
                    Case{"split_out_strided_to_packed", {24}, 32, 32, 1, 1, 24, false, true},
                    Case{"split_out_packed_to_strided", {24}, 32, 1, 24, 32, 1, false, true},
                    Case{"split_direct_big_plan", {1000}, 8, 1, 1000, 1, 1000, false, true},
                    Case{"split_2d_in_place", {24, 3}, 1, 0, 0, 0, 0, true, true},
                    Case{"split_2d_out", {3, 24}, 1, 0, 0, 0, 0, false, true},
                    Case{"split_3d_in_place", {4, 6, 5}, 1, 0, 0, 0, 0, true, true},
                    Case{"in_place_strided", {24}, 32, 32, 1, 0, 0, true, false},
                    Case{"out_packed_to_strided", {24}, 32, 1, 24, 32, 1, false, false},
                    Case{"out_strided_to_packed", {1000}, 8, 8, 1, 1, 1000, false, false},
                    Case{"in_place_2d", {64, 48}, 1, 0, 0, 0, 0, true, false},
                    Case{"out_2d", {48, 64}, 1, 0, 0, 0, 0, false, false},
                    Case{"in_place_3d", {8, 6, 10}, 1, 0, 0, 0, 0, true, false},
                    Case{"split_in_place_strided_bwd", {24}, 32, 32, 1, 0, 0, true, true, true},
                    Case{"split_2d_in_place_bwd", {24, 3}, 1, 0, 0, 0, 0, true, true, true},
                    Case{"split_3d_out_bwd", {4, 6, 5}, 1, 0, 0, 0, 0, false, true, true},
                    Case{"in_place_strided_bwd", {24}, 32, 32, 1, 0, 0, true, false, true},
                    Case{"out_strided_to_packed_bwd", {1000}, 8, 8, 1, 1, 1000, false, false, true},
                    Case{"in_place_2d_bwd", {64, 48}, 1, 0, 0, 0, 0, true, false, true},
                    Case{"out_3d_bwd", {8, 6, 10}, 1, 0, 0, 0, 0, false, false, true}),
    [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// A kernel that writes into its output and then fails, as one short of
// memory half way through would.
int32_t scribbling_kernel(void*, void* out, dfti_descriptor*, void*) {
  const auto* p = static_cast<zeb_dft_split_pair*>(out);
  p->re[0] = p->im[0] = 1e300;
  return 1;
}

// Split rows staged through the row buffer of the serial batch drivers
// (strided in place, and to a strided output), which serve the
// sub-descriptors of a two-factor plan: the failed kernel's row is not
// written back.
TEST(ComputeKernelFails, SplitStagedRowsKeepTheCallersArrays) {
  for (const Case& c : {Case{"in_place_strided", {24}, 3, 32, 1, 0, 0, true, true},
                        Case{"out_packed_to_strided", {24}, 3, 1, 24, 32, 1, false, true}}) {
    SCOPED_TRACE(c.name);
    dfti_descriptor* d = commit(c, ZEB_DFT_FLAG_TWO_FACTOR_SUB);
    ASSERT_NE(d, nullptr);
    d->plan.node_forward = scribbling_kernel;
    const Arrays x0 = inputs(c);
    Arrays y = x0;
    EXPECT_EQ(compute(d, c, y), 1);
    EXPECT_TRUE(y == x0) << "a failed compute changed the caller's arrays";
    EXPECT_EQ(dfti_free_descriptor(&d), 0);
  }
}

// Real transforms of any rank through the constructor (the public create
// is one-dimensional), forward and backward, in every storage of the half
// spectrum.  Conjugate-even storage takes dense strides of the half
// spectrum (or, on one dimension, a complex stride with unit distance) and
// real strides dense out of place, twice the complex ones in place;
// packed storage (two dimensions) rows of the format's width.
struct RealCase {
  const char* name;
  std::vector<int64_t> lengths;  // outermost first; the last is the real one
  int64_t count;
  bool in_place, backward;
  int64_t threads;      // 1: the commit takes one thread
  bool inside = false;  // a batch of two spread inside each transform, as under the footprint flag
  int32_t packing = 0;  // 0: conjugate-even storage, else the packed format
  int64_t cstride = 0;  // one dimension: the complex side's stride, its distance 1
};

// One side of a real case: strides (dimension 0 first) and distance, in
// its own units (complex values on the conjugate-even side), the extent of
// dimension 0 and the doubles the side spans.
struct Side {
  std::vector<int64_t> s, len;
  int64_t dist, doubles;
};

struct RealLayout {
  Side real, spectrum;
};

RealLayout real_layout(const RealCase& c) {
  std::vector<int64_t> len(c.lengths.rbegin(), c.lengths.rend());
  const size_t r = len.size();
  const int64_t n = len[0];
  RealLayout g;
  g.real.len = g.spectrum.len = len;
  auto span = [&](Side& side, int64_t unit) {
    int64_t last = (c.count - 1) * side.dist;
    for (size_t k = 0; k < r; ++k) last += (side.len[k] - 1) * side.s[k];
    side.doubles = unit * (last + 1);
  };
  auto dense = [&](Side& side) {
    side.s.assign(r, 1);
    for (size_t k = 1; k < r; ++k) side.s[k] = side.s[k - 1] * side.len[k - 1];
    side.dist = side.s[r - 1] * side.len[r - 1];
  };
  if (c.packing == 0) {
    g.spectrum.len[0] = n / 2 + 1;
    dense(g.spectrum);
    if (c.cstride) g.spectrum = {{c.cstride}, {n / 2 + 1}, 1, 0};
    dense(g.real);
    if (c.cstride) g.real.dist = n;
    if (c.in_place) {
      for (size_t k = 1; k < r; ++k) g.real.s[k] = 2 * g.spectrum.s[k];
      g.real.dist = 2 * g.spectrum.dist;
    }
    span(g.real, 1);
    span(g.spectrum, 2);
  } else {
    const bool half = c.packing == DFTI_PACKING_HALF_SPECTRUM;
    g.spectrum.len[0] = half ? n + 2 : n;
    g.spectrum.len[1] = half ? len[1] + 2 : len[1];
    dense(g.spectrum);
    dense(g.real);
    if (c.in_place) g.real.s = g.spectrum.s, g.real.dist = g.spectrum.dist;
    span(g.real, 1);
    span(g.spectrum, 1);
  }
  return g;
}

dfti_descriptor* commit(const RealCase& c, const RealLayout& g) {
  dfti_descriptor* d = nullptr;
  if (dfti_create_descriptor_1d_double(&d, DFTI_REAL, int64_t{4}) != 0) return nullptr;
  const zeb_dft_commit_candidate* const* list = d->candidate_list;
  dfti_free_descriptor(&d);
  const std::vector<int64_t>& len = g.real.len;
  if (build().ctor(&d, DFTI_DOUBLE, DFTI_REAL, static_cast<int32_t>(len.size()), len.data()) != 0) return nullptr;
  d->candidate_list = list;
  auto strides = [](const Side& side) {
    std::vector<int64_t> v{0};
    v.insert(v.end(), side.s.rbegin(), side.s.rend());
    return v;
  };
  const Side& in = c.backward ? g.spectrum : g.real;
  const Side& out = c.backward ? g.real : g.spectrum;
  const std::vector<int64_t> is = strides(in), os = strides(out);
  bool ok = dfti_set_value(d, DFTI_PLACEMENT, c.in_place ? DFTI_IN_PLACE_MODE : DFTI_NOT_INPLACE) == 0 &&
            dfti_set_value(d, DFTI_CONJUGATE_EVEN_STORAGE, c.packing ? DFTI_COMPLEX_AS_REAL : DFTI_COMPLEX_COMPLEX) == 0 &&
            (c.packing == 0 || dfti_set_value(d, DFTI_PACKING_FORMAT, c.packing) == 0) &&
            dfti_set_value(d, DFTI_INPUT_STRIDE_ARRAY, is.data()) == 0 &&
            dfti_set_value(d, DFTI_OUTPUT_STRIDE_ARRAY, os.data()) == 0 &&
            dfti_set_value(d, DFTI_TRANSFORM_COUNT, c.count) == 0 &&
            dfti_set_value(d, DFTI_INPUT_TRANSFORM_DISTANCE, in.dist) == 0 &&
            dfti_set_value(d, DFTI_OUTPUT_TRANSFORM_DISTANCE, out.dist) == 0 &&
            (c.threads != 1 || dfti_set_value(d, DFTI_THREAD_CAP, int64_t{1}) == 0);
  if (ok && dfti_commit_descriptor(d) == 0) return d;
  dfti_free_descriptor(&d);
  return nullptr;
}

// Calls f(place, dense index) for every element of transform t of a side.
template <class F> void each_place(const Side& side, int64_t t, F f) {
  std::vector<int64_t> idx(side.len.size(), 0);
  for (int64_t pos = 0;; ++pos) {
    int64_t at = t * side.dist;
    for (size_t k = 0; k < idx.size(); ++k) at += idx[k] * side.s[k];
    f(at, pos);
    size_t k = 0;
    for (; k < idx.size() && ++idx[k] == side.len[k]; ++k) idx[k] = 0;
    if (k == idx.size()) return;
  }
}

// The reals x of every transform and their full spectra.
struct RealData {
  std::vector<std::vector<double>> x;
  std::vector<std::vector<cld>> spectra;
};

RealData real_data(const RealCase& c, const RealLayout& g) {
  int64_t points = 1;
  for (int64_t l : g.real.len) points *= l;
  RealData r;
  for (int64_t t = 0; t < c.count; ++t) {
    r.x.push_back(zeb_test::random_real(static_cast<size_t>(points), 11 + static_cast<uint64_t>(t)));
    const std::vector<cd> z(r.x.back().begin(), r.x.back().end());
    r.spectra.push_back(zeb_test::ref_dft_nd(z, g.real.len, -1));
  }
  return r;
}

// Dense index of a half-spectrum element in the full spectrum.
int64_t full_index(const RealLayout& g, int64_t pos) {
  const int64_t h = g.spectrum.len[0], n = g.real.len[0];
  return pos / h * n + pos % h;
}

// The caller's arrays: forward the reals, backward (conjugate-even) the
// spectra of the reals or (packed) noise; out of place an output of -1.5.
Arrays real_inputs(const RealCase& c, const RealLayout& g, const RealData& r) {
  const Side& in = c.backward ? g.spectrum : g.real;
  const Side& out = c.backward ? g.real : g.spectrum;
  Arrays a;
  a.a = zeb_test::random_real(static_cast<size_t>(c.in_place ? std::max(in.doubles, out.doubles) : in.doubles), 3);
  for (int64_t t = 0; t < c.count; ++t) {
    if (!c.backward) {
      each_place(g.real, t, [&](int64_t at, int64_t pos) { a.a[at] = r.x[t][pos]; });
    } else if (c.packing == 0) {
      each_place(g.spectrum, t, [&](int64_t at, int64_t pos) {
        const cld v = r.spectra[t][full_index(g, pos)];
        a.a[2 * at] = static_cast<double>(v.real());
        a.a[2 * at + 1] = static_cast<double>(v.imag());
      });
    }
  }
  if (!c.in_place) a.c.assign(static_cast<size_t>(out.doubles), -1.5);
  return a;
}

// Transform t of a conjugate-even result against the reference: forward
// the half spectrum, backward the reals times the number of points.
double real_error(const RealCase& c, const RealLayout& g, const RealData& r, const Arrays& y, int64_t t) {
  const std::vector<double>& got = c.in_place ? y.a : y.c;
  std::vector<cld> want;
  std::vector<cd> have;
  if (c.backward) {
    const long double points = static_cast<long double>(r.x[t].size());
    each_place(g.real, t, [&](int64_t at, int64_t pos) {
      want.emplace_back(points * r.x[t][pos], 0);
      have.emplace_back(got[at], 0);
    });
  } else {
    each_place(g.spectrum, t, [&](int64_t at, int64_t pos) {
      want.push_back(r.spectra[t][full_index(g, pos)]);
      have.emplace_back(got[2 * at], got[2 * at + 1]);
    });
  }
  return rel_rms(want, 1, [&](size_t k) { return have[k]; });
}

void PrintTo(const RealCase& c, std::ostream* os) { *os << c.name; }

class RealComputeOutOfMemory : public testing::TestWithParam<RealCase> {};

// The packed results are held to the reference in realmd_packed_test; here
// each failing call is held to the undisturbed one.
TEST_P(RealComputeOutOfMemory, AnswersOneWithTheArraysUntouchedOrZeroWithTheResult) {
  const RealCase& c = GetParam();
  ASSERT_TRUE(four_threads()) << "run with ZEB_NUM_THREADS=4 ZEB_DYNAMIC=false";
  Allocations hooks;
  const RealLayout g = real_layout(c);
  dfti_descriptor* d = commit(c, g);
  ASSERT_NE(d, nullptr);
  SCOPED_TRACE(plan_of(d));
  if (c.lengths.size() > 1) {
    ASSERT_EQ(d->thread_count, c.threads) << "the row does not run the team it names";
  }
  if (c.inside) d->flags |= ZEB_DFT_FLAG_LARGE_FOOTPRINT;
  const RealData r = real_data(c, g);
  const Arrays x0 = real_inputs(c, g, r);
  auto compute = [&](Arrays& y) {
    auto run = c.backward ? dfti_compute_backward : dfti_compute_forward;
    return c.in_place ? run(d, y.a.data()) : run(d, y.a.data(), y.c.data());
  };
  Arrays good = x0;
  ASSERT_EQ(compute(good), 0);
  for (int64_t t = 0; t < c.count && c.packing == 0; ++t)
    ASSERT_LE(real_error(c, g, r, good, t), bound(r.x[t].size())) << "transform " << t;
  fails_cleanly(hooks, x0, good, compute);
  EXPECT_EQ(dfti_free_descriptor(&d), 0);
}

// Conjugate-even storage of two and three dimensions in and out of place,
// forward and backward: a single transform (on one thread), the same on a
// team of four spread inside each transform, and batches split over the
// team; the three packed formats of two dimensions; a batch of one
// dimension to strided values, and a transform long enough for the large
// real team (which takes its team at commit), both ways.
INSTANTIATE_TEST_SUITE_P(
    Layouts, RealComputeOutOfMemory,
    testing::Values(RealCase{"r2d_out_fwd", {12, 16}, 1, false, false, 1},
                    RealCase{"r2d_out_bwd", {12, 16}, 1, false, true, 1},
                    RealCase{"r2d_in_fwd", {12, 16}, 1, true, false, 1},
                    RealCase{"r2d_in_bwd", {12, 16}, 1, true, true, 1},
                    RealCase{"r3d_out_fwd", {4, 6, 10}, 1, false, false, 1},
                    RealCase{"r3d_out_bwd", {4, 6, 10}, 1, false, true, 1},
                    RealCase{"r3d_in_fwd", {4, 6, 10}, 1, true, false, 1},
                    RealCase{"r3d_in_bwd", {4, 6, 10}, 1, true, true, 1},
                    RealCase{"r2d_out_fwd_team", {12, 16}, 2, false, false, 4, true},
                    RealCase{"r2d_out_bwd_team", {12, 16}, 2, false, true, 4, true},
                    RealCase{"r2d_in_fwd_team", {12, 16}, 2, true, false, 4, true},
                    RealCase{"r2d_in_bwd_team", {12, 16}, 2, true, true, 4, true},
                    RealCase{"r3d_out_fwd_team", {4, 6, 10}, 2, false, false, 4, true},
                    RealCase{"r3d_out_bwd_team", {4, 6, 10}, 2, false, true, 4, true},
                    RealCase{"r3d_in_fwd_team", {4, 6, 10}, 2, true, false, 4, true},
                    RealCase{"r3d_in_bwd_team", {4, 6, 10}, 2, true, true, 4, true},
                    RealCase{"r2d_out_fwd_batch", {6, 10}, 5, false, false, 4},
                    RealCase{"r2d_in_bwd_batch", {6, 10}, 5, true, true, 4},
                    RealCase{"r3d_in_fwd_batch", {4, 6, 10}, 3, true, false, 4},
                    RealCase{"r3d_out_bwd_batch", {4, 6, 10}, 3, false, true, 4},
                    RealCase{"packed54_in_fwd_batch", {12, 16}, 3, true, false, 4, false, DFTI_PACKING_HALF_SPECTRUM},
                    RealCase{"packed54_out_bwd", {12, 16}, 1, false, true, 1, false, DFTI_PACKING_HALF_SPECTRUM},
                    RealCase{"packed55_out_fwd_batch", {12, 15}, 3, false, false, 4, false, DFTI_PACKING_REAL_PAIRS},
                    RealCase{"packed55_in_bwd_batch", {12, 15}, 3, true, true, 4, false, DFTI_PACKING_REAL_PAIRS},
                    RealCase{"packed56_out_bwd_batch", {12, 16}, 3, false, true, 4, false, DFTI_PACKING_NYQUIST_SECOND},
                    RealCase{"packed56_in_fwd", {12, 16}, 3, true, false, 1, false, DFTI_PACKING_NYQUIST_SECOND},
                    RealCase{"r1d_out_to_strided_fwd", {64}, 32, false, false, 4, false, 0, 32},
                    RealCase{"r1d_out_from_strided_bwd", {64}, 32, false, true, 4, false, 0, 32},
                    RealCase{"r1d_large_team_fwd", {65536}, 1, false, false, 4},
                    RealCase{"r1d_large_team_bwd", {65536}, 1, false, true, 4}),
    [](const testing::TestParamInfo<RealCase>& i) { return std::string(i.param.name); });

}  // namespace
