/* The radix-4 family of power-of-two transforms on interleaved data: bit
 * reversal through a swap-pair table, in-place radix-4 passes over
 * bit-reversed data with a table of twiddle triples (w^j, w^2j, w^3j), the
 * driver of the orders above 10 with its recursive level step, and the
 * radix-2 block passes that join adjacent transforms (the level step is
 * declared with the other builds' in cpow2.h).  One complex value per
 * 128-bit register, no alignment needed beyond that of a double.  Split
 * data runs the same passes and permutations on its two arrays. */
#ifndef ZEB_DFT_POW2_RADIX4_H
#define ZEB_DFT_POW2_RADIX4_H

#include <stdint.h>

#include "dft/pow2/cpow2.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZEB_RADIX4_DECLARE_DIR(b, dir)                                                                  \
  void zeb_dft_cpow2_radix4_passes_##dir##_##b(double* data, int32_t n, const double* triples);         \
  void zeb_dft_cpow2_block_passes_##dir##_##b(double* data, int32_t nb, int32_t len, const double* roots, \
                                              int32_t group);
#define ZEB_RADIX4_DECLARE(b)                                                                             \
  void zeb_dft_cpow2_bitrev_outplace_##b(const double* in, double* out, int32_t n, const int32_t* pairs); \
  void zeb_dft_cpow2_bitrev_inplace_##b(double* data, int32_t n, const int32_t* pairs);                   \
  ZEB_RADIX4_DECLARE_DIR(b, fwd) ZEB_RADIX4_DECLARE_DIR(b, bwd)
ZEB_FOR_EACH_BUILD(ZEB_RADIX4_DECLARE)
/* The split driver's steps under their own names (the builds of the
 * radix-4 family): radix-2 block passes over both arrays, one array's bit
 * reversal (two names each), and the radix-4 passes of n bit-reversed
 * points. */
#define ZEB_RADIX4_SPLIT_DECLARE(b)                                                                          \
  void zeb_dft_csplit_pow2_block_passes_fwd_##b(double* re, double* im, int32_t nb, int32_t len,            \
                                                const double* roots, int32_t group);                        \
  void zeb_dft_csplit_pow2_block_passes_bwd_##b(double* re, double* im, int32_t nb, int32_t len,            \
                                                const double* roots, int32_t group);                        \
  void zeb_dft_csplit_pow2_bitrev_outplace_##b(const double* in, double* out, int32_t n, const int32_t* pairs); \
  void zeb_dft_csplit_pow2_bitrev_inplace_##b(double* data, int32_t n, const int32_t* pairs);                 \
  void zeb_dft_csplit_bitrev_outplace_##b(const double* in, double* out, int32_t n, const int32_t* pairs);     \
  void zeb_dft_csplit_bitrev_inplace_##b(double* data, int32_t n, const int32_t* pairs);                      \
  void zeb_dft_csplit_pow2_radix_passes_fwd_##b(double* re, double* im, int32_t n, const double* triples);    \
  void zeb_dft_csplit_pow2_radix_passes_bwd_##b(double* re, double* im, int32_t n, const double* triples);
ZEB_RADIX4_SPLIT_DECLARE(sse2)

#ifdef __cplusplus
}

#endif

#endif
