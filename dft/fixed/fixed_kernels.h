/* The fixed-length batch kernels of lengths 96 (8 x 12, and pairs by 3 x 32)
 * and 168 (12 x 14) and their twiddle table.  Plain pointers, counts and
 * strides: strides and distances count doubles. */
#ifndef ZEB_DFT_FIXED_FIXED_KERNELS_H
#define ZEB_DFT_FIXED_FIXED_KERNELS_H

#include <immintrin.h>
#include <stdint.h>

#include "dft/fixed/fixed_params.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Pass 1: (input, scratch, input stride, column count, scratch column
 * stride); pass 2: (scratch, output, twiddle table, element stride, first
 * column, end column).  Pairs: (data, count, distance) in place, (input,
 * output, count, input distance, output distance) out of place. */
#define ZEB_FIXED_PASSES_DECLARE(n, dir, b)                                                                           \
  void zeb_dft_fixed_##n##_pass1_##dir##_##b(const double* in, double* scratch, int64_t in_stride, int64_t cols,      \
                                             int64_t scratch_stride);                                                 \
  void zeb_dft_fixed_##n##_pass2_##dir##_##b(const double* scratch, double* out, const double* table, int64_t stride, \
                                             int64_t first, int64_t end);
#define ZEB_FIXED_PAIRS_DECLARE(dir, b)                                                                           \
  void zeb_dft_fixed_n96_pairs_##dir##_##b(double* data, int64_t count, int64_t distance);                        \
  void zeb_dft_fixed_n96_pairs_kernel_##dir##_##b(double* data, int64_t count, int64_t distance);                 \
  void zeb_dft_fixed_n96_pairs_out_##dir##_##b(const double* in, double* out, int64_t count, int64_t in_distance, \
                                               int64_t out_distance);                                             \
  void zeb_dft_fixed_n96_pairs_out_kernel_##dir##_##b(const double* in, double* out, int64_t count,               \
                                                      int64_t in_distance, int64_t out_distance);
#define ZEB_FIXED_DECLARE(b)             \
  ZEB_FIXED_PASSES_DECLARE(n96, fwd, b)  \
  ZEB_FIXED_PASSES_DECLARE(n96, bwd, b)  \
  ZEB_FIXED_PASSES_DECLARE(n168, fwd, b) \
  ZEB_FIXED_PASSES_DECLARE(n168, bwd, b) \
  ZEB_FIXED_PAIRS_DECLARE(fwd, b)        \
  ZEB_FIXED_PAIRS_DECLARE(bwd, b)
ZEB_MAP_EACH_SUFFIX(ZEB_FIXED_DECLARE, ZEB_FIXED_BUILDS)

/* The pair kernels' loader: the same element of two transforms, the
 * complex value at p in the low half and the one `distance` doubles further
 * in the high half, from two 16-byte loads.  It returns a 256-bit register,
 * so its declaration carries the AVX target: code of any build may name it,
 * and only code compiled for AVX may call it. */
#define ZEB_FIXED_PAIR_LOAD_DECLARE(b) \
  __attribute__((target("avx"))) __m256d zeb_dft_fixed_pair_load_##b(const double* p, int64_t distance);
ZEB_MAP_EACH_SUFFIX(ZEB_FIXED_PAIR_LOAD_DECLARE, ZEB_FIXED_BUILDS)

/* The twiddle table of the two-pass transform of length n1 x n2 (n1 even):
 * (n1 / 2) x (n2 - 1) rows of eight doubles, row j (n2 - 1) + s - 1 holding
 * for the exponents a = 2j s and b = (2j + 1) s the factors
 * (cos a, cos a, cos b, cos b, -sin a, sin a, -sin b, sin b) of the angles
 * 2 pi e / (n1 n2), the layout in which one row turns the two neighbouring
 * columns that share a 256-bit register. */
void zeb_dft_fixed_twiddles_fill(double* table, int64_t n1, int64_t n2);

#ifdef __cplusplus
}
#endif

#endif
