/* The mixed-radix stage plan: the complex primitive's plan records (its
 * statuses, scale types, kind words, factor records and plan object) and the
 * routines that build a stage plan and run it.
 *
 * The primitive (dft/primitive) defines these routines and plans with them;
 * the power-of-two engine, one layer below it, shares the kind words and the
 * statuses.  The contract therefore lives here, in the lower layer: the
 * primitive includes this header, and nothing of the power-of-two engine
 * includes the primitive's. */
#ifndef ZEB_DFT_POW2_STAGE_PLAN_H
#define ZEB_DFT_POW2_STAGE_PLAN_H

#include <stdint.h>

#include "service/build/build_list.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Internal statuses of plan objects and kernels. */
enum zeb_dft_prim_status {
  ZEB_PRIM_OK = 0,
  ZEB_PRIM_BAD_LENGTH = -6,
  ZEB_PRIM_NULL = -8,
  ZEB_PRIM_NO_MEMORY = -9,
  ZEB_PRIM_BAD_ORDER = -15,
  ZEB_PRIM_BAD_SCALE = -16,
  ZEB_PRIM_BAD_KIND = -17
};

/* The scale argument of a create. */
enum zeb_dft_scale_type {
  ZEB_SCALE_FWD = 1,   /* forward result times 1/N */
  ZEB_SCALE_BWD = 2,   /* backward result times 1/N */
  ZEB_SCALE_SQRT = 4,  /* both directions times 1/sqrt(N) */
  ZEB_SCALE_NONE = 8
};

/* Kind words leading every plan object and sub-object. */
enum {
  ZEB_KIND_POW2 = 7,
  ZEB_KIND_POW2_SPLIT = 8,
  ZEB_KIND_RPOW2 = 9,
  ZEB_KIND_CPLX = 16,
  ZEB_KIND_SPLIT = 17,
  ZEB_KIND_REAL = 18
};
#define ZEB_KIND_KAMC 0x434D414B /* bytes "KAMC" */
#define ZEB_KIND_JAMC 0x434D414A /* bytes "JAMC" */

/* One stage of a mixed-radix plan.  Record u + 1 (u = last_stage) holds the
 * first-pass length in radix and possibly its odd_table. */
typedef struct zeb_dft_factor_record {
  int32_t radix;     /* r_i */
  int32_t remaining; /* m_i = N / (r_0 ... r_i) */
  int32_t stride;    /* l_i = r_0 ... r_(i-1) */
  int32_t groups;    /* groups of r_i m_i points per sweep of a cache block */
  void* odd_table;   /* direct table of an odd radix the generic passes serve */
  void* twiddles;    /* r_i m_i complex doubles of stage twiddles */
} zeb_dft_factor_record;

#define ZEB_PRIM_STAGES 20

/* The plan's fields after its scale, which the compact plans of the
 * primitive (kinds 13, 14, 15 and "JAMC", a 32-bit scale) lay out alike. */
#define ZEB_PRIM_SPEC_AFTER_SCALE          \
  int32_t user_value;                      \
  int32_t work_bytes;                      \
  int32_t is_pow2;                         \
  int32_t keep_order;                      \
  int32_t real_odd;                        \
  int32_t chirp_length;                    \
  void* direct_table;                      \
  void* real_twiddles;                     \
  void* real_twiddles2;                    \
  void* chirp;                             \
  void* chirp_filter;                      \
  void* pow2_sub;                          \
  struct zeb_dft_prim_spec* inner_spec;    \
  int32_t is_mixed;                        \
  int32_t last_stage;                      \
  int32_t* digit_reversal;                 \
  zeb_dft_factor_record stages[ZEB_PRIM_STAGES];

/* The plan object, shared by kinds 16, 17, 18 and "KAMC". */
typedef struct zeb_dft_prim_spec {
  int32_t kind;
  int32_t length;
  int32_t fwd_scaled;
  int32_t bwd_scaled;
  double scale;
  ZEB_PRIM_SPEC_AFTER_SCALE
  /* The routine that computes a small or quad-block plan's whole transform
   * in one call (backward at 0, forward at 1; the plan as its tables), or
   * null: found when the stages are planned, so no call looks it up. */
  void (*whole_routine[2])(const double* in, double* out, int64_t n, const void* plan, const int32_t* unused,
                           void* work);
} zeb_dft_prim_spec;

/* Blocks bumped from one caller-owned area, 32 bytes apart. */
typedef struct zeb_dft_prim_arena {
  char* next;
  char* end;
} zeb_dft_prim_arena;

/* Plan-time helpers of the power-of-two engine: the N-point twiddle table
 * into caller memory, and the stage plan of radices already in the order of
 * the passes (records 0..last_stage and the first-pass length after them),
 * its tables taken from an arena. */
#define ZEB_PRIM_DECLARE_PLAN_HELPERS(b)                                               \
  void zeb_dft_prim_twiddles_fill_##b(double* table, int32_t n);                       \
  int zeb_dft_prim_stage_plan_##b(zeb_dft_prim_spec* plan, int32_t n, const double* table, \
                                  zeb_dft_prim_arena* arena);
ZEB_FOR_EACH_BUILD(ZEB_PRIM_DECLARE_PLAN_HELPERS)

/* The vector scale that applies a plan's scale, and the unscaled transforms of a factorised plan in
 * natural order: the first pass through the digit-reversal list, then the
 * twiddle stages. */
#define ZEB_PRIM_DECLARE_STAGE_RUN(b)                                                                \
  int zeb_dft_prim_scale_vector_##b(double factor, double* data, int32_t count);                     \
  void zeb_dft_prim_mixed_cplx_fwd_##b(const zeb_dft_prim_spec* plan, const void* in, void* out,     \
                                       void* work);                                                  \
  void zeb_dft_prim_mixed_cplx_bwd_##b(const zeb_dft_prim_spec* plan, const void* in, void* out,     \
                                       void* work);                                                  \
  void zeb_dft_prim_mixed_split_fwd_##b(const zeb_dft_prim_spec* plan, const double* in_re,          \
                                        const double* in_im, double* out_re, double* out_im,         \
                                        void* work);                                                 \
  void zeb_dft_prim_mixed_split_bwd_##b(const zeb_dft_prim_spec* plan, const double* in_re,          \
                                        const double* in_im, double* out_re, double* out_im,         \
                                        void* work);
ZEB_FOR_EACH_BUILD(ZEB_PRIM_DECLARE_STAGE_RUN)

#ifdef __cplusplus
}
#endif

#endif
