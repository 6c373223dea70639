#include "service/thread_wait.h"

#include <x86intrin.h>

#include "service/thread_platform.h"

namespace {
// Some tens of microseconds of time-stamp counter: members of one call on
// an idle machine wait less than that for one another, and a preempted
// member is away far longer.
constexpr uint64_t kSpinTicks = uint64_t{1} << 17;
// About a microsecond: with more team threads than processors the thread
// awaited may be waiting for the very processor a spinner holds.
constexpr uint64_t kBriefSpinTicks = uint64_t{1} << 11;
int32_t spin_briefly = 0;

int32_t load(const zeb_serv_wait_count* c) { return __atomic_load_n(&c->value, __ATOMIC_ACQUIRE); }

// Waits until done(value) holds, or a sleep(value) ended and stop() holds,
// and returns the value last read.
template <class Done, class Sleep, class Stop>
int32_t wait_until(zeb_serv_wait_count* c, const Done& done, const Sleep& sleep, const Stop& stop) {
  int32_t v = load(c);
  if (done(v)) return v;
  const uint64_t ticks = __atomic_load_n(&spin_briefly, __ATOMIC_RELAXED) ? kBriefSpinTicks : kSpinTicks;
  const uint64_t start = __rdtsc();
  do {
    for (int i = 0; i < 64; ++i) {
      if (done(v = load(c))) return v;
      _mm_pause();
    }
  } while (__rdtsc() - start < ticks);
  for (;;) {
    // Counted in before the value is read again: the storer's read of the
    // sleepers follows its store of the value (both sequentially
    // consistent), so either this read sees the new value or the storer
    // sees this sleeper and wakes it.
    __atomic_add_fetch(&c->sleepers, 1, __ATOMIC_SEQ_CST);
    v = __atomic_load_n(&c->value, __ATOMIC_SEQ_CST);
    if (!done(v)) sleep(v);
    __atomic_sub_fetch(&c->sleepers, 1, __ATOMIC_RELAXED);
    if (done(v = load(c)) || stop()) return v;
  }
}
int32_t never() { return 0; }

void wake(zeb_serv_wait_count* c) {
  if (zeb_serv_wait_ops.stored) zeb_serv_wait_ops.stored(&c->value);
  if (__atomic_load_n(&c->sleepers, __ATOMIC_SEQ_CST) > 0) zeb_serv_wait_ops.wake_all(&c->value);
}
}  // namespace

extern "C" void zeb_serv_wait_count_reach(zeb_serv_wait_count* c, int32_t target) {
  wait_until(
      c, [target](int32_t v) { return v >= target; },
      [c](int32_t v) { zeb_serv_wait_ops.wait_while(&c->value, v); }, never);
}

extern "C" void zeb_serv_wait_count_add(zeb_serv_wait_count* c) {
  __atomic_add_fetch(&c->value, 1, __ATOMIC_SEQ_CST);
  wake(c);
}

extern "C" int32_t zeb_serv_wait_count_leave(zeb_serv_wait_count* c, int32_t seen, zeb_serv_life* life) {
  return wait_until(
      c, [seen](int32_t v) { return v != seen; },
      [c, life](int32_t v) { zeb_serv_wait_ops.wait_while_held(life, &c->value, v); },
      [life] { return zeb_serv_life_ended(life) != 0; });
}

extern "C" void zeb_serv_wait_count_set(zeb_serv_wait_count* c, int32_t value) {
  __atomic_store_n(&c->value, value, __ATOMIC_SEQ_CST);
  wake(c);
}

extern "C" void zeb_serv_wait_spin_briefly(int32_t on) { __atomic_store_n(&spin_briefly, on != 0, __ATOMIC_RELAXED); }
