/* Bit-reversal permutations of power-of-two arrays and the integer tables
 * that drive them.  Element kinds: z (16 bytes, one complex double), d (8
 * bytes, one double), c (8 bytes, two 4-byte values), s (4 bytes).
 *
 * Tables (32-bit entries, built once into a plan's memory):
 * - index table of order k: 2^(k-2) + 1 entries, entry i = 2 bitrev_{k-2}(i),
 *   then a 0;
 * - swap-pair table of order p: 2^(p-2) + 1 entries: the pairs (4i, 4c) with
 *   i < c = bitrev_{p-2}(i) from the front, a 0, the self-reversed 4i from
 *   the back down, a final 0;
 * - large index table of order k, block order h: 2^(k-2h) plain element
 *   offsets bitrev_{k-2h}(b) 2^h, then the swap-pair table of order 2h.
 * Every builder returns the first 32-byte boundary at or after its last
 * entry, where the caller places its next table. */
#ifndef ZEB_DFT_SUPPORT_BITREV_H
#define ZEB_DFT_SUPPORT_BITREV_H

#include <stdint.h>

#include "service/build/build_list.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Builders (build-independent; the SSE2 build keeps its own pair builder).
 * An order below 2 writes nothing and returns the table unchanged. */
int32_t* zeb_dft_sup_bitrev_index_table(int32_t order, int32_t* table);
int32_t* zeb_dft_sup_bitrev_pairs(int32_t order, int32_t* table);
int32_t* zeb_dft_sup_bitrev_pairs_sse2(int32_t order, int32_t* table);
int32_t* zeb_dft_sup_bitrev_index_table_large(int32_t order, int32_t block_order, int32_t* table);

/* Permutations (dft/support/support_params.h, ZEB_SUP_BITREV_BUILDS):
 * index-driven for n = 8 or n = 2^k >= 16 with the index table of order k;
 * pair-driven (block, pairwise) for n = 2^p with the swap-pair table of
 * order p.  Out of place: out[x] = in[bitrev(x)], the arrays apart. */
#define ZEB_SUP_DECLARE_BITREV_KIND(b, e)                                                              \
  void zeb_dft_sup_bitrev_##e##_inplace_##b(void* data, int64_t n, const int32_t* index_table);        \
  void zeb_dft_sup_bitrev_##e##_outplace_##b(const void* in, void* out, int64_t n,                    \
                                             const int32_t* index_table);
#define ZEB_SUP_DECLARE_BITREV(b)                                                                       \
  ZEB_SUP_DECLARE_BITREV_KIND(b, z)                                                                     \
  ZEB_SUP_DECLARE_BITREV_KIND(b, d)                                                                     \
  ZEB_SUP_DECLARE_BITREV_KIND(b, c)                                                                     \
  ZEB_SUP_DECLARE_BITREV_KIND(b, s)                                                                     \
  void zeb_dft_sup_bitrev_block_z_##b(void* data, int64_t n, const int32_t* pairs);                     \
  void zeb_dft_sup_bitrev_block_split_##b(double* data, int64_t n, const int32_t* pairs);               \
  void zeb_dft_sup_bitrev_block_c_##b(void* data, int64_t n, const int32_t* pairs);                     \
  void zeb_dft_sup_bitrev_block_s_##b(void* data, int64_t n, const int32_t* pairs);                     \
  void zeb_dft_sup_bitrev_pairwise_s_inplace_##b(void* data, int64_t n, const int32_t* pairs);          \
  void zeb_dft_sup_bitrev_pairwise_c_inplace_##b(void* data, int64_t n, const int32_t* pairs);          \
  void zeb_dft_sup_bitrev_pairwise_s_outplace_##b(const void* in, void* out, int64_t n,                 \
                                                  const int32_t* pairs);                                \
  void zeb_dft_sup_bitrev_pairwise_c_outplace_##b(const void* in, void* out, int64_t n,                 \
                                                  const int32_t* pairs);
ZEB_FOR_EACH_BUILD(ZEB_SUP_DECLARE_BITREV)

#ifdef __cplusplus
}
#endif

#endif
