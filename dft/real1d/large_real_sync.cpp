// The build-independent pieces of the large parallel real transform: the
// split of N into two factors and the team's combining-tree barrier.
#include <immintrin.h>
#include <sched.h>

#include "dft/real1d/large_real.h"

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

int64_t* cell(void* cells, int64_t t) { return static_cast<int64_t*>(cells) + t * kCellWords; }

// Spins until the count at p exceeds c.  A member that waits long gives its
// core away now and then: on a loaded machine, or a team larger than the
// cores, the member it waits for may need that core to arrive.
void wait_above(const int64_t* p, int64_t c) {
  for (uint32_t spins = 1; __atomic_load_n(p, __ATOMIC_ACQUIRE) <= c; ++spins) {
    _mm_pause();
    if (spins % 64 == 0) sched_yield();
  }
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
  __atomic_store_n(own, c + 1, __ATOMIC_RELEASE);
  wait_above(cell(cells, 0), c);
}
