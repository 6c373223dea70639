// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// The two range workers of a backward real transform of three or more
// dimensions, each over a range of one dimension so that a team can share
// a sweep: the lines of one further dimension j, from the input (the
// descriptor's input strides) into the dense work array, or in place there,
// for a range of the last dimension (of dimension r - 2 when j is the
// last); and the planes of dimensions 0 and 1 from the dense work array
// into the output for a range of the last dimension.  The lines go eight at
// a time through an aligned buffer, so the kernels never see strided data.
// Beside them: the line pass that always reads the chain's input strides,
// and the block worker that takes its own buffer.
#include <cstdint>

#include "dft/parallel/z_blocks.h"
#include "dft/realmd/md_buffer.h"
#include "dft/realmd/realmd.h"
#include "dft/support/block_copy.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
#include "dft/realmd/md_index.h"
namespace {

// `lines` lines of node->length complex values: element i of line q read at
// in[q * dist + i * is] and written at out[q + i * os] (complex units), 2^b
// lines at a time through buf, the rest in blocks of 2^(b-1), ..., 1.  Every
// kernel of a block runs before its status is looked at; a failing block is
// not written back.
int32_t lines_through(const double* in, double* out, int64_t is, int64_t os, zeb_dft_kernel kernel,
                      dfti_descriptor* node, int64_t lines, int64_t dist, double* buf, int b, void* work) {
  const int64_t len = node->length;
  auto block = [&](int64_t q, int64_t v) -> int32_t {
    ZEB_SFX(zeb_dft_block_gather)(len, v, buf, len, in + 2 * q * dist, is, dist);
    int32_t first = 0;
    for (int64_t k = 0; k < v; ++k) {
      const int32_t s = kernel(buf + 2 * k * len, buf + 2 * k * len, node, work);
      if (first == 0) first = s;
    }
    if (first == 0) ZEB_SFX(zeb_dft_block_scatter)(len, v, buf, len, out + 2 * q, os, 1);
    return first;
  };
  const int64_t full = int64_t{1} << b;
  int64_t q = 0;
  for (; q + full <= lines; q += full)
    if (int32_t s = block(q, full)) return s;
  for (int64_t v = full / 2; v > 0; v /= 2)
    if (q + v <= lines) {
      if (int32_t s = block(q, v)) return s;
      q += v;
    }
  return 0;
}

// Every line along dimension j for `count` indices of the range dimension,
// read with the chain's input strides (or, with dense_in_place, with the
// work array's own strides when in is out) and written densely.
int32_t backward_lines(double* in, double* out, int64_t count, int j, zeb_dft_kernel kernel, dfti_descriptor* d,
                       dfti_descriptor* node, void* work, bool dense_in_place) {
  md::Shape s = md::shape_of(d);
  const int64_t h = d->length / 2 + 1;
  int64_t dense[md::kMaxRank];
  md::dense_strides(s, h, dense);
  const int64_t* is = dense_in_place && in == out ? dense : s.is;
  s.len[j < s.r - 1 ? s.r - 1 : s.r - 2] = count;
  double* buf = zeb_rmd_take(8 * node->length, 0);
  if (!buf) return 1;
  int dims[md::kMaxRank];
  const int n = md::dims_without(s, 1, j, dims);
  const int32_t st = md::each_index(s, dims, n, is, dense, [&](int64_t a, int64_t b) -> int32_t {
    return lines_through(in + 2 * a, out + 2 * b, is[j], dense[j], kernel, node, h, is[0], buf, 3, work);
  });
  zeb_rmd_give(buf);
  return st;
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" int32_t ZEB_SFX(zeb_dft_rmd_bwd_zd_dim_part)(double* in, double* out, const int64_t* count,
                                                        const int64_t* j, zeb_dft_kernel kernel, dfti_descriptor* d,
                                                        dfti_descriptor* node, void* work) {
  // In place the work array is read with its own strides.
  return backward_lines(in, out, *count, static_cast<int>(*j), kernel, d, node, work, true);
}

extern "C" int32_t ZEB_SFX(zeb_dft_rmd_bwd_zd_alt)(double* in, double* out, const int64_t* count, const int64_t* j,
                                                   zeb_dft_kernel kernel, dfti_descriptor* chain,
                                                   dfti_descriptor* node, void* work) {
  return backward_lines(in, out, *count, static_cast<int>(*j), kernel, chain, node, work, false);
}

extern "C" int32_t ZEB_SFX(zeb_dft_rmd_bwd_zd_columns_block)(double* in, double* out, int64_t is, int64_t os,
                                                             zeb_dft_kernel kernel, dfti_descriptor* node,
                                                             int64_t lines, int64_t dist, void*, int32_t b,
                                                             void* work) {
  double* buf = zeb_rmd_take((int64_t{1} << b) * node->length, 0);
  if (!buf) return 1;
  const int32_t st = lines_through(in, out, is, os, kernel, node, lines, dist, buf, b, work);
  zeb_rmd_give(buf);
  return st;
}

extern "C" int32_t ZEB_SFX(zeb_dft_rmd_bwd_zd_planes_part)(double* in, double* out, const int64_t* count,
                                                           dfti_descriptor* d, dfti_descriptor*, void* work) {
  md::Shape s = md::shape_of(d);
  int64_t dense[md::kMaxRank];
  md::dense_strides(s, d->length / 2 + 1, dense);
  s.len[s.r - 1] = *count;
  int dims[md::kMaxRank];
  const int n = md::dims_without(s, 2, -1, dims);
  return md::each_index(s, dims, n, dense, s.os, [&](int64_t a, int64_t b) -> int32_t {
    return ZEB_SFX(zeb_dft_rmd_bwd_zd_plane)(in + 2 * a, out + b, &dense[0], &dense[1], &s.os[0], &s.os[1], d, work);
  });
}
