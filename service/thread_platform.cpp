#include "service/thread_platform.h"
#include "service/platform.h"
#include "service/service.h"

#include <omp.h>
#include <pthread.h>
#include <linux/futex.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>


#include <climits>

namespace {
thread_local uint64_t remembered_thread_id = 0;
uint64_t forks = 0;

// A forked child has one thread, the one that called fork(): a lock that
// another thread held at that moment would stay held in the child for ever.
// The service lock, the library's one lock, is therefore taken before the
// fork and released on both sides after it.  What else a thread holds for a
// while mends itself in the child: a table being made and a busy flag (a
// user-thread slot, a descriptor's shared scratch) carry the fork count of
// the process whose thread holds them, and the team threads' pools have a
// handler of their own.
void before_fork() { zeb_serv_lock(); }
void after_fork_in_parent() { zeb_serv_unlock(); }
void after_fork_in_child() {
  remembered_thread_id = 0;  // the thread that forked has another identifier here
  __atomic_store_n(&forks, forks + 1, __ATOMIC_RELAXED);
  zeb_serv_unlock();
}
// Installed as the library loads, before any thread can take the lock.
__attribute__((constructor)) void install_fork_handlers() {
  pthread_atfork(before_fork, after_fork_in_parent, after_fork_in_child);
}

// The functions a thread asked to be called when it ends, in plain
// thread-local data with nothing to destroy: registering them takes no
// allocation that could fail past an answer.  A key of the system's thread
// data, made as the library loads, calls them: its destructor runs after
// every thread_local destructor of the thread, and again for a key set by
// another key's destructor.
constexpr int kExitCalls = 4;
struct ExitCalls {
  void (*fn[kExitCalls])(void);
  int count;
  bool ended;  // the calls ran: the thread is ending
};
thread_local ExitCalls exit_calls{};
pthread_key_t exit_key;
bool have_exit_key = false;

void run_exit_calls(void*) {
  ExitCalls& c = exit_calls;
  c.ended = true;
  while (c.count > 0) c.fn[--c.count]();
}
__attribute__((constructor)) void make_exit_key() { have_exit_key = pthread_key_create(&exit_key, run_exit_calls) == 0; }
}  // namespace

extern "C" uint64_t zeb_serv_plat_thread_id_cached(void) {
  if (remembered_thread_id == 0) remembered_thread_id = zeb_serv_platform_thread_id();
  return remembered_thread_id;
}

extern "C" int32_t zeb_serv_plat_at_thread_exit(void (*fn)(void)) {
  ExitCalls& c = exit_calls;
  for (int k = 0; k < c.count; ++k)
    if (c.fn[k] == fn) return 0;
  if (c.ended || !have_exit_key || c.count == kExitCalls) return -1;
  if (c.count == 0 && pthread_setspecific(exit_key, &c) != 0) return -1;
  c.fn[c.count++] = fn;
  return 0;
}


extern "C" uint64_t zeb_serv_plat_forks(void) { return __atomic_load_n(&forks, __ATOMIC_RELAXED); }

extern "C" void zeb_serv_plat_wait_while(const int32_t* p, int32_t expected) {
  syscall(SYS_futex, p, FUTEX_WAIT_PRIVATE, expected, nullptr, nullptr, 0);
}

extern "C" void zeb_serv_plat_wake_all(const int32_t* p) {
  syscall(SYS_futex, p, FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

extern "C" {
zeb_serv_wait_ops_t zeb_serv_wait_ops = {zeb_serv_plat_wait_while, zeb_serv_plat_wake_all, nullptr, zeb_serv_life_wait};
}

namespace {
constexpr char kHelperName[] = "zeb-team";
}  // namespace

extern "C" void zeb_serv_plat_name_helper(pthread_t thread) { pthread_setname_np(thread, kHelperName); }

namespace {

thread_local cpu_set_t saved_affinity;
thread_local bool have_saved_affinity = false;

// The processors the library's teams may run on.  Where the OpenMP runtime
// has places (OMP_PLACES, OMP_PROC_BIND) it binds its threads to them,
// whatever the calling thread's own affinity, which binding narrows to one
// place: their union.  Without places a team's threads inherit the calling
// thread's affinity.
bool team_processors(cpu_set_t* set) {
  CPU_ZERO(set);
  const int places = omp_get_num_places();
  if (places <= 0) return sched_getaffinity(0, sizeof *set, set) == 0;
  int ids[CPU_SETSIZE];
  for (int p = 0; p < places; ++p) {
    const int k = omp_get_place_num_procs(p);
    if (k < 1 || k > CPU_SETSIZE) continue;
    omp_get_place_proc_ids(p, ids);
    for (int j = 0; j < k; ++j)
      if (ids[j] >= 0 && ids[j] < CPU_SETSIZE) CPU_SET(ids[j], set);
  }
  return true;
}

void linux_masks(uint64_t* process, uint64_t* system, int32_t* usable) {
  long online = sysconf(_SC_NPROCESSORS_ONLN);
  if (online < 1) online = 1;
  *system = online >= 64 ? ~uint64_t(0) : (uint64_t(1) << online) - 1;
  cpu_set_t set;
  *process = 0;
  *usable = 0;
  if (!team_processors(&set)) return;
  for (int i = 0; i < 64 && i < CPU_SETSIZE; ++i)
    if (CPU_ISSET(i, &set)) *process |= uint64_t(1) << i;
  *usable = CPU_COUNT(&set);
}

// Not the OpenMP runtime's count: that one counts the processors of the
// process's affinity mask.
int32_t linux_num_procs() {
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online < 1 ? 1 : online > INT32_MAX ? INT32_MAX : (int32_t)online;
}

int32_t linux_pin(int32_t cpu) {
  if (cpu < 0 || cpu >= CPU_SETSIZE) return -1;
  if (!have_saved_affinity) {
    if (pthread_getaffinity_np(pthread_self(), sizeof saved_affinity, &saved_affinity) != 0) return -1;
  }
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(cpu, &one);
  if (pthread_setaffinity_np(pthread_self(), sizeof one, &one) != 0) return -1;
  have_saved_affinity = true;
  return 0;
}

void linux_restore() {
  if (!have_saved_affinity) return;
  pthread_setaffinity_np(pthread_self(), sizeof saved_affinity, &saved_affinity);
  have_saved_affinity = false;
}

void linux_yield() { sched_yield(); }

}  // namespace

extern "C" {
zeb_serv_affinity_ops_t zeb_serv_affinity_ops = {linux_masks, linux_num_procs, linux_pin, linux_restore,
                                                 linux_yield};
}
