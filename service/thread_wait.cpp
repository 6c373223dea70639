#include "service/thread_wait.h"

#include <x86intrin.h>

#include "service/thread_platform.h"

namespace {
// Some tens of microseconds of time-stamp counter: members of one call on
// an idle machine wait less than that for one another, and a preempted
// member is away far longer.
constexpr uint64_t kSpinTicks = uint64_t{1} << 17;

bool reached(const zeb_serv_wait_count* c, int32_t target) {
  return __atomic_load_n(&c->value, __ATOMIC_ACQUIRE) >= target;
}
}  // namespace

extern "C" void zeb_serv_wait_count_reach(zeb_serv_wait_count* c, int32_t target) {
  if (reached(c, target)) return;
  const uint64_t start = __rdtsc();
  do {
    for (int i = 0; i < 64; ++i) {
      if (reached(c, target)) return;
      _mm_pause();
    }
  } while (__rdtsc() - start < kSpinTicks);
  for (;;) {
    // Counted in before the value is read again: the adder's read of the
    // sleepers follows its store of the value (both sequentially
    // consistent), so either this read sees the new value or the adder
    // sees this sleeper and wakes it.
    __atomic_add_fetch(&c->sleepers, 1, __ATOMIC_SEQ_CST);
    const int32_t v = __atomic_load_n(&c->value, __ATOMIC_SEQ_CST);
    if (v < target) zeb_serv_plat_wait_while(&c->value, v);
    __atomic_sub_fetch(&c->sleepers, 1, __ATOMIC_RELAXED);
    if (reached(c, target)) return;
  }
}

extern "C" void zeb_serv_wait_count_add(zeb_serv_wait_count* c) {
  __atomic_add_fetch(&c->value, 1, __ATOMIC_SEQ_CST);
  if (__atomic_load_n(&c->sleepers, __ATOMIC_SEQ_CST) > 0) zeb_serv_plat_wake_all(&c->value);
}
