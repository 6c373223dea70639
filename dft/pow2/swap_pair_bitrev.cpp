// Map POW2_RADIX4, builds sse2.
// Bit reversal of interleaved complex arrays, and of the real or the
// imaginary array of split data.  Arrays that outgrow the first-level cache
// (and every out-of-place one from 16 points) are read as four rows of n/4
// (the top two index bits) cut into runs of four (the bottom two), so index
// a n/4 + 4b + c goes to rev(c) n/4 + 4 rev(b) + rev(a): the sixteen points
// of middle b, one 64-byte run from each row, land transposed in the four
// runs of middle rev(b).  A run of doubles fills a 64-byte line at eight, so
// split arrays take three bits at each end: eight rows of n/8 cut into runs
// of eight, and below 64 points the table.  Each run is read and
// written once, where moving single elements or pairs brings most cache
// lines of a large array in twice.  Smaller arrays in place move only the
// points that change places, driven by the swap-pair table: an entry 4i
// stands for element 2i, and with h = n/2 the reversal maps 2i + e + h f to
// 2 rev(i) + f + h e (e the bottom bit, f the top bit), so each pair
// (4i, 4c) moves eight elements at once and each self-reversed entry (the 0
// that ends the pairs stands for i = 0) four.
#include <immintrin.h>
#include <stdint.h>

#include "dft/pow2/radix4_steps.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
#include "dft/pow2/reversed_bits.h"
#include "dft/pow2/one_vec.h"

namespace {

// The pairs up to the first entry below 2, then that entry and the
// self-reversed entries up to the next one below 2.
template <class P, class S>
void walk(const int32_t* t, P pair, S self) {
  for (; t[0] >= 2; t += 2) pair(t[0] / 2, t[1] / 2);
  self(0);
  for (++t; t[0] >= 2; ++t) self(t[0] / 2);
}

// An element of an array: a complex value in one register, or a double.
struct Complex {
  using V = One;
  static V ld(const double* x, int64_t i) { return ld1(x + 2 * i); }
  static void st(double* x, int64_t i, V v) { st1(x + 2 * i, v); }
};
struct Part {
  using V = double;
  static V ld(const double* x, int64_t i) { return x[i]; }
  static void st(double* x, int64_t i, V v) { x[i] = v; }
};

template <class E>
inline void move(const double* in, int64_t from, double* out, int64_t to) {
  E::st(out, to, E::ld(in, from));
}
template <class E>
inline void exchange(double* d, int64_t a, int64_t b) {
  const typename E::V x = E::ld(d, a), y = E::ld(d, b);
  E::st(d, a, y);
  E::st(d, b, x);
}


// The sixteen points of middle b, row by row, and their reversed places:
// row r, column s of middle b' takes row rev(s), column rev(r) of v.
// Rows of 2^bits runs of 2^bits points, a run of middle b at 2^bits b.
template <class E>
struct Runs;
template <>
struct Runs<Complex> {
  static constexpr int bits = 2;
  using V = One;
  int64_t row;
  void load(const double* x, int64_t b, V* v) const {
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) v[4 * r + c] = ld1(x + 2 * (r * row + 4 * b + c));
  }
  void store_reversed(double* x, int64_t b, const V* v) const {
    static constexpr int kRev2[4] = {0, 2, 1, 3};
    for (int r = 0; r < 4; ++r)
      for (int s = 0; s < 4; ++s) st1(x + 2 * (r * row + 4 * b + s), v[4 * kRev2[s] + kRev2[r]]);
  }
  void copy_reversed(const double* in, int64_t b, double* out, int64_t c) const {
    V v[16];
    load(in, b, v);
    store_reversed(out, c, v);
  }
};

// A row's run of eight doubles in four registers; output run r takes
// column c = rev(r) of the rows in the order 0, 4, 2, 6, 1, 5, 3, 7.  The
// loops unroll fully, so every index is a constant.
template <>
struct Runs<Part> {
  static constexpr int bits = 3;
  static constexpr int kRev3[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  using V = __m128d;
  int64_t row;
  void load(const double* x, int64_t b, V* v) const {
#pragma GCC unroll 8
    for (int r = 0; r < 8; ++r)
#pragma GCC unroll 4
      for (int j = 0; j < 4; ++j) v[4 * r + j] = vec::ldu(x + r * row + 8 * b + 2 * j);
  }
  // Output runs r and r + 4 from the register pair h = rev(r) / 2 of every
  // row, the columns 2h and 2h + 1.
  static void store_pair(double* lo_run, double* hi_run, const V* rows_h) {
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) {
      const V a = rows_h[kRev3[2 * j]], b = rows_h[kRev3[2 * j + 1]];
      vec::stu(lo_run + 2 * j, vec::lows(a, b));
      vec::stu(hi_run + 2 * j, vec::highs(a, b));
    }
  }
  void store_reversed(double* x, int64_t b, const V* v) const {
#pragma GCC unroll 4
    for (int h = 0; h < 4; ++h) {
      V rows_h[8];
#pragma GCC unroll 8
      for (int q = 0; q < 8; ++q) rows_h[q] = v[4 * q + h];
      const int r = kRev3[2 * h];
      store_pair(x + r * row + 8 * b, x + (r + 4) * row + 8 * b, rows_h);
    }
  }
  // Out of place one register pair at a time, eight registers live rather
  // than thirty-two.
  void copy_reversed(const double* in, int64_t b, double* out, int64_t c) const {
#pragma GCC unroll 4
    for (int h = 0; h < 4; ++h) {
      V rows_h[8];
#pragma GCC unroll 8
      for (int q = 0; q < 8; ++q) rows_h[q] = vec::ldu(in + q * row + 8 * b + 2 * h);
      const int r = kRev3[2 * h];
      store_pair(out + r * row + 8 * c, out + (r + 4) * row + 8 * c, rows_h);
    }
  }
};

int order_of(int64_t n) { return 63 - __builtin_clzll((unsigned long long)n); }

template <class E>
void outplace(const double* in, double* out, int64_t n, const int32_t* t) {
  constexpr int bits = Runs<E>::bits;
  if (n >= int64_t{1} << 2 * bits) {
    const Runs<E> runs{n >> bits};
    const int k = order_of(n) - 2 * bits;
    for (int64_t b = 0; b < n >> 2 * bits; ++b) runs.copy_reversed(in, b, out, reversed_bits(b, k));
    return;
  }
  if (n < 8) {  // 1, 2 or 4 points: no table
    move<E>(in, 0, out, 0);
    move<E>(in, n - 1, out, n - 1);
    if (n > 2) {
      move<E>(in, 2, out, 1);
      move<E>(in, 1, out, 2);
    }
    return;
  }
  const int64_t h = n / 2;
  walk(
      t,
      [=](int64_t a, int64_t b) {
        move<E>(in, a, out, b);
        move<E>(in, h + a, out, b + 1);
        move<E>(in, b, out, a);
        move<E>(in, h + b, out, a + 1);
        move<E>(in, a + 1, out, h + b);
        move<E>(in, h + a + 1, out, h + b + 1);
        move<E>(in, b + 1, out, h + a);
        move<E>(in, h + b + 1, out, h + a + 1);
      },
      [=](int64_t a) {
        move<E>(in, a, out, a);
        move<E>(in, h + a, out, a + 1);
        move<E>(in, a + 1, out, h + a);
        move<E>(in, h + a + 1, out, h + a + 1);
      });
}

// In place, runs pay off once the array leaves the first-level cache.
constexpr int64_t kRunsInPlaceFrom = 4096;

template <class E>
void inplace(double* d, int64_t n, const int32_t* t) {
  constexpr int bits = Runs<E>::bits;
  if (n >= kRunsInPlaceFrom) {
    const Runs<E> runs{n >> bits};
    const int k = order_of(n) - 2 * bits;
    for (int64_t b = 0; b < n >> 2 * bits; ++b) {
      const int64_t c = reversed_bits(b, k);
      if (c < b) continue;
      typename Runs<E>::V v[32], w[32];
      runs.load(d, b, v);
      if (c != b) {
        runs.load(d, c, w);
        runs.store_reversed(d, b, w);
      }
      runs.store_reversed(d, c, v);
    }
    return;
  }
  if (n < 4) return;
  const int64_t h = n / 2;
  walk(
      t,
      [=](int64_t a, int64_t b) {
        exchange<E>(d, a, b);
        exchange<E>(d, a + 1, h + b);
        exchange<E>(d, h + a, b + 1);
        exchange<E>(d, h + a + 1, h + b + 1);
      },
      [=](int64_t a) { exchange<E>(d, a + 1, h + a); });
}

}  // namespace
ZEB_BUILD_NS_END

extern "C" void ZEB_SFX(zeb_dft_cpow2_bitrev_outplace)(const double* in, double* out, int32_t n, const int32_t* pairs) {
  ZEB_BUILD_NS::outplace<ZEB_BUILD_NS::Complex>(in, out, n, pairs);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_bitrev_inplace)(double* data, int32_t n, const int32_t* pairs) {
  ZEB_BUILD_NS::inplace<ZEB_BUILD_NS::Complex>(data, n, pairs);
}

ZEB_BUILD_NS_BEGIN
#include "dft/pow2/reversed_bits.h"
void bitrev_part_outplace(const double* in, double* out, int64_t n, const int32_t* pairs) {
  outplace<Part>(in, out, n, pairs);
}
void bitrev_part_inplace(double* data, int64_t n, const int32_t* pairs) { inplace<Part>(data, n, pairs); }
ZEB_BUILD_NS_END
