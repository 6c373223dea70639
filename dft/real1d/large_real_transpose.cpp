// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// The square in-place transposition of the large real transform's team: an
// m x m complex matrix, 64-byte aligned, m a multiple of 4, its tile rows
// shared evenly by the team.  The team's bodies move their data through
// the row stage's blocks and do not call it.
#include <cstdint>

#include "dft/real1d/large_real.h"
#include "dft/real1d/real1d_params.h"
#include "service/service.h"
#include "trans/trans.h"

extern "C" int32_t ZEB_SFX(zeb_dft_d1d_parallel_transpose)(uint64_t m, double* data, int32_t team, int32_t t) {
  if ((reinterpret_cast<uintptr_t>(data) & 63) != 0 || m % 4 != 0 || team < 1 ||
      (m / 4) % static_cast<uint64_t>(team) != 0)
    return 0;
  // Tile rows dealt out in turn; row p takes h + 1 or R - h tiles of the
  // triangle folded at h, so that each pair of mirror tiles is swapped once.
  const uint64_t tiles = m / 4, h = m / 8;
  auto tile = [&](uint64_t r, uint64_t c) { return data + 2 * 4 * (r * m + c); };
  for (uint64_t p = static_cast<uint64_t>(t); p < tiles; p += static_cast<uint64_t>(team)) {
    if (p < h) {
      ZEB_SFX(zeb_trans_zimatcopy_square_t_rows)(tile(p, p), tile(p, p), m, h + 1);
    } else {
      ZEB_SFX(zeb_trans_zimatcopy_square_t_rows)(tile(p, p), tile(p, p), m, tiles - p);
      ZEB_SFX(zeb_trans_zimatcopy_square_t_rows)(tile(0, p), tile(p, 0), m, p - h);
    }
  }
  return 1;
}
