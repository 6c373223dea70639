/* The blocked radix-8 and radix-4 passes of the large power-of-two drivers.
 *
 * data holds count groups of R rows of m points each in the blocked split
 * layout (groups of L points as L real parts, then L imaginary parts; L = 4
 * in the AVX build, 2 in the SSE builds); the rows of a group hold R
 * transforms in bit-reversed order of their index and leave the pass as the
 * R parts of their combination in natural order.  table holds the factors
 * of slots 1 .. R-1 per block of L positions (L real parts, L imaginary
 * parts per slot); every group restarts at its first value.  A radix-4 pass with
 * count 1 is the final pass: its table holds slots 1 and 2 for the first
 * m/2 positions only.  The second pointer is never read.  The _from
 * members read the groups' rows rs doubles apart from src and write the
 * results in rows of 2 m doubles from dst, so a block's first pass can read
 * it where it lies.  The final pass may instead write its rows back into
 * the column block of cols columns they were gathered from (r4_last_to:
 * position p of row q to row q m/cols + p/cols, column p % cols, rows rs
 * doubles apart), as groups or, with interleave set, as interleaved
 * complex values.  Backward passes use the same tables conjugated and do
 * not scale.  SSE members need data (dst) and table 16-byte aligned. */
#ifndef ZEB_DFT_SUPPORT_BLOCKED_PASSES_H
#define ZEB_DFT_SUPPORT_BLOCKED_PASSES_H

#include <stdint.h>

#include "service/build/build_list.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Declared for every build; ZEB_SUP_BLOCK_PASS_BUILDS (support_params.h)
 * says which define them. */
typedef void zeb_dft_sup_block_pass(double* data, const void* ignored, int32_t m, int32_t count,
                                    const double* table);
typedef void zeb_dft_sup_block_from(const double* src, int64_t rs, double* dst, int32_t m, int32_t count,
                                    const double* table);
typedef void zeb_dft_sup_block_last(const double* src, double* dst, int64_t rs, int32_t m, int32_t cols,
                                    int32_t interleave, const double* table);
#define ZEB_DECLARE_BLOCK_PASSES(b)                         \
  zeb_dft_sup_block_pass zeb_dft_sup_block_r8_fwd_##b;      \
  zeb_dft_sup_block_pass zeb_dft_sup_block_r4_fwd_##b;      \
  zeb_dft_sup_block_pass zeb_dft_sup_block_r8_bwd_##b;      \
  zeb_dft_sup_block_pass zeb_dft_sup_block_r4_bwd_##b;      \
  zeb_dft_sup_block_from zeb_dft_sup_block_r8_from_fwd_##b; \
  zeb_dft_sup_block_from zeb_dft_sup_block_r4_from_fwd_##b; \
  zeb_dft_sup_block_from zeb_dft_sup_block_r8_from_bwd_##b; \
  zeb_dft_sup_block_from zeb_dft_sup_block_r4_from_bwd_##b; \
  zeb_dft_sup_block_last zeb_dft_sup_block_r4_last_to_fwd_##b; \
  zeb_dft_sup_block_last zeb_dft_sup_block_r4_last_to_bwd_##b;
ZEB_FOR_EACH_BUILD(ZEB_DECLARE_BLOCK_PASSES)

#ifdef __cplusplus
}
#endif

#endif
