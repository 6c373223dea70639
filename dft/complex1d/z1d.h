/* The complex 1-D descriptor family: per-build plan step, thread set-up,
 * node kernels, plan set-ups, compute entries and serial batch drivers, the
 * user-thread slot table, and the complex commit candidates.  Per-build names
 * carry the build suffix; the tables below declare every build's instance. */
#ifndef ZEB_DFT_COMPLEX1D_Z1D_H
#define ZEB_DFT_COMPLEX1D_Z1D_H

#include <stdint.h>

#include "dft/fixed/c2c_codelets.h"
#include "dfti/descriptor.h"
#include "dfti/dispatch_rows.h"
#include "service/build/build_list.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Work bytes B of a descriptor for the thread limiters: every element of the
 * batch, twice out of place, as an unsigned 64-bit product. */
static inline uint64_t zeb_dft_z1d_work_bytes(const dfti_descriptor* d) {
  uint64_t b = (uint64_t)d->input_product * (uint64_t)d->transform_count * 16u;
  return d->placement == DFTI_NOT_INPLACE ? 2 * b : b;
}

/* Split storage: the kernels and drivers take addresses of such pairs. */
typedef struct zeb_dft_split_pair {
  double* re;
  double* im;
} zeb_dft_split_pair;

/* The plan step and the serial batch drivers are dispatch rows:
 * dfti/dispatch_rows.h declares every build's member. */
#define ZEB_Z1D_DECLARE_BUILD(b)                                                                          \
  int zeb_dft_z1d_thread_setup_##b(dfti_descriptor* d, int32_t dynamic);                                  \
  int zeb_dft_z1d_thread_estimate_##b(dfti_descriptor* d);                                                \
  extern const zeb_dft_thread_limiter zeb_dft_z1d_thread_limiters_##b[6];                                 \
  int zeb_dft_z1d_generic_fwd_unordered_##b(void* in, void* out, dfti_descriptor* node, void* work);\
  int zeb_dft_z1d_generic_bwd_unordered_##b(void* in, void* out, dfti_descriptor* node, void* work);\
  int zeb_dft_z1d_split_fwd_##b(void* in, void* out, dfti_descriptor* node, void* work);            \
  int zeb_dft_z1d_codelet_fwd_##b(void* in, void* out, dfti_descriptor* node, void* work);          \
  int zeb_dft_z1d_codelet_bwd_##b(void* in, void* out, dfti_descriptor* node, void* work);          \
  int zeb_dft_z1d_kernel_fwd_##b(void* in, void* out, dfti_descriptor* node, void* work);           \
  int zeb_dft_z1d_kernel_bwd_##b(void* in, void* out, dfti_descriptor* node, void* work);           \
  int zeb_dft_z1d_split_bwd_##b(void* in, void* out, dfti_descriptor* node, void* work);            \
  int zeb_dft_z1d_blocked_team_fwd_##b(void* in, void* out, dfti_descriptor* d, void* work);        \
  int zeb_dft_z1d_blocked_team_bwd_##b(void* in, void* out, dfti_descriptor* d, void* work);        \
  int zeb_dft_z1d_generic_plan_##b(dfti_descriptor* node, dfti_descriptor* root);                         \
  int zeb_dft_z1d_split_plan_##b(dfti_descriptor* node, dfti_descriptor* root);                           \
  int zeb_dft_z1d_compute_fwd_out_##b(dfti_descriptor* d, void* a, void* b2, void* c, void* e);           \
  int zeb_dft_z1d_compute_bwd_out_##b(dfti_descriptor* d, void* a, void* b2, void* c, void* e);           \
  int zeb_dft_z1d_compute_fwd_in_##b(dfti_descriptor* d, void* a, void* b2, void* c, void* e);            \
  int zeb_dft_z1d_compute_bwd_in_##b(dfti_descriptor* d, void* a, void* b2, void* c, void* e);            \
  extern const zeb_dft_commit_candidate* const zeb_dft_z1d_candidate_list_##b[];
ZEB_FOR_EACH_BUILD(ZEB_Z1D_DECLARE_BUILD)

/* The workspace allocation (ZEB_Z1D_WORKSPACE_BUILDS). */
#define ZEB_Z1D_DECLARE_WORKSPACE(b) int zeb_dft_z1d_workspace_alloc_##b(dfti_descriptor* d);
ZEB_FOR_EACH_BUILD(ZEB_Z1D_DECLARE_WORKSPACE)

/* Shared by every build's limiter list: 1 for a batch that fits the first
 * data cache, else 0 (no bound). */
int zeb_dft_z1d_cache_thread_limit(dfti_descriptor* d);

/* The size estimate of the complex and the real limiter lists for `bytes`
 * of work in `dims` dimensions: dims x floor(sqrt(B ln B / 313600) + 0.5),
 * 0 (no bound) below 2 bytes and at most 2^31 - 1. */
int32_t zeb_dft_thread_estimate(uint64_t bytes, int32_t dims);

/* For a descriptor shared by more than one user thread, the empty slot
 * table (the commit has given each call one library thread): 0, or 1 when
 * the table cannot be had (more than 2^27 - 1 user threads, or no memory). */
int32_t zeb_dft_thread_slots_build(dfti_descriptor* d);

/* User-thread slots: the index of the slot the calling thread now holds (0
 * without a workspace), negative only for a table in a state a committed
 * descriptor never has; release gives it back. */
int zeb_dft_thread_slot_acquire(dfti_descriptor* d);
void zeb_dft_thread_slot_release(dfti_descriptor* d, int32_t slot);
/* The same acquisition under the names of the two build groups' compute
 * entries (AVX2, AVX and SSE4.2; SSSE3, SSE3 and SSE2). */
int zeb_dft_thread_slot_acquire_avx(dfti_descriptor* d);
int zeb_dft_thread_slot_acquire_ssse3(dfti_descriptor* d);

#ifdef __cplusplus
}
#endif

#endif
