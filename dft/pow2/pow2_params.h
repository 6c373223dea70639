/* The per-build parameters of the power-of-two engine: which build's member
 * serves each processor class (the maps of the family's algorithm list,
 * algorithms.txt) and one record of order limits per build. */
#ifndef ZEB_DFT_POW2_POW2_PARAMS_H
#define ZEB_DFT_POW2_POW2_PARAMS_H

#include "dft/pow2/algorithm_list.h"

#ifdef __cplusplus
#include <stdint.h>

struct zeb_pow2_params {
  /* Largest order the engine plans. */
  int max_order;
  /* Orders up to this run as codelets (6 with the 64-point codelets). */
  int codelet_orders;
  /* Orders above the codelets and up to this run as one call (the middle
   * orders); larger ones through the blocked drivers. */
  int one_call_to;
  /* The conjugating copy forms -im as 0 - im (a zero comes out +0.0) rather
   * than by flipping the sign bit. */
  bool conj_subtracts;
  /* The blocked driver's bit reversal out of place: from order
   * blocked_copy_from on, the input is first copied to the output in pieces
   * of copy_piece bytes and permuted there (below, blocks move straight from
   * input to output); below the blocked reversal's orders the index-driven
   * reversal copies first from plain_copy_from on. */
  int blocked_copy_from;
  int64_t copy_piece;
  int plain_copy_from;
  /* Out of place, the blocked driver may reverse the input into a cached
   * area of the outermost sub-transforms of at most this many bytes and
   * transform them from there (0: never; the quad-split builds only). */
  int64_t cached_area_bytes;
  /* The whole-transform kernels (unrolled_vec.h): sign flips by the
   * floating-point exclusive or (else the integer one), and the unaligned
   * twins moved as whole 16-byte values (else as 8-byte halves). */
  bool float_xor;
  bool wide_twins;
};

/* SSE2 runs radix-4 passes up to order 10, its own driver above. */
constexpr zeb_pow2_params zeb_pow2_params_sse2 = {
    .max_order = 26, .codelet_orders = 5, .one_call_to = 10,
    .conj_subtracts = true, .blocked_copy_from = 0, .copy_piece = 0, .plain_copy_from = 0,
    .cached_area_bytes = 0, .float_xor = false, .wide_twins = false};
constexpr zeb_pow2_params zeb_pow2_params_sse3 = {
    .max_order = 27, .codelet_orders = 5, .one_call_to = 14,
    .conj_subtracts = false, .blocked_copy_from = 19, .copy_piece = int64_t(1) << 23, .plain_copy_from = 17,
    .cached_area_bytes = 0, .float_xor = true, .wide_twins = false};
constexpr zeb_pow2_params zeb_pow2_params_ssse3 = {
    .max_order = 27, .codelet_orders = 5, .one_call_to = 16,
    .conj_subtracts = false, .blocked_copy_from = 22, .copy_piece = int64_t(1) << 26, .plain_copy_from = 31,
    .cached_area_bytes = 0, .float_xor = true, .wide_twins = false};
constexpr zeb_pow2_params zeb_pow2_params_sse42 = {
    .max_order = 27, .codelet_orders = 5, .one_call_to = 16,
    .conj_subtracts = false, .blocked_copy_from = 23, .copy_piece = int64_t(1) << 27, .plain_copy_from = 31,
    .cached_area_bytes = 0, .float_xor = true, .wide_twins = true};
/* AVX: the cached area is a quarter of the last-level cache (2^22 points:
 * 32 sub-transforms of 2^14). */
constexpr zeb_pow2_params zeb_pow2_params_avx = {
    .max_order = 27, .codelet_orders = 6, .one_call_to = 17,
    .conj_subtracts = false, .blocked_copy_from = 23, .copy_piece = int64_t(1) << 27, .plain_copy_from = 31,
    .cached_area_bytes = int64_t(8) << 20, .float_xor = true, .wide_twins = true};

ZEB_BUILD_RECORD(kPow2, zeb_pow2_params, ZEB_POW2_BUILDS)
/* The partner of the pair-blocked one-call transform, under the name its
 * build gives it (the list's POW2_PAIR_SUBKERNEL: the sub-transform kernel's). */
#define ZEB_PAIR_PARTNER(dir)                                                          \
  ZEB_IF_NONE(ZEB_MAP_ENTRY(ZEB_BUILD_CLASS, ZEB_POW2_PAIR_SUBKERNEL_BUILDS),            \
              ZEB_SFX(zeb_dft_cpow2_kernel_tw_##dir), ZEB_SFX(zeb_dft_cpow2_subkernel_##dir))
#define ZEB_PAIR_SPLIT_PARTNER(dir)                                                    \
  ZEB_IF_NONE(ZEB_MAP_ENTRY(ZEB_BUILD_CLASS, ZEB_POW2_PAIR_SUBKERNEL_BUILDS),            \
              ZEB_SFX(zeb_dft_cpow2_split_kernel_tw_##dir), ZEB_SFX(zeb_dft_cpow2_split_kernel_inplace_##dir))

#endif

#endif
