/* Parallel power-of-two drivers: one out-of-place, unit-stride, natural-
 * order complex transform of N = 2^10 to 2^26 points on a team of threads,
 * as two parallel regions of static parts (K = 8, 4 or 2 parts; region 1
 * of some plans has more).  A pair of drivers per (N, K) sits in a
 * descriptor's large-transform slots; the set-up of (N, K) builds the
 * twiddle buffer, with per-thread scratch, that both directions read.
 * Each (N, K) has its own plan; every team size computes the same
 * operations, so results are bit-identical across team sizes. */
#ifndef ZEB_DFT_PPOW2_PPOW2_H
#define ZEB_DFT_PPOW2_PPOW2_H

#include "dft/ppow2/algorithm_list.h"
#include "dfti/descriptor.h"
#include "dfti/plan_text.h"

#ifdef __cplusplus
extern "C" {
#endif

/* X(K, log2 N, N) for every length of one part count K. */
#define ZEB_PPOW2_LENGTHS(X, K)                                                                         \
  X(K, 10, 1024) X(K, 11, 2048) X(K, 12, 4096) X(K, 13, 8192) X(K, 14, 16384) X(K, 15, 32768)         \
  X(K, 16, 65536) X(K, 17, 131072) X(K, 18, 262144) X(K, 19, 524288) X(K, 20, 1048576)                 \
  X(K, 21, 2097152) X(K, 22, 4194304) X(K, 23, 8388608) X(K, 24, 16777216) X(K, 25, 33554432)          \
  X(K, 26, 67108864)

#define ZEB_PPOW2_DECLARE(K, L, N)                                                                \
  int32_t zeb_dft_dft_##N##_##K##p_fwd(void* input, void* output, dfti_descriptor* d, void* tw); \
  int32_t zeb_dft_dft_##N##_##K##p_inv(void* input, void* output, dfti_descriptor* d, void* tw); \
  int32_t zeb_dft_dft_##N##_##K##p_twiddle_setup(dfti_descriptor* d);
ZEB_PPOW2_LENGTHS(ZEB_PPOW2_DECLARE, 8)
ZEB_PPOW2_LENGTHS(ZEB_PPOW2_DECLARE, 4)
ZEB_PPOW2_LENGTHS(ZEB_PPOW2_DECLARE, 2)

/* The part count for a committed thread count: 8, 4, 2, or 0 for none. */
int32_t zeb_dft_pow2par_parts(int32_t dynamic, int64_t length, int32_t threads);

/* Runs the set-up of the descriptor's length for the part count its thread
 * count and the dynamic flag choose, and installs the driver pair in the
 * large-transform slots whatever the set-up answered; answers the set-up's
 * status (1: no memory for the buffer).  A length outside 2^10..2^26 or
 * not a power of two, or fewer than two threads, installs nothing. */
int32_t zeb_dft_select_pow2_par(dfti_descriptor* d);

/* The commit step's use of the selector: for a descriptor the drivers can
 * serve (one interleaved double complex transform, out of place, natural
 * order, unit strides, one user thread, several committed threads), select
 * a pair; a failed set-up leaves both slots and the buffer empty. */
void zeb_dft_pow2par_commit(dfti_descriptor* d);


/* When d's large-transform slots hold one of these driver pairs, appends
 * "parallel pow2(N) K parts: B x f0*f1*..." (region 2's radix, then region
 * 1's passes from the leaf up) and answers 1; else 0, nothing appended. */
int32_t zeb_dft_pow2par_describe(const dfti_descriptor* d, zeb_dft_text* t);

/* Bytes of the twiddle buffer of `parts` parts and length 2^log2n, its
 * per-thread scratch included; 0 outside the drivers' range. */
int64_t zeb_dft_pow2par_twiddle_bytes(int32_t parts, int32_t log2n);

#ifdef __cplusplus
}
#endif

#endif
