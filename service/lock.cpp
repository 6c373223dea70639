// The service lock: a word taken by compare-and-exchange from 0 to 1, that
// a thread which cannot take it after a short spin marks 2 and sleeps on.
// Its holders only store a few words, but a holder may lose its processor,
// and threads ending together would then spin on the processor it needs.
#include <emmintrin.h>

#include "service/service.h"
#include "service/thread_platform.h"

namespace {
// 0 free, 1 held, 2 held with threads asleep on it.
int32_t lock_word = 0;
constexpr int kSpins = 128;
}  // namespace

extern "C" void zeb_serv_lock(void) {
  for (int spin = 0; spin < kSpins; ++spin) {
    int32_t expected = 0;
    if (__atomic_compare_exchange_n(&lock_word, &expected, 1, true, __ATOMIC_ACQUIRE, __ATOMIC_RELAXED)) return;
    // Let a sibling hardware thread run while the holder finishes its stores.
    _mm_pause();
  }
  while (__atomic_exchange_n(&lock_word, 2, __ATOMIC_ACQUIRE) != 0) zeb_serv_plat_wait_while(&lock_word, 2);
}

extern "C" void zeb_serv_unlock(void) {
  if (__atomic_exchange_n(&lock_word, 0, __ATOMIC_RELEASE) == 2) zeb_serv_plat_wake_all(&lock_word);
}
