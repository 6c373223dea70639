/* The kernel-object engine's batch plans: count sequences of n complex
 * doubles, sequence t at element t x distance, element k at k x stride,
 * transformed in place, unscaled.  A plan is one block holding a tree of
 * node objects; executing it needs a caller's work area and allocates
 * nothing.  Statuses: 0, 1 out of memory, 3 a null or out-of-range part
 * argument, 7 what the engine cannot plan or run. */
#ifndef ZEB_DFT_ENGINE_MR_ENGINE_H
#define ZEB_DFT_ENGINE_MR_ENGINE_H

#include <stdint.h>

#include "dfti/plan_text.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zeb_dft_mr_root_node zeb_dft_mr_plan;

/* Which part of the batch a call runs: parts 0 .. parts-2 hold count/parts
 * transforms each, the last one the rest.  The work area holds at least
 * zeb_dft_mr_get_work_size bytes, at any address. */
typedef struct zeb_dft_mr_part {
  int64_t parts;
  int64_t part_index;
  void* work;
} zeb_dft_mr_part;

/* 3 for a null data, part record or plan, parts below 1 or a negative part
 * index; 7 when a node cannot run; 0 otherwise (a part index at or above
 * parts runs nothing). */
int32_t zeb_dft_mr_execute_part(void* data, const zeb_dft_mr_part* part, const zeb_dft_mr_plan* plan);

/* Work bytes per call; 7, nothing written, when the engine cannot plan the
 * case. */
int32_t zeb_dft_mr_get_work_size(int64_t n, int64_t distance, int64_t stride, int64_t count, int64_t parts,
                                 int64_t* bytes);
/* 0 with the plan stored; 1 out of memory; 3 null address; 7 cannot plan
 * (the slot is then untouched). */
int32_t zeb_dft_mr_plan_create_fwd(zeb_dft_mr_plan** plan, int64_t n, int64_t distance, int64_t stride,
                                   int64_t count, int64_t parts);
int32_t zeb_dft_mr_plan_create_bwd(zeb_dft_mr_plan** plan, int64_t n, int64_t distance, int64_t stride,
                                   int64_t count, int64_t parts);
/* 3 for a null plan. */
int32_t zeb_dft_mr_plan_destroy(zeb_dft_mr_plan* plan);

/* The plan's tree, as "engine(n x count ...)". */
void zeb_dft_mr_plan_describe(const zeb_dft_mr_plan* plan, zeb_dft_text* text);

/* Out-of-place batch plans over the out-of-place root: input transform t at
 * element t x in_distance, its element k at k x in_stride, the output
 * likewise with its own distance and stride; the input is only read.  The
 * statuses are those of the in-place plans; these plans take no work area
 * (the part's work pointer may be null). */
typedef struct zeb_dft_mr_oop_root_node zeb_dft_mr_oop_plan;
int32_t zeb_dft_mr_oop_plan_create_fwd(zeb_dft_mr_oop_plan** plan, int64_t n, int64_t in_distance, int64_t in_stride,
                                       int64_t out_distance, int64_t out_stride, int64_t count, int64_t parts);
int32_t zeb_dft_mr_oop_plan_create_bwd(zeb_dft_mr_oop_plan** plan, int64_t n, int64_t in_distance, int64_t in_stride,
                                       int64_t out_distance, int64_t out_stride, int64_t count, int64_t parts);
int32_t zeb_dft_mr_oop_execute_part(void* out, const void* in, const zeb_dft_mr_part* part,
                                    const zeb_dft_mr_oop_plan* plan);
int32_t zeb_dft_mr_oop_plan_destroy(zeb_dft_mr_oop_plan* plan);
/* "engine-oop(n x count ...)". */
void zeb_dft_mr_oop_plan_describe(const zeb_dft_mr_oop_plan* plan, zeb_dft_text* text);

#ifdef __cplusplus
}
#endif

#endif
