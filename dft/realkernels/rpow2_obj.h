/* The real power-of-two sub-object (kind 9) of a real plan object of length
 * N = 2^k, laid out with its tables in one block that the caller supplies:
 * the header, then for orders above the codelets the complex plan record of
 * the half length M = N/2 with its own tables, then the forward and backward
 * split-step tables.
 *
 * The header has the complex plan record's field layout, so the release of
 * either kind reads the same words.  The half-length transform runs through
 * a genuine complex record (its kind, its order m = k - 1 and its entries),
 * which the header reaches through its fourth slot; the first two slots
 * mirror that record's bit-reversal and twiddle tables for readers of the
 * header alone.
 *
 * Order ranges per build (kRkern): up to `codelet_to` a real codelet of N
 * points and no tables; above it the half-length transform and the split
 * step, whose tables switch to the two-level form at the support layer's
 * order. */
#ifndef ZEB_DFT_REALKERNELS_RPOW2_OBJ_H
#define ZEB_DFT_REALKERNELS_RPOW2_OBJ_H

#include <stdint.h>

#include "dft/pow2/cpow2.h"
#include "dft/realkernels/rkern_params.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zeb_dft_rkern_pow2_obj {
  int32_t kind; /* 9, written last by a successful init; 0 otherwise and after release */
  int32_t order; /* k of the real length N = 2^k */
  int32_t fwd_scaled;
  int32_t bwd_scaled;
  double scale; /* 1/N or 1/sqrt(N); 0 when neither direction scales */
  int32_t user_value;
  int32_t work_bytes; /* per compute call, for the half-length transform */
  int32_t owns_block; /* 1: the release frees the block at the header */
  const int32_t* bitrev_table;
  const void* twiddle_table;
  const void* second_twiddles;
  const zeb_dft_cpow2_plan* half; /* the half-length record; null for the codelet orders */
  const double* fwd_split;
  const double* bwd_split;
  const void* level_tables[3];
  const void* level_twiddles[3];
} zeb_dft_rkern_pow2_obj;

#define ZEB_RKERN_POW2_DECLARE(b)                                                                     \
  int zeb_dft_rkern_pow2_size_##b(int32_t order, int32_t scale_type, int32_t user_value,             \
                                  int32_t* block_bytes, int32_t* temp_bytes, int32_t* work_bytes);    \
  int zeb_dft_rkern_pow2_init_##b(zeb_dft_rkern_pow2_obj** out, int32_t order, int32_t scale_type,   \
                                  int32_t user_value, void* block, void* temp);                      \
  void zeb_dft_rkern_post_fwd_##b(double* data, int32_t m, int32_t direction, const double* table);  \
  void zeb_dft_rkern_pre_bwd_##b(const double* in, double* out, int32_t m, int32_t direction,        \
                                 const double* table);                                               \
  int64_t zeb_dft_rkern_split_spans_##b(int32_t m);                                                   \
  void zeb_dft_rkern_post_fwd_span_##b(double* data, int32_t m, const double* table, int64_t span);   \
  void zeb_dft_rkern_pre_bwd_span_##b(const double* in, double* out, int32_t m, const double* table,  \
                                      int64_t span);
ZEB_FOR_EACH_BUILD(ZEB_RKERN_POW2_DECLARE)

/* The forward transform of the half-spectrum layout whose split step reads
 * the half-length transform's split arrays (split_lanes.cpp), for orders
 * whose half length is one kernel call and whose split tables are
 * single-level: out of place, out on a 32-byte boundary, work 8 N bytes. */
#define ZEB_RKERN_LANES_DECLARE(b)                                                                    \
  void zeb_dft_rkern_pow2_lanes_fwd_##b(const double* in, double* out, const void* sub, void* work);
ZEB_MAP_EACH_SUFFIX(ZEB_RKERN_LANES_DECLARE, ZEB_RKERN_LANES_BUILDS)

#ifdef __cplusplus
}
#endif

#endif
