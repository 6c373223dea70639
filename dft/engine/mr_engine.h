/* The kernel-object engine's batch plans: count sequences of n complex
 * doubles, sequence t at element t x distance, element k at k x stride. */
#ifndef ZEB_DFT_ENGINE_MR_ENGINE_H
#define ZEB_DFT_ENGINE_MR_ENGINE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zeb_dft_mr_plan zeb_dft_mr_plan;

/* What a plan does, one record per kind of plan.  execute_part runs part
 * part[1] of part[0] parts of the plan's batch in place on data, with the
 * work area at (void*)part[2]; it applies no scale. */
typedef struct zeb_dft_mr_plan_methods {
  int32_t (*execute_part)(const zeb_dft_mr_plan* plan, void* data, const int64_t* part);
} zeb_dft_mr_plan_methods;

/* Every plan starts with its kind's record. */
struct zeb_dft_mr_plan {
  const zeb_dft_mr_plan_methods* methods;
};

/* 0 on success; 3 for a null data, part record or plan; 7 for a plan of no
 * known kind; else the plan's own status. */
int32_t zeb_dft_mr_execute_part(void* data, const int64_t* part, const zeb_dft_mr_plan* plan);

/* Work bytes per call; 7 when the engine cannot plan the case. */
int32_t zeb_dft_mr_get_work_size(int64_t n, int64_t distance, int64_t stride, int64_t count, int64_t parts,
                                 int64_t* bytes);
/* 0 with the plan stored; 1 out of memory; 3 null address; 7 cannot plan. */
int32_t zeb_dft_mr_plan_create_fwd(zeb_dft_mr_plan** plan, int64_t n, int64_t distance, int64_t stride,
                                   int64_t count, int64_t parts);
int32_t zeb_dft_mr_plan_create_bwd(zeb_dft_mr_plan** plan, int64_t n, int64_t distance, int64_t stride,
                                   int64_t count, int64_t parts);
/* 3 for a null plan. */
int32_t zeb_dft_mr_plan_destroy(zeb_dft_mr_plan* plan);

#ifdef __cplusplus
}
#endif

#endif
