// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// The in-place complex matrix copy and transposition of this build: the
// dispatcher, which picks the square or the general body of the operation,
// in two entries (the square transposition's tiles on the library's thread
// count, or on the team a caller's plan holds), and the tile body that the
// team of the square transposition runs.
#include <string.h>

#include <type_traits>

#include "service/build/build.h"
#include "service/build/vec128.h"
#include "trans/in_place.h"
#include "trans/letters.h"
#include "trans/trans.h"

ZEB_BUILD_NS_BEGIN
namespace trans {
namespace {

// Tile rows move an element as one 16-byte vector or as two 8-byte words.
struct VectorElements {
  static void swap(double* x, double* y) {
    const vec::pd a = vec::ldu(x), b = vec::ldu(y);
    vec::stu(x, b);
    vec::stu(y, a);
  }
};
struct WordElements {
  static void swap(double* x, double* y) {
    uint64_t a[2], b[2];
    memcpy(a, x, 16);
    memcpy(b, y, 16);
    memcpy(x, b, 16);
    memcpy(y, a, 16);
  }
};
using Elements = std::conditional_t<kTrans.vector_element_moves, VectorElements, WordElements>;

// Element (r, c) of the tile at t.
double* tile_at(double* t, uint64_t lda, uint64_t r, uint64_t c) { return t + 2 * (r * lda + c); }

// Offsets that cannot overflow: n x ld elements of 16 bytes.
bool addressable(uint64_t n, uint64_t ld) {
  uint64_t bytes;
  return !__builtin_mul_overflow(n, ld, &bytes) && !__builtin_mul_overflow(bytes, 16, &bytes);
}

// Who runs the tiles of a square transposition at scale 1: the library's
// thread count, for the routines other code knows by name, or the team a
// caller's plan holds, which takes the same tiles dealt unevenly where it
// does not divide the tile rows.  Either answers whether it transposed.
struct LibraryCount {
  bool operator()(uint64_t n, double* ab, uint64_t lda, zeb_trans_square_rows_fn body) const {
    return zeb_trans_zeb_zimatcopy_square_t_par(n, ab, lda, body) != 0;
  }
};
struct PlannedTeam {
  int64_t threads;
  bool operator()(uint64_t n, double* ab, uint64_t lda, zeb_trans_square_rows_fn body) const {
    return zeb_trans_square_t_team(n, ab, lda, body, threads) || zeb_trans_square_t_any_team(n, ab, lda, body, threads);
  }
};

// The square transposition: with a scale of 1 the tiles, else (a scale
// other than 1, or a matrix the tiles decline) the blocked pair swap.  Both
// move values bit for bit at scale 1.
template <class Tiles>
void transpose_square(uint64_t n, const double* alpha, double* ab, uint64_t lda, const Tiles& tiles) {
  if (n > 64 && unit(alpha) && tiles(n, ab, lda, ZEB_SFX(zeb_trans_zimatcopy_square_t_rows))) return;
  with_complex_op<false>(alpha, [&](const auto& op) { swap_square(n, ab, lda, op); });
}

template <bool Conj>
void copy_general(uint64_t rows, uint64_t cols, const double* alpha, double* ab, uint64_t lda, uint64_t ldb) {
  with_complex_op<Conj>(alpha, [&](const auto& op) { copy_in_place(rows, cols, ab, lda, ldb, op); });
}

template <bool Conj>
void transpose_general(uint64_t rows, uint64_t cols, const double* alpha, double* ab, uint64_t lda, uint64_t ldb) {
  with_complex_op<Conj>(alpha, [&](const auto& op) { transpose_cycles(rows, cols, ab, lda, ldb, op); });
}

typedef void (*General)(uint64_t rows, uint64_t cols, const double* alpha, double* ab, uint64_t lda, uint64_t ldb);
constexpr OpRow<General> kOps[] = {
    {'N', false, copy_general<false>},
    {'R', false, copy_general<true>},
    {'T', true, transpose_general<false>},
    {'C', true, transpose_general<true>},
};

// The dispatcher, with the tiles' team of its entry.
template <class Tiles>
void zimatcopy(char ordering, char op, uint64_t rows, uint64_t cols, const double* alpha, double* ab, uint64_t lda,
               uint64_t ldb, const Tiles& tiles) {
  const OpRow<General>* row = find_op(kOps, op);
  if (!row || !alpha || !ab || rows == 0 || cols == 0) return;
  const double scale[2] = {alpha[0], alpha[1]};  // read once, before any store
  const char o = row->letter;
  // An n x n matrix stored contiguously before and after (for 'T' any
  // common leading dimension): the storage order makes no difference.
  if (rows == cols && lda == ldb && (o == 'T' || lda == rows)) {
    const uint64_t n = rows;
    if (lda < n || !addressable(n, lda)) return;
    if (o == 'T') return transpose_square(n, scale, ab, lda, tiles);
    if (o == 'C') return ZEB_SFX(zeb_trans_zimatcopy_c_square)(n, scale, ab);
    return row->kernel(n, n, scale, ab, n, n);
  }
  if (!row_major(ordering, &rows, &cols) || !leading_dims_fit(rows, cols, lda, ldb, row->transposes)) return;
  if (!addressable(rows > cols ? rows : cols, lda > ldb ? lda : ldb)) return;
  if (row->transposes && !addressable(lda, ldb)) return;  // the cycle walk's positions
  row->kernel(rows, cols, scale, ab, lda, ldb);
}

}  // namespace
}  // namespace trans
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;
using namespace ZEB_BUILD_NS::trans;

extern "C" void ZEB_SFX(zeb_trans_zimatcopy_square_t_rows)(double* p, double* q, uint64_t lda, uint64_t count) {
  uint64_t t = 0;
  if (p == q && count >= 1) {
    for (uint64_t r = 0; r < 4; ++r)
      for (uint64_t c = r + 1; c < 4; ++c) Elements::swap(tile_at(p, lda, r, c), tile_at(p, lda, c, r));
    t = 1;
  }
  for (; t < count; ++t) {
    double* x = p + 2 * 4 * t * lda;  // t tiles below p
    double* y = q + 2 * 4 * t;        // t tiles right of q
    for (uint64_t r = 0; r < 4; ++r)
      for (uint64_t c = 0; c < 4; ++c) Elements::swap(tile_at(x, lda, r, c), tile_at(y, lda, c, r));
  }
}

// The eight bodies by name (the dispatcher below reaches the same loops
// through its table), for callers whose arguments the dispatcher's rules
// already hold: n x n contiguous for the square copies and the conjugate
// transposition, leading dimension lda for the square transposition (its
// tiles on the library's thread count).
#define ZEB_ZIMATCOPY_GENERAL(name, kernel)                                                                 \
  extern "C" void ZEB_SFX(name)(uint64_t rows, uint64_t cols, const double* alpha, double* ab, uint64_t lda, \
                                uint64_t ldb) {                                                             \
    kernel(rows, cols, alpha, ab, lda, ldb);                                                                \
  }
ZEB_ZIMATCOPY_GENERAL(zeb_trans_zimatcopy_n_general, copy_general<false>)
ZEB_ZIMATCOPY_GENERAL(zeb_trans_zimatcopy_r_general, copy_general<true>)
ZEB_ZIMATCOPY_GENERAL(zeb_trans_zimatcopy_t_general, transpose_general<false>)
ZEB_ZIMATCOPY_GENERAL(zeb_trans_zimatcopy_c_general, transpose_general<true>)

extern "C" void ZEB_SFX(zeb_trans_zimatcopy_n_square)(uint64_t n, const double* alpha, double* ab) {
  copy_general<false>(n, n, alpha, ab, n, n);
}
extern "C" void ZEB_SFX(zeb_trans_zimatcopy_r_square)(uint64_t n, const double* alpha, double* ab) {
  copy_general<true>(n, n, alpha, ab, n, n);
}
extern "C" void ZEB_SFX(zeb_trans_zimatcopy_t_square)(uint64_t n, const double* alpha, double* ab, uint64_t lda) {
  transpose_square(n, alpha, ab, lda, LibraryCount{});
}
extern "C" void ZEB_SFX(zeb_trans_zimatcopy_c_square)(uint64_t n, const double* alpha, double* ab) {
  with_complex_op<true>(alpha, [&](const auto& f) { swap_square(n, ab, n, f); });
}

extern "C" void ZEB_SFX(zeb_trans_zimatcopy)(char ordering, char op, uint64_t rows, uint64_t cols,
                                             const double* alpha, double* ab, uint64_t lda, uint64_t ldb) {
  zimatcopy(ordering, op, rows, cols, alpha, ab, lda, ldb, LibraryCount{});
}

extern "C" void ZEB_SFX(zeb_trans_zimatcopy_team)(char ordering, char op, uint64_t rows, uint64_t cols,
                                                  const double* alpha, double* ab, uint64_t lda, uint64_t ldb,
                                                  int64_t threads) {
  zimatcopy(ordering, op, rows, cols, alpha, ab, lda, ldb, PlannedTeam{threads});
}
