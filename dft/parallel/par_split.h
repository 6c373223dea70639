/* How the parallel drivers divide items over a team.  Every thread works out
 * its own share from its thread number and the team size the runtime gave,
 * so a team smaller than requested still covers every item. */
#ifndef ZEB_DFT_PARALLEL_PAR_SPLIT_H
#define ZEB_DFT_PARALLEL_PAR_SPLIT_H

#include <stdint.h>

#ifdef __cplusplus

struct zeb_par_share {
  int64_t start;
  int64_t count;
};

/* Block split of n items over p threads: shares of ceil(n / p) items, the
 * last non-empty share what is left, later threads nothing (n = 5, p = 4
 * gives 2, 2, 1, 0). */
inline zeb_par_share zeb_par_block_share(int64_t n, int64_t p, int64_t h) {
  if (p <= 1) return {0, h == 0 ? n : 0};
  const int64_t c = (n - 1) / p + 1, k = n / c;
  if (h < k) return {h * c, c};
  if (h == k) return {k * c, n - k * c};
  return {0, 0};
}

/* The split of a batch of f transforms over a team of n threads.  When the
 * transforms are large against the cache and the batch leaves at most half
 * a team's worth over, every thread takes f / n transforms and the leftover
 * runs afterwards, each transform spread over a whole team; otherwise the
 * block split covers the batch and nothing is left over. */
struct zeb_par_batch_split {
  zeb_par_share share;     /* thread h's transforms in the region */
  zeb_par_share leftover;  /* after the region */
};

inline zeb_par_batch_split zeb_par_split_batch(int64_t f, int64_t n, int64_t h, bool large_footprint) {
  const int64_t r = n > 0 ? f % n : 0;
  if (large_footprint && r >= 1 && r <= n / 2) {
    const int64_t q = f / n;
    return {{h * q, q}, {n * q, r}};
  }
  return {zeb_par_block_share(f, n, h), {0, 0}};
}

/* Whether a batch of f transforms of two or three dimensions is spread
 * inside each transform rather than over the transforms: one transform
 * touching `words` 8-byte words must cover f times 2 MiB (f times 512 KiB
 * with four or more cores per package), and m, the least of the thread
 * count and the last two lengths, must be at least 2f. */
inline bool zeb_par_inside(int64_t words, int64_t f, int64_t m, int32_t cores_per_package) {
  const int s = cores_per_package >= 4 ? 16 : 18;
  return (words >> s) >= f && m >= 2 * f;
}

#endif

#endif
