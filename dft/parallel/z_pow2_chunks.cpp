// Map Z_CHUNKS, builds sse42.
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

// The chunks of the batch through the engine, unscaled: 0, the first
// failing chunk's status, or ZEB_DFT_CHUNKS_DECLINED with nothing touched.
int32_t run_chunks(void* data, dfti_descriptor* node, int64_t count, int64_t stride, int32_t forward) {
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
  return 0;
}

// The direction's node scale on the count transforms at out (element
// stride s); the engine plans do not scale.
void scale_batch(void* out, dfti_descriptor* node, int64_t count, int64_t s, int32_t forward) {
  const double scale = forward ? node->plan.forward_scale : node->plan.backward_scale;
  if (scale == 1.0) return;
  const int64_t n = node->length;
  for (int64_t t = 0; t < count; ++t)
    ZEB_MEMBER(zeb_dft_scale_z_strided, ZEB_SCALE_BUILDS)(&n, &scale, static_cast<char*>(out) + t * 16, &s);
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" int32_t ZEB_SFX(zeb_dft_z_pow2_chunks)(void* data, dfti_descriptor* node, int64_t count, int64_t stride,
                                                  int32_t forward) {
  const int32_t st = run_chunks(data, node, count, stride, forward);
  if (st == 0) scale_batch(data, node, count, stride, forward);
  return st;
}

// The path by direction, with the count by reference, over the stride the
// node's plan set was made for, scaling `out` (its callers pass data) at
// the node's output stride.  0; 1 when the path cannot run (no plan set, a
// chunk without its plan, no work area), before anything is touched; or
// the first failing chunk's status.
namespace {
int32_t named_chunks(void* data, void* out, dfti_descriptor* node, const int64_t* count, int32_t forward) {
  const zeb_dft_mr_batch_plan_set* set = zeb_dft_mr_batch_plans_of(node);
  if (!set) return 1;
  const int32_t st = run_chunks(data, node, *count, set->element_stride, forward);
  if (st != 0) return st == ZEB_DFT_CHUNKS_DECLINED ? 1 : st;
  scale_batch(out, node, *count, node->output_stride, forward);
  return 0;
}
}  // namespace

extern "C" int32_t ZEB_SFX(zeb_dft_z_pow2_chunks_fwd)(void* data, void* out, dfti_descriptor* node,
                                                      const int64_t* count) {
  return named_chunks(data, out, node, count, 1);
}
extern "C" int32_t ZEB_SFX(zeb_dft_z_pow2_chunks_bwd)(void* data, void* out, dfti_descriptor* node,
                                                      const int64_t* count) {
  return named_chunks(data, out, node, count, 0);
}
