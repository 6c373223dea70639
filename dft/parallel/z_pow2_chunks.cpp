// The engine-chunked batch path.  Every plan the cut will use is looked at
// before the first chunk runs, so the only failure after a transformed chunk
// is the engine's own, which is reported rather than undone.
#include "dft/parallel/z_pow2_chunks.h"

#include "dft/engine/engine_plans.h"
#include "dft/parallel/parallel_params.h"
#include "dft/support/block_copy.h"
#include "dft/support/support_params.h"
#include "service/build/build.h"
#include "service/service.h"

ZEB_BUILD_NS_BEGIN
namespace {

constexpr int kPlans = 13;  // plans for 1, 2, 4, ..., 4096 transforms

// The position of the highest set bit of c > 0; -1 for c = 0.
int floor_log2(int64_t c) {
  int i = -1;
  for (; c > 0; c >>= 1) ++i;
  return i;
}

// Whether every chunk size the greedy cut of count from 2^top down uses has
// its plan.
bool plans_cover(zeb_dft_mr_plan* const* plans, int top, int64_t count) {
  for (int i = top; i >= 0; --i) {
    const int64_t size = int64_t{1} << i;
    if (count < size) continue;
    if (i >= kPlans || !plans[i]) return false;
    count %= size;
  }
  return true;
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" int32_t ZEB_SFX(zeb_dft_z_pow2_chunks)(void* data, dfti_descriptor* node, int64_t count, int64_t stride,
                                                  int32_t forward) {
  const zeb_dft_mr_batch_plan_set* set = zeb_dft_mr_batch_plans_of(node);
  if (!set || stride != set->element_stride || count < 0) return ZEB_DFT_CHUNKS_DECLINED;
  zeb_dft_mr_plan* const* plans = forward ? set->forward : set->backward;
  const int top = floor_log2(count < set->chunk_limit ? count : set->chunk_limit);
  if (!plans_cover(plans, top, count)) return ZEB_DFT_CHUNKS_DECLINED;

  const uint64_t bytes = set->largest_work_size > 0 ? static_cast<uint64_t>(set->largest_work_size) : 16;
  void* work = zeb_serv_thread_buffer_alloc(bytes, zeb_serv_work_alignment());
  if (!work) return ZEB_DFT_CHUNKS_DECLINED;
  const zeb_dft_mr_part part = {1, 0, work};
  char* p = static_cast<char*>(data);
  int64_t rest = count;
  for (int i = top; i >= 0; --i) {
    const int64_t size = int64_t{1} << i;
    for (; rest >= size; rest -= size, p += size * 16) {
      const int32_t st = zeb_dft_mr_execute_part(p, &part, plans[i]);
      if (st != 0) {
        zeb_serv_thread_buffer_free(work);
        return st;
      }
    }
  }
  zeb_serv_thread_buffer_free(work);

  // The engine plans do not scale.
  const double scale = forward ? node->node_forward_scale : node->node_backward_scale;
  if (!(scale == 1.0)) {
    const int64_t n = node->length;
    for (int64_t t = 0; t < count; ++t)
      ZEB_MEMBER(zeb_dft_scale_z_strided, ZEB_SCALE_BUILDS)(&n, &scale, static_cast<char*>(data) + t * 16, &stride);
  }
  return 0;
}
