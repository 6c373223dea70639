/* The bit-reversal permutations as templates over the element mover, one
 * source for every element kind.  Included by per-build sources after
 * service/build/build.h; everything lands in the build's namespace.
 *
 * A mover M names the register type V that holds one element and moves one
 * element between memory and a register; the permutations only move bits,
 * so any mover of the element's width gives the same result. */
#ifndef ZEB_DFT_SUPPORT_BITREV_PERMUTE_H
#define ZEB_DFT_SUPPORT_BITREV_PERMUTE_H

#include <emmintrin.h>
#include <stdint.h>
#include <string.h>

#include "service/build/build.h"
#include "service/build/vec128.h"

ZEB_BUILD_NS_BEGIN
namespace bitrev {

/* 16-byte elements through vector registers, aligned or not. */
struct Z16Aligned {
  typedef __m128d V;
  static constexpr int width = 16;
  static V ld(const char* p) { return vec::ld(reinterpret_cast<const double*>(p)); }
  static void st(char* p, V v) { vec::st(reinterpret_cast<double*>(p), v); }
};
struct Z16Unaligned {
  typedef __m128d V;
  static constexpr int width = 16;
  static V ld(const char* p) { return vec::ldu(reinterpret_cast<const double*>(p)); }
  static void st(char* p, V v) { vec::stu(reinterpret_cast<double*>(p), v); }
};
/* 8- and 4-byte elements through general registers, at any address. */
template <class U>
struct Word {
  typedef U V;
  static constexpr int width = sizeof(U);
  static V ld(const char* p) {
    U v;
    memcpy(&v, p, sizeof v);
    return v;
  }
  static void st(char* p, V v) { memcpy(p, &v, sizeof v); }
};
typedef Word<uint64_t> W8;
typedef Word<uint32_t> W4;

/* The 2-bit reversal that orders the rows and columns of a 4 x 4 group. */
constexpr int br2[4] = {0, 2, 1, 3};

template <class M>
inline void exchange(char* a, char* b) {
  const typename M::V x = M::ld(a), y = M::ld(b);
  M::st(a, y);
  M::st(b, x);
}

/* Group g is G[r][c] = element r Q + 4g + c; groups g and bitrev_{k-4}(g)
 * exchange contents, each transposed with rows and columns in the order br2;
 * the index table gives the partner's element offset doubled. */
template <class M>
void index_inplace(char* data, int64_t n, const int32_t* table) {
  constexpr int w = M::width;
  if (n == 8) {
    exchange<M>(data + 1 * w, data + 4 * w);
    exchange<M>(data + 3 * w, data + 6 * w);
    return;
  }
  const int64_t q = n / 4;
  typename M::V a[4][4], b[4][4];
  for (int64_t g = n / 16 - 1; g >= 0; --g) {
    const int64_t own = 4 * g, partner = table[g] / 2;
    if (partner < own) continue;  // handled at the partner's turn
    char* po = data + own * w;
    char* pp = data + partner * w;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) a[r][c] = M::ld(po + (r * q + c) * w);
    if (partner == own) {
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) M::st(po + (r * q + c) * w, a[br2[c]][br2[r]]);
      continue;
    }
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) b[r][c] = M::ld(pp + (r * q + c) * w);
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) {
        M::st(pp + (r * q + c) * w, a[br2[c]][br2[r]]);
        M::st(po + (r * q + c) * w, b[br2[c]][br2[r]]);
      }
  }
}

/* Output group at offset o is the transposed input group at offset i. */
template <class M>
inline void move_group(const char* in, char* out, int64_t q, int64_t i, int64_t o) {
  constexpr int w = M::width;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) M::st(out + (r * q + o + c) * w, M::ld(in + (br2[c] * q + i + br2[r]) * w));
}

/* Above the threshold the output is written in address order (descending
 * when descending_out), at or below it the input is read in descending
 * address order; both give out[x] = in[bitrev(x)]. */
template <class M, int64_t threshold, bool descending_out>
void index_outplace(const char* in, char* out, int64_t n, const int32_t* table) {
  constexpr int w = M::width;
  if (n == 8) {
    static constexpr int from[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (int x = 0; x < 8; ++x) M::st(out + x * w, M::ld(in + from[x] * w));
    return;
  }
  const int64_t q = n / 4, groups = n / 16;
  if (n > threshold) {
    for (int64_t t = 0; t < groups; ++t) {
      const int64_t g = descending_out ? groups - 1 - t : t;
      move_group<M>(in, out, q, table[g] / 2, 4 * g);
    }
  } else {
    for (int64_t h = groups - 1; h >= 0; --h) move_group<M>(in, out, q, 4 * h, table[h] / 2);
  }
}

/* With x = t H + 2i + s (H = n/2), bitrev_p(x) = s H + 2 bitrev_{p-2}(i) + t:
 * each pair (u, v) = (2i, 2c) of the table names eight elements. */
template <class M>
void pairs_inplace(char* data, int64_t n, const int32_t* table) {
  constexpr int w = M::width;
  if (n < 4) return;
  const int64_t h = n / 2;
  auto at = [data](int64_t x) { return data + x * w; };
  int64_t e = 0;
  for (; table[e] > 0; e += 2) {
    const int64_t u = table[e] / 2, v = table[e + 1] / 2;
    const typename M::V u0 = M::ld(at(u)), u1 = M::ld(at(u + 1)), hu0 = M::ld(at(h + u)), hu1 = M::ld(at(h + u + 1));
    const typename M::V v0 = M::ld(at(v)), v1 = M::ld(at(v + 1)), hv0 = M::ld(at(h + v)), hv1 = M::ld(at(h + v + 1));
    M::st(at(u), v0);
    M::st(at(u + 1), hv0);
    M::st(at(v), u0);
    M::st(at(v + 1), hu0);
    M::st(at(h + u), v1);
    M::st(at(h + u + 1), hv1);
    M::st(at(h + v), u1);
    M::st(at(h + v + 1), hu1);
  }
  // The 0 that ends the pairs stands for index 0; the self-reversed entries
  // follow it up to the final 0.
  int64_t u = 0;
  do {
    exchange<M>(at(u + 1), at(h + u));
    u = table[++e] / 2;
  } while (u != 0);
}

template <class M>
void pairs_outplace(const char* in, char* out, int64_t n, const int32_t* table) {
  constexpr int w = M::width;
  auto src = [in](int64_t x) { return in + x * w; };
  auto dst = [out](int64_t x) { return out + x * w; };
  if (n < 8) {
    M::st(dst(0), M::ld(src(0)));
    if (n > 1) M::st(dst(n - 1), M::ld(src(n - 1)));
    if (n >= 4) {
      M::st(dst(1), M::ld(src(2)));
      M::st(dst(2), M::ld(src(1)));
    }
    return;
  }
  const int64_t h = n / 2;
  int64_t e = 0;
  for (; table[e] > 0; e += 2) {
    const int64_t u = table[e] / 2, v = table[e + 1] / 2;
    M::st(dst(u), M::ld(src(v)));
    M::st(dst(u + 1), M::ld(src(h + v)));
    M::st(dst(v), M::ld(src(u)));
    M::st(dst(v + 1), M::ld(src(h + u)));
    M::st(dst(h + u), M::ld(src(v + 1)));
    M::st(dst(h + u + 1), M::ld(src(h + v + 1)));
    M::st(dst(h + v), M::ld(src(u + 1)));
    M::st(dst(h + v + 1), M::ld(src(h + u + 1)));
  }
  int64_t u = 0;
  do {
    M::st(dst(u), M::ld(src(u)));
    M::st(dst(u + 1), M::ld(src(h + u)));
    M::st(dst(h + u), M::ld(src(u + 1)));
    M::st(dst(h + u + 1), M::ld(src(h + u + 1)));
    u = table[++e] / 2;
  } while (u != 0);
}

inline bool aligned16(const void* p) { return (reinterpret_cast<uintptr_t>(p) & 15) == 0; }

}  // namespace bitrev
ZEB_BUILD_NS_END

#endif
