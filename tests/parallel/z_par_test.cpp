// The complex parallel drivers: every split of a batch and every spread of
// one transform over a team gives the serial driver's result bit for bit;
// the split rules on their worked examples; null data; team bounds; a
// held-back member's transforms taken by the others.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "dft/parallel/par_split.h"
#include "dft/parallel/z_par.h"
#include "dfti/dispatch_rows.h"
#include "tests/complex1d/internals.h"
#include "tests/complex1d/support.h"
#include "tests/service/fake_machine.h"

using namespace z1d_test;

namespace {

// Teams of up to 8 on any machine: where it has fewer processors the
// library's probe is shown eight, and the budget has the caller run the
// members it holds back.
const bool g_eight_shown = zeb_test::ensure_processors(8);

std::vector<int64_t> shares(int64_t f, int64_t n, bool large, zeb_par_share* left) {
  std::vector<int64_t> counts;
  for (int64_t h = 0; h < n; ++h) {
    const zeb_par_batch_split s = zeb_par_split_batch(f, n, h, large);
    counts.push_back(s.share.count);
    if (h == 0) *left = s.leftover;
  }
  return counts;
}

}  // namespace

TEST(ComplexParallelSplit, WorkedExamples) {
  struct Case {
    int64_t f, n;
    bool large;
    std::vector<int64_t> counts;
    int64_t left_start, left_count;
  };
  const Case cases[] = {
      {10, 4, false, {3, 3, 3, 1}, 0, 0}, {10, 4, true, {2, 2, 2, 2}, 8, 2}, {11, 4, true, {3, 3, 3, 2}, 0, 0},
      {5, 4, false, {2, 2, 1, 0}, 0, 0},  {2, 8, true, {0, 0, 0, 0, 0, 0, 0, 0}, 0, 2},
      {9, 4, false, {3, 3, 3, 0}, 0, 0},  {7, 1, true, {7}, 0, 0},
  };
  for (const Case& c : cases) {
    zeb_par_share left{};
    EXPECT_EQ(shares(c.f, c.n, c.large, &left), c.counts) << c.f << " over " << c.n;
    EXPECT_EQ(left.start, c.left_start) << c.f << " over " << c.n;
    EXPECT_EQ(left.count, c.left_count) << c.f << " over " << c.n;
  }
  // Shares are contiguous: 10 over 4 starts at 0, 3, 6, 9.
  for (int64_t h = 0; h < 4; ++h) EXPECT_EQ(zeb_par_block_share(10, 4, h).start, 3 * h);
}

TEST(ComplexParallelSplit, InsideTest) {
  // 2^18 elements in place (2^19 words), two transforms: inside with eight
  // threads, over the transforms with three; 2^17 elements only with four or
  // more cores per package.
  EXPECT_TRUE(zeb_par_inside(int64_t{1} << 19, 2, 8, 2));
  EXPECT_FALSE(zeb_par_inside(int64_t{1} << 19, 2, 3, 2));
  EXPECT_FALSE(zeb_par_inside(int64_t{1} << 18, 2, 8, 2));
  EXPECT_TRUE(zeb_par_inside(int64_t{1} << 18, 2, 8, 4));
  EXPECT_FALSE(zeb_par_inside((int64_t{1} << 17) - 1, 2, 8, 4));
}

namespace {

struct Layout {
  std::vector<int64_t> n;  // lengths, the first one innermost (the chain's order)
  bool padded;             // one spare element after every line of each dimension
};

// The stride array (offset, then the outermost dimension's stride first)
// and the elements one transform spans.
std::vector<int64_t> strides_of(const Layout& l, int64_t* span) {
  const size_t r = l.n.size();
  std::vector<int64_t> s(r + 1, 0);
  int64_t step = 1;
  for (size_t k = 0; k < r; ++k) {
    s[r - k] = step;
    step *= l.n[k] + (l.padded ? 1 : 0);
  }
  *span = step;
  return s;
}

dfti_descriptor* make(const Layout& l, int64_t count, bool in_place, int64_t cap, int64_t* span) {
  dfti_descriptor* d = nullptr;
  EXPECT_EQ(build().ctor(&d, DFTI_DOUBLE, DFTI_COMPLEX_DOMAIN, static_cast<int32_t>(l.n.size()), l.n.data()), 0);
  if (!d) return nullptr;
  d->candidate_list = build().list;
  std::vector<int64_t> s = strides_of(l, span);
  EXPECT_EQ(dfti_set_value(d, DFTI_INPUT_STRIDE_ARRAY, s.data()), 0);
  EXPECT_EQ(dfti_set_value(d, DFTI_OUTPUT_STRIDE_ARRAY, s.data()), 0);
  EXPECT_EQ(dfti_set_value(d, DFTI_TRANSFORM_COUNT, count), 0);
  EXPECT_EQ(dfti_set_value(d, DFTI_INPUT_TRANSFORM_DISTANCE, *span), 0);
  EXPECT_EQ(dfti_set_value(d, DFTI_OUTPUT_TRANSFORM_DISTANCE, *span), 0);
  EXPECT_EQ(dfti_set_value(d, DFTI_PLACEMENT, in_place ? DFTI_IN_PLACE_MODE : DFTI_NOT_INPLACE), 0);
  EXPECT_EQ(dfti_set_value(d, DFTI_THREAD_CAP, cap), 0);
  EXPECT_EQ(dfti_commit_descriptor(d), 0);
  return d;
}

// Forward then backward through the public entries, and the same through
// the serial batch driver on the same committed descriptor: the arrays after
// each step, the parallel ones first.
struct Results {
  std::vector<cd> forward, backward, serial_forward, serial_backward;
};

Results run(const Layout& l, int64_t count, bool in_place, int64_t cap, bool large_footprint) {
  int64_t span = 0;
  dfti_descriptor* d = make(l, count, in_place, cap, &span);
  if (!d) return {};
  // The footprint bit decides the leftover rule of the batch split: setting
  // it sends leftover transforms through the spread inside one transform.
  if (large_footprint) d->flags |= ZEB_DFT_FLAG_LARGE_FOOTPRINT;
  const std::vector<cd> x0 = zeb_test::random_complex(static_cast<size_t>(span * count), 3);
  Results r;
  std::vector<cd> x = x0, y(x.size());
  // One thread, or a single transform that a candidate of its own computes
  // (no chain kernels planned): the parallel drivers are not reached.
  if (d->thread_count == 1 || !d->plan.node_forward) {
    dfti_free_descriptor(&d);
    return r;
  }
  if (in_place) {
    EXPECT_EQ(dfti_compute_forward(d, x.data()), 0);
    r.forward = x;
    EXPECT_EQ(dfti_compute_backward(d, x.data()), 0);
    r.backward = x;
    x = x0;
    EXPECT_EQ(zeb_dft_compute_forward_z_dispatch(d, x.data(), count, d->workspace), 0);
    r.serial_forward = x;
    EXPECT_EQ(zeb_dft_compute_backward_z_dispatch(d, x.data(), count, d->workspace), 0);
    r.serial_backward = x;
  } else {
    EXPECT_EQ(dfti_compute_forward(d, x.data(), y.data()), 0);
    r.forward = y;
    EXPECT_EQ(dfti_compute_backward(d, y.data(), x.data()), 0);
    r.backward = x;
    x = x0;
    std::fill(y.begin(), y.end(), cd());
    EXPECT_EQ(zeb_dft_compute_forward_z_out_dispatch(d, x.data(), y.data(), count, d->workspace), 0);
    r.serial_forward = y;
    EXPECT_EQ(zeb_dft_compute_backward_z_out_dispatch(d, y.data(), x.data(), count, d->workspace), 0);
    r.serial_backward = x;
  }
  dfti_free_descriptor(&d);
  return r;
}

bool same_bits(const std::vector<cd>& a, const std::vector<cd>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(cd)) == 0);
}

}  // namespace

TEST(ComplexParallelDrivers, EqualTheSerialDriverBitForBit) {
  const Layout layouts[] = {{{12}, false}, {{6, 5}, false},       {{5, 7}, true},         {{4, 3, 5}, false},
                            {{3, 4, 6}, true}, {{3, 2, 4, 5}, false}, {{2, 3, 2, 5}, true}};
  for (const Layout& l : layouts)
    for (int64_t count : {1, 3, 17, 1000})
      for (bool in_place : {true, false}) {
        for (int64_t team : {1, 2, 3, 8})
          for (bool large : {false, true}) {
            SCOPED_TRACE(testing::Message() << l.n.size() << "-D" << (l.padded ? " padded" : "") << " count "
                                            << count << (in_place ? " in place" : " out of place") << " team "
                                            << team << (large ? " large" : ""));
            const Results r = run(l, count, in_place, team, large);
            EXPECT_TRUE(same_bits(r.forward, r.serial_forward)) << "forward";
            EXPECT_TRUE(same_bits(r.backward, r.serial_backward)) << "backward";
          }
      }
}

TEST(ComplexParallelDrivers, SpreadInsideLargeTransforms) {
  // Two transforms of 2^16 elements on eight threads take the spread inside
  // each transform when the machine has four or more cores per package, and
  // the split over the transforms otherwise; both equal the serial result.
  for (const Layout& l : {Layout{{256, 256}, false}, Layout{{64, 32, 32}, false}})
    for (bool in_place : {true, false}) {
      SCOPED_TRACE(testing::Message() << l.n.size() << "-D" << (in_place ? " in place" : " out of place"));
      const Results r = run(l, 2, in_place, 8, false);
      EXPECT_TRUE(same_bits(r.forward, r.serial_forward));
      EXPECT_TRUE(same_bits(r.backward, r.serial_backward));
    }
}

TEST(ComplexParallelDrivers, NullDataAnswersThree) {
  int64_t span = 0;
  dfti_descriptor* d = make({{6, 5}, false}, 4, false, 4, &span);
  ASSERT_NE(d, nullptr);
  std::vector<cd> x(static_cast<size_t>(span * 4), cd(1, 2)), y = x;
  const auto before = y;
  EXPECT_EQ(zeb_dft_compute_forward_z_out_par(&d, nullptr, y.data()), 3);
  EXPECT_EQ(zeb_dft_compute_backward_z_out_par(&d, x.data(), nullptr), 3);
  EXPECT_EQ(zeb_dft_compute_forward_z_par(&d, nullptr), 3);
  EXPECT_EQ(zeb_dft_compute_backward_z_par(&d, nullptr), 3);
  EXPECT_TRUE(same_bits(y, before));
  dfti_free_descriptor(&d);
}

namespace {

// A node kernel that notes the threads it runs on and the work areas it is
// given, and can fail one transform.
struct Probe {
  static std::mutex& lock() {
    static std::mutex m;
    return m;
  }
  static std::set<std::thread::id>& threads() {
    static std::set<std::thread::id> s;
    return s;
  }
  static std::set<void*>& works() {
    static std::set<void*> s;
    return s;
  }
  static int32_t kernel(void*, void*, dfti_descriptor*, void* work) {
    std::lock_guard<std::mutex> g(lock());
    threads().insert(std::this_thread::get_id());
    works().insert(work);
    return 0;
  }
};

}  // namespace

TEST(ComplexParallelDrivers, TeamsStayWithinTheThreadCap) {
  for (int64_t cap : {2, 3}) {
    int64_t span = 0;
    dfti_descriptor* d = make({{64}, false}, 1000, true, cap, &span);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->thread_count, cap);
    d->plan.node_forward = Probe::kernel;
    Probe::threads().clear();
    Probe::works().clear();
    std::vector<cd> x(static_cast<size_t>(span * 1000));
    EXPECT_EQ(dfti_compute_forward(d, x.data()), 0);
    EXPECT_LE(static_cast<int64_t>(Probe::threads().size()), cap);
    for (void* w : Probe::works()) {
      const char* lo = static_cast<char*>(d->workspace);
      EXPECT_TRUE(w == nullptr || (w >= lo && static_cast<char*>(w) < lo + cap * d->plan.thread_work_size));
    }
    dfti_free_descriptor(&d);
  }
}

namespace {

// A node kernel that notes which thread computed each transform of a batch;
// the calling thread, which runs member 0, is held back at its first
// transform until another thread has computed one of member 0's share (or
// 10 seconds pass).  A helper done with its own share takes member 0's from
// its end, the whole of it where the caller has not begun (as on one busy
// processor), so the caller is the one held, not transform 0's thread.
struct Held {
  static constexpr int64_t kCount = 1000;
  static inline const cd* base = nullptr;
  static inline int64_t span = 0;
  static inline std::thread::id caller;
  static inline bool held = false;
  static inline std::mutex lock;
  static inline std::condition_variable taken;
  static inline std::vector<std::thread::id> by;
  static inline std::vector<int> times;
  static bool others_took_member_0s() {
    for (int64_t k = 0; k < kCount / 2; ++k)
      if (times[k] != 0 && by[k] != caller) return true;
    return false;
  }
  static int32_t kernel(void* in, void*, dfti_descriptor*, void*) {
    const int64_t t = (static_cast<const cd*>(in) - base) / span;
    std::unique_lock<std::mutex> g(lock);
    by[t] = std::this_thread::get_id();
    ++times[t];
    taken.notify_all();
    if (by[t] == caller && !held) {
      held = true;
      taken.wait_for(g, std::chrono::seconds(10), others_took_member_0s);
    }
    return 0;
  }
};

}  // namespace

TEST(ComplexParallelDrivers, AHeldBackMembersTransformsGoToTheOthers) {
  int64_t span = 0;
  dfti_descriptor* d = make({{64}, false}, Held::kCount, true, 2, &span);
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d->thread_count, 2);
  std::vector<cd> x(static_cast<size_t>(span * Held::kCount));
  d->plan.node_forward = Held::kernel;
  Held::base = x.data();
  Held::span = span;
  Held::caller = std::this_thread::get_id();
  Held::held = false;
  Held::by.assign(Held::kCount, std::thread::id());
  Held::times.assign(Held::kCount, 0);
  EXPECT_EQ(dfti_compute_forward(d, x.data()), 0);
  for (int64_t t = 0; t < Held::kCount; ++t) EXPECT_EQ(Held::times[t], 1) << "transform " << t;
  int64_t others = 0;
  for (int64_t t = 0; t < Held::kCount / 2; ++t) others += Held::by[t] != Held::caller;
  EXPECT_GT(others, 0) << "no other thread took any of the held-back member's transforms";
  dfti_free_descriptor(&d);
}

TEST(ComplexParallelDrivers, RanksAboveSevenAreRefusedAtCommit) {
  // The thread bodies walk at most seven dimensions.
  const std::vector<int64_t> lengths(8, 2);
  dfti_descriptor* d = nullptr;
  ASSERT_EQ(build().ctor(&d, DFTI_DOUBLE, DFTI_COMPLEX_DOMAIN, 8, lengths.data()), 0);
  d->candidate_list = build().list;
  ASSERT_EQ(dfti_set_value(d, DFTI_TRANSFORM_COUNT, int64_t{3}), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_INPUT_TRANSFORM_DISTANCE, int64_t{256}), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_THREAD_CAP, int64_t{4}), 0);
  EXPECT_EQ(dfti_commit_descriptor(d), 6);
  dfti_free_descriptor(&d);
}
