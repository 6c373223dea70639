#include "service/thread_team.h"

#include <omp.h>
#include <pthread.h>
#include <sched.h>

#include <x86intrin.h>

#include <climits>
#include <new>

#include "service/team_service.h"
#include "service/thread_platform.h"
#include "service/thread_wait.h"

namespace {

// The offer that ends a helper.
constexpr int32_t kQuit = -1;

// A member that no helper has begun this long after it was offered, or an
// OpenMP thread that arrives this late, waited for a processor: longer than
// members of one call on an idle machine wait for one another.
constexpr uint64_t kLateTicks = uint64_t{1} << 17;

struct Pool;

struct alignas(64) Helper {
  // 0 when nothing is offered; the number of the call whose member `index`
  // is offered; kQuit.  The helper and the caller both take an offer by
  // putting 0 back, so exactly one of them runs the member.
  zeb_serv_wait_count offer;
  Pool* pool;
  int64_t index;
  pthread_t thread;
};

struct Pool {
  Helper** helpers = nullptr;  // helpers[k - 1] is offered member k
  int64_t count = 0, capacity = 0;
  int32_t call = 0;  // the current call's number, 1 to INT32_MAX
  zeb_serv_member_fn member = nullptr;
  void* job = nullptr;
  int64_t nthr = 0;
  zeb_serv_wait_count done{0, 0};      // members of the current call that returned
  zeb_serv_wait_count arrivals{0, 0};  // barrier arrivals in the current call
  uint64_t epoch = 0;
  // Where the calls run their members: on the helpers, or on the OpenMP
  // runtime's threads (see runtime_team).  `claims` has a word per member
  // of a call on the runtime's threads.
  bool on_runtime = false;
  int32_t* claims = nullptr;
  int64_t claim_capacity = 0;
  uint64_t offered_at = 0;        // when the current call's members were offered
  int32_t late = 0;               // whether a member of it began kLateTicks after that
  bool try_runtime = false;       // whether the next call asks if the runtime's threads run
  int32_t helper_calls_left = 0;  // helper calls before the runtime may be tried again
  int32_t failed_tries = 0;       // runtime tries that failed in a row
};

// The member the calling thread runs: its team, its number, the barriers it
// passed, and whether this team or one around it has several threads.
struct Member {
  Pool* pool;
  int64_t ithr, nthr;
  int32_t rounds;
  bool active;
};
thread_local Member* current = nullptr;

// The threads that run teams, helpers and the threads they help: while
// they outnumber the processors the process may use (as the OpenMP runtime
// counts them), a waiting member would spin on the processor that the one
// it waits for needs, so the waits spin briefly.
int64_t team_threads = 0;
void count_team_threads(int64_t change) {
  const int64_t now = __atomic_add_fetch(&team_threads, change, __ATOMIC_RELAXED);
  zeb_serv_wait_spin_briefly(now > omp_get_num_procs());
}

// The processor budget of the process: the callers running a team and the
// helpers they were given.  A caller always counts (it computes anyway); a
// helper is given only where that leaves no more of them than the
// processors the teams may run on, so that callers of the library on
// several threads at once share the processors instead of each taking a
// team as large as all of them.
int64_t busy = 0;

// Counts the caller in and takes helpers for up to `want` more members;
// the number taken.
int64_t take_processors(int64_t want) {
  const int64_t processors = zeb_serv_team_processors();
  int64_t now = __atomic_add_fetch(&busy, 1, __ATOMIC_ACQ_REL);
  for (;;) {
    const int64_t free = processors - now;
    const int64_t got = free < want ? free : want;
    if (got <= 0) return 0;
    if (__atomic_compare_exchange_n(&busy, &now, now + got, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) {
      if (zeb_serv_team_budget_watch) zeb_serv_team_budget_watch(now + got, processors);
      return got;
    }
  }
}
void give_back(int64_t helpers) { __atomic_sub_fetch(&busy, helpers + 1, __ATOMIC_ACQ_REL); }

// Counts the forks: a child process has none of its parent's helpers.
uint64_t fork_epoch = 0;
pthread_once_t fork_handler_once = PTHREAD_ONCE_INIT;
void forked() {
  __atomic_add_fetch(&fork_epoch, 1, __ATOMIC_RELAXED);
  __atomic_store_n(&team_threads, 0, __ATOMIC_RELAXED);
  __atomic_store_n(&busy, 0, __ATOMIC_RELAXED);
  zeb_serv_wait_spin_briefly(0);
}
void install_fork_handler() { pthread_atfork(nullptr, nullptr, forked); }
uint64_t epoch_now() { return __atomic_load_n(&fork_epoch, __ATOMIC_RELAXED); }

template <class F> void as_member(const Member& m, const F& f) {
  Member* outer = current;
  Member inner = m;
  current = &inner;
  f();
  current = outer;
}

void run_member(Pool* p, int64_t h) {
  if (zeb_serv_team_watch) zeb_serv_team_watch(h, p->nthr);
  as_member(Member{p, h, p->nthr, 0, true}, [&] { p->member(p->job, h, p->nthr); });
  zeb_serv_wait_count_add(&p->done);
}

void* helper_main(void* arg) {
  Helper* h = static_cast<Helper*>(arg);
  zeb_serv_plat_name_helper();
  for (;;) {
    int32_t offered = zeb_serv_wait_count_leave(&h->offer, 0);
    if (offered == kQuit) return nullptr;
    if (__atomic_compare_exchange_n(&h->offer.value, &offered, 0, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) {
      Pool* p = h->pool;
      if (__rdtsc() - p->offered_at >= kLateTicks) __atomic_store_n(&p->late, 1, __ATOMIC_RELAXED);
      run_member(p, h->index);
    }
  }
}

// The calling thread's helpers, ended with it.  A thread that ends inside a
// member (the process ending) leaves them be.
struct Owner {
  Pool* pool = nullptr;
  ~Owner() {
    Pool* p = pool;
    if (!p || current) return;
    const bool here = p->epoch == epoch_now();
    for (int64_t k = 0; here && k < p->count; ++k) zeb_serv_wait_count_set(&p->helpers[k]->offer, kQuit);
    for (int64_t k = 0; k < p->count; ++k) {
      if (here) pthread_join(p->helpers[k]->thread, nullptr);
      delete p->helpers[k];
    }
    if (here) count_team_threads(-(p->count + 1));
    delete[] p->helpers;
    delete[] p->claims;
    delete p;
  }
};
thread_local Owner owner;

Pool* own_pool() {
  pthread_once(&fork_handler_once, install_fork_handler);
  Pool*& p = owner.pool;
  // In a forked child the parent's helpers do not run: their pool is left.
  if (p && p->epoch != epoch_now()) p = nullptr;
  if (!p && (p = new (std::nothrow) Pool)) {
    p->epoch = epoch_now();
    count_team_threads(1);
  }
  return p;
}

// Where the runtime binds its threads to places, the processors of all its
// places (the calling thread may be bound to one of them); false where it
// binds none, and helpers run where the calling thread may.
bool places(cpu_set_t* set) {
  const int n = omp_get_num_places();
  if (n < 1 || omp_get_proc_bind() == omp_proc_bind_false) return false;
  CPU_ZERO(set);
  for (int p = 0; p < n; ++p) {
    const int k = omp_get_place_num_procs(p);
    int* ids = k > 0 ? new (std::nothrow) int[k] : nullptr;
    if (!ids) continue;
    omp_get_place_proc_ids(p, ids);
    for (int i = 0; i < k; ++i)
      if (ids[i] >= 0 && ids[i] < CPU_SETSIZE) CPU_SET(ids[i], set);
    delete[] ids;
  }
  return CPU_COUNT(set) > 0;
}

// Starts helpers until there are `want`; the number there are.
int64_t grow(Pool* p, int64_t want) {
  if (want > p->capacity) {
    const int64_t capacity = want > 2 * p->capacity ? want : 2 * p->capacity;
    Helper** helpers = new (std::nothrow) Helper*[capacity];
    if (!helpers) return p->count;
    for (int64_t k = 0; k < p->count; ++k) helpers[k] = p->helpers[k];
    delete[] p->helpers;
    p->helpers = helpers;
    p->capacity = capacity;
  }
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return p->count;
  cpu_set_t set;
  if (places(&set)) pthread_attr_setaffinity_np(&attr, sizeof set, &set);
  while (p->count < want) {
    Helper* h = new (std::nothrow) Helper{{0, 0}, p, p->count + 1, {}};
    if (!h) break;
    if (pthread_create(&h->thread, &attr, helper_main, h) != 0) {
      delete h;
      break;
    }
    p->helpers[p->count++] = h;
    count_team_threads(1);
  }
  pthread_attr_destroy(&attr);
  return p->count;
}

}  // namespace

namespace {

// After a try of the runtime's threads that failed, the calls that stay on
// the helpers before the next: 2, 4, ... up to 2^12 as tries keep failing
// (a late region costs the caller a time slice on a loaded machine).
constexpr int32_t kMostFailedTries = 12;

// The threads in a team call at the moment (those run on one member too):
// running, they are the library's, not the program's.
int64_t callers = 0;

// Right after the program's own OpenMP region the runtime's threads spin on
// the processors for some milliseconds, and our helpers get none of them:
// their members begin late.  The next call then looks whether threads of
// the process other than the library's callers and helpers are running;
// if so, it runs its members on the runtime's threads, which are running
// already, and so do the calls after it.  A region's end waits for every
// thread of it, so one that has to wait for a processor (the runtime's
// threads asleep, or another process's load) holds up the call: such a
// call sends the next ones back to the helpers.
bool may_use_runtime(int64_t team) {
  // Only a thread outside any OpenMP region starts one of the runtime's
  // teams, never in a forked child (the runtime there would wait for the
  // parent's threads), and no larger than the program's own regions.
  return omp_get_level() == 0 && epoch_now() == 0 && team <= omp_get_max_threads();
}

void failed_try(Pool* p) {
  p->on_runtime = false;
  if (p->failed_tries < kMostFailedTries) ++p->failed_tries;
  p->helper_calls_left = int32_t{1} << p->failed_tries;
}

bool claim(int32_t* word) {
  int32_t free = 0;
  return __atomic_compare_exchange_n(word, &free, 1, false, __ATOMIC_ACQ_REL, __ATOMIC_RELAXED);
}

// Whether this call runs on the runtime's threads.
bool runtime_call(Pool* p, int64_t team) {
  const bool asked = p->on_runtime || p->try_runtime;
  if (!asked || !may_use_runtime(team)) return p->on_runtime = p->try_runtime = false;
  if (p->try_runtime) {
    p->try_runtime = false;
    // The callers count this one, whom the states leave out.
    if (zeb_serv_plat_others_running() < __atomic_load_n(&callers, __ATOMIC_RELAXED)) {
      failed_try(p);
      return false;
    }
    p->on_runtime = true;
  }
  if (p->claim_capacity < team) {
    int32_t* claims = new (std::nothrow) int32_t[team];
    if (!claims) return false;
    delete[] p->claims;
    p->claims = claims;
    p->claim_capacity = team;
  }
  return true;
}

// Runs the call's members on a region of the runtime's threads: thread t
// takes member t, the caller member 0 and then every member not yet taken.
// A call whose threads did not all come in time sends the next ones back
// to the helpers.
void runtime_team(Pool* p, int64_t nthr) {
  int32_t* claims = p->claims;
  for (int64_t k = 0; k < nthr; ++k) claims[k] = 0;
  const uint64_t start = __rdtsc();
  uint64_t latest = start;
#pragma omp parallel num_threads(static_cast<int>(nthr))
  {
    const int64_t t = omp_get_thread_num();
    if (t == 0) {
      for (int64_t k = 0; k < nthr; ++k)
        if (claim(&claims[k])) run_member(p, k);
    } else {
      const uint64_t now = __rdtsc();
      uint64_t seen = __atomic_load_n(&latest, __ATOMIC_RELAXED);
      while (now > seen &&
             !__atomic_compare_exchange_n(&latest, &seen, now, true, __ATOMIC_RELAXED, __ATOMIC_RELAXED)) {
      }
      if (t < nthr && claim(&claims[t])) run_member(p, t);
    }
  }
  if (__atomic_load_n(&latest, __ATOMIC_RELAXED) - start < kLateTicks) p->failed_tries = 0;
  else failed_try(p);
}

// Offers members 1 and up to the helpers and runs member 0, then every
// member no helper has begun: a helper without a processor then delays
// only the members it has begun.  A member begun late asks the next call
// to try the runtime's threads.
void helper_team(Pool* p, int64_t nthr) {
  p->call = p->call == INT32_MAX ? 1 : p->call + 1;
  p->offered_at = __rdtsc();
  __atomic_store_n(&p->late, 0, __ATOMIC_RELAXED);
  for (int64_t k = 1; k < nthr; ++k) zeb_serv_wait_count_set(&p->helpers[k - 1]->offer, p->call);
  run_member(p, 0);
  for (int64_t k = 1; k < nthr; ++k) {
    int32_t call = p->call;
    if (__atomic_compare_exchange_n(&p->helpers[k - 1]->offer.value, &call, 0, false, __ATOMIC_ACQ_REL,
                                    __ATOMIC_RELAXED)) {
      if (__rdtsc() - p->offered_at >= kLateTicks) __atomic_store_n(&p->late, 1, __ATOMIC_RELAXED);
      run_member(p, k);
    }
  }
  zeb_serv_wait_count_reach(&p->done, static_cast<int32_t>(nthr));
  if (p->helper_calls_left > 0) --p->helper_calls_left;
  else p->try_runtime = __atomic_load_n(&p->late, __ATOMIC_RELAXED) != 0;
}

void team_call(int64_t team, zeb_serv_member_fn member, void* job, bool budgeted) {
  const bool nested = current && current->active;
  // Inside a region of the caller's own that may not fork again, as the
  // runtime would serialize a nested region.
  const bool serialized = omp_in_parallel() && omp_get_active_level() >= omp_get_max_active_levels();
  Pool* p = team < 2 || nested || serialized ? nullptr : own_pool();
  const bool runtime = p && runtime_call(p, team);
  int64_t nthr = p ? (runtime ? team : 1 + grow(p, team - 1)) : 1;
  if (nthr > team) nthr = team;
  // The members beyond the free processors run as fewer members: the
  // bodies take their shares from the team they are given.
  const int64_t helpers = nthr < 2 || !budgeted ? -1 : take_processors(nthr - 1);
  if (helpers >= 0) nthr = 1 + helpers;
  if (nthr < 2) {
    as_member(Member{nullptr, 0, 1, 0, nested}, [&] { member(job, 0, 1); });
    if (helpers >= 0) give_back(0);
    return;
  }
  p->member = member;
  p->job = job;
  p->nthr = nthr;
  __atomic_store_n(&p->done.value, 0, __ATOMIC_RELAXED);
  __atomic_store_n(&p->arrivals.value, 0, __ATOMIC_RELAXED);
  if (runtime) runtime_team(p, nthr);
  else helper_team(p, nthr);
  if (helpers >= 0) give_back(helpers);
}

void run(int64_t team, zeb_serv_member_fn member, void* job, bool budgeted) {
  __atomic_add_fetch(&callers, 1, __ATOMIC_RELAXED);
  team_call(team, member, job, budgeted);
  __atomic_sub_fetch(&callers, 1, __ATOMIC_RELAXED);
}

}  // namespace

extern "C" void zeb_serv_team_run(int64_t team, zeb_serv_member_fn member, void* job) { run(team, member, job, false); }

extern "C" void zeb_serv_team_run_shared(int64_t team, zeb_serv_member_fn member, void* job) {
  run(team, member, job, true);
}

extern "C" {
void (*zeb_serv_team_watch)(int64_t, int64_t) = nullptr;
void (*zeb_serv_team_budget_watch)(int64_t, int64_t) = nullptr;
}

extern "C" int32_t zeb_serv_in_team(void) { return current && current->active; }

extern "C" int64_t zeb_serv_team_member(void) { return current ? current->ithr : 0; }

extern "C" void zeb_serv_team_barrier(void) {
  Member* m = current;
  if (!m || m->nthr < 2) return;
  ++m->rounds;
  zeb_serv_wait_count_add(&m->pool->arrivals);
  zeb_serv_wait_count_reach(&m->pool->arrivals, static_cast<int32_t>(m->rounds * m->nthr));
}
