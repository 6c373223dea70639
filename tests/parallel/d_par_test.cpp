// The real parallel drivers: every split of a batch over a team gives the
// serial driver's result bit for bit, in both storages and placements, the
// transforms the split leaves over included; null arrays and a packed
// backward call whose input is its output answer 3.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "dft/realmd/d_par.h"
#include "dfti/dfti.h"
#include "dfti/dispatch_rows.h"
#include "service/service.h"
#include "tests/service/fake_machine.h"

namespace {

// Teams of up to 8 on any machine: where it has fewer processors the
// library's probe is shown eight, and the budget has the caller run the
// members it holds back.
const bool g_eight_shown = zeb_test::ensure_processors(8);

struct Case {
  int64_t n, count;
  int32_t storage;  // DFTI_COMPLEX_COMPLEX, or DFTI_COMPLEX_AS_REAL with a packing format
  int32_t format;
  bool in_place;
};

// Doubles per transform on the real and the frequency side.
int64_t real_doubles(const Case& c) { return c.in_place ? 2 * (c.n / 2 + 1) : c.n; }
int64_t freq_doubles(const Case& c) {
  if (c.storage == DFTI_COMPLEX_COMPLEX) return 2 * (c.n / 2 + 1);
  return c.format == DFTI_PACKING_HALF_SPECTRUM ? c.n + 2 : (c.in_place ? 2 * (c.n / 2 + 1) : c.n);
}

// The distances name the computing direction's input and output: a
// backward descriptor reads the frequency side.
dfti_descriptor* make(const Case& c, int64_t cap, bool forward) {
  dfti_descriptor* d = nullptr;
  EXPECT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_REAL, c.n), 0);
  if (!d) return nullptr;
  const bool ce = c.storage == DFTI_COMPLEX_COMPLEX;
  EXPECT_EQ(dfti_set_value(d, DFTI_CONJUGATE_EVEN_STORAGE, c.storage), 0);
  if (!ce) { EXPECT_EQ(dfti_set_value(d, DFTI_PACKING_FORMAT, c.format), 0); }
  EXPECT_EQ(dfti_set_value(d, DFTI_PLACEMENT, c.in_place ? DFTI_IN_PLACE_MODE : DFTI_NOT_INPLACE), 0);
  EXPECT_EQ(dfti_set_value(d, DFTI_TRANSFORM_COUNT, c.count), 0);
  const int64_t side = std::max(real_doubles(c), freq_doubles(c));
  const int64_t real = c.in_place ? side : real_doubles(c), freq = (c.in_place ? side : freq_doubles(c)) / (ce ? 2 : 1);
  EXPECT_EQ(dfti_set_value(d, DFTI_INPUT_TRANSFORM_DISTANCE, forward ? real : freq), 0);
  EXPECT_EQ(dfti_set_value(d, DFTI_OUTPUT_TRANSFORM_DISTANCE, forward ? freq : real), 0);
  EXPECT_EQ(dfti_set_value(d, DFTI_THREAD_CAP, cap), 0);
  EXPECT_EQ(dfti_commit_descriptor(d), 0);
  return d;
}

bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// One direction through the public entry and through the serial driver on
// the same committed descriptor, from the same input.
void check(const Case& c, int64_t cap, bool large_footprint, bool forward) {
  dfti_descriptor* d = make(c, cap, forward);
  ASSERT_NE(d, nullptr);
  if (large_footprint) d->flags |= ZEB_DFT_FLAG_LARGE_FOOTPRINT;
  EXPECT_EQ(d->plan.team.count, cap);
  const bool ce = c.storage == DFTI_COMPLEX_COMPLEX;
  const int64_t side = std::max(real_doubles(c), freq_doubles(c));
  const size_t rn = static_cast<size_t>((c.in_place ? side : real_doubles(c)) * c.count);
  const size_t fn = static_cast<size_t>((c.in_place ? side : freq_doubles(c)) * c.count);
  std::vector<double> x(forward || c.in_place ? rn : fn);
  for (size_t i = 0; i < x.size(); ++i) x[i] = std::sin(0.7 * static_cast<double>(i)) + 0.25;
  std::vector<double> a = x, b = x, ya(forward ? fn : rn), yb(ya.size());
  void* w = d->workspace;
  int32_t serial;
  if (c.in_place) {
    ASSERT_EQ(forward ? dfti_compute_forward(d, a.data()) : dfti_compute_backward(d, a.data()), 0);
    if (ce)
      serial = forward ? zeb_dft_compute_forward_dz_dispatch(d, b.data(), b.data(), c.count, w)
                       : zeb_dft_compute_backward_zd_dispatch(d, b.data(), b.data(), c.count, w);
    else
      serial = forward ? zeb_dft_compute_forward_d_dispatch(d, b.data(), c.count, w)
                       : zeb_dft_compute_backward_d_dispatch(d, b.data(), c.count, w);
    ASSERT_EQ(serial, 0);
    EXPECT_TRUE(same_bits(a, b));
  } else {
    ASSERT_EQ(forward ? dfti_compute_forward(d, a.data(), ya.data()) : dfti_compute_backward(d, a.data(), ya.data()),
              0);
    if (ce)
      serial = forward ? zeb_dft_compute_forward_dz_out_dispatch(d, b.data(), yb.data(), c.count, w)
                       : zeb_dft_compute_backward_zd_out_dispatch(d, b.data(), yb.data(), c.count, w);
    else
      serial = forward ? zeb_dft_compute_forward_d_out_dispatch(d, b.data(), yb.data(), c.count, w)
                       : zeb_dft_compute_backward_d_out_dispatch(d, b.data(), yb.data(), c.count, w);
    ASSERT_EQ(serial, 0);
    EXPECT_TRUE(same_bits(ya, yb));
  }
  dfti_free_descriptor(&d);
}

}  // namespace

TEST(RealParallelDrivers, EqualTheSerialDriverBitForBit) {
  // Without dynamic adjustment the commit keeps the thread cap whatever the
  // batch's size, so small batches reach the drivers too.
  zeb_serv_set_dynamic(0);
  for (int32_t format : {0, int32_t{DFTI_PACKING_HALF_SPECTRUM}, int32_t{DFTI_PACKING_REAL_PAIRS},
                         int32_t{DFTI_PACKING_NYQUIST_SECOND}})
    for (int64_t n : {5, 6, 256})
      for (int64_t count : {3, 17, 1000})
        for (bool in_place : {true, false})
          for (int64_t team : {1, 2, 3, 8})
            for (bool large : {false, true})
              for (bool forward : {true, false}) {
                const Case c{n, count, format ? DFTI_COMPLEX_AS_REAL : DFTI_COMPLEX_COMPLEX, format, in_place};
                SCOPED_TRACE(testing::Message() << (forward ? "forward" : "backward") << " N " << n << " count "
                                                << count << " format " << format
                                                << (in_place ? " in place" : " out of place") << " team " << team
                                                << (large ? " large" : ""));
                check(c, team, large, forward);
              }
}

TEST(RealParallelDrivers, RefusedArrays) {
  const Case c{6, 4, DFTI_COMPLEX_AS_REAL, DFTI_PACKING_REAL_PAIRS, false};
  dfti_descriptor* d = make(c, 4, false);
  ASSERT_NE(d, nullptr);
  std::vector<double> x(64, 1.0);
  const std::vector<double> before = x;
  EXPECT_EQ(zeb_dft_compute_forward_dz_out_par(&d, nullptr, x.data()), 3);
  EXPECT_EQ(zeb_dft_compute_backward_zd_out_par(&d, x.data(), nullptr), 3);
  EXPECT_EQ(zeb_dft_compute_forward_dz_par(&d, nullptr, x.data()), 3);
  EXPECT_EQ(zeb_dft_compute_forward_d_out_par(&d, x.data(), nullptr), 3);
  EXPECT_EQ(zeb_dft_compute_backward_d_par(&d, nullptr), 3);
  // One array as the input and the output of an out-of-place packed
  // backward transform: the rows it reads and writes differ in geometry.
  EXPECT_EQ(zeb_dft_compute_backward_d_out_par(&d, x.data(), x.data()), 3);
  EXPECT_TRUE(same_bits(x, before));
  dfti_free_descriptor(&d);
}
