// The build-independent pieces of the large parallel real transform: the
// split of N into two factors and the team's combining-tree barrier.
#include <immintrin.h>
#include <x86intrin.h>

#include "dft/real1d/large_real.h"
#include "service/thread_platform.h"

extern "C" void zeb_dft_d1d_parallel_split(uint64_t length, uint64_t* count, uint64_t* n) {
  uint64_t r = length / 2, c = 1, m = 2;
  // Factors 3 and 5 first, in pairs, so that lengths of the form 2 * 9k or
  // 2 * 25k keep both factors divisible by them.
  if (r % 9 == 0) c = 3, m = 6, r /= 9;
  if (r % 25 == 0) c *= 5, m *= 5, r /= 25;
  // The remaining primes in ascending order, each to the shorter factor
  // while the count stays within 512; n gets what the count cannot take.
  for (uint64_t p = 2; r > 1;) {
    while (r % p != 0) ++p;
    r /= p;
    if (c < m && (c == 1 || c * p <= 512))
      c *= p;
    else
      m *= p;
  }
  *count = c;
  *n = m;
}

namespace {

constexpr int64_t kCellWords = 8;  // 64 bytes per member
// Word 0 of a member's cell is its arrival count; word 1 the number of
// members asleep on it, or about to be.
constexpr int64_t kSleepersWord = 1;
// How long a waiting member spins before it sleeps, in time-stamp counter
// ticks: some tens of microseconds.  On an idle machine the slowest member
// of a phase trails the others by less; a preempted one is away for a
// scheduler slice, milliseconds, which the others then sleep through
// instead of holding the cores it needs.
constexpr uint64_t kSpinTicks = uint64_t{1} << 16;
// Looks at the count between two readings of the counter.
constexpr int kLooksPerTick = 16;

int64_t* cell(void* cells, int64_t t) { return static_cast<int64_t*>(cells) + t * kCellWords; }

// The low half of a count, the word a sleeper waits on (little-endian).
const int32_t* low_word(const int64_t* p) { return reinterpret_cast<const int32_t*>(p); }

// Waits until the count at p exceeds c: spinning first, then asleep, so
// that a member waited for that needs a core (on a loaded machine, or a
// team larger than the free cores) can have one.  A sleeper counts itself
// in before its last look at the count and out when it leaves, and only
// sleepers change that number: the owner, storing its count and then
// looking for sleepers, either finds this one counted in and wakes it, or
// stored before the sleeper looked.  A late owner can thus never take away
// the mark of a sleeper of a later round.
void wait_above(int64_t* p, int64_t c) {
  if (__atomic_load_n(p, __ATOMIC_ACQUIRE) > c) return;
  const uint64_t start = __rdtsc();
  do {
    for (int i = 0; i < kLooksPerTick; ++i) {
      if (__atomic_load_n(p, __ATOMIC_ACQUIRE) > c) return;
      _mm_pause();
    }
  } while (__rdtsc() - start < kSpinTicks);
  __atomic_fetch_add(p + kSleepersWord, int64_t{1}, __ATOMIC_SEQ_CST);
  for (;;) {
    const int64_t now = __atomic_load_n(p, __ATOMIC_SEQ_CST);
    if (now > c) break;
    zeb_serv_wait_ops.wait_while(low_word(p), static_cast<int32_t>(now));
  }
  __atomic_fetch_sub(p + kSleepersWord, int64_t{1}, __ATOMIC_RELAXED);
}

// Stores a member's new count and wakes those asleep on it.
void arrive(int64_t* own, int64_t count) {
  __atomic_store_n(own, count, __ATOMIC_SEQ_CST);
  if (zeb_serv_wait_ops.stored) zeb_serv_wait_ops.stored(low_word(own));
  if (__atomic_load_n(own + kSleepersWord, __ATOMIC_SEQ_CST) != 0) zeb_serv_wait_ops.wake_all(low_word(own));
}

// ceil(log2(x)) for x >= 1.
int32_t ceil_log2(int64_t x) {
  int32_t l = 0;
  while ((int64_t{1} << l) < x) ++l;
  return l;
}

}  // namespace

// Member t != 0 is the root of the subtree of the members t + 1 ... that
// share its bits above its lowest set bit: its children are t + 2^k for k
// below the number of its trailing zero bits.  Member 0 heads the whole
// team.  Only members below the team size are waited for.
extern "C" int32_t zeb_dft_d1d_parallel_barrier_children(int64_t t, int64_t team, int64_t* children) {
  // Trailing zero bits counted plainly: baseline code has no bit-scan
  // instruction of its own to rely on.
  int32_t levels = 0;
  while (levels < 63 && ((static_cast<uint64_t>(t) >> levels) & 1) == 0) ++levels;
  const int32_t reach = ceil_log2(team - t);
  if (levels > reach) levels = reach;
  for (int32_t k = 0; k < levels; ++k) children[k] = t + (int64_t{1} << k);
  return levels;
}

extern "C" void zeb_dft_d1d_parallel_barrier(void* cells, int64_t t, int64_t team) {
  if (team <= 1) return;
  int64_t* own = cell(cells, t);
  const int64_t c = __atomic_load_n(own, __ATOMIC_RELAXED);
  int64_t children[63];
  const int32_t k = zeb_dft_d1d_parallel_barrier_children(t, team, children);
  for (int32_t i = 0; i < k; ++i) wait_above(cell(cells, children[i]), c);
  // A release store orders plain stores only: the streaming stores of the
  // transpositions must be drained before the count hands the data on.
  _mm_sfence();
  arrive(own, c + 1);
  wait_above(cell(cells, 0), c);
}
