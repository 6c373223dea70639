/* The per-build parameters of the power-of-two engine: which build's member
 * serves each processor class (maps, see service/build/build_map.h) and one
 * record of order limits per build. */
#ifndef ZEB_DFT_POW2_POW2_PARAMS_H
#define ZEB_DFT_POW2_POW2_PARAMS_H

#include "service/build/build_map.h"

/* Maps, one entry per processor class, in class order. */
/* The plan record and its entries; the AVX build serves AVX2. */
#define ZEB_POW2_BUILDS                    sse2, sse3,  ssse3, sse42, avx,  avx
/* The 64-point codelets. */
#define ZEB_POW2_N64_BUILDS                none, none,  none,  none,  avx,  avx
/* One-call transforms on the quad-split layout (groups of four real parts,
 * then their four imaginary parts) with vectors of four doubles (one AVX
 * register or two SSE registers), and the 32- and 64-point codelets written
 * for the same vectors. */
#define ZEB_POW2_QUAD_BUILDS               sse2, sse3,  ssse3, sse42, avx,  avx
/* The blocked driver of the large orders, on the quad-split layout. */
#define ZEB_POW2_DRIVER_BUILDS             none, none,  none,  none,  avx,  avx
/* The interim engine: large orders as a mixed-radix stage plan where the
 * blocked driver is missing. */
#define ZEB_POW2_INTERIM_BUILDS            sse2, sse3,  ssse3, sse42, avx,  avx
/* Whole-transform kernels of lengths 2 to 1024 for the complex plan step,
 * and their selectors (dft/complex1d/pow2_select.cpp). */
#define ZEB_POW2_WHOLE_BUILDS              sse2, sse3,  ssse3, sse42, none, none

#ifdef __cplusplus

struct zeb_pow2_params {
  /* Largest order the engine plans. */
  int max_order;
  /* Orders up to this run as codelets (6 with the 64-point codelets). */
  int codelet_orders;
  /* Orders above the codelets and up to this run as one call (the middle
   * orders); larger ones through the blocked drivers. */
  int one_call_to;
  /* Orders above the one-call ones run the blocked driver (else the interim
   * stage plan). */
  bool blocked_driver;
  /* The conjugating copy forms -im as 0 - im (a zero comes out +0.0) rather
   * than by flipping the sign bit. */
  bool conj_subtracts;
};

/* The SSE builds take the one-call transform up to order 17, like AVX, until
 * blocked drivers of their own serve the orders above their one-call limits
 * (10, 14 and 16): it is faster than the interim stage plan there. */
constexpr zeb_pow2_params zeb_pow2_params_sse2 = {
    .max_order = 26, .codelet_orders = 5, .one_call_to = 17, .blocked_driver = false,
    .conj_subtracts = true};
constexpr zeb_pow2_params zeb_pow2_params_sse3 = {
    .max_order = 27, .codelet_orders = 5, .one_call_to = 17, .blocked_driver = false,
    .conj_subtracts = false};
constexpr zeb_pow2_params zeb_pow2_params_ssse3 = {
    .max_order = 27, .codelet_orders = 5, .one_call_to = 17, .blocked_driver = false,
    .conj_subtracts = false};
constexpr zeb_pow2_params zeb_pow2_params_sse42 = zeb_pow2_params_ssse3;
constexpr zeb_pow2_params zeb_pow2_params_avx = {
    .max_order = 27, .codelet_orders = 6, .one_call_to = 17, .blocked_driver = true,
    .conj_subtracts = false};

/* The large orders of the blocked driver: 2^k1 sub-transforms (the rows of
 * the level's blocks), k1 = 4 up to order 21 and 8 above. */
constexpr int zeb_pow2_split_rows(int k) { return k <= 21 ? 4 : 8; }

#ifdef ZEB_BUILD_CLASS
#include "service/build/build.h"
ZEB_BUILD_NS_BEGIN
constexpr zeb_pow2_params kPow2 = ZEB_MEMBER(zeb_pow2_params, ZEB_POW2_BUILDS);
static_assert(kPow2.codelet_orders == (ZEB_BUILD_HAS(ZEB_POW2_N64_BUILDS) ? 6 : 5),
              "the codelet orders end at 64 points exactly where the 64-point codelets exist");
static_assert(kPow2.blocked_driver == ZEB_BUILD_HAS(ZEB_POW2_DRIVER_BUILDS),
              "the blocked driver exists exactly where the record plans for it");
ZEB_BUILD_NS_END
#endif

#endif

#endif
