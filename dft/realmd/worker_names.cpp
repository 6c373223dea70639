// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// The real multi-dimensional workers under the names the serial drivers,
// the parallel regions and the dispatch points call them by: each is the
// worker of this family that does that job, with its arguments as given.
#include <cstdint>

#include "dft/realmd/realmd.h"
#include "service/build/build.h"

// The 2-D workers: one plane forward and backward.
extern "C" int32_t ZEB_SFX(zeb_dft_rmd_fwd_dz)(double* in, double* out, const int64_t* is0, const int64_t* is1,
                                               const int64_t* os0, const int64_t* os1, dfti_descriptor* d,
                                               void* work) {
  return ZEB_SFX(zeb_dft_rmd_fwd_dz_plane)(in, out, is0, is1, os0, os1, d, work);
}
extern "C" int32_t ZEB_SFX(zeb_dft_rmd_bwd_zd)(double* in, double* out, const int64_t* is0, const int64_t* is1,
                                               const int64_t* os0, const int64_t* os1, dfti_descriptor* d,
                                               void* work) {
  return ZEB_SFX(zeb_dft_rmd_bwd_zd_plane)(in, out, is0, is1, os0, os1, d, work);
}

// The unit-distance batch workers.
extern "C" int32_t ZEB_SFX(zeb_dft_rmd_fwd_dz_out)(dfti_descriptor* d, double* in, double* out, zeb_dft_kernel kernel,
                                                   int64_t count, void* work) {
  return ZEB_SFX(zeb_dft_dz_batch_block_out)(d, in, out, kernel, count, work);
}
extern "C" int32_t ZEB_SFX(zeb_dft_rmd_bwd_zd_out)(dfti_descriptor* d, double* in, double* out, zeb_dft_kernel kernel,
                                                   int64_t count, void* work) {
  return ZEB_SFX(zeb_dft_zd_batch_block_out)(d, in, out, kernel, count, work);
}

// Forward planes for a range of the last dimension, and the lines of one
// further dimension in place on the output.
extern "C" int32_t ZEB_SFX(zeb_dft_rmd_fwd_dz_inplace)(double* in, double* out, const int64_t* count,
                                                       zeb_dft_kernel real_kernel, zeb_dft_kernel complex_kernel,
                                                       dfti_descriptor* d, void* work) {
  return ZEB_SFX(zeb_dft_rmd_fwd_dz_planes_part)(in, out, count, real_kernel, complex_kernel, d, work);
}
extern "C" int32_t ZEB_SFX(zeb_dft_rmd_fwd_dz_inplace2)(double* out, const int64_t* count, const int64_t* j,
                                                        dfti_descriptor* d, zeb_dft_kernel kernel,
                                                        dfti_descriptor* node, void* work) {
  return ZEB_SFX(zeb_dft_rmd_fwd_dz_dim_part)(out, count, j, d, kernel, node, work);
}

// Backward planes for a range of the last dimension from the dense work
// array, and the block worker of the backward lines.
extern "C" int32_t ZEB_SFX(zeb_dft_rmd_bwd_zd_wrap)(double* in, double* out, const int64_t* count, dfti_descriptor* d,
                                                    dfti_descriptor* node, void* work) {
  return ZEB_SFX(zeb_dft_rmd_bwd_zd_planes_part)(in, out, count, d, node, work);
}
extern "C" int32_t ZEB_SFX(zeb_dft_rmd_bwd_zd_alt_worker)(double* in, double* out, int64_t is, int64_t os,
                                                          zeb_dft_kernel kernel, dfti_descriptor* node, int64_t lines,
                                                          int64_t dist, void* reserved, int32_t b, void* work) {
  return ZEB_SFX(zeb_dft_rmd_bwd_zd_columns_block)(in, out, is, os, kernel, node, lines, dist, reserved, b, work);
}
