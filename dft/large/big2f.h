/* The two-factor split of very long 1-D transforms: N = n1 x n2 with n1 and
 * n2 near sqrt(N).  n2 column transforms of length n1, a twiddle step whose
 * factors are products of two entries of a chirp table of n1 + n2 entries,
 * n1 row transforms of length n2 and a transposition.  The planner attaches
 * the plan to a node's hook; the serial transforms are node kernels. */
#ifndef ZEB_DFT_LARGE_BIG2F_H
#define ZEB_DFT_LARGE_BIG2F_H

#include "dft/large/algorithm_list.h"
#include "dfti/descriptor.h"
#include "dfti/dispatch_rows.h"
#include "service/build/build_list.h"

#ifdef __cplusplus
extern "C" {
#endif


/* c[0] of a plan's chirp table: entry m (m >= -4) is chirp(p)[2m], [2m+1]. */
static inline const double* zeb_dft_big2f_chirp(const struct zeb_dft_big2f_plan_record* p) {
  return (const double*)p->chirp_table + 8;
}

/* Frees the plan attached to d (nothing when none is); keeps hook_release. */
void zeb_dft_big2f_plan_free(dfti_descriptor* d);

/* Planner: 0 planned and attached; 102 when N cannot be split; 1 when memory
 * runs out; otherwise a sub-descriptor's create or commit status.  Whatever
 * the failure, no plan stays attached and the root is left to its caller.
 * Column pass: columns c0 .. c0 + count - 1 through the column kernel and the
 * twiddles, into the layout of the plan's mode.  Columns out: the same with
 * the buffered mode's twiddles, column c written as n1 contiguous values
 * from work element (c - c0) n1 (the direct mode's layout).  Twiddle
 * kernels: a block of w column vectors times its twiddles, written
 * transposed (kernel1: w = 2, kernel2: w = 4, kernel3: w = 8, kernel4:
 * w = 16, kernel5: any w); the column members write them as columns dld apart, the streamed
 * one past the caches to a 16-byte aligned destination.  The planner, the
 * column passes and the strided batch are dispatch rows: dfti/dispatch_rows.h
 * declares every build's member. */

#define ZEB_BIG2F_DECLARE(b)                                                                       \
  int32_t zeb_dft_big2f_fwd_##b(void* in, void* out, dfti_descriptor* node, void* work);            \
  int32_t zeb_dft_big2f_bwd_##b(void* in, void* out, dfti_descriptor* node, void* work);            \
  ZEB_BIG2F_TWIDDLE_DECLARE(kernel1, b)                                                            \
  ZEB_BIG2F_TWIDDLE_DECLARE(kernel2, b)                                                            \
  ZEB_BIG2F_TWIDDLE_DECLARE(kernel3, b)                                                            \
  ZEB_BIG2F_TWIDDLE_DECLARE(kernel4, b)                                                            \
  ZEB_BIG2F_TWIDDLE_DECLARE(kernel5, b)                                                            \
  ZEB_BIG2F_TWIDDLE_DECLARE(columns, b)                                                            \
  ZEB_BIG2F_TWIDDLE_DECLARE(streamed_columns, b)
#define ZEB_BIG2F_TWIDDLE_DECLARE(k, b)                                                              \
  void zeb_dft_big2f_twiddle_##k##_##b(int64_t w, int64_t rows, const double* src, int64_t src_ld,  \
                                       double* dst, int64_t dst_ld,                                 \
                                       const struct zeb_dft_big2f_plan_record* plan,                \
                                       int64_t doubled_k0, int64_t direction);
ZEB_FOR_EACH_BUILD(ZEB_BIG2F_DECLARE)

#ifdef __cplusplus
}
#endif

#endif
