// Real transforms of two to four dimensions on thread teams: a batch of
// one, the transforms a batch split leaves over, and a batch that gets no
// thread split, each spread inside the transform, give the serial driver's
// result bit for bit (the serial driver is checked against the long-double
// reference in realmd_test), in and out of place and in both directions.
// So does a single packed 2-D transform (formats 54, 55, 56; the serial
// entries are checked in realmd_packed_test).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "dft/realmd/d_par.h"
#include "dfti/dfti.h"
#include "dfti/dispatch_rows.h"
#include "service/service.h"
#include "tests/realmd/md_descriptor.h"
#include "tests/service/fake_machine.h"
#include "tests/support/reference_dft.h"

namespace {

using zeb_test::Handle;

// Teams of up to 8 on any machine: where it has fewer processors the
// library's probe is shown eight, and the budget has the caller run the
// members it holds back.
const bool g_eight_shown = zeb_test::ensure_processors(8);

struct Case {
  std::vector<int64_t> n;  // dimension 0 (the real one) first
  bool in_place;
  std::vector<int64_t> cs;  // complex strides, dimension 0 first; dense when empty
};

struct Layout {
  std::vector<int64_t> rs, cs;
  int64_t rd, cd_;
};

// Dense complex strides (the half spectrum's own) unless the case gives
// them; real strides dense out of place and twice the complex ones in
// place; one pitch of doubles per transform on both sides in place.
Layout layout(const Case& c) {
  const size_t r = c.n.size();
  const int64_t h = c.n[0] / 2 + 1;
  Layout g{std::vector<int64_t>(r), c.cs, 0, 0};
  if (g.cs.empty()) {
    g.cs.assign(r, 1);
    for (size_t k = 1; k < r; ++k) g.cs[k] = g.cs[k - 1] * (k == 1 ? h : c.n[k - 1]);
  }
  int64_t real_total = c.n[0];
  for (size_t k = 1; k < r; ++k) real_total *= c.n[k];
  for (size_t k = 0; k < r; ++k)
    g.rs[k] = c.in_place ? (k == 0 ? 1 : 2 * g.cs[k]) : (k == 0 ? 1 : g.rs[k - 1] * c.n[k - 1]);
  g.cd_ = g.cs[r - 1] * c.n[r - 1];
  g.rd = c.in_place ? 2 * g.cd_ : real_total;
  return g;
}

// The places of every real of `count` transforms, in doubles.
std::vector<int64_t> real_places(const Case& c, const Layout& g, int64_t count) {
  std::vector<int64_t> places, idx(c.n.size(), 0);
  for (int64_t t = 0; t < count; ++t)
    for (;;) {
      int64_t o = t * g.rd;
      for (size_t k = 0; k < idx.size(); ++k) o += idx[k] * g.rs[k];
      places.push_back(o);
      size_t k = 0;
      for (; k < idx.size() && ++idx[k] == c.n[k]; ++k) idx[k] = 0;
      if (k == idx.size()) break;
    }
  return places;
}

void make(Handle& h, const Case& c, const Layout& g, bool forward, int64_t count, int64_t team) {
  zeb_test::construct(h, c.n);
  if (::testing::Test::HasFatalFailure()) return;
  const std::vector<int64_t> is = zeb_test::public_strides(forward ? g.rs : g.cs);
  const std::vector<int64_t> os = zeb_test::public_strides(forward ? g.cs : g.rs);
  ASSERT_EQ(dfti_set_value(h.d, DFTI_PLACEMENT, c.in_place ? DFTI_IN_PLACE_MODE : DFTI_NOT_INPLACE), 0);
  ASSERT_EQ(dfti_set_value(h.d, DFTI_CONJUGATE_EVEN_STORAGE, DFTI_COMPLEX_COMPLEX), 0);
  ASSERT_EQ(dfti_set_value(h.d, DFTI_INPUT_STRIDE_ARRAY, is.data()), 0);
  ASSERT_EQ(dfti_set_value(h.d, DFTI_OUTPUT_STRIDE_ARRAY, os.data()), 0);
  ASSERT_EQ(dfti_set_value(h.d, DFTI_TRANSFORM_COUNT, count), 0);
  ASSERT_EQ(dfti_set_value(h.d, DFTI_INPUT_TRANSFORM_DISTANCE, forward ? g.rd : g.cd_), 0);
  ASSERT_EQ(dfti_set_value(h.d, DFTI_OUTPUT_TRANSFORM_DISTANCE, forward ? g.cd_ : g.rd), 0);
  ASSERT_EQ(dfti_set_value(h.d, DFTI_THREAD_CAP, team), 0);
  ASSERT_EQ(dfti_commit_descriptor(h.d), 0);
  ASSERT_EQ(h.d->plan.team.count, team);
}

using par_fn = int32_t (*)(dfti_descriptor**, double*, double*);
using serial_fn = int32_t (*)(dfti_descriptor*, double*, double*, int64_t, void*);

// `count` transforms through the parallel driver and through the serial
// driver from the same data.  A batch of one is committed as two (so the
// commit keeps the team and sizes the workspace for it) and run as one.
void check(const Case& c, bool forward, int64_t count, int64_t team, bool large_footprint) {
  const Layout g = layout(c);
  Handle h;
  make(h, c, g, forward, count == 1 ? 2 : count, team);
  if (::testing::Test::HasFatalFailure()) return;
  dfti_descriptor* d = h.d;
  d->transform_count = count;
  if (large_footprint) d->flags |= ZEB_DFT_FLAG_LARGE_FOOTPRINT;
  const par_fn par = c.in_place ? (forward ? zeb_dft_compute_forward_dz_par : zeb_dft_compute_backward_zd_par)
                                : (forward ? zeb_dft_compute_forward_dz_out_par : zeb_dft_compute_backward_zd_out_par);
  const serial_fn serial = c.in_place
                               ? (forward ? zeb_dft_compute_forward_dz_dispatch : zeb_dft_compute_backward_zd_dispatch)
                               : (forward ? zeb_dft_compute_forward_dz_out_dispatch
                                          : zeb_dft_compute_backward_zd_out_dispatch);
  const int64_t in_doubles = (forward ? g.rd : 2 * g.cd_) * count, out_doubles = (forward ? 2 * g.cd_ : g.rd) * count;
  const std::vector<double> x = zeb_test::random_real(static_cast<size_t>(in_doubles), 7 + c.n[0]);
  std::vector<double> a = x, b = x, ya(c.in_place ? 0 : out_doubles, -5.5), yb = ya;
  ASSERT_EQ(par(&d, a.data(), c.in_place ? a.data() : ya.data()), 0);
  ASSERT_EQ(serial(d, b.data(), c.in_place ? b.data() : yb.data(), count, d->workspace), 0);
  if (c.in_place && !forward) {
    // Only the reals are the result: what the rows' padding holds after a
    // backward transform in place is not.
    for (int64_t off : real_places(c, g, count))
      ASSERT_EQ(std::memcmp(&a[off], &b[off], 8), 0) << "real at " << off;
  } else {
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * 8), 0) << "input side";
  }
  if (!c.in_place) { EXPECT_EQ(std::memcmp(ya.data(), yb.data(), ya.size() * 8), 0) << "output side"; }
}

}  // namespace

TEST(RealParallelInside, EqualsTheSerialDriverBitForBit) {
  // Without dynamic adjustment the commit keeps the cap as the team.
  zeb_serv_set_dynamic(0);
  const std::vector<Case> cases = {
      {{5, 4}, false, {}}, {{6, 3}, false, {}}, {{1, 4}, false, {}}, {{6, 1}, false, {}},
      {{5, 4}, true, {}},  {{6, 3}, true, {}},  {{9, 8}, true, {1, 6}},  // rows padded past the half spectrum
      {{4, 3, 5}, false, {}}, {{4, 3, 5}, true, {}}, {{5, 2, 3, 4}, false, {}}, {{6, 2, 3, 4}, true, {}},
      {{7, 1, 2, 3}, true, {}},
  };
  // Batches of one, a leftover of two after equal shares (10 over 4), all
  // three left over (3 over 8: no thread gets a share).
  struct Batch {
    int64_t count, team;
    bool large;
  };
  for (const Case& c : cases)
    for (const Batch& b : {Batch{1, 3, false}, Batch{1, 8, false}, Batch{10, 4, true}, Batch{3, 8, true}})
      for (bool forward : {true, false}) {
        SCOPED_TRACE(testing::Message() << (forward ? "forward " : "backward ") << c.n[0] << "x" << c.n[1] << " rank "
                                        << c.n.size() << (c.in_place ? " in place" : " out of place") << " count "
                                        << b.count << " team " << b.team);
        check(c, forward, b.count, b.team, b.large);
      }
}

// In place the backward transform of four dimensions may use its own array
// as the dense work array only when every stride is the dense one: here the
// middle dimensions are swapped in memory, so the extent matches the dense
// layout's while the element places do not.
TEST(RealParallelInside, BackwardInPlaceWithPermutedMiddleStrides) {
  zeb_serv_set_dynamic(0);
  // H = 3; dense complex strides would be 1, 3, 9, 18.
  const Case c{{4, 3, 2, 5}, true, {1, 6, 3, 18}};
  for (int64_t count : {1, 3}) check(c, false, count, 8, true);
}

namespace {

struct PackedCase {
  int64_t n, m;    // row length (the real dimension) and number of rows
  int64_t r0, p0;  // element strides of the real and the packed side
  bool in_place;   // then the packed side's strides serve both
};

void check_packed(const PackedCase& c, int format, bool forward, int64_t team) {
  const int64_t width = format == DFTI_PACKING_HALF_SPECTRUM ? c.n + 2 : c.n;
  const int64_t rows = format == DFTI_PACKING_HALF_SPECTRUM ? c.m + 2 : c.m;
  const int64_t p1 = c.p0 * (width - 1) + 2, r1 = c.in_place ? p1 : c.r0 * (c.n - 1) + 1;
  const int64_t r0 = c.in_place ? c.p0 : c.r0;
  const int64_t real_size = r1 * c.m, packed_size = p1 * rows;
  const std::vector<int64_t> rs = zeb_test::public_strides({r0, r1}), ps = zeb_test::public_strides({c.p0, p1});
  Handle h;
  zeb_test::construct(h, {c.n, c.m});
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_EQ(dfti_set_value(h.d, DFTI_PLACEMENT, c.in_place ? DFTI_IN_PLACE_MODE : DFTI_NOT_INPLACE), 0);
  ASSERT_EQ(dfti_set_value(h.d, DFTI_CONJUGATE_EVEN_STORAGE, DFTI_COMPLEX_AS_REAL), 0);
  ASSERT_EQ(dfti_set_value(h.d, DFTI_PACKING_FORMAT, format), 0);
  ASSERT_EQ(dfti_set_value(h.d, DFTI_INPUT_STRIDE_ARRAY, (forward ? rs : ps).data()), 0);
  ASSERT_EQ(dfti_set_value(h.d, DFTI_OUTPUT_STRIDE_ARRAY, (forward ? ps : rs).data()), 0);
  // Two transforms at a large distance, so that the commit keeps the team;
  // one is run.
  ASSERT_EQ(dfti_set_value(h.d, DFTI_TRANSFORM_COUNT, int64_t{2}), 0);
  ASSERT_EQ(dfti_set_value(h.d, DFTI_INPUT_TRANSFORM_DISTANCE, std::max(real_size, packed_size)), 0);
  ASSERT_EQ(dfti_set_value(h.d, DFTI_OUTPUT_TRANSFORM_DISTANCE, std::max(real_size, packed_size)), 0);
  ASSERT_EQ(dfti_set_value(h.d, DFTI_THREAD_CAP, team), 0);
  ASSERT_EQ(dfti_commit_descriptor(h.d), 0);
  ASSERT_EQ(h.d->plan.team.count, team);
  dfti_descriptor* d = h.d;
  d->transform_count = 1;
  const int64_t in_size = c.in_place ? packed_size : (forward ? real_size : packed_size);
  const int64_t out_size = c.in_place ? 0 : (forward ? packed_size : real_size);
  const std::vector<double> x = zeb_test::random_real(static_cast<size_t>(in_size), 11 + c.n + 3 * c.m);
  std::vector<double> a = x, b = x, ya(out_size, -5.5), yb = ya;
  if (c.in_place) {
    ASSERT_EQ((forward ? zeb_dft_compute_forward_d_par : zeb_dft_compute_backward_d_par)(&d, a.data()), 0);
    ASSERT_EQ((forward ? zeb_dft_compute_forward_d_dispatch : zeb_dft_compute_backward_d_dispatch)(d, b.data(), 1,
                                                                                                   d->workspace),
              0);
  } else {
    ASSERT_EQ((forward ? zeb_dft_compute_forward_d_out_par : zeb_dft_compute_backward_d_out_par)(&d, a.data(), ya.data()),
              0);
    ASSERT_EQ((forward ? zeb_dft_compute_forward_d_out_dispatch
                       : zeb_dft_compute_backward_d_out_dispatch)(d, b.data(), yb.data(), 1, d->workspace),
              0);
  }
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * 8), 0) << "input side";
  // In place there is no output array of its own.
  if (!c.in_place) { EXPECT_EQ(std::memcmp(ya.data(), yb.data(), ya.size() * 8), 0) << "output side"; }
}

}  // namespace

// Rows, the two real columns and the pair columns (blocks of eight and of
// five to seven, and one at a time on strided rows) on teams of 1, 2, 3, 8.
TEST(RealParallelInside, PackedPlaneEqualsTheSerialDriverBitForBit) {
  zeb_serv_set_dynamic(0);
  const PackedCase cases[] = {
      {6, 4, 1, 1, false},  {7, 5, 1, 1, false}, {20, 9, 1, 1, false}, {15, 6, 2, 1, false},
      {12, 7, 1, 3, false}, {1, 6, 1, 1, false}, {2, 5, 1, 1, false},  {6, 1, 1, 1, false},
      {6, 4, 1, 1, true},   {13, 5, 1, 1, true}, {9, 8, 1, 2, true},   {1, 5, 1, 1, true},
      {8, 1, 1, 1, true},
  };
  for (int format : {DFTI_PACKING_HALF_SPECTRUM, DFTI_PACKING_REAL_PAIRS, DFTI_PACKING_NYQUIST_SECOND})
    for (const PackedCase& c : cases)
      for (int64_t team : {1, 2, 3, 8})
        for (bool forward : {true, false}) {
          SCOPED_TRACE(testing::Message() << (forward ? "forward " : "backward ") << c.n << "x" << c.m << " format "
                                          << format << (c.in_place ? " in place" : " out of place") << " strides "
                                          << c.r0 << "," << c.p0 << " team " << team);
          check_packed(c, format, forward, team);
        }
}
