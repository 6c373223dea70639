/* Where the mixed-radix passes read their inputs and put their results, so
 * one loop per pass serves interleaved and split data.  Indices count
 * complex points (16 bytes interleaved, one element of each split array).
 *   sources (first passes):  at(i), the source from point i on; c1(i),
 *                            and a.c2_with(b, i) (the AVX build's loops):
 *                            point i of sources a and b as lanes, and p4(i),
 *                            points i to i + 3, column c of it point
 *                            i + quad_point(c);
 *   sinks (twiddle passes):  c1(i, y), c2(i, j, y), c2_next(i, y) (points
 *                            i and i + 1), p2(i, y) (a pair block:
 *                            points i and i + 1, i even) and p2_plain(i, y)
 *                            (points i and i + 1 stored as plain values).
 * The work array always holds the layout the planner chose (pair blocks for
 * even lengths); split arrays hold plain values, so a pair in separate real
 * and imaginary registers stores as whole vectors.  Included
 * inside a build namespace after mixed_lanes.h. */
#ifndef ZEB_DFT_PASSES_PASS_IO_H
#define ZEB_DFT_PASSES_PASS_IO_H

#define ZEB_IO_INLINE inline __attribute__((always_inline))

// ---- the work array, or interleaved caller data ----
struct cplx_source {
  const double* x;
  ZEB_IO_INLINE cplx_source at(long i) const { return cplx_source{x + 2 * i}; }
  ZEB_IO_INLINE C1 c1(long i) const { return c1_load(x + 2 * i); }
  ZEB_IO_INLINE C2 c2_with(const cplx_source& b, long i) const { return c2_load(x + 2 * i, b.x + 2 * i); }
  // Points i to i + 3 from two loads and two in-lane shuffles, which leave
  // them in the order i, i + 2, i + 1, i + 3; the 128-bit builds' loops
  // take no quads from interleaved data.
  static constexpr bool plain_quads = vec4::kWide;
  static constexpr int quad_point(int c) { return (c & 1) * 2 + (c >> 1); }
  ZEB_IO_INLINE P4 p4(long i) const {
    const vec4::pd a = vec4::ldu(x + 2 * i), b = vec4::ldu(x + 2 * i + 4);
    return P4{vec4::evens(a, b), vec4::odds(a, b)};
  }
};

struct work_sink {
  double* w;
  ZEB_IO_INLINE void c1(long i, C1 y) const { c1_store(w + 2 * i, y); }
  ZEB_IO_INLINE void p2(long i, P2 y) const { p2_store(w + 2 * i, y); }
  ZEB_IO_INLINE void p2_plain(long i, P2 y) const { p2_scatter(w + 2 * i, w + 2 * i + 2, y); }
  ZEB_IO_INLINE void c2(long i, long j, C2 y) const { c2_store(w + 2 * i, w + 2 * j, y); }
  ZEB_IO_INLINE void c2_next(long i, C2 y) const { vec4::stu(w + 2 * i, y.v); }
  ZEB_IO_INLINE void p4(long i, P4 y) const { p4_store_blocks(w + 2 * i, y); }
};

/* The work array's points, pair blocks stored as plain values in the same
 * bytes: the last level of an interleaved transform of even length, which
 * so needs no lane swap after it. */
struct plain_sink : work_sink {
  ZEB_IO_INLINE void p2(long i, P2 y) const { p2_plain(i, y); }
  ZEB_IO_INLINE void p4(long i, P4 y) const { p4_store_plain(w + 2 * i, y); }
};

// ---- split caller data ----
struct split_source {
  static constexpr bool plain_quads = true;  // p4: points i to i + 3 as one load per array
  static constexpr int quad_point(int c) { return c; }
  const double *re, *im;
  ZEB_IO_INLINE split_source at(long i) const { return split_source{re + i, im + i}; }
  ZEB_IO_INLINE C1 c1(long i) const { return C1{vec::lows(vec::load_lo(re + i), vec::load_lo(im + i))}; }
  ZEB_IO_INLINE C2 c2_with(const split_source& b, long i) const { return C2{vec4::join(c1(i).v, b.c1(i).v)}; }
  ZEB_IO_INLINE P4 p4(long i) const { return P4{vec4::ldu(re + i), vec4::ldu(im + i)}; }
};

/* Aligned: both arrays start on a 16-byte boundary, so a pair at an even
 * point goes out with aligned stores; otherwise any alignment.  The two
 * store the same bits. */
template <bool aligned>
struct split_sink {
  double *re, *im;
  ZEB_IO_INLINE void c1(long i, C1 y) const {
    vec::scatter(re + i, im + i, y.v);
  }
  ZEB_IO_INLINE void pair(long i, P2 y) const {
    if (aligned && i % 2 == 0) {
      vec::st(re + i, y.re);
      vec::st(im + i, y.im);
    } else {
      vec::stu(re + i, y.re);
      vec::stu(im + i, y.im);
    }
  }
  ZEB_IO_INLINE void p2(long i, P2 y) const { pair(i, y); }
  ZEB_IO_INLINE void p2_plain(long i, P2 y) const { pair(i, y); }
  ZEB_IO_INLINE void c2(long i, long j, C2 y) const {
    c1(i, C1{vec4::lo_half(y.v)});
    c1(j, C1{vec4::hi_half(y.v)});
  }
  ZEB_IO_INLINE void c2_next(long i, C2 y) const {
    const __m128d lo = vec4::lo_half(y.v), hi = vec4::hi_half(y.v);
    pair(i, P2{vec::lows(lo, hi), vec::highs(lo, hi)});
  }
  ZEB_IO_INLINE void p4(long i, P4 y) const {
    vec4::stu(re + i, y.re);
    vec4::stu(im + i, y.im);
  }
};

/* Both output arrays on 16-byte boundaries. */
static inline bool split_aligned(const double* re, const double* im) {
  return (((uintptr_t)re | (uintptr_t)im) & 15) == 0;
}

#endif
