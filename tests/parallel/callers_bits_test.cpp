// Program threads computing at once, on one descriptor or on one each of
// the same plan: whatever team each call gets while the others hold
// processors, every result is the one a caller alone gets, bit for bit,
// and right against the reference.  One row per team driver; a row whose
// driver the commit does not plan at this class or on this machine says so.
// A descriptor declared for several user threads commits one thread a call
// except for the short fixed lengths' batches; the other drivers' rows
// share a descriptor declared for one, which their calls may still overlap
// on, or, where overlapping calls are refused, take one each.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "dfti/dfti.h"
#include "tests/support/plan_trace.h"
#include "tests/support/reference_dft.h"

namespace {

using zeb_test::cd;

constexpr int kCallers = 4;

struct Case {
  const char* driver;  // what the plan names when it runs the driver
  bool real;
  int64_t n, count;
  bool in_place;
  int64_t cap;
  int rounds;     // calls of each program thread
  int64_t users;  // DFTI_NUMBER_OF_USER_THREADS
  bool shared;    // one descriptor for every caller
};

const Case kCases[] = {
    {"fixed(96)", false, 96, 3, false, 3, 2000, kCallers, true},
    {"fixed(96)", false, 96, 7, true, 4, 2000, kCallers, true},
    {"fixed(168)", false, 168, 3, false, 3, 2000, 1, true},
    {"batch 10000", false, 64, 10000, false, 4, 40, 1, true},
    {"batch 300", false, 1000, 300, true, 4, 40, 1, false},
    {"four-step", false, 65536, 1, true, 3, 40, 1, true},
    {"four-step", false, 65536, 1, false, 4, 40, 1, true},
    {"four-step", false, 262144, 1, true, 4, 10, 1, true},
    {"parallel pow2", false, 16384, 1, false, 4, 100, 1, true},
    {"parallel pow2", false, 65536, 1, false, 4, 40, 1, true},
    {"parallel pow2", false, 1048576, 1, false, 4, 4, 1, true},
};

// The rows that run real transforms: a batch and the large real team.
const Case kRealCases[] = {
    {"batch 10000", true, 64, 10000, false, 4, 40, 1, true},
    {"parallel real", true, 131072, 1, false, 4, 20, 1, false},
    {"parallel real", true, 1048576, 1, true, 4, 4, 1, false},
};

std::string describe(const Case& c) {
  return std::string(c.driver) + (c.real ? " real " : " complex ") + std::to_string(c.n) + " x " +
         std::to_string(c.count) + (c.in_place ? " in place" : " out of place") + ", cap " + std::to_string(c.cap) + ", " + std::to_string(c.users) +
         " user threads" + (c.shared ? ", one descriptor" : ", a descriptor each");
}

// Doubles of one transform's input and output.
int64_t in_doubles(const Case& c) { return c.real ? c.n : 2 * c.n; }
int64_t out_doubles(const Case& c) { return c.real ? 2 * (c.n / 2 + 1) : 2 * c.n; }
int64_t slot_doubles(const Case& c) {
  return c.in_place ? std::max(in_doubles(c), out_doubles(c)) : in_doubles(c);
}

dfti_descriptor* commit(const Case& c) {
  dfti_descriptor* d = nullptr;
  if (dfti_create_descriptor_1d_double(&d, c.real ? DFTI_REAL : DFTI_COMPLEX_DOMAIN, c.n) != 0) return nullptr;
  const int64_t in_distance = slot_doubles(c) / (c.real ? 1 : 2);
  const int64_t out_distance = c.in_place ? in_distance : out_doubles(c) / (c.real ? 1 : 2);
  bool ok = dfti_set_value(d, DFTI_PLACEMENT, c.in_place ? DFTI_IN_PLACE_MODE : DFTI_NOT_INPLACE) == 0 &&
            dfti_set_value(d, DFTI_NUMBER_OF_USER_THREADS, c.users) == 0 &&
            dfti_set_value(d, DFTI_THREAD_CAP, c.cap) == 0;
  if (c.real)
    ok = ok && dfti_set_value(d, DFTI_CONJUGATE_EVEN_STORAGE, DFTI_COMPLEX_COMPLEX) == 0;
  if (c.count > 1)
    ok = ok && dfti_set_value(d, DFTI_TRANSFORM_COUNT, c.count) == 0 &&
         dfti_set_value(d, DFTI_INPUT_TRANSFORM_DISTANCE, in_distance) == 0 &&
         dfti_set_value(d, DFTI_OUTPUT_TRANSFORM_DISTANCE, c.real ? out_distance / 2 : out_distance) == 0;
  if (ok && dfti_commit_descriptor(d) == 0) return d;
  dfti_free_descriptor(&d);
  return nullptr;
}

// The threads the plan runs on, as its description ends.
int64_t plan_threads(const std::string& plan) {
  const size_t at = plan.rfind("threads ");
  return at == std::string::npos ? 1 : std::atoll(plan.c_str() + at + 8);
}

// One forward call on x; the output array (the input in place).
std::vector<double> forward(dfti_descriptor* d, const Case& c, const std::vector<double>& x, int64_t* status) {
  std::vector<double> in = x, out(c.in_place ? 0 : static_cast<size_t>(c.count * out_doubles(c)));
  *status = c.in_place ? dfti_compute_forward(d, in.data()) : dfti_compute_forward(d, in.data(), out.data());
  return c.in_place ? in : out;
}

// Transform k's output against the long-double reference.
double error_of(const Case& c, const std::vector<double>& x, const std::vector<double>& y, int64_t k) {
  const int64_t in = k * slot_doubles(c), out = k * (c.in_place ? slot_doubles(c) : out_doubles(c));
  const int64_t bins = c.real ? c.n / 2 + 1 : c.n;
  std::vector<zeb_test::cld> ref;
  if (c.real) {
    ref = zeb_test::ref_dft_real(x.data() + in, static_cast<size_t>(c.n), -1);
    ref.resize(static_cast<size_t>(bins));
  } else {
    ref = zeb_test::ref_dft(reinterpret_cast<const cd*>(x.data() + in), static_cast<size_t>(c.n), -1);
  }
  return zeb_test::rel_rms_error(reinterpret_cast<const cd*>(y.data() + out), ref);
}

void check(const Case& c) {
  SCOPED_TRACE(describe(c));
  dfti_descriptor* d = commit(c);
  ASSERT_NE(d, nullptr);
  const std::string plan = zeb_test::plan_of(d);
  if (plan.find(c.driver) == std::string::npos || plan_threads(plan) < 2) {
    std::printf("[  NOTE    ] not run here (the commit plans %s): %s\n", plan.c_str(), describe(c).c_str());
    dfti_free_descriptor(&d);
    return;
  }
  std::vector<double> x(static_cast<size_t>(c.count * slot_doubles(c)));
  const std::vector<double> data = zeb_test::random_real(x.size(), static_cast<uint64_t>(c.n + c.count));
  for (int64_t k = 0; k < c.count; ++k)
    std::copy(data.begin() + k * slot_doubles(c), data.begin() + k * slot_doubles(c) + in_doubles(c),
              x.begin() + k * slot_doubles(c));
  int64_t status = 0;
  const std::vector<double> alone = forward(d, c, x, &status);
  ASSERT_EQ(status, 0) << plan;
  for (int64_t k = 0; k < c.count; k += c.count > 4 ? c.count / 4 : 1)
    EXPECT_LE(error_of(c, x, alone, k), zeb_test::log2_bound(static_cast<size_t>(c.n), 5.0)) << "transform " << k;
  std::vector<dfti_descriptor*> descs(kCallers, d);
  for (int t = 0; t < kCallers && !c.shared; ++t) ASSERT_NE(descs[t] = commit(c), nullptr);
  std::atomic<int> differing{0}, failed{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> callers;
  for (int t = 0; t < kCallers; ++t)
    callers.emplace_back([&, t] {
      while (!go.load(std::memory_order_acquire)) {
      }
      for (int i = 0; i < c.rounds; ++i) {
        int64_t st = 0;
        const std::vector<double> y = forward(descs[t], c, x, &st);
        if (st != 0) ++failed;
        else if (std::memcmp(y.data(), alone.data(), y.size() * sizeof(double)) != 0) ++differing;
      }
    });
  go.store(true, std::memory_order_release);
  for (std::thread& t : callers) t.join();
  EXPECT_EQ(failed.load(), 0) << plan;
  EXPECT_EQ(differing.load(), 0) << "of " << kCallers * c.rounds << " results: " << plan;
  for (int t = 0; t < kCallers && !c.shared; ++t) dfti_free_descriptor(&descs[t]);
  dfti_free_descriptor(&d);
}

TEST(CallersOnOneDescriptor, ComplexTeamsGiveOneCallersBits) {
  for (const Case& c : kCases) check(c);
}

TEST(CallersOnOneDescriptor, RealTeamsGiveOneCallersBits) {
  for (const Case& c : kRealCases) check(c);
}

}  // namespace
