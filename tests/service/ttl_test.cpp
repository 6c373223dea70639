// Teams of the threading layer.  Runs with ZEB_NUM_THREADS=8 on a synthetic
// machine of eight cores, so the policy gives eight threads; dynamic
// adjustment is switched per test.
#include "service/service.h"
#include "tests/service/fake_machine.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr int kPolicyThreads = 8;

// Installed before main, ahead of the first (and only) topology probe.
struct EightCores {
  zeb_test::FakeMachine machine = zeb_test::plain_machine(kPolicyThreads);
  EightCores() { zeb_test::install_fake_machine(&machine); }
} eight_cores;

class Teams : public testing::Test {
 protected:
  void SetUp() override {
    zeb_serv_set_dynamic(1);
    ASSERT_EQ(zeb_serv_domain_max_threads(2), kPolicyThreads) << "run with ZEB_NUM_THREADS=8";
  }
};

// What the threads of one team saw.
struct Seen {
  std::atomic<int> calls{0};
  std::atomic<uint64_t> ithr_bits{0};
  std::atomic<int64_t> nthr{-1};
  std::atomic<bool> nthr_differs{false};
  std::atomic<bool> cells_bad{false};
  int64_t fail_thread = -1;  // this thread returns 5

  int64_t note(void* cells, int64_t ithr, int64_t nthr_seen) {
    ++calls;
    if (ithr >= 0 && ithr < 64) ithr_bits |= uint64_t(1) << ithr;
    int64_t expected = -1;
    if (!nthr.compare_exchange_strong(expected, nthr_seen) && expected != nthr_seen) nthr_differs = true;
    if (cells) {
      // Own cell: 64-byte aligned, zero on entry.
      unsigned char* cell = (unsigned char*)cells + 64 * ithr;
      if ((uintptr_t)cell % 64 != 0) cells_bad = true;
      for (int i = 0; i < 64; ++i)
        if (cell[i]) cells_bad = true;
      cell[0] = 1;
    }
    return ithr == fail_thread ? 5 : 0;
  }
};

int64_t plain_body(int64_t ithr, int64_t nthr, void* arg) { return ((Seen*)arg)->note(nullptr, ithr, nthr); }
int64_t syncable_body(void* cells, int64_t ithr, int64_t nthr, void* arg) {
  Seen& seen = *(Seen*)arg;
  if (!cells) seen.cells_bad = true;  // a team of several threads has cells to synchronise on
  return seen.note(cells, ithr, nthr);
}

enum Op { kTeam, kSyncable, kSyncableDynamic };
const char* const kOpName[] = {"ttl_parallel_team", "ttl_parallel_syncable_team",
                               "ttl_parallel_syncable_dynamic_team"};

int64_t run(Op op, int64_t n, Seen* seen) {
  switch (op) {
    case kTeam: return ttl_parallel_team(n, plain_body, seen);
    case kSyncable: return ttl_parallel_syncable_team(n, syncable_body, seen);
    default: return ttl_parallel_syncable_dynamic_team(n, syncable_body, seen);
  }
}

uint64_t first_bits(int k) { return k >= 64 ? ~uint64_t(0) : (uint64_t(1) << k) - 1; }

TEST_F(Teams, TeamSizes) {
  struct Case { Op op; bool dynamic; int64_t n; int team; };
  const Case cases[] = {
      {kTeam, true, 3, 3},           {kTeam, false, 3, 8},          {kTeam, true, 20, 8},
      {kTeam, false, 20, 8},         {kSyncable, true, 3, 3},       {kSyncable, false, 3, 8},
      {kSyncableDynamic, false, 2, 2}, {kSyncableDynamic, true, 5, 5}, {kSyncableDynamic, false, 20, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << kOpName[c.op] << " dynamic " << c.dynamic << " n " << c.n);
    zeb_serv_set_dynamic(c.dynamic);
    Seen seen;
    EXPECT_EQ(run(c.op, c.n, &seen), 0);
    EXPECT_EQ(seen.calls, c.team);
    EXPECT_EQ(seen.nthr, c.team);
    EXPECT_FALSE(seen.nthr_differs);
    EXPECT_EQ(seen.ithr_bits, first_bits(c.team));
    EXPECT_FALSE(seen.cells_bad);
  }
}

TEST_F(Teams, SingleItemRunsOnTheCallingThread) {
  for (Op op : {kTeam, kSyncable, kSyncableDynamic}) {
    SCOPED_TRACE(kOpName[op]);
    for (int64_t n : {1, 0, -3}) {
      struct Probe { Seen seen; std::thread::id thread; int level = -1; bool cells_null = false; } p;
      auto team = [](int64_t ithr, int64_t nthr, void* arg) -> int64_t {
        Probe& q = *(Probe*)arg;
        q.thread = std::this_thread::get_id();
        q.level = omp_get_level();
        return q.seen.note(nullptr, ithr, nthr);
      };
      auto syncable = [](void* cells, int64_t ithr, int64_t nthr, void* arg) -> int64_t {
        Probe& q = *(Probe*)arg;
        q.thread = std::this_thread::get_id();
        q.level = omp_get_level();
        q.cells_null = cells == nullptr;
        return q.seen.note(nullptr, ithr, nthr);
      };
      if (op == kTeam) ttl_parallel_team(n, team, &p);
      else if (op == kSyncable) ttl_parallel_syncable_team(n, syncable, &p);
      else ttl_parallel_syncable_dynamic_team(n, syncable, &p);
      EXPECT_EQ(p.seen.calls, 1);
      EXPECT_EQ(p.seen.ithr_bits, 1u);
      EXPECT_EQ(p.seen.nthr, 1);
      EXPECT_EQ(p.thread, std::this_thread::get_id());
      EXPECT_EQ(p.level, 0);  // not inside a parallel region
      EXPECT_EQ(p.cells_null, op != kTeam);
    }
  }
}

TEST_F(Teams, AFailingThreadsStatusIsReturned) {
  for (Op op : {kTeam, kSyncable, kSyncableDynamic}) {
    for (int64_t failing : {0, 3}) {
      SCOPED_TRACE(testing::Message() << kOpName[op] << " failing thread " << failing);
      Seen seen;
      seen.fail_thread = failing;
      EXPECT_EQ(run(op, 4, &seen), 5);
      EXPECT_EQ(seen.calls, 4);
    }
  }
}

TEST_F(Teams, ThreadsWaitOnEachOthersCells) {
  // Every thread raises its own cell and waits until all are raised: this
  // ends only if each thread has a cell of its own that the others see.
  for (bool dynamic : {true, false}) {
    zeb_serv_set_dynamic(dynamic);
    for (int round = 0; round < 2; ++round) {
      const int64_t result = ttl_parallel_syncable_team(
          8,
          [](void* cells, int64_t ithr, int64_t nthr, void*) -> int64_t {
            std::atomic<int64_t>* cell = (std::atomic<int64_t>*)((char*)cells + 64 * ithr);
            if (cell->load() != 0) return 1;  // left over from an earlier team
            cell->store(1, std::memory_order_release);
            for (int64_t t = 0; t < nthr; ++t) {
              auto* other = (std::atomic<int64_t>*)((char*)cells + 64 * t);
              while (other->load(std::memory_order_acquire) == 0) std::this_thread::yield();
            }
            return 0;
          },
          nullptr);
      EXPECT_EQ(result, 0);
    }
  }
}

TEST_F(Teams, Barrier) {
  std::vector<std::atomic<int>> arrived(kPolicyThreads);
  struct Shared { std::vector<std::atomic<int>>* arrived; std::atomic<int> early{0}; } shared{&arrived};
  const int64_t result = ttl_parallel_team(
      kPolicyThreads,
      [](int64_t ithr, int64_t nthr, void* arg) -> int64_t {
        Shared& s = *(Shared*)arg;
        (*s.arrived)[ithr].store(1);
        ttl_barrier(0);
        for (int64_t t = 0; t < nthr; ++t)
          if ((*s.arrived)[t].load() == 0) ++s.early;
        ttl_barrier(-1);  // returns at once, whatever the others do
        return 0;
      },
      &shared);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(shared.early, 0);
  ttl_barrier(0);  // outside a team: nothing to wait for
}

TEST_F(Teams, NestedTeamHasOneThread) {
  Seen inner;
  const int64_t result = ttl_parallel_team(
      2,
      [](int64_t ithr, int64_t, void* arg) -> int64_t {
        return ithr == 0 ? ttl_parallel_team(4, plain_body, arg) : 0;
      },
      &inner);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(inner.calls, 1);
  EXPECT_EQ(inner.nthr, 1);
}

// Run again with ZEB_NUM_THREADS=100: a team of a hundred threads has more
// cells than the layer keeps on the stack.
TEST(LargeTeams, EveryThreadHasACell) {
  zeb_serv_set_dynamic(0);
  const int64_t team = zeb_serv_domain_max_threads(2);
  if (team <= 64) GTEST_SKIP() << "needs a policy of more than 64 threads";
  Seen seen;
  EXPECT_EQ(ttl_parallel_syncable_team(3, syncable_body, &seen), 0);
  EXPECT_EQ(seen.calls, team);
  EXPECT_FALSE(seen.cells_bad);
}

void* no_memory(size_t) { return nullptr; }

// Without memory for more cells the team is the 64 the stack holds: it
// still runs, every thread on a cell of its own, and answers the body's 0.
TEST(LargeTeams, ATeamShortOfMemoryForItsCellsStillRuns) {
  zeb_serv_set_dynamic(0);
  if (zeb_serv_domain_max_threads(2) <= 64) GTEST_SKIP() << "needs a policy of more than 64 threads";
  Seen seen;
  zeb_serv_alloc_hooks.malloc = no_memory;
  const int64_t st = ttl_parallel_syncable_team(3, syncable_body, &seen);
  zeb_serv_alloc_hooks.malloc = std::malloc;
  EXPECT_EQ(st, 0);
  EXPECT_EQ(seen.calls, 64);
  EXPECT_FALSE(seen.cells_bad);
}

int32_t other_get_dynamic() { return 42; }
int64_t sentinel_cache_size() { return -7; }

TEST_F(Teams, ThreadingRecord) {
  zeb_serv_threading_record record = {};
  record.cache_size = sentinel_cache_size;  // the constructors' slot: left alone
  zeb_serv_install_threading(&record);
  EXPECT_EQ(record.cache_size, &sentinel_cache_size);
  ASSERT_TRUE(record.get_dynamic && record.set_dynamic && record.fft_max_threads && record.cores_per_package &&
              record.num_packages && record.parallel_team && record.parallel_syncable_team &&
              record.parallel_syncable_dynamic_team && record.barrier && record.in_parallel);
  record.set_dynamic(0);
  EXPECT_EQ(record.get_dynamic(), 0);
  EXPECT_EQ(zeb_serv_get_dynamic(), 0);
  record.set_dynamic(3);
  EXPECT_EQ(record.get_dynamic(), 1);
  EXPECT_EQ(record.fft_max_threads(), kPolicyThreads);
  EXPECT_EQ(record.num_packages(), kPolicyThreads);  // one per core on the synthetic machine
  EXPECT_EQ(record.cores_per_package(), 1);
  EXPECT_EQ(record.in_parallel(), 0);
  EXPECT_EQ(zeb_serv_slot_cache_size(), (int64_t)zeb_serv_cache_size(0));
  Seen seen;
  EXPECT_EQ(record.parallel_team(3, plain_body, &seen), 0);
  EXPECT_EQ(seen.calls, 3);

  // A record already filled keeps its slots.
  zeb_serv_threading_record filled = {};
  filled.get_dynamic = other_get_dynamic;
  zeb_serv_install_threading(&filled);
  EXPECT_EQ(filled.get_dynamic, &other_get_dynamic);
  EXPECT_EQ(filled.parallel_team, nullptr);
}

}  // namespace
