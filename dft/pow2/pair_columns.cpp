// Map POW2_COLUMN_PAIR, builds ssse3 sse42.
// The column-pair transforms and the radix-8 last pass: a transform of
// N = 8n points as an 8 x n matrix (element 8p + c in row p, column c).
// Four column-pair calls transform columns c0 and c0 + 1 (n points each,
// the one-call transform's passes with one column per lane, so one table
// look-up and one 32-byte read serve both) into rows of an intermediate
// array that stays pair-blocked; the last pass multiplies row t, point j by
// exp(-+2 pi i t j/N) and combines the eight rows with a radix-8 butterfly,
// converting to interleaved or split storage as it stores.
#include <emmintrin.h>
#include <stdint.h>

#include "dft/pow2/cpow2.h"
#include "dft/pow2/pow2_params.h"
#include "dft/support/support_params.h"
#include "service/build/build.h"
#include "service/build/vec128.h"

ZEB_BUILD_NS_BEGIN
#include "dft/pow2/pair_passes.h"

namespace {

using namespace pair;

// The first pass of both columns: column c of the group at positions
// p .. p + R - 1 goes to c n + p ..; legs(r, t) reads leg t of row r.
// sum_first: the one-call transform's first-pass eighth turns (the split
// member forms the products first).
template <int R, bool fwd, bool sum_first, class Legs>
void first_pass(Legs legs, double* w, int64_t n, const int32_t* e) {
  const int64_t leg = n / R;
  for (int64_t p = 0; p < n; p += R) {
    const int64_t r = e[p / 4] / 2;
    first_butterflies<R, fwd, sum_first>([&](int t) { return legs(r + rev(t, R) * leg); }, w, p, n + p);
  }
}

template <bool fwd, bool sum_first, class Legs>
void columns(Legs legs, double* w, double* out, int64_t n, const double* tw, const int32_t* e) {
  const Stages s = stages_of(kSupPow2.rule, order_of(n));
  if (s.first == 8)
    first_pass<8, fwd, sum_first>(legs, w, n, e);
  else
    first_pass<4, fwd, sum_first>(legs, w, n, e);
  stages_after_first<fwd, to::blocked>(s, w, out, 2 * n, tw);
}

template <bool fwd>
void col_pair(const double* x, double* out, int64_t n, const double* tw, const int32_t* e, double* work) {
  double* w = out != x && aligned16(out) ? out : work;
  columns<fwd, true>([x](int64_t row) { return load_two(x + 16 * row, x + 16 * row + 2); }, w, out, n, tw, e);
}

template <bool fwd>
void split_col_pair(const double* re, const double* im, double* out, int64_t n, const double* tw,
                    const int32_t* e) {
  columns<fwd, false>([re, im](int64_t row) { return Z{vec::ldu(re + 8 * row), vec::ldu(im + 8 * row)}; },
                      out, out, n, tw, e);
}

// Points j and j + 1 of the eight rows; store(r, y) writes row r.
template <bool fwd, class Store>
void last_r8(const double* src, int64_t stride, int64_t count, const double* tw, Store store) {
  for (int64_t j = 0; j < count; j += 2, tw += 28) {
    Z z[8], y[8];
    for (int s = 0; s < 8; ++s) {  // stored order: leg s is row bitrev(s)
      const int row = rev(s, 8);
      const Z h = load(src, row * stride + j);
      z[s] = row == 0 ? h : twiddle<fwd>(h, tw + 4 * (row - 1));
    }
    butterfly<8, fwd, false>(z, y);
    for (int r = 0; r < 8; ++r) store(r * stride + j, y[r]);
  }
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

#define ZEB_COLUMNS_DEFINE(d, fwd)                                                                               \
  extern "C" void ZEB_SFX(zeb_dft_cpow2_col_pair_##d)(const double* in, double* out, int64_t n, const void* tw,  \
                                                      const int32_t* bitrev, void* work) {                      \
    col_pair<fwd>(in, out, n, (const double*)tw, bitrev, (double*)work);                                         \
  }                                                                                                              \
  extern "C" void ZEB_SFX(zeb_dft_cpow2_split_col_pair_##d)(const double* re, const double* im, double* out,     \
                                                            int64_t n, const void* tw, const int32_t* bitrev) {  \
    split_col_pair<fwd>(re, im, out, n, (const double*)tw, bitrev);                                              \
  }                                                                                                              \
  extern "C" void ZEB_SFX(zeb_dft_cpow2_last_r8_##d)(const double* src, double* dst, int64_t stride, int64_t count, \
                                                     const void* tw) {                                           \
    last_r8<fwd>(src, stride, count, (const double*)tw, [dst](int64_t at, Z y) { store_interleaved(dst, at, y); }); \
  }                                                                                                              \
  extern "C" void ZEB_SFX(zeb_dft_cpow2_last_r8_split_##d)(const double* src, double* re, double* im,           \
                                                           int64_t stride, int32_t count, const void* tw) {      \
    last_r8<fwd>(src, stride, count, (const double*)tw, [re, im](int64_t at, Z y) {                              \
      vec::stu(re + at, y.re);                                                                                   \
      vec::stu(im + at, y.im);                                                                                   \
    });                                                                                                          \
  }
ZEB_COLUMNS_DEFINE(fwd, true)
ZEB_COLUMNS_DEFINE(bwd, false)
