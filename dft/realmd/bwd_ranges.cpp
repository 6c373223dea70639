// The two range workers of a backward real transform of three or more
// dimensions, each over a range of one dimension so that a team can share
// a sweep: the lines of one further dimension j, from the input (the
// descriptor's input strides) into the dense work array, or in place there,
// for a range of the last dimension (of dimension r - 2 when j is the
// last); and the planes of dimensions 0 and 1 from the dense work array
// into the output for a range of the last dimension.  The lines go eight at
// a time through an aligned buffer, so the kernels never see strided data.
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
// in[q * dist + i * is] and written at out[q + i * os] (complex units).
int32_t lines_through(const double* in, double* out, int64_t is, int64_t os, zeb_dft_kernel kernel,
                      dfti_descriptor* node, int64_t lines, int64_t dist, double* buf, void* work) {
  const int64_t len = node->length;
  for (int64_t q = 0; q < lines; q += 8) {
    const int64_t v = lines - q < 8 ? lines - q : 8;
    ZEB_SFX(zeb_dft_block_gather)(len, v, buf, len, in + 2 * q * dist, is, dist);
    for (int64_t k = 0; k < v; ++k)
      if (int32_t s = kernel(buf + 2 * k * len, buf + 2 * k * len, node, work)) return s;
    ZEB_SFX(zeb_dft_block_scatter)(len, v, buf, len, out + 2 * q, os, 1);
  }
  return 0;
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" int32_t ZEB_SFX(zeb_dft_rmd_bwd_zd_dim_part)(double* in, double* out, const int64_t* count,
                                                        const int64_t* j_, zeb_dft_kernel kernel, dfti_descriptor* d,
                                                        dfti_descriptor* node, void* work) {
  md::Shape s = md::shape_of(d);
  const int j = static_cast<int>(*j_);
  const int64_t h = d->length / 2 + 1;
  int64_t dense[md::kMaxRank];
  md::dense_strides(s, h, dense);
  // In place the work array is read with its own strides.
  const int64_t* is = in == out ? dense : s.is;
  s.len[j < s.r - 1 ? s.r - 1 : s.r - 2] = *count;
  double* buf = zeb_rmd_take(8 * node->length, 0);
  if (!buf) return 1;
  int dims[md::kMaxRank];
  const int n = md::dims_without(s, 1, j, dims);
  const int32_t st = md::each_index(s, dims, n, is, dense, [&](int64_t a, int64_t b) -> int32_t {
    return lines_through(in + 2 * a, out + 2 * b, is[j], dense[j], kernel, node, h, is[0], buf, work);
  });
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
