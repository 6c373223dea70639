/* The twiddle tables of the even-length split step (split_step.cpp), in the
 * layout the build's parameters say: pairs of k per block or per-k entries.
 * Per-build sources. */
#ifndef ZEB_DFT_REAL1D_SPLIT_TABLES_H
#define ZEB_DFT_REAL1D_SPLIT_TABLES_H

#include <cstdint>

#include "dft/real1d/real1d_params.h"
#include "dft/real1d/real1d.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
namespace {

// Where A_k (or Re w^k) and B_k (or Im w^k) of index k >= 1 live in a table:
// in the paired layout block t holds k = 2t+1 and 2t+2, first values of
// both, then second values.
inline int first_of(int k) {
  return kReal1d.paired_split_tables ? 4 * ((k - 1) >> 1) + ((k - 1) & 1) : 2 * k;
}
inline int second_of(int k) { return kReal1d.paired_split_tables ? first_of(k) + 2 : 2 * k + 1; }
inline int64_t table_bytes(int c) { return 16 * (int64_t)c + (kReal1d.paired_split_tables ? 16 : 0); }

// Fills a table from the N-point twiddle table w^j = (cos, -sin) with
// (f(w^k), g(w^k)) for every k the layout holds.
template <class F>
double* build_table(int N, const double* w, F f) {
  int c = (N + 3) / 4;
  double* t = static_cast<double*>(ZEB_PRIM_SHARED(zeb_dft_prim_alloc)((int32_t)table_bytes(c)));
  if (!t) return nullptr;
  if (kReal1d.paired_split_tables) {
    int blocks = (c + 1) / 2;
    for (int k = 1; k <= 2 * blocks; ++k) {
      int j = k < N ? k : 0;  // a surplus lane of the last block is never read
      f(w[2 * j], w[2 * j + 1], t[first_of(k)], t[second_of(k)]);
    }
  } else {
    for (int k = 0; k < c; ++k) f(w[2 * k], w[2 * k + 1], t[first_of(k)], t[second_of(k)]);
  }
  return t;
}

}  // namespace
ZEB_BUILD_NS_END

#endif
