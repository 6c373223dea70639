// The index walk of the real multi-dimensional sweeps: an odometer over any set of dimensions with
// running offsets on two sides, and the column sweep of one dimension.
// Included inside a build namespace (it calls the build's column-block loop).
#ifndef ZEB_DFT_REALMD_MD_INDEX_H
#define ZEB_DFT_REALMD_MD_INDEX_H

#include "dft/realmd/md_shape.h"

namespace md {

// The dimensions from `from` to r - 1 without `skip`, into dims; their number.
inline int dims_without(const Shape& s, int from, int skip, int* dims) {
  int n = 0;
  for (int k = from; k < s.r; ++k)
    if (k != skip) dims[n++] = k;
  return n;
}

// f(offset a, offset b) for every index tuple over `dims` (the first
// fastest, extents s.len), the offsets running sums of the strides sa and
// sb; stops at the first non-zero answer and returns it.
template <class F>
int32_t each_index(const Shape& s, const int* dims, int count, const int64_t* sa, const int64_t* sb, F f) {
  int64_t idx[kMaxRank] = {};
  int64_t a = 0, b = 0;
  for (;;) {
    if (int32_t st = f(a, b)) return st;
    int i = 0;
    for (; i < count; ++i) {
      const int k = dims[i];
      a += sa[k];
      b += sb[k];
      if (++idx[i] < s.len[k]) break;
      a -= sa[k] * s.len[k];
      b -= sb[k] * s.len[k];
      idx[i] = 0;
    }
    if (i == count) return 0;
  }
}

// Every line along dimension j of complex data with strides st, in place:
// h lines (all of dimension 0) per call of the column-block loop, eight per
// block; a dimension of length 1 costs nothing.
inline int32_t sweep(const Shape& s, int j, double* data, const int64_t* st, int64_t h, zeb_dft_kernel kernel,
                     void* work) {
  if (s.len[j] == 1) return 0;
  int dims[kMaxRank] = {};
  const int n = dims_without(s, 1, j, dims);
  return each_index(s, dims, n, st, st, [&](int64_t off, int64_t) -> int32_t {
    return ZEB_SFX(zeb_dft_z_columns_block)(data + 2 * off, st[j], kernel, s.node[j], h, st[0], nullptr, 3, work);
  });
}

// Every plane of dimensions 0 and 1 through the forward plane worker, the
// input read with strides is.
inline int32_t forward_planes(dfti_descriptor* d, const Shape& s, double* in, double* out, const int64_t* is,
                              void* work) {
  int dims[kMaxRank] = {};
  const int n = dims_without(s, 2, -1, dims);
  return each_index(s, dims, n, is, s.os, [&](int64_t a, int64_t b) -> int32_t {
    return ZEB_SFX(zeb_dft_rmd_fwd_dz_plane)(in + a, out + 2 * b, &is[0], &is[1], &s.os[0], &s.os[1], d, work);
  });
}

}  // namespace md

#endif
