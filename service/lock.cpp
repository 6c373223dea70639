// The service lock: a word taken by compare-and-exchange from 0 to 1.
#include <emmintrin.h>

#include <atomic>

#include "service/service.h"

namespace {
std::atomic<int32_t> lock_word{0};
}

extern "C" void zeb_serv_lock(void) {
  int32_t expected = 0;
  while (!lock_word.compare_exchange_weak(expected, 1, std::memory_order_acquire,
                                          std::memory_order_relaxed)) {
    expected = 0;
    // Let a sibling hardware thread run while the holder finishes its stores.
    _mm_pause();
  }
}

extern "C" void zeb_serv_unlock(void) { lock_word.store(0, std::memory_order_release); }
