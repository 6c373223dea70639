// The engine's entry points, in place and out of place: create a plan in
// one block sized by its estimate, execute one part of its batch, destroy
// it.
#include "dft/engine/mr_engine.h"

#include <string.h>

#include "dft/engine/mr_nodes.h"
#include "service/service.h"

namespace {

constexpr int64_t kHeader = 272;  // the arena's word and the room before the first object

using RootConstruct = zeb_dft_mr_root_node* (*)(void*, zeb_dft_arena*, int64_t, int64_t, int64_t, int64_t, int64_t);

uintptr_t first_object(const void* block) { return (reinterpret_cast<uintptr_t>(block) & ~uintptr_t{15}) + kHeader; }

// A plan's block: its first bytes are its arena, bounded by the estimate, so
// that a tree larger than its estimate fails instead of overrunning.
zeb_dft_arena* plan_arena(int64_t bytes) {
  void* block = zeb_serv_malloc(static_cast<uint64_t>(bytes + kHeader), 256);
  if (!block) return nullptr;
  auto* arena = static_cast<zeb_dft_arena*>(block);
  const uintptr_t start = first_object(block);
  zeb_dft_arena_init(arena, reinterpret_cast<void*>(start),
                     static_cast<uint64_t>(reinterpret_cast<uintptr_t>(block) + bytes + kHeader - start));
  return arena;
}

int32_t create(zeb_dft_mr_plan** out, int64_t n, int64_t distance, int64_t stride, int64_t count, int64_t parts,
               RootConstruct construct, int64_t (*commit)(void*)) {
  if (!out) return 3;
  int64_t bytes = 0, work = 0;
  if (int64_t st = zeb_dft_mr_plan_size_estimate(&bytes, n, distance, stride, count, parts)) return (int32_t)st;
  if (int64_t st = zeb_dft_mr_work_size_estimate(&work, n, distance, stride, count, parts)) return (int32_t)st;
  zeb_dft_arena* arena = plan_arena(bytes);
  if (!arena) return 1;
  zeb_dft_mr_root_node* root = construct(zeb_dft_mr_take_piece(arena), arena, n, distance, stride, count, parts);
  if (!root) {
    zeb_serv_free(arena);
    return 7;
  }
  root->work_bytes = work;
  zeb_dft_mr_root_select_strategy(root);
  if (commit(root) != 0) {
    zeb_dft_mr_root_destroy(root);
    zeb_serv_free(arena);
    return 7;
  }
  *out = root;
  return 0;
}

// Out-of-place plans: the same block, sized by the walk the out-of-place
// root's commit makes (its own pieces and each child's estimate); their
// children take no work area.
constexpr int64_t kLimit = int64_t{1} << 31;
constexpr int64_t kRootBytes = 3584;  // the root, its five containers, four child pieces and chain headers

bool in_range(int64_t v) { return v > -kLimit && v < kLimit; }

using OopConstruct = zeb_dft_mr_oop_root_node* (*)(void*, zeb_dft_arena*, int64_t, int64_t, int64_t, int64_t, int64_t,
                                                int64_t, int64_t);

// The plan bytes of the four children the commit builds for the strategy.
int64_t plan_bytes(int64_t* bytes, const zeb_dft_mr_oop_root_node& r) {
  int64_t q = 0, last = 0, in_extent = 0, out_extent = 0;
  zeb_dft_mr_root_shape(r.n, r.in_distance, r.in_stride, r.count, r.parts, &q, &last, &in_extent);
  zeb_dft_mr_root_shape(r.n, r.out_distance, r.out_stride, r.count, r.parts, &q, &last, &out_extent);
  const int64_t kinds[4] = {(r.strategy - 1) / 3, (r.strategy - 1) % 3, 2, 2}, counts[4] = {q, last, q, last};
  int64_t total = kRootBytes;
  for (int i = 0; i < 4; ++i) {
    int64_t b = 0;
    const int64_t st = kinds[i] == 2 ? zeb_dft_mr_oop_node_plan_bytes(&b, r.n, in_extent, r.in_stride, r.in_distance,
                                                                     counts[i], out_extent, r.out_stride,
                                                                     r.out_distance)
                                     : zeb_dft_mr_direct_plan_bytes(&b, r.n);
    if (st != 0) return 7;
    total += b;
  }
  *bytes = total;
  return 0;
}

int32_t create_oop(zeb_dft_mr_oop_plan** out, int64_t n, int64_t in_distance, int64_t in_stride, int64_t out_distance,
               int64_t out_stride, int64_t count, int64_t parts, OopConstruct construct, int64_t (*commit)(void*)) {
  if (!out) return 3;
  if (parts < 1 || n < 0 || !in_range(n) || count < 0 || !in_range(count) || !in_range(in_distance) ||
      !in_range(in_stride) || !in_range(out_distance) || !in_range(out_stride))
    return 7;
  // The strategy first, on a record of the root's values, to size the block.
  zeb_dft_mr_oop_root_node shape{};
  shape.n = n;
  shape.in_distance = in_distance;
  shape.in_stride = in_stride;
  shape.out_distance = out_distance;
  shape.out_stride = out_stride;
  shape.count = count;
  shape.parts = parts;
  zeb_dft_mr_oop_root_select_strategy(&shape);
  int64_t bytes = 0;
  if (plan_bytes(&bytes, shape) != 0) return 7;
  zeb_dft_arena* arena = plan_arena(bytes);
  if (!arena) return 1;
  zeb_dft_mr_oop_root_node* root = construct(zeb_dft_mr_take_piece(arena), arena, n, in_distance, in_stride,
                                             out_distance, out_stride, count, parts);
  if (!root || root->cls->select(root) != 0 || commit(root) != 0) {
    if (root) zeb_dft_mr_root_destroy(root);
    zeb_serv_free(arena);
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

extern "C" int32_t zeb_dft_mr_oop_plan_create_fwd(zeb_dft_mr_oop_plan** plan, int64_t n, int64_t in_distance,
                                                  int64_t in_stride, int64_t out_distance, int64_t out_stride,
                                                  int64_t count, int64_t parts) {
  return create_oop(plan, n, in_distance, in_stride, out_distance, out_stride, count, parts,
                zeb_dft_mr_oop_root_construct_fwd, zeb_dft_mr_oop_root_commit_fwd);
}

extern "C" int32_t zeb_dft_mr_oop_plan_create_bwd(zeb_dft_mr_oop_plan** plan, int64_t n, int64_t in_distance,
                                                  int64_t in_stride, int64_t out_distance, int64_t out_stride,
                                                  int64_t count, int64_t parts) {
  return create_oop(plan, n, in_distance, in_stride, out_distance, out_stride, count, parts,
                zeb_dft_mr_oop_root_construct_bwd, zeb_dft_mr_oop_root_commit_bwd);
}

extern "C" int32_t zeb_dft_mr_oop_execute_part(void* out, const void* in, const zeb_dft_mr_part* part,
                                               const zeb_dft_mr_oop_plan* plan) {
  if (!out || !in || !part || !plan || part->parts < 1 || part->part_index < 0) return 3;
  if (plan->strategy < 1 || plan->strategy > 9 || !plan->execute) return 7;
  zeb_dft_arena none;
  zeb_dft_arena_init(&none, nullptr, 0);
  return (int32_t)plan->execute(plan, static_cast<double*>(out), static_cast<const double*>(in), part->parts,
                                part->part_index, &none);
}

extern "C" int32_t zeb_dft_mr_oop_plan_destroy(zeb_dft_mr_oop_plan* plan) {
  if (!plan) return 3;
  zeb_dft_arena* arena = plan->arena;
  zeb_dft_mr_root_destroy(plan);
  zeb_serv_free(arena);
  return 0;
}
