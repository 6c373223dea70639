// Every team that serves a transform (the large real team, the four-step,
// the parallel power-of-two drivers, split storage on a team, and the
// batches of each family) against the plan one thread runs, layout by
// layout: offsets on either side, strides other than 1 and negative, in
// place and out of place.  A team commits exactly what one thread commits,
// each direction answers what one thread's answers, and a call that answers
// 0 is held to the long-double reference, writes nothing but its output and,
// where the commit kept the one-thread plan, gives one thread's bits.  The
// suite runs this program with ZEB_NUM_THREADS=8 and ZEB_DYNAMIC=false, so
// that DFTI_THREAD_CAP alone sets the team.
#include <gtest/gtest.h>

#include <string>

#include "dfti/dfti.h"
#include "tests/dfti/layout_calls.h"
#include "service/service.h"
#include "tests/support/plan_trace.h"
#include "tests/service/fake_machine.h"
#include "tests/support/reference_dft.h"

namespace {

using namespace zeb_layout;

// Teams of up to 8 on any machine: where it has fewer processors the
// library's probe is shown eight, and the budget has the caller run the
// members it holds back.
const bool g_eight_shown = zeb_test::ensure_processors(8);

// Sets of processor classes: on which the row's cap of 8 must run a team
// (on eight processors), and on which the team gives one thread's bits.
constexpr int kNone = 0, kAll = 0x3f, kSse = 0x0f;

struct Row {
  const char* name;
  Layout layout;
  int team_classes;
  // The team runs the one-thread plan's kernels on shares of the work (a
  // batch, split storage), so its results are one thread's bit for bit.
  int same_bits;
  // Out of place, the output arrays are the input arrays.
  bool one_array = false;
};

constexpr int64_t kReal = 32768, kH = kReal / 2 + 1;
constexpr int64_t kLong = 16384, kMixed = 24576, kSplit = 32768;

const Row kRows[] = {
    // The large real team, in place: with complex values the two offsets
    // must keep the ratio of a double to a complex value.
    {"real in place", {R, IN, CC, kReal, 1, {0, 1}, {0, 1}, 0, 0}, kAll, kNone},
    {"real in place, complex side at 1", {R, IN, CC, kReal, 1, {0, 1}, {1, 1}, 0, 0}, kNone, kNone},
    {"real in place, complex side at 9", {R, IN, CC, kReal, 1, {0, 1}, {9, 1}, 0, 0}, kNone, kNone},
    {"real in place, real side at 2, complex side at 1", {R, IN, CC, kReal, 1, {2, 1}, {1, 1}, 0, 0}, kNone, kNone},
    {"real in place, real side at 1, complex side at 2", {R, IN, CC, kReal, 1, {1, 1}, {2, 1}, 0, 0}, kNone, kNone},
    {"real in place, both sides at 2", {R, IN, CC, kReal, 1, {2, 1}, {2, 1}, 0, 0}, kNone, kNone},
    {"real in place, stride 2", {R, IN, CC, kReal, 1, {0, 2}, {0, 1}, 0, 0}, kNone, kNone},
    {"real in place packed", {R, IN, PACKED, kReal, 1, {0, 1}, {0, 1}, 0, 0}, kAll, kNone},
    {"real in place packed, output offset 3 (unread)", {R, IN, PACKED, kReal, 1, {0, 1}, {3, 1}, 0, 0}, kAll, kNone},
    {"real in place packed at 1", {R, IN, PACKED, kReal, 1, {1, 1}, {1, 1}, 0, 0}, kNone, kNone},
    // Out of place.
    {"real", {R, OUT, CC, kReal, 1, {0, 1}, {0, 1}, 0, 0}, kAll, kNone},
    {"real, input at 1", {R, OUT, CC, kReal, 1, {1, 1}, {0, 1}, 0, 0}, kNone, kNone},
    {"real, output at 1", {R, OUT, CC, kReal, 1, {0, 1}, {1, 1}, 0, 0}, kNone, kNone},
    {"real, input stride 2", {R, OUT, CC, kReal, 1, {0, 2}, {0, 1}, 0, 0}, kNone, kNone},
    {"real, output stride -1", {R, OUT, CC, kReal, 1, {0, 1}, {kH - 1, -1}, 0, 0}, kNone, kNone},
    {"real packed", {R, OUT, PACKED, kReal, 1, {0, 1}, {0, 1}, 0, 0}, kAll, kNone},
    {"real packed, output at 5", {R, OUT, PACKED, kReal, 1, {0, 1}, {5, 1}, 0, 0}, kNone, kNone},
    // One long complex transform: the four-step, and out of place on the
    // SSE classes the parallel power-of-two drivers; at the AVX classes no
    // team pays at this length, and the rows keep the one-thread plan.
    {"complex", {C, OUT, CC, kLong, 1, {0, 1}, {0, 1}, 0, 0}, kSse, kNone},
    {"complex, input at 1", {C, OUT, CC, kLong, 1, {1, 1}, {0, 1}, 0, 0}, kSse, kNone},
    {"complex, output at 3", {C, OUT, CC, kLong, 1, {0, 1}, {3, 1}, 0, 0}, kSse, kNone},
    {"complex, input stride 2", {C, OUT, CC, kLong, 1, {0, 2}, {0, 1}, 0, 0}, kNone, kNone},
    {"complex, input stride -1", {C, OUT, CC, kLong, 1, {kLong - 1, -1}, {0, 1}, 0, 0}, kNone, kNone},
    {"complex in place", {C, IN, CC, kLong, 1, {0, 1}, {0, 1}, 0, 0}, kSse, kNone},
    {"complex in place at 5, output values unread", {C, IN, CC, kLong, 1, {5, 1}, {2, 3}, 0, 0}, kSse, kNone},
    {"complex in place, stride 2", {C, IN, CC, kLong, 1, {0, 2}, {0, 2}, 0, 0}, kNone, kNone},
    {"complex mixed", {C, OUT, CC, kMixed, 1, {0, 1}, {0, 1}, 0, 0}, kAll, kNone},
    {"complex mixed, both sides at 1", {C, OUT, CC, kMixed, 1, {1, 1}, {1, 1}, 0, 0}, kAll, kNone},
    {"complex mixed in place at 7", {C, IN, CC, kMixed, 1, {7, 1}, {0, 1}, 0, 0}, kSse, kNone},
    // One split-storage transform (at this length no class's rule plans a
    // team: the rows keep the one-thread plan).
    {"split", {C, OUT, SPLIT, kSplit, 1, {0, 1}, {0, 1}, 0, 0}, kNone, kAll},
    {"split, input at 1", {C, OUT, SPLIT, kSplit, 1, {1, 1}, {0, 1}, 0, 0}, kNone, kAll},
    {"split, output at 2", {C, OUT, SPLIT, kSplit, 1, {0, 1}, {2, 1}, 0, 0}, kNone, kAll},
    {"split, output stride 2", {C, OUT, SPLIT, kSplit, 1, {0, 1}, {0, 2}, 0, 0}, kNone, kAll},
    {"split in place", {C, IN, SPLIT, kSplit, 1, {0, 1}, {0, 1}, 0, 0}, kNone, kAll},
    {"split in place at 3", {C, IN, SPLIT, kSplit, 1, {3, 1}, {0, 1}, 0, 0}, kNone, kAll},
    {"split in place, stride -1", {C, IN, SPLIT, kSplit, 1, {kSplit - 1, -1}, {0, 1}, 0, 0}, kNone, kAll},
    // Out of place on one array (or pair) for both sides laid out alike.
    {"complex, one array", {C, OUT, CC, kLong, 1, {0, 1}, {0, 1}, 0, 0}, kSse, kNone, true},
    {"complex mixed, one array", {C, OUT, CC, kMixed, 1, {1, 1}, {1, 1}, 0, 0}, kAll, kNone, true},
    {"split, one pair of arrays", {C, OUT, SPLIT, kSplit, 1, {0, 1}, {0, 1}, 0, 0}, kNone, kAll, true},
    {"real, one array", {R, OUT, CC, kReal, 1, {0, 1}, {0, 1}, 0, 0}, kAll, kNone, true},
    {"real packed, one array", {R, OUT, PACKED, kReal, 1, {0, 1}, {0, 1}, 0, 0}, kAll, kNone, true},
    {"complex batch, one array", {C, OUT, CC, 64, 256, {0, 1}, {0, 1}, 64, 64}, kAll, kAll, true},
    {"split batch, one pair of arrays", {C, OUT, SPLIT, 16, 256, {0, 1}, {0, 1}, 16, 16}, kAll, kAll, true},
    // Batches.
    {"complex batch", {C, OUT, CC, 64, 256, {0, 1}, {0, 1}, 64, 64}, kAll, kAll},
    {"complex batch at 1 and 2", {C, OUT, CC, 64, 256, {1, 1}, {2, 1}, 64, 64}, kAll, kAll},
    {"complex batch, interleaved input", {C, OUT, CC, 64, 256, {0, 256}, {0, 1}, 1, 64}, kAll, kAll},
    {"complex batch, output distance -64", {C, OUT, CC, 64, 256, {0, 1}, {255 * 64, 1}, 64, -64}, kAll, kAll},
    {"complex batch in place at 3", {C, IN, CC, 64, 256, {3, 1}, {0, 1}, 65, 0}, kAll, kAll},
    {"complex batch of 96", {C, OUT, CC, 96, 64, {0, 1}, {0, 1}, 96, 96}, kAll, kAll},
    {"complex batch of 96 at 1 and 2", {C, OUT, CC, 96, 64, {1, 1}, {2, 1}, 96, 97}, kAll, kAll},
    {"complex batch of 96 in place at 5", {C, IN, CC, 96, 64, {5, 1}, {0, 1}, 96, 0}, kAll, kAll},
    {"split batch", {C, OUT, SPLIT, 16, 256, {0, 1}, {0, 1}, 16, 16}, kAll, kAll},
    {"split batch at 1 and 2", {C, OUT, SPLIT, 16, 256, {1, 1}, {2, 1}, 16, 17}, kAll, kAll},
    {"split batch, interleaved", {C, OUT, SPLIT, 16, 256, {0, 256}, {0, 256}, 1, 1}, kAll, kAll},
    {"split batch in place at 3, stride 2", {C, IN, SPLIT, 16, 256, {3, 2}, {0, 1}, 32, 0}, kAll, kAll},
    {"real batch", {R, OUT, CC, 64, 256, {0, 1}, {0, 1}, 66, 66}, kAll, kAll},
    {"real batch at 1 and 2", {R, OUT, CC, 64, 256, {1, 1}, {2, 1}, 66, 67}, kAll, kAll},
    {"real batch in place", {R, IN, CC, 64, 256, {0, 1}, {0, 1}, 66, 33}, kAll, kAll},
    {"real batch in place, real side at 2, complex side at 1", {R, IN, CC, 64, 256, {2, 1}, {1, 1}, 66, 33}, kAll, kAll},
    {"real batch in place, real side at 1, complex side at 2", {R, IN, CC, 64, 256, {1, 1}, {2, 1}, 66, 33}, kAll, kAll},
    {"real batch in place, rows crossing", {R, IN, CC, 64, 256, {0, 1}, {0, 1}, 66, 66}, kAll, kAll},
    {"real batch in place, complex side at 1", {R, IN, CC, 64, 256, {0, 1}, {1, 1}, 66, 33}, kNone, kAll},
    {"real batch in place packed at 1", {R, IN, PACKED, 64, 256, {1, 1}, {0, 1}, 66, 66}, kAll, kAll},
    {"real batch packed, interleaved output", {R, OUT, PACKED, 64, 256, {0, 1}, {0, 256}, 64, 1}, kAll, kAll},
};

struct Commit {
  int64_t status = -1, threads = 0;
  std::string plan;
  Outcome forward, backward;
};

Commit commit_and_run(const Layout& l, bool one_array, int64_t cap) {
  Commit c;
  dfti_descriptor* d = nullptr;
  if (dfti_create_descriptor_1d_double(&d, l.domain, l.n) != 0) return c;
  c.status = configure(d, l);
  if (c.status == 0) c.status = dfti_set_value(d, DFTI_THREAD_CAP, cap);
  if (c.status == 0) c.status = dfti_commit_descriptor(d);
  c.plan = zeb_test::plan_of(d);
  if (c.status == 0) {
    dfti_get_value(d, DFTI_THREAD_CAP, &c.threads);
    Arrays a = arrays_for(l);
    const int parts = l.storage == SPLIT ? 2 : 1;
    if (one_array)
      for (int i = 0; i < parts; ++i) a.at[parts + i] = a.at[i];
    c.forward = run_direction(d, l, a, true);
    c.backward = run_direction(d, l, a, false);
  }
  dfti_free_descriptor(&d);
  return c;
}

// One direction on a team against the same direction on one thread.
void compare(const Outcome& team, const Outcome& one, bool same_plan, double bound) {
  ASSERT_EQ(team.status, one.status);
  if (team.status != 0) {
    EXPECT_TRUE(team.unchanged) << "a refused call wrote";
    return;
  }
  EXPECT_LE(team.error, bound);
  EXPECT_EQ(team.wrote_outside, -1) << "wrote outside its output";
  if (same_plan) {
    EXPECT_TRUE(team.buffer == one.buffer) << "not the one-thread bits";
  }
}

TEST(TeamLayouts, EveryTeamTakesTheLayoutsOneThreadTakesAndComputesThemRight) {
  const int cls = zeb_serv_cpu_type();
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.name);
    const Commit one = commit_and_run(r.layout, r.one_array, 1);
    SCOPED_TRACE("one thread: " + one.plan);
    const double bound = zeb_test::log2_bound((size_t)r.layout.n, 5.0);
    if (one.status == 0) {
      // The one-thread plan is held to the reference too.
      for (const Outcome* o : {&one.forward, &one.backward})
        if (o->status == 0) {
          EXPECT_LE(o->error, bound);
          EXPECT_EQ(o->wrote_outside, -1);
        }
    }
    for (int64_t cap : {2, 4, 8}) {
      const Commit team = commit_and_run(r.layout, r.one_array, cap);
      SCOPED_TRACE("cap " + std::to_string(cap) + ": " + team.plan);
      EXPECT_EQ(team.status, one.status);
      if (team.status != 0 || one.status != 0) continue;
      const bool same_plan = team.threads == 1 || ((r.same_bits >> cls) & 1);
      {
        SCOPED_TRACE("forward");
        compare(team.forward, one.forward, same_plan, bound);
      }
      {
        SCOPED_TRACE("backward");
        compare(team.backward, one.backward, same_plan, bound);
      }
    }
  }
}

// Which rows form a team at cap 8 is a matter of eight members.
TEST(TeamLayouts, RowsOfTheClassFormATeamAtCapEight) {
  const int cls = zeb_serv_cpu_type();
  for (const Row& r : kRows) {
    if (((r.team_classes >> cls) & 1) == 0) continue;
    dfti_descriptor* d = nullptr;
    ASSERT_EQ(dfti_create_descriptor_1d_double(&d, r.layout.domain, r.layout.n), 0);
    int64_t threads = 0;
    EXPECT_EQ(configure(d, r.layout), 0) << r.name;
    EXPECT_EQ(dfti_set_value(d, DFTI_THREAD_CAP, int64_t{8}), 0) << r.name;
    EXPECT_EQ(dfti_commit_descriptor(d), 0) << r.name;
    dfti_get_value(d, DFTI_THREAD_CAP, &threads);
    EXPECT_GT(threads, 1) << r.name << ": no team formed, " << zeb_test::plan_of(d);
    dfti_free_descriptor(&d);
  }
}

}  // namespace
