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

#ifdef ZEB_BUILD_CLASS
#include <emmintrin.h>

#include "service/build/build.h"
#include "service/build/vec128.h"
#include "service/build/vec256.h"
ZEB_BUILD_NS_BEGIN
#include "dft/pow2/one_vec.h"

/* One array of split data put into bit-reversed order by the swap-pair
 * table of its length, out of place or in place. */
void bitrev_part_outplace(const double* in, double* out, int64_t n, const int32_t* pairs);
void bitrev_part_inplace(double* data, int64_t n, const int32_t* pairs);
/* The same for 64 points, its roots made ready once per process. */
void radix4_passes_64(bool fwd, const double* in, double* out);
/* The roots of the radix-4 stages that follow the first sweep of n-point
 * passes, n <= 512, made ready once for passes over many transforms: stage
 * by stage from the shortest, three per position (16 KiB at 512 points). */
struct StageRoots {
  static constexpr int64_t kMaxPoints = 512;
  Root w[8 + 32 + 128][3];
};
void radix4_stage_roots(bool fwd, StageRoots* r, int64_t n, const double* triples);
/* The radix-4 passes on count consecutive transforms of n points each in
 * bit-reversed order, every root made ready once for all of them; the
 * radix-4 stages' roots from `ready` when not null (made for n). */
void radix4_passes_many(bool fwd, double* data, int64_t n, int64_t count, const double* triples,
                        const StageRoots* ready = nullptr);
/* The radix-4 passes on split data in bit-reversed order. */
void split_radix4_passes(bool fwd, double* re, double* im, int64_t n, const double* triples);
ZEB_BUILD_NS_END
#endif
#endif

#endif
