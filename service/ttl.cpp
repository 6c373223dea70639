/* The threading layer: runs a caller's function once on every thread of a
 * team whose size follows the thread-count policy, and hands back a non-zero
 * result of any thread.  The team's threads are the library's own
 * (service/thread_team.h). */
#include "service/service.h"
#include "service/team_service.h"
#include "service/thread_team.h"

#include <omp.h>

#include <string.h>

#include <atomic>

namespace {

constexpr int32_t kFftDomain = 2;
constexpr int64_t kCellBytes = 64;
// Cells of teams up to this size live on the caller's stack; larger teams
// take theirs from the heap, so that a large thread count set in the
// environment cannot overflow a thread's stack.
constexpr int64_t kStackCells = 64;
// A member gets at least 2^14 points: with fewer, the team's start and join
// cost more than the member's share of the work saves.
constexpr int kPointsPerMemberLog2 = 14;

// How a team runs (thread_team.h): without the processor budget, or on it
// as the whole team.
using TeamRun = void (*)(int64_t, zeb_serv_member_fn, void*);

// Runs body(ithr, nthr) on a team of `team` threads and returns the last
// non-zero result stored.  Inside a team, or inside an OpenMP region that
// may not fork again, the team is serialized (with nthr = 1, but for a
// whole team).
template <class Body> int64_t run_team(int64_t team, const Body& body, TeamRun how = zeb_serv_team_run) {
  struct Job {
    const Body* body;
    std::atomic<int64_t> result;
  } job{&body, {0}};
  how(team,
      [](void* arg, int64_t ithr, int64_t nthr) {
        Job& j = *static_cast<Job*>(arg);
        const int64_t r = (*j.body)(ithr, nthr);
        if (r != 0) j.result.store(r, std::memory_order_relaxed);
      },
      &job);
  return job.result.load(std::memory_order_relaxed);
}

int64_t bounded_team(int64_t n) {
  const int64_t fft = zeb_serv_domain_max_threads(kFftDomain);
  return n < fft ? n : fft;
}

int64_t policy_team(int64_t n) {
  int64_t team = zeb_serv_domain_max_threads(kFftDomain);
  if (team > n && zeb_serv_get_dynamic()) team = n;
  return team;
}

// Zeroed 64-byte cells, one cache line per thread of the team.
int64_t run_syncable(int64_t team, ttl_syncable_team_fn fn, void* arg) {
  alignas(64) unsigned char local[kStackCells * kCellBytes];
  void* cells = local;
  if (team > kStackCells) cells = zeb_serv_calloc((uint64_t)team, kCellBytes, 64);
  // Short of memory for the cells, the team shrinks to those on the stack:
  // a team may always be smaller than asked, and no caller's call fails
  // after an earlier team of it has written.
  if (!cells) {
    cells = local;
    team = kStackCells;
  }
  if (cells == local) memset(local, 0, (size_t)(team * kCellBytes));
  const int64_t result =
      run_team(team, [&](int64_t ithr, int64_t nthr) { return fn(cells, ithr, nthr, arg); });
  if (cells != local) zeb_serv_free(cells);
  return result;
}

}  // namespace

extern "C" int64_t ttl_parallel_team(int64_t n, ttl_team_fn fn, void* arg) {
  if (n < 2) return fn(0, 1, arg);
  return run_team(policy_team(n), [&](int64_t ithr, int64_t nthr) { return fn(ithr, nthr, arg); });
}

extern "C" int64_t ttl_parallel_syncable_team(int64_t n, ttl_syncable_team_fn fn, void* arg) {
  if (n < 2) return fn(nullptr, 0, 1, arg);
  return run_syncable(policy_team(n), fn, arg);
}

extern "C" int64_t ttl_parallel_syncable_dynamic_team(int64_t n, ttl_syncable_team_fn fn, void* arg) {
  if (n < 2) return fn(nullptr, 0, 1, arg);
  return run_syncable(bounded_team(n), fn, arg);
}

extern "C" int64_t zeb_serv_run_planned(int64_t team, ttl_team_fn fn, void* arg) {
  // No commit plans more members than the processors, probed once, so this
  // changes no plan's shares; a larger count is no plan's, and its members
  // would only take turns on the caller.
  const int64_t processors = zeb_serv_team_processors();
  if (team > processors) team = processors;
  if (team < 2) return fn(0, 1, arg);
  if (zeb_serv_get_dynamic() && omp_in_parallel()) {
    // Inside an active region with dynamic adjustment on, as the count read
    // back there says, the caller runs the members in turn, with the shares
    // (and so the values) of the planned team.
    int64_t result = 0;
    for (int64_t k = 0; k < team; ++k)
      if (const int64_t r = fn(k, team, arg)) result = r;
    return result;
  }
  return run_team(team, [&](int64_t ithr, int64_t nthr) { return fn(ithr, nthr, arg); }, zeb_serv_team_run_whole);
}

extern "C" int64_t ttl_team_for_points(int64_t requested, int64_t points) {
  const int64_t most = points >> kPointsPerMemberLog2;
  const int64_t team = requested < most ? requested : most;
  return team > 1 ? team : 1;
}

extern "C" void ttl_barrier(int64_t x) {
  if (x >= 0) zeb_serv_team_barrier();
}
