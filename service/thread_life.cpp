#include "service/thread_life.h"

#include <errno.h>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <climits>

namespace {
// The robust mutex's lock word, which the system's lock and the kernel's
// thread end share: the holder's identifier while it holds the mutex, with
// FUTEX_WAITERS once someone sleeps on it; 0 once it let the mutex go;
// FUTEX_OWNER_DIED and no identifier once it ended holding it.  Nobody but
// the holder ever locks the mutex, so a word that no longer says held
// never does again.
uint32_t* word(zeb_serv_life* life) { return reinterpret_cast<uint32_t*>(&life->mutex.__data.__lock); }
uint32_t load(zeb_serv_life* life) { return __atomic_load_n(word(life), __ATOMIC_ACQUIRE); }
bool held(uint32_t w) { return (w & FUTEX_TID_MASK) != 0 && (w & FUTEX_OWNER_DIED) == 0; }

// futex_waitv (Linux 5.16) as the kernel reads it, spelled out since the
// kernel headers of older systems lack it: x86-64's call number, and one
// entry per word (FUTEX_32: a 32-bit word).
constexpr long kFutexWaitv = 449;
struct WaitEntry {
  uint64_t value, address;
  uint32_t flags, reserved;
};
constexpr uint32_t kWord32 = 2;
}  // namespace

extern "C" int32_t zeb_serv_life_hold(zeb_serv_life* life) {
  pthread_mutexattr_t attr;
  if (pthread_mutexattr_init(&attr) != 0) return -1;
  const bool made = pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST) == 0 &&
                    pthread_mutex_init(&life->mutex, &attr) == 0;
  pthread_mutexattr_destroy(&attr);
  if (made && pthread_mutex_lock(&life->mutex) == 0) return 0;
  if (made) pthread_mutex_destroy(&life->mutex);
  return -1;
}

extern "C" void zeb_serv_life_end(zeb_serv_life* life) {
  pthread_mutex_unlock(&life->mutex);
  pthread_mutex_destroy(&life->mutex);
}

extern "C" int32_t zeb_serv_life_ended(zeb_serv_life* life) { return !held(load(life)); }

// The kernel, as it ends a thread that holds a robust mutex, and the
// system's unlock each wake one sleeper on the lock word (a shared wake),
// and only where FUTEX_WAITERS says one sleeps: a sleeper sets that bit as
// the system's own lock does before it sleeps there, and whoever sees the
// end wakes the rest.
extern "C" void zeb_serv_life_wait(zeb_serv_life* life, const int32_t* p, int32_t expected) {
  uint32_t* lock = word(life);
  uint32_t w = load(life);
  while (held(w) && (w & FUTEX_WAITERS) == 0 &&
         !__atomic_compare_exchange_n(lock, &w, w | FUTEX_WAITERS, false, __ATOMIC_SEQ_CST, __ATOMIC_ACQUIRE)) {
  }
  if (held(w)) {
    const WaitEntry on[2] = {
        {static_cast<uint32_t>(expected), reinterpret_cast<uintptr_t>(p), kWord32 | FUTEX_PRIVATE_FLAG, 0},
        {w | FUTEX_WAITERS, reinterpret_cast<uintptr_t>(lock), kWord32, 0}};
    if (syscall(kFutexWaitv, on, 2, 0, nullptr, 0) < 0 && errno != EAGAIN && errno != EINTR) {
      // Without the call (an older kernel, or a filter that refuses it):
      // a sleep on p alone that ends after a second, for the caller to
      // look at the holder again.
      static const timespec kLongest = {1, 0};
      syscall(SYS_futex, p, FUTEX_WAIT_PRIVATE, expected, &kLongest, nullptr, 0);
      return;
    }
    w = load(life);
  }
  if (!held(w)) syscall(SYS_futex, lock, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
}

extern "C" void zeb_serv_life_destroy(zeb_serv_life* life) { pthread_mutex_destroy(&life->mutex); }
