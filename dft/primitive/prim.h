/* The complex transform primitive: a planned 1-D complex DFT of one length N
 * and one scale type, on interleaved (kind 16) or split (kind 17) data.
 *
 * A plan object is made complete in one call by the create of its kind, run
 * any number of times (concurrently, when every call has its own output and
 * work buffer) and released by the free of its kind.  Every entry returns a
 * zeb_dft_prim_status.
 *
 * Which builds have the primitive and which instance of a shared routine
 * serves each processor class is in dft/primitive/prim_params.h; only the
 * serving build's name exists.  Every name is declared for every build.
 *
 * The plan records, and the routines that build and run a stage plan, are
 * declared with the power-of-two engine (dft/pow2/stage_plan.h), which sits
 * below the primitive and shares its kind words. */
#ifndef ZEB_DFT_PRIMITIVE_PRIM_H
#define ZEB_DFT_PRIMITIVE_PRIM_H

#include <stdint.h>

#include "dft/pow2/stage_plan.h"
#include "dft/primitive/codelets.h"
#include "service/build/build_list.h"
#include "service/team_phase.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A whole transform that is one straight-line codelet call: the unscaled
 * member with its plan argument, or (when scaled is set) the scaled member
 * with its factor.  Neither reads the work pointer.  An unscaled codelet
 * with a batch loop of its own names it in batch (null otherwise). */
typedef struct zeb_dft_prim_codelet_call {
  zeb_dft_small_cplx_fn plain;
  zeb_dft_small_cplx_scaled_fn scaled;
  const void* plan;
  double scale;
  zeb_dft_small_cplx_batch_fn batch;
} zeb_dft_prim_codelet_call;

static inline void zeb_dft_prim_codelet_run(const zeb_dft_prim_codelet_call* c, const void* in, void* out,
                                            void* work) {
  if (c->scaled)
    c->scaled((const double*)in, (double*)out, c->scale, work);
  else
    c->plain((const double*)in, (double*)out, c->plan, work);
}

/* A whole unscaled transform that is one kernel call on the plan's tables
 * (a power of two: its twiddle table and bit-reversal list; mixed radix:
 * the plan record, no list), with a work area of work_bytes from a 32-byte
 * boundary. */
typedef void (*zeb_dft_prim_kernel_fn)(const double* in, double* out, int64_t n, const void* tables,
                                       const int32_t* bitrev, void* work);
/* Two whole unscaled transforms of one plan at once, a to ya and b to yb. */
typedef void (*zeb_dft_prim_pair_fn)(const double* a, const double* b, double* ya, double* yb,
                                     const zeb_dft_prim_spec* plan);
typedef struct zeb_dft_prim_kernel_call {
  zeb_dft_prim_kernel_fn kernel;
  int64_t n;
  const void* tables;
  const int32_t* bitrev;
  int32_t work_bytes;
} zeb_dft_prim_kernel_call;

#define ZEB_PRIM_DECLARE_BUILD(b)                                                                    \
  int zeb_dft_prim_cplx_create_##b(zeb_dft_prim_spec** handle, int32_t n, int32_t scale_type,        \
                                   int32_t user_value);                                              \
  int zeb_dft_prim_split_create_##b(zeb_dft_prim_spec** handle, int32_t n, int32_t scale_type,       \
                                    int32_t user_value);                                             \
  int zeb_dft_prim_cplx_fwd_##b(const void* in, void* out, const zeb_dft_prim_spec* plan, void* work); \
  int zeb_dft_prim_cplx_bwd_##b(const void* in, void* out, const zeb_dft_prim_spec* plan, void* work); \
  int zeb_dft_prim_cplx_codelet_##b(const zeb_dft_prim_spec* plan, int32_t forward,                  \
                                    zeb_dft_prim_codelet_call* call);                                \
  int zeb_dft_prim_cplx_kernel_##b(const zeb_dft_prim_spec* plan, int32_t forward,                   \
                                   zeb_dft_prim_kernel_call* call);                                  \
  void zeb_dft_prim_mixed_cplx_kernel_fwd_##b(const double* in, double* out, int64_t n, const void* plan, \
                                              const int32_t* unused, void* work);                    \
  void zeb_dft_prim_mixed_cplx_kernel_bwd_##b(const double* in, double* out, int64_t n, const void* plan, \
                                              const int32_t* unused, void* work);                    \
  /* The kernel of a small plan with a routine of its own, or null. */                               \
  zeb_dft_prim_kernel_fn zeb_dft_prim_mixed_small_kernel_##b(const zeb_dft_prim_spec* plan, int32_t forward); \
  /* The routine of a small plan on two transforms at once, or null. */                                \
  zeb_dft_prim_pair_fn zeb_dft_prim_mixed_small_pair_##b(const zeb_dft_prim_spec* plan, int32_t forward); \
  int zeb_dft_prim_split_fwd_##b(const double* in_re, const double* in_im, double* out_re,           \
                                 double* out_im, const zeb_dft_prim_spec* plan, void* work);          \
  int zeb_dft_prim_split_bwd_##b(const double* in_re, const double* in_im, double* out_re,           \
                                 double* out_im, const zeb_dft_prim_spec* plan, void* work);          \
  /* Whether a team can run the split plan (1) or not (0); a team runs it   \
   * by every member's call of the team entry with its number, one work     \
   * block of the team work size for the team the phases were dealt to     \
   * and the phases dealt before the team starts with the units the phases  \
   * entry gives (their number, at most ZEB_DFT_PRIM_TEAM_PHASES), which    \
   * returns once the whole output is written, or -17 for a plan without    \
   * that form. */                                                           \
  int zeb_dft_prim_split_has_team_##b(const zeb_dft_prim_spec* plan);                                \
  int32_t zeb_dft_prim_split_team_phases_##b(const zeb_dft_prim_spec* plan, int64_t* units);         \
  int64_t zeb_dft_prim_split_team_work_bytes_##b(const zeb_dft_prim_spec* plan, int64_t members);    \
  int zeb_dft_prim_split_team_fwd_##b(const double* in_re, const double* in_im, double* out_re,      \
                                      double* out_im, const zeb_dft_prim_spec* plan, void* work,      \
                                      int64_t member, int64_t members,                                \
                                      const zeb_serv_team_phase* phases);                             \
  int zeb_dft_prim_split_team_bwd_##b(const double* in_re, const double* in_im, double* out_re,      \
                                      double* out_im, const zeb_dft_prim_spec* plan, void* work,      \
                                      int64_t member, int64_t members,                                \
                                      const zeb_serv_team_phase* phases);                             \
  /* The same for an interleaved plan, whose team form depends on the     \
   * placement (in place when the input is the output): whether a plan of  \
   * `length` points would have it (1) or not (0), its phases, its team    \
   * work and the team entry (-17 for a plan without that form). */        \
  int32_t zeb_dft_prim_cplx_team_runs_##b(int64_t length, int32_t in_place);                         \
  int32_t zeb_dft_prim_cplx_team_phases_##b(const zeb_dft_prim_spec* plan, int32_t in_place,         \
                                            int64_t* units);                                         \
  int64_t zeb_dft_prim_cplx_team_work_bytes_##b(const zeb_dft_prim_spec* plan, int64_t members);     \
  int zeb_dft_prim_cplx_team_fwd_##b(const void* in, void* out, const zeb_dft_prim_spec* plan,       \
                                     void* work, int64_t member, const zeb_serv_team_phase* phases); \
  int zeb_dft_prim_cplx_team_bwd_##b(const void* in, void* out, const zeb_dft_prim_spec* plan,       \
                                     void* work, int64_t member, const zeb_serv_team_phase* phases); \
  int zeb_dft_prim_scale_kind_##b(const void* descriptor, int32_t* type);                            \
  int zeb_dft_prim_zero_fill_##b(void* record, int32_t bytes);                                       \
  void* zeb_dft_prim_twiddles_##b(int32_t n);                                                        \
  int zeb_dft_prim_factor_plan_##b(zeb_dft_prim_spec* plan, int32_t n, const void* table, int32_t a); \
  /* The work bytes an interleaved plan of n points gets, decided without     \
   * building it (-1 where its create would fail); those of the stages of  \
   * a record holding the planner's radices; those of a Bluestein plan. */  \
  int64_t zeb_dft_prim_cplx_work_bytes_##b(int32_t n);                                                \
  int64_t zeb_dft_prim_factor_work_bytes_##b(const zeb_dft_prim_spec* radices, int32_t n);            \
  int64_t zeb_dft_prim_bluestein_work_bytes_##b(int32_t l);                                           \
  void zeb_dft_prim_direct_cplx_##b(const void* in, void* out, int32_t n, int32_t sign,              \
                                    const void* table, void* work);                                  \
  void zeb_dft_prim_direct_split_##b(const double* in_re, const double* in_im, double* out_re,       \
                                     double* out_im, int32_t n, int32_t sign, const void* table,      \
                                     void* work);                                                    \
  void zeb_dft_prim_mixed_cplx_block_fwd_##b(const zeb_dft_prim_spec* plan, const void* in, void* w,   \
                                             int32_t depth, void* scratch);                          \
  void zeb_dft_prim_mixed_cplx_block_bwd_##b(const zeb_dft_prim_spec* plan, const void* in, void* w,   \
                                             int32_t depth, void* scratch);                          \
  void zeb_dft_prim_mixed_split_block_fwd_##b(const zeb_dft_prim_spec* plan, const double* in_re,      \
                                              const double* in_im, void* w, int32_t depth,             \
                                              void* scratch);                                          \
  void zeb_dft_prim_mixed_split_block_bwd_##b(const zeb_dft_prim_spec* plan, const double* in_re,      \
                                              const double* in_im, void* w, int32_t depth,             \
                                              void* scratch);                                          \
  int zeb_dft_prim_bluestein_init_##b(zeb_dft_prim_spec* plan, int32_t l, const void* table,         \
                                      int32_t t);                                                    \
  int zeb_dft_prim_bluestein_cplx_##b(const zeb_dft_prim_spec* plan, const void* in, void* out,      \
                                      int32_t l, int32_t direction, void* work);                     \
  int zeb_dft_prim_bluestein_split_##b(const zeb_dft_prim_spec* plan, const double* in_re,           \
                                       const double* in_im, double* out_re, double* out_im,          \
                                       int32_t direction, void* work);                               \
  int zeb_dft_prim_bluestein_convolve_##b(const zeb_dft_prim_spec* plan, double* w, int32_t l);      \
  int zeb_dft_prim_pow2_create_##b(void** handle, int32_t order, int32_t scale_type,                 \
                                   int32_t user_value);                                              \
  int zeb_dft_prim_pow2_split_create_##b(void** handle, int32_t order, int32_t scale_type,           \
                                         int32_t user_value);                                        \
  int zeb_dft_prim_pow2_cplx_fwd_##b(const void* in, void* out, const void* sub, void* work);        \
  int zeb_dft_prim_pow2_cplx_bwd_##b(const void* in, void* out, const void* sub, void* work);        \
  int zeb_dft_prim_pow2_codelet_##b(const void* sub, int32_t forward, zeb_dft_prim_codelet_call* call); \
  int zeb_dft_prim_pow2_kernel_##b(const void* sub, int32_t forward, zeb_dft_prim_kernel_call* call); \
  int zeb_dft_prim_pow2_split_fwd_##b(const double* in_re, const double* in_im, double* out_re,      \
                                      double* out_im, const void* sub, void* work);                  \
  int zeb_dft_prim_pow2_split_bwd_##b(const double* in_re, const double* in_im, double* out_re,      \
                                      double* out_im, const void* sub, void* work);                  \
  int32_t zeb_dft_prim_pow2_cplx_team_runs_##b(int32_t order, int32_t in_place);                     \
  int32_t zeb_dft_prim_pow2_cplx_team_phases_##b(const void* sub, int32_t in_place, int64_t* units); \
  int64_t zeb_dft_prim_pow2_cplx_team_work_bytes_##b(const void* sub, int64_t members);              \
  int zeb_dft_prim_pow2_cplx_team_fwd_##b(const void* in, void* out, const void* sub, void* work,    \
                                          int64_t member, const zeb_serv_team_phase* phases);        \
  int zeb_dft_prim_pow2_cplx_team_bwd_##b(const void* in, void* out, const void* sub, void* work,    \
                                          int64_t member, const zeb_serv_team_phase* phases);        \
  int zeb_dft_prim_pow2_split_has_team_##b(const void* sub);                                         \
  int32_t zeb_dft_prim_pow2_split_team_phases_##b(const void* sub, int64_t* units);                  \
  int64_t zeb_dft_prim_pow2_split_team_work_bytes_##b(const void* sub, int64_t members);             \
  int zeb_dft_prim_pow2_split_team_fwd_##b(const double* in_re, const double* in_im, double* out_re, \
                                           double* out_im, const void* sub, void* work, int64_t member, \
                                           int64_t members, const zeb_serv_team_phase* phases); \
  int zeb_dft_prim_pow2_split_team_bwd_##b(const double* in_re, const double* in_im, double* out_re, \
                                           double* out_im, const void* sub, void* work, int64_t member, \
                                           int64_t members, const zeb_serv_team_phase* phases);

/* The most phases a split plan's team form has. */
#define ZEB_DFT_PRIM_TEAM_PHASES 32

/* Routines one instance of which serves several builds
 * (ZEB_PRIM_SHARED_BUILDS, ZEB_PRIM_DIRECT_TABLE_BUILDS). */
#define ZEB_PRIM_DECLARE_SHARED(b)                                                    \
  int zeb_dft_prim_cplx_free_##b(zeb_dft_prim_spec* plan);                            \
  void zeb_dft_prim_cplx_free_body_##b(zeb_dft_prim_spec* plan);                      \
  int zeb_dft_prim_split_free_##b(zeb_dft_prim_spec* plan);                           \
  int zeb_dft_prim_cplx_work_size_##b(const zeb_dft_prim_spec* plan, int32_t* bytes); \
  int zeb_dft_prim_split_work_size_##b(const zeb_dft_prim_spec* plan, int32_t* bytes); \
  void* zeb_dft_prim_alloc_##b(int32_t bytes);                                        \
  void zeb_dft_prim_dealloc_##b(void* block);                                         \
  void* zeb_dft_prim_direct_table_##b(int32_t r, const void* table, int32_t a);       \
  int zeb_dft_prim_pow2_work_size_##b(const void* sub, int32_t* bytes);               \
  int zeb_dft_prim_pow2_split_work_size_##b(const void* sub, int32_t* bytes);         \
  int zeb_dft_prim_pow2_free_##b(void* sub);                                          \
  int zeb_dft_prim_pow2_split_free_##b(void* sub);                                    \
  int zeb_dft_prim_real_free_##b(zeb_dft_prim_spec* plan);                            \
  int zeb_dft_prim_free_kamc_##b(zeb_dft_prim_spec* plan);                            \
  int zeb_dft_prim_free_kind13_##b(void* plan);                                       \
  void zeb_dft_prim_free_kind13_body_##b(void* plan);                                 \
  int zeb_dft_prim_free_kind14_##b(void* plan);                                       \
  int zeb_dft_prim_free_kind15_##b(void* plan);                                       \
  int zeb_dft_prim_free_jamc_##b(void* plan);                                         \
  int zeb_dft_prim_rpow2_free_##b(void* sub);                                         \
  int zeb_dft_prim_free_kind4_##b(void* sub);                                         \
  int zeb_dft_prim_free_kind5_##b(void* sub);                                         \
  int zeb_dft_prim_free_kind6_##b(void* sub);

ZEB_FOR_EACH_BUILD(ZEB_PRIM_DECLARE_BUILD)
ZEB_FOR_EACH_BUILD(ZEB_PRIM_DECLARE_SHARED)

/* Direct evaluation of odd real lengths (ZEB_PRIM_DIRECT_REAL_BUILDS). */
#define ZEB_PRIM_DECLARE_REAL_DIRECT(b)                                                       \
  void zeb_dft_prim_direct_real_fwd_##b(const double* in, double* out, int32_t n,             \
                                        const void* table, void* work);                       \
  void zeb_dft_prim_direct_real_bwd_##b(const double* in, double* out, int32_t n,             \
                                        const void* table, void* work);
ZEB_FOR_EACH_BUILD(ZEB_PRIM_DECLARE_REAL_DIRECT)

/* The padded lengths of Bluestein's convolution, one copy per build, each
 * ending with a zero word. */
#define ZEB_PRIM_DECLARE_BLUESTEIN_SIZES(b) extern const int32_t zeb_dft_prim_bluestein_sizes_##b[32];
ZEB_FOR_EACH_BUILD(ZEB_PRIM_DECLARE_BLUESTEIN_SIZES)

/* Bytes between the convolution area of a Bluestein work area (16 M bytes
 * at its start) and the inner transforms' work, which the work size counts:
 * right after it, the two lie a power of two apart, and a pass reading one
 * and writing the other at the same index meets itself in the same cache
 * sets. */
#define ZEB_PRIM_BLUESTEIN_WORK_GAP 2112

#ifdef __cplusplus
}
#endif

#endif
