// The team behind the in-place transposition of a square matrix, an
// accelerator that either does the whole job or touches nothing (the caller
// then goes on by itself).  The T = n/4 tile rows are dealt out round robin,
// l = t, t + S, t + 2S, ... to thread t of S.  The accelerator proper runs
// only when S divides T, so every thread gets the same number of tile rows;
// the any-team entry takes any S.  Each row's calls of the tile body cover
// about half a tile row, so the work per row differs by at most one tile
// pair.  With A, n and lda on 64-byte terms every tile row fills one 64-byte
// block of its own, so threads never share a cache line and need no lock;
// the team's join publishes the result.
#include <cstdint>

#include "service/service.h"
#include "service/team_service.h"
#include "service/thread_team.h"
#include "trans/trans.h"

namespace {

// The library-wide thread count, not a particular domain's.
constexpr int32_t kAnyDomain = 0;

struct Square {
  double* ab;
  uint64_t lda;
  uint64_t tiles;  // T = n / 4
  zeb_trans_square_rows_fn body;
  bool even_split_only;
  int32_t result;  // written by thread 0 only, read after the join
};

double* tile(const Square& s, uint64_t r, uint64_t c) { return s.ab + 2 * 4 * (r * s.lda + c); }

// Tile row l's calls: with g = T / 2, the diagonal tile and the g tiles
// below it for l < g; for l >= g the T - l - 1 tiles below the diagonal and
// the tiles (j, l), j < l - g, of the column above it.
void tile_row(const Square& s, uint64_t l) {
  const uint64_t T = s.tiles, g = T / 2;
  double* d = tile(s, l, l);
  if (l < g) return s.body(d, d, s.lda, g + 1);
  s.body(d, d, s.lda, T - l);
  s.body(tile(s, 0, l), tile(s, l, 0), s.lda, l - g);
}

int64_t member(int64_t ithr, int64_t nthr, void* arg) {
  Square& s = *static_cast<Square*>(arg);
  // Every thread sees the same T and S, so either all work or none does.
  if (s.even_split_only && s.tiles % (uint64_t)nthr != 0) return 0;
  for (uint64_t l = (uint64_t)ithr; l < s.tiles; l += (uint64_t)nthr) tile_row(s, l);
  if (ithr == 0) s.result = 1;
  return 0;
}

void own_member(void* arg, int64_t ithr, int64_t nthr) { member(ithr, nthr, arg); }

bool on_tile_terms(uint64_t n, const double* ab, uint64_t lda, zeb_trans_square_rows_fn body) {
  return ab && body && lda >= n && (uintptr_t)ab % 64 == 0 && n % 4 == 0 && lda % 4 == 0;
}

// On the team a caller's plan holds: inside the processor budget, its
// members never waiting for one another (a team below 2 is the caller).
int32_t run_planned(uint64_t n, double* ab, uint64_t lda, zeb_trans_square_rows_fn body, int64_t threads,
                    bool even_split_only) {
  if (!on_tile_terms(n, ab, lda, body)) return 0;
  Square s{ab, lda, n / 4, body, even_split_only, 0};
  zeb_serv_run_planned(threads, member, &s);
  return s.result;
}

}  // namespace

// A caller with no plan gets the library's thread count, on the threads
// that start: S is those that run, 1 inside a team or inside an OpenMP
// region that may not fork again.
extern "C" int32_t zeb_trans_zeb_zimatcopy_square_t_par(uint64_t n, double* ab, uint64_t lda,
                                                        zeb_trans_square_rows_fn body) {
  const int64_t threads = zeb_serv_domain_max_threads(kAnyDomain);
  if (!on_tile_terms(n, ab, lda, body)) return 0;
  Square s{ab, lda, n / 4, body, true, 0};
  zeb_serv_team_run(threads, own_member, &s);
  return s.result;
}

extern "C" int32_t zeb_trans_square_t_team(uint64_t n, double* ab, uint64_t lda, zeb_trans_square_rows_fn body,
                                           int64_t threads) {
  return run_planned(n, ab, lda, body, threads, true);
}

extern "C" int32_t zeb_trans_square_t_any_team(uint64_t n, double* ab, uint64_t lda, zeb_trans_square_rows_fn body,
                                               int64_t threads) {
  return run_planned(n, ab, lda, body, threads, false);
}
