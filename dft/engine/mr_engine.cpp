// The engine's entry points: create a plan in one block sized by the
// plan-size estimate, execute one part of its batch, destroy it.
#include "dft/engine/mr_engine.h"

#include <string.h>

#include "dft/engine/mr_nodes.h"
#include "service/service.h"

namespace {

constexpr int64_t kHeader = 272;  // the arena's word and the room before the first object

using RootConstruct = zeb_dft_mr_root_node* (*)(void*, zeb_dft_arena*, int64_t, int64_t, int64_t, int64_t, int64_t);

uintptr_t first_object(const void* block) { return (reinterpret_cast<uintptr_t>(block) & ~uintptr_t{15}) + kHeader; }

int32_t create(zeb_dft_mr_plan** out, int64_t n, int64_t distance, int64_t stride, int64_t count, int64_t parts,
               RootConstruct construct, int64_t (*commit)(void*)) {
  if (!out) return 3;
  int64_t bytes = 0, work = 0;
  if (int64_t st = zeb_dft_mr_plan_size_estimate(&bytes, n, distance, stride, count, parts)) return (int32_t)st;
  if (int64_t st = zeb_dft_mr_work_size_estimate(&work, n, distance, stride, count, parts)) return (int32_t)st;
  void* block = zeb_serv_malloc(static_cast<uint64_t>(bytes + kHeader), 256);
  if (!block) return 1;
  // The block's first bytes are its arena: nothing is taken past the
  // estimate, so a tree larger than its estimate fails instead of overrunning.
  auto* arena = static_cast<zeb_dft_arena*>(block);
  const uintptr_t start = first_object(block);
  zeb_dft_arena_init(arena, reinterpret_cast<void*>(start),
                     static_cast<uint64_t>(reinterpret_cast<uintptr_t>(block) + bytes + kHeader - start));
  zeb_dft_mr_root_node* root = construct(zeb_dft_mr_take_piece(arena), arena, n, distance, stride, count, parts);
  if (!root) {
    zeb_serv_free(block);
    return 7;
  }
  root->work_bytes = work;
  zeb_dft_mr_root_select_strategy(root);
  if (commit(root) != 0) {
    zeb_dft_mr_root_destroy(root);
    zeb_serv_free(block);
    return 7;
  }
  *out = root;
  return 0;
}

}  // namespace

extern "C" int32_t zeb_dft_mr_plan_create_fwd(zeb_dft_mr_plan** plan, int64_t n, int64_t distance, int64_t stride,
                                              int64_t count, int64_t parts) {
  return create(plan, n, distance, stride, count, parts, zeb_dft_mr_root_construct_fwd, zeb_dft_mr_root_commit_fwd);
}

extern "C" int32_t zeb_dft_mr_plan_create_bwd(zeb_dft_mr_plan** plan, int64_t n, int64_t distance, int64_t stride,
                                              int64_t count, int64_t parts) {
  return create(plan, n, distance, stride, count, parts, zeb_dft_mr_root_construct_bwd, zeb_dft_mr_root_commit_bwd);
}

extern "C" int32_t zeb_dft_mr_get_work_size(int64_t n, int64_t distance, int64_t stride, int64_t count, int64_t parts,
                                            int64_t* bytes) {
  if (!bytes) return 3;
  int64_t work = 0;
  if (int64_t st = zeb_dft_mr_work_size_estimate(&work, n, distance, stride, count, parts)) return (int32_t)st;
  *bytes = work + kHeader;
  return 0;
}

extern "C" int32_t zeb_dft_mr_execute_part(void* data, const zeb_dft_mr_part* part, const zeb_dft_mr_plan* plan) {
  if (!data || !part || !plan || !part->work || part->parts < 1 || part->part_index < 0) return 3;
  if (plan->strategy < 1 || plan->strategy > 9 || !plan->execute) return 7;
  // The work arena, bounded by the most the plan's children take, starts at
  // the work area's first aligned object; its record lives here, since a
  // caller's work area need not be aligned for it.
  zeb_dft_arena work;
  const uintptr_t start = first_object(part->work);
  zeb_dft_arena_init(&work, reinterpret_cast<void*>(start), static_cast<uint64_t>(plan->work_bytes));
  return (int32_t)plan->execute(plan, static_cast<double*>(data), part->parts, part->part_index, &work);
}

extern "C" int32_t zeb_dft_mr_plan_destroy(zeb_dft_mr_plan* plan) {
  if (!plan) return 3;
  zeb_dft_arena* arena = plan->arena;
  zeb_dft_mr_root_destroy(plan);
  zeb_serv_free(arena);
  return 0;
}
