// Bit reversal of interleaved complex arrays.  Arrays that outgrow the
// first-level cache (and every out-of-place one from 16 points) are read as
// four rows of n/4 (the top two index bits) cut into runs of four (the
// bottom two), so index a n/4 + 4b + c goes to rev(c) n/4 + 4 rev(b) +
// rev(a): the sixteen points of middle b, one 64-byte run from each row,
// land transposed in the four runs of middle rev(b).  Each run is read and
// written once, where moving single elements or pairs brings most cache
// lines of a large array in twice.  Smaller arrays in place move only the
// points that change places, driven by the swap-pair table: an entry 4i
// stands for element 2i, and with h = n/2 the reversal maps 2i + e + h f to
// 2 rev(i) + f + h e (e the bottom bit, f the top bit), so each pair
// (4i, 4c) moves eight elements at once and each self-reversed entry (the 0
// that ends the pairs stands for i = 0) four.
#include <immintrin.h>
#include <stdint.h>

#include "dft/pow2/radix4.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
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

inline void move(const double* in, int64_t from, double* out, int64_t to) { st1(out + 2 * to, ld1(in + 2 * from)); }
inline void exchange(double* d, int64_t a, int64_t b) {
  const One x = ld1(d + 2 * a), y = ld1(d + 2 * b);
  st1(d + 2 * a, y);
  st1(d + 2 * b, x);
}

// The reversal of the k low bits of v.
inline int64_t reversed(int64_t v, int k) {
  uint64_t r = (uint64_t)v;
  r = ((r >> 1) & 0x5555555555555555u) | ((r & 0x5555555555555555u) << 1);
  r = ((r >> 2) & 0x3333333333333333u) | ((r & 0x3333333333333333u) << 2);
  r = ((r >> 4) & 0x0f0f0f0f0f0f0f0fu) | ((r & 0x0f0f0f0f0f0f0f0fu) << 4);
  return k == 0 ? 0 : (int64_t)(__builtin_bswap64(r) >> (64 - k));
}

// The sixteen points of middle b, row by row, and their reversed places:
// row r, column s of middle b' takes row rev(s), column rev(r) of v.
struct Runs {
  int64_t quarter;
  void load(const double* x, int64_t b, One* v) const {
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) v[4 * r + c] = ld1(x + 2 * (r * quarter + 4 * b + c));
  }
  void store_reversed(double* x, int64_t b, const One* v) const {
    static constexpr int kRev2[4] = {0, 2, 1, 3};
    for (int r = 0; r < 4; ++r)
      for (int s = 0; s < 4; ++s) st1(x + 2 * (r * quarter + 4 * b + s), v[4 * kRev2[s] + kRev2[r]]);
  }
};

int order_of(int64_t n) { return 63 - __builtin_clzll((unsigned long long)n); }

void outplace(const double* in, double* out, int64_t n, const int32_t* t) {
  if (n >= 16) {
    const Runs runs{n / 4};
    const int k = order_of(n) - 4;
    for (int64_t b = 0; b < n / 16; ++b) {
      One v[16];
      runs.load(in, b, v);
      runs.store_reversed(out, reversed(b, k), v);
    }
    return;
  }
  if (n < 8) {  // 1, 2 or 4 points: no table
    move(in, 0, out, 0);
    move(in, n - 1, out, n - 1);
    if (n > 2) {
      move(in, 2, out, 1);
      move(in, 1, out, 2);
    }
    return;
  }
  const int64_t h = n / 2;
  walk(
      t,
      [=](int64_t a, int64_t b) {
        move(in, a, out, b);
        move(in, h + a, out, b + 1);
        move(in, b, out, a);
        move(in, h + b, out, a + 1);
        move(in, a + 1, out, h + b);
        move(in, h + a + 1, out, h + b + 1);
        move(in, b + 1, out, h + a);
        move(in, h + b + 1, out, h + a + 1);
      },
      [=](int64_t a) {
        move(in, a, out, a);
        move(in, h + a, out, a + 1);
        move(in, a + 1, out, h + a);
        move(in, h + a + 1, out, h + a + 1);
      });
}

// In place, runs pay off once the array leaves the first-level cache.
constexpr int64_t kRunsInPlaceFrom = 4096;

void inplace(double* d, int64_t n, const int32_t* t) {
  if (n >= kRunsInPlaceFrom) {
    const Runs runs{n / 4};
    const int k = order_of(n) - 4;
    for (int64_t b = 0; b < n / 16; ++b) {
      const int64_t c = reversed(b, k);
      if (c < b) continue;
      One v[16], w[16];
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
        exchange(d, a, b);
        exchange(d, a + 1, h + b);
        exchange(d, h + a, b + 1);
        exchange(d, h + a + 1, h + b + 1);
      },
      [=](int64_t a) { exchange(d, a + 1, h + a); });
}

}  // namespace
ZEB_BUILD_NS_END

extern "C" void ZEB_SFX(zeb_dft_cpow2_bitrev_outplace)(const double* in, double* out, int32_t n, const int32_t* pairs) {
  ZEB_BUILD_NS::outplace(in, out, n, pairs);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_bitrev_inplace)(double* data, int32_t n, const int32_t* pairs) {
  ZEB_BUILD_NS::inplace(data, n, pairs);
}
