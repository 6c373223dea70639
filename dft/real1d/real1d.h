/* The real 1-D layer: the real plan object (kind 18) with its drivers and
 * packed-format wrappers, the even-length split step, the odd-length paths,
 * the direct power-of-two node kernels and the real descriptor's plan step,
 * kernels and compute entries.
 *
 * The plan object and its routines exist in the builds that
 * dft/real1d/real1d_params.h names; the descriptor-side routines in every
 * build.  Spectral layouts, as arrays of doubles, m = N/2 (even N) or
 * (N-1)/2 (odd N):
 *   Nyquist-second (the drivers' own order): R0, R(N/2), R1, I1, ... (even),
 *                                            R0, R1, I1, ..., Rm, Im (odd)
 *   real pairs:    R0, R1, I1, ..., R(N/2) (even), as Nyquist-second (odd)
 *   half spectrum: R0, 0, R1, I1, ..., R(N/2), 0 (even), R0, 0, R1, I1, ... (odd) */
#ifndef ZEB_DFT_REAL1D_REAL1D_H
#define ZEB_DFT_REAL1D_REAL1D_H

#include <stdint.h>

#include "dft/primitive/prim.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A batch of forward transforms into the half-spectrum layout (count
 * transforms in_step and out_step doubles apart; stream: output by streaming
 * stores), and the plan's one, where it has one, or null. */
typedef int32_t (*zeb_dft_rdft_two_batch_fn)(zeb_dft_prim_spec* p, const double* in, double* out, int64_t count,
                                         int64_t in_step, int64_t out_step, int32_t stream, void* work);

/* Routines of the real plan object, one per build of the primitive. */
#define ZEB_REAL_DECLARE_PRIM(b)                                                                       \
  int zeb_dft_prim_real_create_##b(zeb_dft_prim_spec** out, int32_t n, int32_t scale_type,           \
                                   int32_t user_value);                                              \
  int32_t zeb_dft_prim_real_fwd_##b(void* in, void* out, zeb_dft_prim_spec* p, void* work);          \
  int32_t zeb_dft_prim_real_bwd_##b(void* in, void* out, zeb_dft_prim_spec* p, void* work);          \
  int32_t zeb_dft_d1d_realpairs_fwd_##b(void* in, void* out, zeb_dft_prim_spec* p, void* work);      \
  int32_t zeb_dft_d1d_realpairs_bwd_##b(void* in, void* out, zeb_dft_prim_spec* p, void* work);      \
  int32_t zeb_dft_d1d_halfspec_fwd_##b(void* in, void* out, zeb_dft_prim_spec* p, void* work);       \
  int32_t zeb_dft_d1d_halfspec_bwd_##b(void* in, void* out, zeb_dft_prim_spec* p, void* work);       \
  zeb_dft_rdft_two_batch_fn zeb_dft_rdft_two_batch_fwd_##b(const zeb_dft_prim_spec* p);                        \
  double* zeb_dft_rdft_half_twiddles_##b(int32_t n, const double* twiddles);                         \
  void zeb_dft_rdft_post_fwd_##b(double* z, int32_t h, const double* half_twiddles);                 \
  void zeb_dft_rdft_pre_bwd_##b(const double* in, double* out, int32_t h, const double* compact);    \
  int zeb_dft_rdft_chirp_fwd_##b(const zeb_dft_prim_spec* p, const double* in, double* out, void* work); \
  int zeb_dft_rdft_chirp_bwd_##b(const zeb_dft_prim_spec* p, const double* in, double* out, void* work); \
  void zeb_dft_rdft_mixed_fwd_##b(const zeb_dft_prim_spec* p, const double* in, double* out, void* work); \
  void zeb_dft_rdft_mixed_bwd_##b(const zeb_dft_prim_spec* p, const double* in, double* out, void* work); \
  void zeb_dft_rdft_mixed_columns_fwd_##b(const zeb_dft_prim_spec* p, const double* in, double* out,        \
                                          int32_t depth, double* buffer);                                 \
  void zeb_dft_rdft_mixed_columns_bwd_##b(const zeb_dft_prim_spec* p, double* in, double* out, int32_t depth, \
                                          double* buffer);                                                \
  int zeb_dft_rdft_pow2_create_##b(void** out, int32_t order, int32_t scale_type, int32_t user_value); \
  int zeb_dft_rdft_pow2_fwd_##b(const double* in, double* out, const void* sub, void* work);         \
  int zeb_dft_rdft_pow2_bwd_##b(const double* in, double* out, const void* sub, void* work);         \
  int zeb_dft_rdft_pow2_kernel_##b(const void* sub, int32_t forward, zeb_dft_prim_kernel_call* call); \
  int zeb_dft_rdft_pow2_codelet_##b(const void* sub, int32_t forward, zeb_dft_prim_codelet_call* call); \
  void zeb_dft_rdft_pow2_halfspec_post_##b(double* out, const void* sub);                             \
  void zeb_dft_rdft_pow2_halfspec_pre_##b(const double* in, double* out, const void* sub);           \
  void (*zeb_dft_rdft_pow2_lanes_fwd_##b(const void* sub))(const double*, double*, const void*, void*); \
  int32_t zeb_dft_rdft_pow2_team_runs_##b(int32_t order, int32_t in_place);                          \
  int32_t zeb_dft_rdft_pow2_team_phases_##b(const void* sub, int32_t in_place, int32_t forward,      \
                                            int64_t* units);                                        \
  int64_t zeb_dft_rdft_pow2_team_work_bytes_##b(const void* sub, int64_t members);                  \
  int zeb_dft_rdft_pow2_halfspec_team_fwd_##b(const double* in, double* out, const void* sub,       \
                                              void* work, int64_t member,                           \
                                              const zeb_serv_team_phase* phases);                   \
  int zeb_dft_rdft_pow2_halfspec_team_bwd_##b(const double* in, double* out, const void* sub,       \
                                              void* work, int64_t member,                           \
                                              const zeb_serv_team_phase* phases);
ZEB_FOR_EACH_BUILD(ZEB_REAL_DECLARE_PRIM)

/* Instances without suffix serving several builds, and the builds' own
 * (ZEB_REAL_SHARED_BUILDS); direct evaluation of odd lengths by the real
 * family's own routine (ZEB_REAL_DIRECT_BUILDS). */
int zeb_dft_prim_real_work_size(const zeb_dft_prim_spec* p, int32_t* bytes);
double* zeb_dft_rdft_compact_twiddles(int32_t n, const double* twiddles);
int zeb_dft_rdft_pow2_work_size(const void* sub, int32_t* bytes);
#define ZEB_REAL_DECLARE_OWN(b)                                                                     \
  int zeb_dft_prim_real_work_size_##b(const zeb_dft_prim_spec* p, int32_t* bytes);                  \
  double* zeb_dft_rdft_compact_twiddles_##b(int32_t n, const double* twiddles);                     \
  int zeb_dft_rdft_pow2_work_size_##b(const void* sub, int32_t* bytes);                              \
  void zeb_dft_rdft_direct_fwd_##b(const double* in, double* out, int32_t n, const void* table, void* work); \
  void zeb_dft_rdft_direct_bwd_##b(const double* in, double* out, int32_t n, const void* table, void* work);
ZEB_FOR_EACH_BUILD(ZEB_REAL_DECLARE_OWN)

#ifdef __cplusplus
}
#endif

#endif
