// Bit reversal of interleaved complex arrays through a swap-pair table.  An
// entry 4i stands for element 2i, and with h = n/2 the reversal maps
// 2i + e + h f to 2 rev(i) + f + h e (e the bottom bit, f the top bit), so
// each pair (4i, 4c) moves eight elements at once and each self-reversed
// entry (the 0 that ends the pairs stands for i = 0) four.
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

void outplace(const double* in, double* out, int64_t n, const int32_t* t) {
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

void inplace(double* d, int64_t n, const int32_t* t) {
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
