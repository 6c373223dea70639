/* Sizes and contents of the twiddle tables of the power-of-two plans (the
 * complex plan record and the real power-of-two sub-object).  Every factor is
 * a forward factor exp(-2 pi i x/d) stored as (cos, -sin), read from one
 * quarter-wave table of sines, so the same factor has the same bits in every
 * table and every build.  Every builder returns the first 32-byte boundary at
 * or after what it reserved: the caller's next table goes there. */
#ifndef ZEB_DFT_SUPPORT_POW2_TABLES_H
#define ZEB_DFT_SUPPORT_POW2_TABLES_H

#include <stdint.h>

#include "service/build/build_list.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The fields of a power-of-two plan that the planners fill, in record
 * order; both plan kinds embed this record.  Depth 0 is the outermost split
 * level. */
typedef struct zeb_dft_sup_pow2_fields {
  int32_t work_bytes;    /* work memory the transform needs */
  void* twiddles;        /* the innermost whole-transform table (SSE2: its triple table) */
  void* global_factors;  /* single-level form only */
  void* row_tables[3];   /* SSE2 build: the triple table of each level's rows */
  void* level_tables[3]; /* the level table of each depth */
} zeb_dft_sup_pow2_fields;

/* sin(2 pi i/1024), i = 0 .. 256: the quarter-wave table of order 10 that
 * every plan of order 10 or less reads. */
extern const double zeb_dft_sup_sine_table_1024[257];

/* dft/support/support_params.h names the builds (ZEB_SUP_POW2_TABLE_BUILDS,
 * ZEB_SUP_TWIDDLE_PLAN_BUILDS). */
#define ZEB_SUP_DECLARE_POW2_TABLES(b)                                                                  \
  void zeb_dft_sup_get_size_split_##b(int32_t order, int32_t* table_bytes, int32_t* extra_bytes,        \
                                      int32_t* work_bytes);                                             \
  void zeb_dft_sup_get_size_rec_##b(int32_t order, int32_t depth, int32_t* table_bytes,                 \
                                    int32_t* extra_bytes, int32_t* work_bytes);                         \
  double* zeb_dft_sup_twiddle_quarter_##b(int32_t order, double* dst);                                  \
  double* zeb_dft_sup_twiddle_plan_##b(int32_t order, const double* quarter, int32_t quarter_order,     \
                                       double* dst);                                                    \
  void* zeb_dft_sup_twiddle_plan_split_##b(zeb_dft_sup_pow2_fields* plan, int32_t order,                \
                                           const double* quarter, int32_t quarter_order, int32_t* dst,  \
                                           void* scratch);                                              \
  void* zeb_dft_sup_twiddle_plan_rec_##b(zeb_dft_sup_pow2_fields* plan, int32_t order,                  \
                                         const double* quarter, int32_t quarter_order, int32_t depth,   \
                                         void* dst, void* scratch);
ZEB_FOR_EACH_BUILD(ZEB_SUP_DECLARE_POW2_TABLES)

#ifdef __cplusplus
}
#endif

#endif
