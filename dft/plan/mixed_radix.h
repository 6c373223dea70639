/* The scalar mixed-radix drivers of the general plan object and their pass
 * kernels, on interleaved complex doubles.
 *
 * The forward driver reads its input in natural order and leaves the
 * spectrum in digit-reversed order: with P = q_0 + r_0 (q_1 + r_1 (... +
 * r_u q_(u+1))) it writes X[K] at position P, K = q_(u+1) + R (q_u + r_u
 * (... + r_1 q_0)).  The backward driver takes exactly that order and writes
 * the unnormalised inverse in natural order.  Neither scales or fails; both
 * may run in place.
 *
 * Pass kernels (no state, no result, no checks; source may be destination):
 *   first    (src, dst, a)                     a butterflies of radix R, x_j = src[i + j a]
 *   twiddle  (src, dst, l, g0, n, tw)          groups g0..g0+n-1 of r l points, stride l,
 *                                              r - 1 twiddles per group from tw + (r - 1) g
 *   generic first   (src, dst, r, a, table, work)
 *   generic twiddle (src, dst, r, l, g, table, tw, work)  one group, r twiddles per group
 * table: the r roots exp(-2 pi i t / r); work: (r - 1) complex doubles.
 * Which build's instance serves each class is in dft/plan/plan_params.h;
 * every name is declared for every build. */
#ifndef ZEB_DFT_PLAN_MIXED_RADIX_H
#define ZEB_DFT_PLAN_MIXED_RADIX_H

#include <stdint.h>

#include "dft/pow2/stage_plan.h"
#include "service/build/build_list.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The kernels' types, as the drivers' radix tables hold them. */
typedef void (*zeb_dft_mr_first)(const double* src, double* dst, int32_t a);
typedef void (*zeb_dft_mr_twiddle)(const double* src, double* dst, int32_t l, int32_t g0, int32_t n,
                                   const double* tw);
typedef void (*zeb_dft_mr_generic_first)(const double* src, double* dst, int32_t r, int32_t a, const double* table,
                                         double* work);
typedef void (*zeb_dft_mr_generic_twiddle)(const double* src, double* dst, int32_t r, int32_t l, int32_t g,
                                           const double* table, const double* tw, double* work);

#define ZEB_MR_DECLARE_FIRST(r, dir, b) \
  void zeb_dft_mixed_radix_first_r##r##_##dir##_##b(const double* src, double* dst, int32_t a);
#define ZEB_MR_DECLARE_TWIDDLE(r, dir, b)                                                                \
  void zeb_dft_mixed_radix_twiddle_r##r##_##dir##_##b(const double* src, double* dst, int32_t l, int32_t g0, \
                                                      int32_t n, const double* tw);
#define ZEB_MR_DECLARE_DIRECTION(dir, b)                                                                       \
  ZEB_MR_DECLARE_FIRST(3, dir, b) ZEB_MR_DECLARE_FIRST(5, dir, b) ZEB_MR_DECLARE_FIRST(7, dir, b)              \
  ZEB_MR_DECLARE_FIRST(11, dir, b) ZEB_MR_DECLARE_FIRST(13, dir, b)                                            \
  ZEB_MR_DECLARE_TWIDDLE(2, dir, b) ZEB_MR_DECLARE_TWIDDLE(3, dir, b) ZEB_MR_DECLARE_TWIDDLE(4, dir, b)        \
  ZEB_MR_DECLARE_TWIDDLE(5, dir, b) ZEB_MR_DECLARE_TWIDDLE(7, dir, b) ZEB_MR_DECLARE_TWIDDLE(11, dir, b)       \
  ZEB_MR_DECLARE_TWIDDLE(13, dir, b)                                                                           \
  void zeb_dft_mixed_radix_first_gen_##dir##_##b(const double* src, double* dst, int32_t r, int32_t a,         \
                                                 const double* table, double* work);                          \
  void zeb_dft_mixed_radix_twiddle_gen_##dir##_##b(const double* src, double* dst, int32_t r, int32_t l,       \
                                                   int32_t g, const double* table, const double* tw,           \
                                                   double* work);
#define ZEB_MR_DECLARE(b)                                                                                    \
  ZEB_MR_DECLARE_DIRECTION(fwd, b)                                                                           \
  ZEB_MR_DECLARE_DIRECTION(bwd, b)                                                                           \
  void zeb_dft_mixed_radix_fwd_##b(const zeb_dft_prim_spec* plan, const void* in, void* out, void* work);    \
  void zeb_dft_mixed_radix_bwd_##b(const zeb_dft_prim_spec* plan, const void* in, void* out, void* work);    \
  /* Records top..0 of block b (a points) of the output, in place. */                                       \
  void zeb_dft_mixed_radix_blocked_fwd_##b(const zeb_dft_prim_spec* plan, void* array, void* same_array,     \
                                           int32_t a, int32_t block, int32_t top, void* work);               \
  /* Records 0..top of block b, the pass of record 0 from src into the output. */                           \
  void zeb_dft_mixed_radix_blocked_bwd_##b(const zeb_dft_prim_spec* plan, const void* src, void* out,        \
                                           int32_t a, int32_t block, int32_t top, void* work);
ZEB_FOR_EACH_BUILD(ZEB_MR_DECLARE)

#undef ZEB_MR_DECLARE
#undef ZEB_MR_DECLARE_DIRECTION
#undef ZEB_MR_DECLARE_TWIDDLE
#undef ZEB_MR_DECLARE_FIRST

#ifdef __cplusplus
}
#endif

#endif
