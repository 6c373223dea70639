/* The passes of the real odd-length mixed-radix transform (rodd_first.cpp,
 * rodd_twiddle.cpp), in every build.
 *
 * Half-complex order of an odd length L = 2H + 1: R_0, R_1, I_1, ..., R_H,
 * I_H, the bins above H being the conjugates of those below.  First passes
 * turn groups of p real values, read through the plan's digit-reversal
 * list, into such blocks (forward) and back (backward, unnormalised: a
 * forward and a backward pass multiply by p).  Twiddle passes combine p legs
 * of width m (each a block of length m) into one block of length p m
 * (forward) and split it again (backward), with the level's twiddles
 * t(j, n) = exp(-2 pi i n j / (p m)): rows of p - 1 values from n = 1 for
 * the fixed radices, rows of p values from n = 0 for the general one, whose
 * butterfly coefficients come from the root table w(g) = exp(-2 pi i g / r).
 * Input and output never overlap.  The fixed radices are 3, 5, 7, 11 and
 * 13 (SSE2: 3 and 5, its plans give the others general tables); the general
 * members take any odd radix and 2(r - 1) doubles of scratch. */
#ifndef ZEB_DFT_REALKERNELS_RODD_PASSES_H
#define ZEB_DFT_REALKERNELS_RODD_PASSES_H

#include <stdint.h>

#include "dft/passes/passes_params.h"
#include "dft/realkernels/algorithm_list.h"

/* The radices with passes of their own, in the sets of
 * ZEB_PASSES_RADIX_SET (dft/passes/passes_params.h), whose planner gives
 * every other odd radix a root table and rows from n = 0. */
#define ZEB_RODD_RADICES_SIMD(X) X(3) X(5) X(7) X(11) X(13)
#define ZEB_RODD_RADICES_SSE2(X) X(3) X(5)

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*zeb_dft_rkern_first_fn)(const double* in, int32_t a, double* out, int32_t b, int32_t count,
                                       const int32_t* list);
typedef void (*zeb_dft_rkern_twiddle_fn)(const double* in, double* out, int32_t m, int32_t count,
                                         const double* twiddles);

/* Declared for every build; the maps above say which exist. */
#define ZEB_RODD_FIXED(b, r)                                                                           \
  void zeb_dft_rkern_first_r##r##_fwd_##b(const double* in, int32_t a, double* out, int32_t bc,       \
                                          int32_t count, const int32_t* list);                        \
  void zeb_dft_rkern_first_r##r##_bwd_##b(const double* in, int32_t a, double* out, int32_t bc,       \
                                          int32_t count, const int32_t* list);                        \
  void zeb_dft_rkern_twiddle_r##r##_fwd_##b(const double* in, double* out, int32_t m, int32_t count,  \
                                            const double* twiddles);                                  \
  void zeb_dft_rkern_twiddle_r##r##_bwd_##b(const double* in, double* out, int32_t m, int32_t count,  \
                                            const double* twiddles);
#define ZEB_RODD_DECLARE(b)                                                                            \
  ZEB_RODD_FIXED(b, 3) ZEB_RODD_FIXED(b, 5) ZEB_RODD_FIXED(b, 7) ZEB_RODD_FIXED(b, 11)                 \
  ZEB_RODD_FIXED(b, 13)                                                                                \
  void zeb_dft_rkern_first_gen_fwd_##b(const double* in, int32_t a, double* out, int32_t p, int32_t bc, \
                                       const double* roots, double* scratch);                         \
  void zeb_dft_rkern_first_gen_bwd_##b(const double* in, int32_t a, double* out, int32_t p, int32_t bc, \
                                       const double* roots, double* scratch);                         \
  void zeb_dft_rkern_twiddle_gen_fwd_##b(const double* in, double* out, int32_t r, int32_t m,         \
                                         const double* roots, const double* twiddles, double* scratch); \
  void zeb_dft_rkern_twiddle_gen_bwd_##b(const double* in, double* out, int32_t r, int32_t m,         \
                                         const double* roots, const double* twiddles, double* scratch);
ZEB_FOR_EACH_BUILD(ZEB_RODD_DECLARE)

#ifdef __cplusplus
}
#endif

/* X(r) for each of this build's fixed radices. */
#define ZEB_RODD_RADICES(X) ZEB_CAT(ZEB_RODD_RADICES_, ZEB_PASSES_RADIX_SET)(X)

#endif
