// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// The complex plan of a further dimension of a real transform: after the
// row pass those dimensions hold complex values, so each further chain node
// gets an unscaled complex plan and the generic complex node kernels (its
// own scale is applied by those kernels), beside the real plan that the
// backward column 0 and Nyquist column use.
#include <cstdint>

#include "dft/complex1d/algorithm_list.h"
#include "dft/complex1d/z1d.h"
#include "dft/realmd/realmd.h"
#include "service/build/build.h"

extern "C" int32_t ZEB_SFX(zeb_dft_d1d_inner_complex_plan)(dfti_descriptor* node, dfti_descriptor* d) {
  const int64_t real_bytes = node->plan.work_size;
  zeb_dft_plan_node(&node->plan, &zeb_dft_z1d_row_plan_object, ZEB_SFX(zeb_dft_z1d_generic_fwd),
                    ZEB_SFX(zeb_dft_z1d_generic_bwd));
  if (int32_t s = ZEB_SFX(zeb_dft_z1d_generic_plan)(node, d)) return s;
  if (real_bytes > node->plan.work_size) node->plan.work_size = real_bytes;
  return 0;
}

// The set-up of a further chain node of a real descriptor: its complex plan
// and kernels, and the root's per-thread work raised to the node's.
extern "C" int32_t ZEB_SFX(zeb_dft_d1d_inner_plan)(dfti_descriptor* node, dfti_descriptor* d) {
  if (int32_t s = ZEB_SFX(zeb_dft_d1d_inner_complex_plan)(node, d)) return s;
  if ((uint64_t)node->plan.work_size > (uint64_t)d->plan.thread_work_size) d->plan.thread_work_size = node->plan.work_size;
  return 0;
}
