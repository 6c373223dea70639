#include "service/thread_team.h"

#include <omp.h>
#include <pthread.h>
#include <sched.h>

#include <climits>
#include <new>

#include "service/team_service.h"
#include "service/thread_life.h"
#include "service/thread_platform.h"
#include "service/thread_wait.h"

namespace {

// The offer that ends a helper.
constexpr int32_t kQuit = -1;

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
  bool meet = false;  // whether the current call's members may meet at the barrier
  zeb_serv_wait_count done{0, 0};      // members of the current call that returned
  zeb_serv_wait_count arrivals{0, 0};  // barrier arrivals in the current call
  uint64_t epoch = 0;
  // Held by the owning thread from the pool's making: the helpers of a
  // thread whose exit call never ran (registered in a destructor round the
  // system no longer makes) see it ended and end too.
  zeb_serv_life life;
  int64_t retired = 0;  // helpers that saw their owner end without them
};

// The member the calling thread runs: the team whose barrier it meets at
// (null where the members do not meet), its number, the barriers it
// passed, and whether this team or one around it has several threads.
struct Member {
  Pool* pool;
  int64_t ithr, nthr;
  int32_t rounds;
  bool active;
};
thread_local Member* current = nullptr;

// The calling thread's helpers.  Plain thread-local data, with nothing to
// destroy: the thread's exit call (thread_platform.h) ends them, or, where
// that call never runs, they end themselves (helper_main).
thread_local Pool* owned = nullptr;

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
  as_member(Member{p->meet ? p : nullptr, h, p->nthr, 0, true}, [&] { p->member(p->job, h, p->nthr); });
  zeb_serv_wait_count_add(&p->done);
}

void delete_pool(Pool* p) {
  for (int64_t k = 0; k < p->count; ++k) delete p->helpers[k];
  delete[] p->helpers;
  delete p;
}

// A helper whose owner ended without its exit call: nobody will join it,
// and the last one to go frees the pool.
void retire(Pool* p) {
  pthread_detach(pthread_self());
  if (__atomic_add_fetch(&p->retired, 1, __ATOMIC_ACQ_REL) < p->count) {
    count_team_threads(-1);
    return;
  }
  count_team_threads(-2);  // with the owner
  zeb_serv_life_destroy(&p->life);
  delete_pool(p);
}

void* helper_main(void* arg) {
  Helper* h = static_cast<Helper*>(arg);
  for (;;) {
    int32_t offered = zeb_serv_wait_count_leave(&h->offer, 0, &h->pool->life);
    if (offered == kQuit) return nullptr;
    if (offered == 0) {
      retire(h->pool);
      return nullptr;
    }
    if (__atomic_compare_exchange_n(&h->offer.value, &offered, 0, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
      run_member(h->pool, h->index);
  }
}

// The thread's exit call: ends its helpers.  A later team call of the
// thread runs on it alone (own_pool makes no pool once the thread ends).
void end_own_pool() {
  Pool* p = owned;
  owned = nullptr;
  // In a forked child the parent's helpers do not run: their pool is left.
  if (!p || p->epoch != epoch_now()) return;
  for (int64_t k = 0; k < p->count; ++k) zeb_serv_wait_count_set(&p->helpers[k]->offer, kQuit);
  for (int64_t k = 0; k < p->count; ++k) pthread_join(p->helpers[k]->thread, nullptr);
  count_team_threads(-(p->count + 1));
  zeb_serv_life_end(&p->life);
  delete_pool(p);
}

// The calling thread's pool; null where it has none and cannot have one
// (out of memory, or the thread is ending): its calls then run on it alone.
Pool* own_pool() {
  pthread_once(&fork_handler_once, install_fork_handler);
  if (owned && owned->epoch != epoch_now()) owned = nullptr;
  if (owned) return owned;
  // The exit call is registered before the pool exists, so that no pool
  // can outlive its thread.
  if (zeb_serv_plat_at_thread_exit(end_own_pool) != 0) return nullptr;
  Pool* p = new (std::nothrow) Pool;
  if (!p) return nullptr;
  if (zeb_serv_life_hold(&p->life) != 0) {
    delete p;
    return nullptr;
  }
  p->epoch = epoch_now();
  count_team_threads(1);
  return owned = p;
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

// Starts helpers until there are `want`; the number there are.  A helper
// that cannot be started (no memory, no thread left to the process) leaves
// the team smaller.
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
    zeb_serv_plat_name_helper(h->thread);
    p->helpers[p->count++] = h;
    count_team_threads(1);
  }
  pthread_attr_destroy(&attr);
  return p->count;
}

// How a call's members may run: on helpers without a budget, or always as
// the whole team, the budget bounding only how many of them helpers run.
enum class Mode { kOwn, kWhole };

// Offers members 1 to `offered` to the helpers and runs member 0, then every
// member no helper has begun: a helper without a processor then delays
// only the members it has begun.
void helper_team(Pool* p, int64_t offered) {
  const int64_t nthr = p->nthr;
  p->call = p->call == INT32_MAX ? 1 : p->call + 1;
  for (int64_t k = 1; k <= offered; ++k) zeb_serv_wait_count_set(&p->helpers[k - 1]->offer, p->call);
  run_member(p, 0);
  for (int64_t k = 1; k < nthr; ++k) {
    int32_t call = p->call;
    if (k > offered || __atomic_compare_exchange_n(&p->helpers[k - 1]->offer.value, &call, 0, false,
                                                   __ATOMIC_ACQ_REL, __ATOMIC_RELAXED))
      run_member(p, k);
  }
  zeb_serv_wait_count_reach(&p->done, static_cast<int32_t>(nthr));
}

void run(int64_t team, zeb_serv_member_fn member, void* job, Mode mode) {
  const bool nested = current && current->active;
  // Inside a region of the caller's own that may not fork again, as the
  // runtime would serialize a nested region.
  const bool serialized = omp_in_parallel() && omp_get_active_level() >= omp_get_max_active_levels();
  Pool* p = team < 2 || nested || serialized ? nullptr : own_pool();
  const int64_t started = p ? grow(p, team - 1) : 0;
  int64_t helpers = started < team - 1 ? started : team - 1;
  const bool budgeted = mode != Mode::kOwn && helpers > 0;
  if (budgeted) helpers = take_processors(helpers);
  const int64_t nthr = mode == Mode::kWhole && team > 1 ? team : 1 + helpers;
  if (helpers > 0) {
    p->member = member;
    p->job = job;
    p->nthr = nthr;
    p->meet = mode == Mode::kOwn;
    __atomic_store_n(&p->done.value, 0, __ATOMIC_RELAXED);
    __atomic_store_n(&p->arrivals.value, 0, __ATOMIC_RELAXED);
    helper_team(p, helpers);
  } else {
    // The calling thread alone: members that do not meet run one after
    // another, with the shares of the whole team.
    for (int64_t k = 0; k < nthr; ++k) {
      if (nthr > 1 && zeb_serv_team_watch) zeb_serv_team_watch(k, nthr);
      as_member(Member{nullptr, k, nthr, 0, nested || nthr > 1}, [&] { member(job, k, nthr); });
    }
  }
  if (budgeted) give_back(helpers);
}

}  // namespace

extern "C" void zeb_serv_team_run(int64_t team, zeb_serv_member_fn member, void* job) {
  run(team, member, job, Mode::kOwn);
}

extern "C" void zeb_serv_team_run_whole(int64_t team, zeb_serv_member_fn member, void* job) {
  run(team, member, job, Mode::kWhole);
}

extern "C" {
void (*zeb_serv_team_watch)(int64_t, int64_t) = nullptr;
void (*zeb_serv_team_budget_watch)(int64_t, int64_t) = nullptr;
}

extern "C" int32_t zeb_serv_in_team(void) { return current && current->active; }

extern "C" int64_t zeb_serv_team_member(void) { return current ? current->ithr : 0; }

extern "C" void zeb_serv_team_barrier(void) {
  Member* m = current;
  // Members that do not meet may run one after another on the caller: a
  // whole team's (no pool to meet at), and any team's the caller runs alone.
  if (!m || m->nthr < 2 || !m->pool) return;
  ++m->rounds;
  zeb_serv_wait_count_add(&m->pool->arrivals);
  zeb_serv_wait_count_reach(&m->pool->arrivals, static_cast<int32_t>(m->rounds * m->nthr));
}
