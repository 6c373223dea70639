/* A region of the real parallel drivers over e items (rows, columns,
 * indices of a dimension): a team of min(team, e) threads, each calling
 * body(first, count, its work slice) for its block of the block split with
 * its slice of lent lent to it; no region without items.  The first
 * non-zero status, else 0. */
#ifndef ZEB_DFT_REALMD_PAR_ITEMS_H
#define ZEB_DFT_REALMD_PAR_ITEMS_H

#include "dft/parallel/par_region.h"
#include "dft/parallel/par_split.h"

template <class Body>
int32_t zeb_real_par_items(const dfti_descriptor* d, int64_t team, int64_t e, const zeb_serv_slices* lent,
                           const Body& body) {
  if (e <= 0) return 0;
  return zeb_par_region(
      team < e ? team : e,
      [&](int64_t h, int64_t n) -> int32_t {
        const zeb_par_share s = zeb_par_block_share(e, n, h);
        return s.count == 0 ? 0 : body(s.start, s.count, zeb_par_work_of(d, h));
      },
      lent);
}

#endif
