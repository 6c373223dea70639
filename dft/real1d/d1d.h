/* The real descriptor layer: the per-build plan step behind the generic real
 * commit, its threading set-up, the node kernels, the compute entries and
 * the serial compute drivers.  Every name is declared for every build;
 * dft/real1d/real1d_params.h says which builds define the shared ones. */
#ifndef ZEB_DFT_REAL1D_D1D_H
#define ZEB_DFT_REAL1D_D1D_H

#include <stdint.h>

#include "dfti/descriptor.h"
#include "dfti/dispatch_rows.h"
#include "service/build/build_list.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZEB_D1D_DECLARE(b)                                                                              \
  int32_t zeb_dft_d1d_inner_plan_##b(dfti_descriptor* node, dfti_descriptor* d);                       \
  int32_t zeb_dft_d1d_generic_plan_##b(dfti_descriptor* node, dfti_descriptor* d, int32_t index);      \
  int32_t zeb_dft_d1d_thread_setup_##b(dfti_descriptor* d, int32_t dynamic);                           \
  int32_t zeb_dft_d1d_thread_estimate_##b(dfti_descriptor* d);                                         \
  extern const zeb_dft_thread_limiter zeb_dft_d1d_thread_limiters_##b[6];                              \
  int32_t zeb_dft_d1d_generic_fwd_##b(void* in, void* out, dfti_descriptor* node, void* work);         \
  int32_t zeb_dft_d1d_generic_bwd_##b(void* in, void* out, dfti_descriptor* node, void* work);         \
  int32_t zeb_dft_d1d_rpow2_fwd_##b(void* in, void* out, dfti_descriptor* node, void* work);           \
  int32_t zeb_dft_d1d_rpow2_bwd_##b(void* in, void* out, dfti_descriptor* node, void* work);           \
  int32_t zeb_dft_d1d_rpow2_codelet_fwd_##b(void* in, void* out, dfti_descriptor* node, void* work);   \
  int32_t zeb_dft_d1d_rpow2_codelet_bwd_##b(void* in, void* out, dfti_descriptor* node, void* work);   \
  int32_t zeb_dft_d1d_rcodelet_fwd_##b(void* in, void* out, dfti_descriptor* node, void* work);        \
  int32_t zeb_dft_d1d_rcodelet_bwd_##b(void* in, void* out, dfti_descriptor* node, void* work);        \
  int32_t zeb_dft_d1d_compute_fwd_out_##b(dfti_descriptor* d, void* in, void* out, void*, void*);      \
  int32_t zeb_dft_d1d_compute_bwd_out_##b(dfti_descriptor* d, void* in, void* out, void*, void*);      \
  int32_t zeb_dft_d1d_compute_fwd_codelet_##b(dfti_descriptor* d, void* in, void* out, void*, void*);  \
  int32_t zeb_dft_d1d_compute_bwd_codelet_##b(dfti_descriptor* d, void* in, void* out, void*, void*);  \
  int32_t zeb_dft_d1d_compute_fwd_in_##b(dfti_descriptor* d, void* data, void*, void*, void*);         \
  int32_t zeb_dft_d1d_compute_bwd_in_##b(dfti_descriptor* d, void* data, void*, void*, void*);         \
  int64_t zeb_dft_d1d_blocked_team_size_##b(const dfti_descriptor* d);                                 \
  int32_t zeb_dft_d1d_rpow2_team_fwd_##b(void* in, void* out, dfti_descriptor* node, void* work);      \
  int32_t zeb_dft_d1d_rpow2_team_bwd_##b(void* in, void* out, dfti_descriptor* node, void* work);      \
  int32_t zeb_dft_d1d_team_compute_fwd_out_##b(dfti_descriptor* d, void* in, void* out, void*, void*); \
  int32_t zeb_dft_d1d_team_compute_bwd_out_##b(dfti_descriptor* d, void* in, void* out, void*, void*); \
  int32_t zeb_dft_d1d_team_compute_fwd_in_##b(dfti_descriptor* d, void* data, void*, void*, void*);    \
  int32_t zeb_dft_d1d_team_compute_bwd_in_##b(dfti_descriptor* d, void* data, void*, void*, void*);

ZEB_FOR_EACH_BUILD(ZEB_D1D_DECLARE)

/* The plan step and the serial batch drivers, conjugate-even and packed,
 * are dispatch rows: dfti/dispatch_rows.h declares every build's member. */

/* The cache limiter, shared by every build's limiter list. */
int32_t zeb_dft_d1d_cache_thread_limit(dfti_descriptor* d);

/* The longest real transform the generic plan step serves: 2^26 points for
 * a power of two, 2^24 otherwise. */
static inline int64_t zeb_dft_d1d_generic_longest(int64_t n) {
  return (n & (n - 1)) == 0 ? (int64_t)1 << 26 : (int64_t)1 << 24;
}

/* Direct power-of-two node kernels, N = 2, 4, ..., 64 (ZEB_REAL_DIRECT_POW2_BUILDS). */
#define ZEB_D1D_DECLARE_DIRECT_N(b, n)                                                       \
  int32_t zeb_dft_d_fwd_n##n##_##b(void* in, void* out, dfti_descriptor* node, void* work); \
  int32_t zeb_dft_d_bwd_n##n##_##b(void* in, void* out, dfti_descriptor* node, void* work);
#define ZEB_D1D_DECLARE_DIRECT(b)                                                            \
  ZEB_D1D_DECLARE_DIRECT_N(b, 2) ZEB_D1D_DECLARE_DIRECT_N(b, 4) ZEB_D1D_DECLARE_DIRECT_N(b, 8) \
  ZEB_D1D_DECLARE_DIRECT_N(b, 16) ZEB_D1D_DECLARE_DIRECT_N(b, 32) ZEB_D1D_DECLARE_DIRECT_N(b, 64) \
  int32_t zeb_dft_d1d_pow2_fwd_select_##b(dfti_descriptor* node);                             \
  int32_t zeb_dft_d1d_pow2_bwd_select_##b(dfti_descriptor* node);
ZEB_FOR_EACH_BUILD(ZEB_D1D_DECLARE_DIRECT)

/* The generic candidate of the lists, one for the SSE builds and one for
 * the AVX builds (dft/real1d/generic_candidate.cpp). */
int32_t zeb_dft_d1d_generic_candidate_avx2(const zeb_dft_commit_candidate* self, dfti_descriptor* d);
int32_t zeb_dft_d1d_generic_candidate_sse42(const zeb_dft_commit_candidate* self, dfti_descriptor* d);
extern const zeb_dft_commit_candidate zeb_dft_d1d_generic_candidate_record_avx2;
extern const zeb_dft_commit_candidate zeb_dft_d1d_generic_candidate_record_sse42;

/* The direct power-of-two kernels' forward entries, lengths 2 to 64 by
 * order minus one, for the real layer's registration table. */
#define ZEB_D1D_DIRECT_TABLE_DECLARE(b) extern const zeb_dft_kernel zeb_dft_d1d_direct_fwd_##b[6];
ZEB_FOR_EACH_BUILD(ZEB_D1D_DIRECT_TABLE_DECLARE)

#ifdef __cplusplus
}
#endif

#endif
