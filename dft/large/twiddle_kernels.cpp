// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// The chirp-twiddle block kernels: w column vectors of `rows` values times
// their twiddles, written transposed into rows of the work matrix, or (the
// column member) as columns again, each `rows` contiguous values.  The block
// goes in tiles of four rows by two columns, whose eight products share ten
// table entries: five on the sum side c[r + k] and five on the difference
// side c[|k - r|].  Each table entry is the broadcast left factor of two
// complex products, x times the difference entry and then times the sum
// entry, so a product costs one swap, two multiplications and one
// add-subtract (a multiplication and a fused multiply-add-subtract in the
// AVX2 build).  The fixed-width members have their pair count built in.
#include <immintrin.h>

#include <type_traits>

#include "dft/large/twiddle_arith.h"
#include "service/build/vec128.h"

ZEB_BUILD_NS_BEGIN
namespace {

using vec::pd;

using Move = std::conditional_t<kBig2f.half_moves, vec::HalfPairs, vec::UnalignedPairs>;

#define ZEB_BIG2F_INLINE inline __attribute__((always_inline))

// A table entry as the left factor of a product: its real part and its
// imaginary part (0 - im when conjugated, so a zero becomes +0.0), each in
// both halves.
struct Factor {
  pd re, im;
};

// Each half broadcast straight from memory.
template <bool Conj>
ZEB_BIG2F_INLINE Factor entry(const double* e) {
  const pd re = vec::load_dup(e), im = vec::load_dup(e + 1);
  return {re, Conj ? vec::sub(vec::zero(), im) : im};
}

// p q: real part p.re q.re - p.im q.im, imaginary part p.re q.im + p.im q.re.
ZEB_BIG2F_INLINE pd cmul(const Factor& p, pd q) {
  const pd cross = vec::mul(p.im, vec::swap(q));
  return vec::mul_add<kBig2f.fused>::maddsub(p.re, q, cross);
}

// Where row r of column j of the block goes: Rows transposes (row r of the
// work matrix, column j), Columns keeps the column (dld apart, r within).
// StreamedColumns writes the columns past the caches, to a 16-byte aligned
// destination: each tile fills a whole cache line of each of its columns.
struct Rows {
  static int64_t at(int64_t r, int64_t j, int64_t dld) { return 2 * (r * dld + j); }
  static void st(double* y, pd v) { Move::st(y, v); }
};
struct Columns {
  static int64_t at(int64_t r, int64_t j, int64_t dld) { return 2 * (j * dld + r); }
  static void st(double* y, pd v) { Move::st(y, v); }
};
struct StreamedColumns : Columns {
  static void st(double* y, pd v) { vec::stream(y, v); }
};

// Forward x c[r + k] conj(c[|k - r|]), backward x conj(c[r + k]) c[|k - r|]:
// the conjugations are in the factors.
ZEB_BIG2F_INLINE pd twiddled(const Factor& sum, const Factor& diff, pd x) {
  return cmul(sum, cmul(diff, x));
}

// Rows r0 .. r0 + 3 of C adjacent columns from global column k (C = 1 or
// 2).  Signed: the difference entries are read at k + j - r, never below -3
// (the mirrored entries); otherwise at r - k - j, never below 0.  Down a
// pair of columns, the second column's entries of row r are the first
// column's of the row before on the difference side, and the first column's
// of the row after on the sum side, so each row after the first loads one
// new entry per side and keeps two: few registers, ten loads a tile.
template <bool Fwd, int C, bool Signed, class To>
ZEB_BIG2F_INLINE void tile(const double* c, int64_t r0, int64_t k, const double* x, int64_t sld, double* y,
                           int64_t dld) {
  const auto diff_at = [&](int64_t r, int64_t j) { return c + 2 * (Signed ? k + j - r : r - k - j); };
  Factor sum0 = entry<!Fwd>(c + 2 * (r0 + k));
  Factor diff1 = C == 2 ? entry<Fwd>(diff_at(r0, 1)) : sum0;
  for (int i = 0; i < 4; ++i) {
    const int64_t r = r0 + i;
    const Factor diff0 = entry<Fwd>(diff_at(r, 0));
    if (C == 1 && i > 0) sum0 = entry<!Fwd>(c + 2 * (r + k));
    To::st(y + To::at(r, 0, dld), twiddled(sum0, diff0, Move::ld(x + 2 * r)));
    if (C == 2) {
      const Factor sum1 = entry<!Fwd>(c + 2 * (r + k + 1));
      To::st(y + To::at(r, 1, dld), twiddled(sum1, diff1, Move::ld(x + 2 * (sld + r))));
      sum0 = sum1;
      diff1 = diff0;
    }
  }
}

template <bool Fwd, int C, class To>
ZEB_BIG2F_INLINE void band(const double* c, int64_t r0, int64_t k, const double* x, int64_t sld, double* y, int64_t dld) {
  if (k >= r0)
    tile<Fwd, C, true, To>(c, r0, k, x, sld, y, dld);
  else
    tile<Fwd, C, false, To>(c, r0, k, x, sld, y, dld);
}

// The rows r_first .. rows - 1 below the last full band, for C columns from
// global column k; one side for all of them, chosen on k - rows.
template <bool Fwd, int C, class To>
void tail(const double* c, int64_t r_first, int64_t rows, int64_t k, const double* x, int64_t sld, double* y,
          int64_t dld) {
  const bool is_signed = k - rows >= -4;
  for (int64_t r = r_first; r < rows; ++r)
    for (int j = 0; j < C; ++j) {
      const int64_t di = is_signed ? k + j - r : r - k - j;
      const pd v = Move::ld(x + 2 * (j * sld + r));
      To::st(y + To::at(r, j, dld),
             twiddled(entry<!Fwd>(c + 2 * (r + k + j)), entry<Fwd>(c + 2 * di), v));
    }
}

// P column pairs (P = 0: w div 2 pairs and, for an odd w, one single column).
template <bool Fwd, int64_t P, class To>
void block(int64_t w, int64_t rows, const double* x, int64_t sld, double* y, int64_t dld, const double* c,
           int64_t k0) {
  const int64_t pairs = P > 0 ? P : (w > 0 ? w / 2 : 0);
  const bool single = P == 0 && w > 0 && (w & 1) != 0;
  const double* xs = x + 2 * (2 * pairs * sld);
  double* ys = y + To::at(0, 2 * pairs, dld);
  const int64_t ks = k0 + 2 * pairs;
  const int64_t full = rows > 0 ? rows / 4 * 4 : 0;
  for (int64_t r0 = 0; r0 < full; r0 += 4) {
    for (int64_t p = 0; p < pairs; ++p)
      band<Fwd, 2, To>(c, r0, k0 + 2 * p, x + 2 * (2 * p * sld), sld, y + To::at(0, 2 * p, dld), dld);
    if (single) band<Fwd, 1, To>(c, r0, ks, xs, sld, ys, dld);
  }
  if (full == rows || rows <= 0) return;
  for (int64_t p = 0; p < pairs; ++p)
    tail<Fwd, 2, To>(c, full, rows, k0 + 2 * p, x + 2 * (2 * p * sld), sld, y + To::at(0, 2 * p, dld), dld);
  if (single) tail<Fwd, 1, To>(c, full, rows, ks, xs, sld, ys, dld);
}

template <int64_t P, class To = Rows>
void kernel(int64_t w, int64_t rows, const double* src, int64_t sld, double* dst, int64_t dld,
            const zeb_dft_big2f_plan_record* plan, int64_t doubled_k0, int64_t direction) {
  const double* c = zeb_dft_big2f_chirp(plan);
  const int64_t k0 = doubled_k0 / 2;
  if (direction == 1)
    block<true, P, To>(w, rows, src, sld, dst, dld, c, k0);
  else
    block<false, P, To>(w, rows, src, sld, dst, dld, c, k0);
}

// The column members, for any w: the group width has its pair count built
// in.  The streamed member ends with a store fence, so that its columns are
// in memory before the team's barrier hands them to other threads.
template <class To>
void columns_to(int64_t w, int64_t rows, const double* src, int64_t sld, double* dst, int64_t dld,
                const zeb_dft_big2f_plan_record* plan, int64_t doubled_k0, int64_t direction) {
  if (w == big2f::kGroupWidth)
    kernel<big2f::kGroupWidth / 2, To>(w, rows, src, sld, dst, dld, plan, doubled_k0, direction);
  else
    kernel<0, To>(w, rows, src, sld, dst, dld, plan, doubled_k0, direction);
}
void cached_columns(int64_t w, int64_t rows, const double* src, int64_t sld, double* dst, int64_t dld,
                    const zeb_dft_big2f_plan_record* plan, int64_t doubled_k0, int64_t direction) {
  columns_to<Columns>(w, rows, src, sld, dst, dld, plan, doubled_k0, direction);
}
void streamed_columns(int64_t w, int64_t rows, const double* src, int64_t sld, double* dst, int64_t dld,
                      const zeb_dft_big2f_plan_record* plan, int64_t doubled_k0, int64_t direction) {
  columns_to<StreamedColumns>(w, rows, src, sld, dst, dld, plan, doubled_k0, direction);
  _mm_sfence();
}

}  // namespace
ZEB_BUILD_NS_END

#define ZEB_BIG2F_TWIDDLE_DEFINE(name, body)                                                           \
  extern "C" void ZEB_SFX(zeb_dft_big2f_twiddle_##name)(int64_t w, int64_t rows, const double* src,     \
                                                        int64_t sld, double* dst, int64_t dld,          \
                                                        const zeb_dft_big2f_plan_record* plan,          \
                                                        int64_t doubled_k0, int64_t direction) {        \
    ZEB_BUILD_NS::body(w, rows, src, sld, dst, dld, plan, doubled_k0, direction);                      \
  }
ZEB_BIG2F_TWIDDLE_DEFINE(kernel1, kernel<1>)
ZEB_BIG2F_TWIDDLE_DEFINE(kernel2, kernel<2>)
ZEB_BIG2F_TWIDDLE_DEFINE(kernel3, kernel<4>)
ZEB_BIG2F_TWIDDLE_DEFINE(kernel4, kernel<8>)
ZEB_BIG2F_TWIDDLE_DEFINE(kernel5, kernel<0>)
ZEB_BIG2F_TWIDDLE_DEFINE(columns, cached_columns)
ZEB_BIG2F_TWIDDLE_DEFINE(streamed_columns, streamed_columns)
