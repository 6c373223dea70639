// The team behind the in-place transposition of a square matrix: the n/4
// tile rows are dealt out round robin, k = t, t + m, t + 2m, ... to thread t
// of m, whatever m is; each k's calls of the tile body cover about half a
// tile row, so every thread gets the same share to within one k.  Threads
// touch disjoint tiles and need no lock; the team's join publishes the
// result.
#include "service/service.h"
#include "trans/trans.h"

namespace {

constexpr int32_t kFftDomain = 2;

struct Square {
  double* ab;
  uint64_t lda;
  uint64_t tiles;  // T = n / 4
  zeb_trans_square_rows_fn body;
};

double* tile(const Square& s, uint64_t r, uint64_t c) { return s.ab + 2 * 4 * (r * s.lda + c); }

// Tile row k's calls: with h = T / 2, the diagonal tile and the h tiles
// below it for k < h; for k >= h the T - k - 1 tiles below the diagonal and
// the tiles (t, k), t < k - h, of the column above it.
void tile_row(const Square& s, uint64_t k) {
  const uint64_t T = s.tiles, h = T / 2;
  double* d = tile(s, k, k);
  if (k < h) return s.body(d, d, s.lda, h + 1);
  s.body(d, d, s.lda, T - k);
  s.body(tile(s, 0, k), tile(s, k, 0), s.lda, k - h);
}

int64_t member(void* cells, int64_t ithr, int64_t nthr, void* arg) {
  const Square& s = *static_cast<const Square*>(arg);
  for (uint64_t k = (uint64_t)ithr; k < s.tiles; k += (uint64_t)nthr) tile_row(s, k);
  return 0;
}

}  // namespace

extern "C" int32_t zeb_trans_zeb_zimatcopy_square_t_par(uint64_t n, double* ab, uint64_t lda,
                                                        zeb_trans_square_rows_fn body, int64_t threads) {
  if (n == 0 || n % 4 != 0 || lda < n || !ab || !body) return 0;
  Square s{ab, lda, n / 4, body};
  // The caller's budget, never more threads than tile rows; the threading
  // layer caps the team at the library's count, and a call from inside a
  // parallel region gets the one thread the runtime allows there.
  int64_t team = threads > 0 ? threads : zeb_serv_domain_max_threads(kFftDomain);
  if (team > (int64_t)s.tiles) team = (int64_t)s.tiles;
  ttl_parallel_syncable_dynamic_team(team, member, &s);
  return 1;
}
