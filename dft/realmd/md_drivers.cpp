// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// Serial real transforms of rank 2 to 7, one transform after another.
// Forward: every plane of dimensions 0 and 1 through the plane worker, then
// the columns of each further dimension j = 2 ... r - 1 in place on the
// output, H columns per call of the column-block loop.  Backward: the last
// dimension transformed from the input into a dense work array (dimension
// 0 fastest), the middle dimensions 2 ... r - 2 there, and every plane of
// the work array through the plane worker into the output: the range
// workers of the backward sweeps, each over its whole range.
// In place, a forward layout other than the standard padded one is read
// whole before anything is written (the staged plane, or a dense copy).
#include <cstdint>

#include "dft/parallel/z_blocks.h"
#include "dft/realmd/md_buffer.h"
#include "dft/realmd/md_bytes.h"
#include "dft/realmd/realmd.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
#include "dft/realmd/md_index.h"
namespace {

using md::kMaxRank;
using md::Shape;

// One transform: all planes, then the lines of dimensions 2 ... r - 1 in
// turn, each sweep whole before the next.
int32_t forward_one(dfti_descriptor* d, const Shape& s, double* in, double* out, const int64_t* is, void* work) {
  int32_t st = md::forward_planes(d, s, in, out, is, work);
  for (int64_t j = 2; j < s.r && st == 0; ++j) {
    const int64_t count = s.len[j < s.r - 1 ? s.r - 1 : s.r - 2];
    dfti_descriptor* node = s.node[j];
    st = ZEB_SFX(zeb_dft_rmd_fwd_dz_dim_part)(out, &count, &j, d, node->plan.node_forward, node, work);
  }
  return st;
}

// The input of one transform as a dense real array (dimension 0 fastest).
void dense_reals(const Shape& s, const double* in, double* dense, const int64_t* dense_is) {
  int dims[kMaxRank];
  const int n = md::dims_without(s, 1, -1, dims);
  md::each_index(s, dims, n, s.is, dense_is, [&](int64_t a, int64_t b) -> int32_t {
    for (int64_t j = 0; j < s.len[0]; ++j) dense[b + j] = in[a + j * s.is[0]];
    return 0;
  });
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" int32_t ZEB_SFX(zeb_dft_rmd_fwd_dz_batch)(dfti_descriptor* d, double* in, double* out, int64_t count,
                                                     void* work) {
  const Shape s = md::shape_of(d);
  for (int64_t t = 0; t < count; ++t)
    if (int32_t st = forward_one(d, s, in + t * d->input_distance, out + 2 * t * d->output_distance, s.is, work))
      return st;
  return 0;
}

extern "C" int32_t ZEB_SFX(zeb_dft_rmd_fwd_dz_batch_in)(dfti_descriptor* d, double* in, double* out, int64_t count,
                                                        void* work) {
  const Shape s = md::shape_of(d);
  if (zeb_rmd_standard_in_place(d, in, out)) return ZEB_SFX(zeb_dft_rmd_fwd_dz_batch)(d, in, out, count, work);
  if (count <= 0) return 0;
  const int64_t h = d->length / 2 + 1;
  int64_t dense_is[kMaxRank];
  // Rank 2 stages the row results (M x H complex values); higher ranks
  // copy the whole real input (N x L1 x ... doubles, held in complex units).
  const int64_t cells = s.r == 2 ? h * s.len[1] : (md::dense_strides(s, s.len[0], dense_is) + 1) / 2;
  double* buf = zeb_rmd_take(cells, 0);
  if (!buf) return 1;
  int32_t st = 0;
  for (int64_t t = 0; t < count && st == 0; ++t) {
    double* x = in + t * d->input_distance;
    double* y = out + 2 * t * d->output_distance;
    if (s.r == 2) {
      st = ZEB_SFX(zeb_dft_rmd_fwd_dz_inplace_part)(x, y, &s.is[0], &s.is[1], &s.os[0], &s.os[1], buf, d, work);
    } else {
      dense_reals(s, x, buf, dense_is);
      st = forward_one(d, s, buf, y, dense_is, work);
    }
  }
  zeb_rmd_give(buf);
  return st;
}

extern "C" int32_t ZEB_SFX(zeb_dft_rmd_bwd_zd_batch)(dfti_descriptor* d, double* in, double* out, int64_t count,
                                                     void* work) {
  const Shape s = md::shape_of(d);
  if (s.r == 2) {
    for (int64_t t = 0; t < count; ++t)
      if (int32_t st = ZEB_SFX(zeb_dft_rmd_bwd_zd_plane)(in + 2 * t * d->input_distance, out + t * d->output_distance,
                                                         &s.is[0], &s.is[1], &s.os[0], &s.os[1], d, work))
        return st;
    return 0;
  }
  if (count <= 0) return 0;
  const int64_t h = d->length / 2 + 1;
  int64_t ds[kMaxRank];
  double* dense = zeb_rmd_take(md::dense_strides(s, h, ds), 0);
  if (!dense) return 1;
  // The last dimension from the input into the dense work array, then the
  // middle dimensions there, then the planes into the output.
  const int64_t last = s.r - 1, by_last = s.len[s.r - 2], by_others = s.len[last];
  int32_t st = 0;
  for (int64_t t = 0; t < count && st == 0; ++t) {
    double* x = in + 2 * t * d->input_distance;
    double* y = out + t * d->output_distance;
    dfti_descriptor* node = s.node[last];
    st = ZEB_SFX(zeb_dft_rmd_bwd_zd_dim_part)(x, dense, &by_last, &last, node->plan.node_backward, d, node, work);
    for (int64_t k = 2; k < last && st == 0; ++k)
      st = ZEB_SFX(zeb_dft_rmd_bwd_zd_dim_part)(dense, dense, &by_others, &k, s.node[k]->plan.node_backward, d,
                                                s.node[k], work);
    if (st == 0) st = ZEB_SFX(zeb_dft_rmd_bwd_zd_planes_part)(dense, y, &by_others, d, node, work);
  }
  zeb_rmd_give(dense);
  return st;
}
