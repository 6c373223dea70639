// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// The two range workers of a forward real transform of three or more dimensions,
// each over a range of one dimension so that a team can share a sweep: the
// planes of dimensions 0 and 1 for a range of the last dimension, and the
// lines of one further dimension j for a range of the last dimension (of
// dimension r - 2 when j is the last).  Sweeps must finish on the whole
// array, in order, before the next begins.
#include <cstdint>

#include "dft/parallel/z_blocks.h"
#include "dft/realmd/realmd.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
#include "dft/realmd/md_index.h"
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" int32_t ZEB_SFX(zeb_dft_rmd_fwd_dz_planes_part)(double* in, double* out, const int64_t* count,
                                                           zeb_dft_kernel, zeb_dft_kernel, dfti_descriptor* d,
                                                           void* work) {
  md::Shape s = md::shape_of(d);
  s.len[s.r - 1] = *count;
  return md::forward_planes(d, s, in, out, s.is, work);
}

extern "C" int32_t ZEB_SFX(zeb_dft_rmd_fwd_dz_dim_part)(double* out, const int64_t* count, const int64_t* j,
                                                        dfti_descriptor* d, zeb_dft_kernel kernel,
                                                        dfti_descriptor* node, void* work) {
  md::Shape s = md::shape_of(d);
  const int k = static_cast<int>(*j);
  s.len[k < s.r - 1 ? s.r - 1 : s.r - 2] = *count;
  s.node[k] = node;
  return md::sweep(s, k, out, s.os, d->length / 2 + 1, kernel, work);
}
