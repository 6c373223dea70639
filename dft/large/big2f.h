/* The two-factor split of very long 1-D transforms: the planner splits a
 * chain node's length N = n1 x n2 and stores its plan record in the root's
 * hook_data; the forward and backward transforms then compute one transform
 * of the node's length through it. */
#ifndef ZEB_DFT_LARGE_BIG2F_H
#define ZEB_DFT_LARGE_BIG2F_H

#include "dfti/descriptor.h"
#include "service/build/build_list.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 0 when planned; 102 when N cannot be split; 1 when memory runs out. */
#define ZEB_BIG2F_DECLARE(b)                                                              \
  int32_t zeb_dft_big2f_plan_##b(dfti_descriptor* node, dfti_descriptor* root);            \
  int32_t zeb_dft_big2f_fwd_##b(void* in, void* out, dfti_descriptor* node, void* work);   \
  int32_t zeb_dft_big2f_bwd_##b(void* in, void* out, dfti_descriptor* node, void* work);
ZEB_FOR_EACH_BUILD(ZEB_BIG2F_DECLARE)

#ifdef __cplusplus
}
#endif

#endif
