// A compute that runs out of memory on a thread team or between passes: with
// the buffer cache
// off (the suite runs this program with ZEB_DISABLE_FAST_MM set and four
// threads without dynamic adjustment), every buffer of a call comes from
// the allocator, and failing the k-th allocation of the call for each k in
// turn must give either status 0 with the result of an undisturbed call or
// status 1 with the caller's arrays as they were, input and output, in
// place and out of place.
#include <gtest/gtest.h>

#include <vector>

#include "tests/complex1d/internals.h"
#include "tests/complex1d/support.h"

using namespace z1d_test;

namespace {

struct Case {
  const char* name;
  std::vector<int64_t> lengths;  // outermost first
  int64_t count;
  int64_t in_stride, in_distance, out_stride, out_distance;  // rank 1; 0: the packed defaults
  bool in_place, split;
  bool real = false;  // real input, complex values out (rank 1, out of place)
};

// Elements one side of a case touches (the real side's n values, or the
// n/2 + 1 complex values of a real transform's output).
int64_t extent(const Case& c, int64_t stride, int64_t distance, bool output = false) {
  int64_t n = 1;
  for (int64_t l : c.lengths) n *= l;
  if (c.lengths.size() > 1) return n * c.count;
  if (c.real && output) n = n / 2 + 1;
  return (c.count - 1) * distance + (n - 1) * stride + 1;
}

// The caller's arrays of one call: two sides (in place the first only), as
// pairs of real arrays for split storage or one array of pairs.
struct Arrays {
  std::vector<double> a, b, c, e;
  bool operator==(const Arrays& o) const { return a == o.a && b == o.b && c == o.c && e == o.e; }
};

dfti_descriptor* commit(const Case& c) {
  dfti_descriptor* d = nullptr;
  const int64_t rank = static_cast<int64_t>(c.lengths.size());
  if (rank == 1) {
    if (dfti_create_descriptor_1d_double(&d, c.real ? DFTI_REAL : DFTI_COMPLEX_DOMAIN, c.lengths[0]) != 0)
      return nullptr;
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
  if (c.real) ok = ok && dfti_set_value(d, DFTI_CONJUGATE_EVEN_STORAGE, DFTI_COMPLEX_COMPLEX) == 0;
  if (rank == 1) {
    const int64_t is[2] = {0, c.in_stride}, os[2] = {0, c.out_stride};
    ok = ok && dfti_set_value(d, DFTI_TRANSFORM_COUNT, c.count) == 0 &&
         dfti_set_value(d, DFTI_INPUT_STRIDE_ARRAY, is) == 0 &&
         dfti_set_value(d, DFTI_INPUT_TRANSFORM_DISTANCE, c.in_distance) == 0 &&
         (c.in_place || (dfti_set_value(d, DFTI_OUTPUT_STRIDE_ARRAY, os) == 0 &&
                         dfti_set_value(d, DFTI_OUTPUT_TRANSFORM_DISTANCE, c.out_distance) == 0));
  }
  if (ok && dfti_commit_descriptor(d) == 0) return d;
  dfti_free_descriptor(&d);
  return nullptr;
}

Arrays inputs(const Case& c) {
  const int64_t in = extent(c, c.in_stride, c.in_distance), out = extent(c, c.out_stride, c.out_distance, true);
  const int64_t parts = c.split ? 1 : 2;
  Arrays x;
  const auto v = zeb_test::random_complex(static_cast<size_t>(in), 7);
  for (const cd& z : v) {
    x.a.push_back(z.real());
    if (!c.real) (c.split ? x.b : x.a).push_back(z.imag());
  }
  if (!c.in_place) {
    x.c.assign(static_cast<size_t>(parts * out), -1.5);
    if (c.split) x.e.assign(static_cast<size_t>(out), -2.5);
  }
  return x;
}

int compute(dfti_descriptor* d, const Case& c, Arrays& x) {
  if (c.split)
    return c.in_place ? dfti_compute_forward(d, x.a.data(), x.b.data())
                      : dfti_compute_forward(d, x.a.data(), x.b.data(), x.c.data(), x.e.data());
  return c.in_place ? dfti_compute_forward(d, x.a.data()) : dfti_compute_forward(d, x.a.data(), x.c.data());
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
  for (int64_t k = 0; k < n; ++k) v[k] = c.real ? cd(x0.a[t * id + k * is], 0) : value(x0, false, t * id + k * is);
  auto ref = c.lengths.size() > 1
                 ? zeb_test::ref_dft_nd(v, std::vector<int64_t>(c.lengths.rbegin(), c.lengths.rend()), -1)
                 : zeb_test::ref_dft(v, -1);
  if (c.real) ref.resize(static_cast<size_t>(n / 2 + 1));
  const int64_t ostride = c.in_place ? is : os, odist = c.in_place ? id : od;
  return rel_rms(ref, 1, [&](size_t k) { return value(y, true, t * odist + static_cast<int64_t>(k) * ostride); });
}

class ComputeOutOfMemory : public testing::TestWithParam<Case> {};

TEST_P(ComputeOutOfMemory, AnswersOneWithTheArraysUntouchedOrZeroWithTheResult) {
  const Case& c = GetParam();
  ASSERT_EQ(zeb_serv_domain_max_threads(ZEB_SERV_DOMAIN_FFT), 4) << "run with ZEB_NUM_THREADS=4 ZEB_DYNAMIC=false";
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
  bool failed_one = false;
  for (int64_t k = 1;; ++k) {
    SCOPED_TRACE(testing::Message() << "allocation " << k << " fails");
    Arrays y = x0;
    hooks.fail_at(k);
    const int st = compute(d, c, y);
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
  EXPECT_EQ(dfti_free_descriptor(&d), 0);
}

// Layouts whose compute takes buffers for several members of a team or for
// several passes: split-storage rows staged through row buffers (strided
// input or output) and a length whose plan needs a work buffer; split
// storage of two and three dimensions (a call per dimension, each over a
// sub-descriptor's batch); interleaved batches of strided rows, and
// interleaved transforms of two and three dimensions (rows, then columns);
// a real batch to strided rows, and a real transform long enough for the
// large real team.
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
                    Case{"real_out_to_strided", {64}, 32, 1, 64, 32, 1, false, false, true},
                    Case{"real_large_team", {65536}, 1, 1, 0, 1, 0, false, false, true}),
    [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
