/* The caller's data as the radix-4 passes and driver of the SSE2 build read
 * and write it, point i at a time in one register (re, im): interleaved
 * values, or split data as two arrays, whose points are joined on loading
 * and parted on storing.  Runs of consecutive points move whole registers
 * of each array and pair them up.  Included inside a build namespace after
 * one_vec.h. */
#ifndef ZEB_DFT_POW2_RADIX4_STORAGE_H
#define ZEB_DFT_POW2_RADIX4_STORAGE_H

#include <emmintrin.h>
#include <stdint.h>

struct Interleaved {
  static constexpr bool split = false;
  double* d;
  Interleaved from(int64_t p) const { return {d + 2 * p}; }
  One at(int64_t i) const { return ld1(d + 2 * i); }
  void put(int64_t i, One a) const { st1(d + 2 * i, a); }
  void get_run(int64_t i, One* v, int m) const {
    for (int t = 0; t < m; ++t) v[t] = at(i + t);
  }
  void put_run(int64_t i, const One* v, int m) const {
    for (int t = 0; t < m; ++t) put(i + t, v[t]);
  }
};

struct Split {
  static constexpr bool split = true;
  double *re, *im;
  Split from(int64_t p) const { return {re + p, im + p}; }
  One at(int64_t i) const { return {vec::gather(re + i, im + i)}; }
  void put(int64_t i, One a) const { vec::scatter(re + i, im + i, a.v); }
  // m even: points i + t and i + t + 1 from one load of each array.
  void get_run(int64_t i, One* v, int m) const {
    for (int t = 0; t < m; t += 2) {
      const __m128d r = vec::ldu(re + i + t), s = vec::ldu(im + i + t);
      v[t] = {vec::lows(r, s)};
      v[t + 1] = {vec::highs(r, s)};
    }
  }
  void put_run(int64_t i, const One* v, int m) const {
    for (int t = 0; t < m; t += 2) {
      vec::stu(re + i + t, vec::lows(v[t].v, v[t + 1].v));
      vec::stu(im + i + t, vec::highs(v[t].v, v[t + 1].v));
    }
  }
};

#endif
