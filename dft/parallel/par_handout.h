/* The hand-out of a batch region's transforms.  Member h owns the run of
 * its block share, the same at every call, and takes it from the front:
 * half of what is left at a time, down to a unit of a sixteenth of the
 * share.  Done with its own, it takes single units from the back of the
 * others' runs.  Members do not run at one speed (other processes and the
 * memory traffic of the machine hold some back), and with fixed shares the
 * call waited for the slowest. */
#ifndef ZEB_DFT_PARALLEL_PAR_HANDOUT_H
#define ZEB_DFT_PARALLEL_PAR_HANDOUT_H

#include <stdint.h>

#include <atomic>

#include "dft/parallel/par_split.h"

/* Members up to this many take part in the hand-out (their runs live on the
 * caller's stack); a larger team's later members keep their shares. */
constexpr int64_t kZebParHandoutMembers = 64;
constexpr int64_t kZebParUnitsPerShare = 16;

/* Member h's run in units, first << 32 | end. */
struct alignas(64) zeb_par_run {
  std::atomic<uint64_t> units;
};

/* The transforms of units [a, b) of a share. */
inline zeb_par_share zeb_par_units_of(const zeb_par_share& s, uint64_t a, uint64_t b) {
  const int64_t unit = (s.count + kZebParUnitsPerShare - 1) / kZebParUnitsPerShare;
  const int64_t first = static_cast<int64_t>(a) * unit, end = static_cast<int64_t>(b) * unit;
  return {s.start + first, (end < s.count ? end : s.count) - first};
}

/* Sets member h's run over its share, before the team starts. */
inline void zeb_par_handout_start(zeb_par_run* runs, int64_t h, const zeb_par_share& own) {
  if (own.count == 0) return;
  const int64_t unit = (own.count + kZebParUnitsPerShare - 1) / kZebParUnitsPerShare;
  const auto units = static_cast<uint64_t>((own.count + unit - 1) / unit);
  runs[h].units.store(units, std::memory_order_relaxed);
}

/* The next piece for member h of the n that take part, or false when
 * every run is empty.  share(j) gives member j's share. */
template <class ShareOf>
bool zeb_par_handout_take(zeb_par_run* runs, int64_t n, int64_t h, const ShareOf& share, zeb_par_share* piece) {
  for (int64_t i = 0; i < n; ++i) {
    const int64_t j = (h + i) % n;
    std::atomic<uint64_t>& r = runs[j].units;
    uint64_t now = r.load(std::memory_order_relaxed);
    for (;;) {
      const uint64_t first = now >> 32, end = now & 0xffffffffu;
      if (first >= end) break;
      const uint64_t half = (end - first + 1) / 2;
      const uint64_t a = i == 0 ? first : end - 1, b = i == 0 ? first + half : end;
      const uint64_t next = i == 0 ? (b << 32 | end) : (first << 32 | a);
      if (r.compare_exchange_weak(now, next, std::memory_order_relaxed)) {
        *piece = zeb_par_units_of(share(j), a, b);
        return true;
      }
    }
  }
  return false;
}

#endif
