// The plan root: the batch's values, the strategy, the four children (aligned
// regular, aligned last, unaligned regular, unaligned last) and the execute
// function that splits a batch into parts.  Until the direct kernels exist
// the root builds only strategy 9, decomposed children throughout; its
// commit refuses the direct strategies with 7.
#include <string.h>

#include "dft/engine/mr_nodes.h"

namespace {

constexpr uint64_t kPiece = ZEB_MR_PIECE;

zeb_dft_mr_root_node* construct(const zeb_dft_mr_class_record* cls, void* memory, zeb_dft_arena* arena, int64_t n,
                                int64_t distance, int64_t stride, int64_t count, int64_t parts) {
  if (!memory) return nullptr;
  auto* root = static_cast<zeb_dft_mr_root_node*>(memory);
  memset(root, 0, sizeof *root);
  root->cls = cls;
  root->arena = arena;
  root->n = n;
  root->distance = distance;
  root->stride = stride;
  root->count = count;
  root->parts = parts;
  for (auto& list : root->lists) {
    void* p = zeb_dft_arena_take(arena, kPiece);
    if (!p) return nullptr;
    list = zeb_dft_arena_table_init(static_cast<zeb_dft_arena_table*>(p), arena, kPiece);
  }
  void* p = zeb_dft_arena_take(arena, kPiece);
  if (!p) return nullptr;
  root->chain = zeb_dft_arena_chain_init(static_cast<zeb_dft_arena_chain*>(p), arena, kPiece);
  return root;
}

using IpConstruct = zeb_dft_mr_ip_node* (*)(void*, zeb_dft_arena*, int64_t, int64_t, int64_t, int64_t, int64_t);

int64_t commit(zeb_dft_mr_root_node* root, IpConstruct aligned, IpConstruct unaligned) {
  if (root->strategy != 9) return 7;
  int64_t q = 0, last = 0, extent = 0;
  zeb_dft_mr_root_shape(root->n, root->distance, root->stride, root->count, root->parts, &q, &last, &extent);
  const IpConstruct make[4] = {aligned, aligned, unaligned, unaligned};
  const int64_t counts[4] = {q, last, q, last};
  for (int i = 0; i < 4; ++i) {
    if (zeb_dft_arena_table_take(root->lists[i], 1) != 0) return 7;
    zeb_dft_mr_ip_node* child = make[i](zeb_dft_mr_take_piece(root->arena), root->arena, root->n, extent,
                                        root->stride, root->distance, counts[i]);
    if (!child) return 7;
    if (!zeb_dft_arena_chain_append(root->chain, child)) {
      zeb_dft_mr_node_destroy(child);
      zeb_dft_arena_give(root->arena, child, kPiece);
      return 7;
    }
    root->lists[i]->entries[0] = child;
    if (child->cls->select(child) != 0 || child->cls->commit(child) != 0) return 7;
  }
  return 0;
}

int64_t commit_fwd_slot(void* root) { return zeb_dft_mr_root_commit_fwd(root); }
int64_t commit_bwd_slot(void* root) { return zeb_dft_mr_root_commit_bwd(root); }

}  // namespace

extern "C" const zeb_dft_mr_class_record zeb_dft_mr_root_class_fwd = {
    {112, zeb_dft_mr_root_destroy}, zeb_dft_mr_root_select_strategy, commit_fwd_slot};
extern "C" const zeb_dft_mr_class_record zeb_dft_mr_root_class_bwd = {
    {112, zeb_dft_mr_root_destroy}, zeb_dft_mr_root_select_strategy, commit_bwd_slot};

extern "C" zeb_dft_mr_root_node* zeb_dft_mr_root_construct_fwd(void* memory, zeb_dft_arena* arena, int64_t n,
                                                               int64_t distance, int64_t stride, int64_t count,
                                                               int64_t parts) {
  return construct(&zeb_dft_mr_root_class_fwd, memory, arena, n, distance, stride, count, parts);
}

extern "C" zeb_dft_mr_root_node* zeb_dft_mr_root_construct_bwd(void* memory, zeb_dft_arena* arena, int64_t n,
                                                               int64_t distance, int64_t stride, int64_t count,
                                                               int64_t parts) {
  return construct(&zeb_dft_mr_root_class_bwd, memory, arena, n, distance, stride, count, parts);
}

extern "C" int64_t zeb_dft_mr_root_select_strategy(void* p) {
  auto* root = static_cast<zeb_dft_mr_root_node*>(p);
  root->strategy = zeb_dft_mr_estimate_strategy(root->n, root->distance, root->stride);
  root->execute = zeb_dft_mr_root_execute_s9;
  return 0;
}

extern "C" int64_t zeb_dft_mr_root_commit_fwd(void* root) {
  return commit(static_cast<zeb_dft_mr_root_node*>(root), zeb_dft_mr_ip_b_construct_fwd,
                zeb_dft_mr_ip_a_construct_fwd);
}

extern "C" int64_t zeb_dft_mr_root_commit_bwd(void* root) {
  return commit(static_cast<zeb_dft_mr_root_node*>(root), zeb_dft_mr_ip_b_construct_bwd,
                zeb_dft_mr_ip_a_construct_bwd);
}

extern "C" void zeb_dft_mr_root_destroy(void* p) {
  if (!p) return;
  auto* root = static_cast<zeb_dft_mr_root_node*>(p);
  for (zeb_dft_arena_table* list : root->lists) {
    if (!list) continue;
    zeb_dft_arena_table_release(list);
    zeb_dft_arena_give(root->arena, list, kPiece);
  }
  if (root->chain) {
    zeb_dft_arena_chain_release_all(root->chain);
    zeb_dft_arena_chain_release_headers(root->chain);
    zeb_dft_arena_give(root->arena, root->chain, kPiece);
  }
}

extern "C" int64_t zeb_dft_mr_root_execute_s9(const zeb_dft_mr_root_node* root, double* data, int64_t parts,
                                              int64_t part_index, zeb_dft_arena* work) {
  const bool aligned = (reinterpret_cast<uintptr_t>(data) & 15) == 0;
  const zeb_dft_arena_table* const* lists = root->lists + (aligned ? 0 : 2);
  const auto* regular = static_cast<const zeb_dft_mr_ip_node*>(lists[0]->entries[0]);
  const auto* last = static_cast<const zeb_dft_mr_ip_node*>(lists[1]->entries[0]);
  const int64_t q = root->count / parts, rest = root->count % parts;
  for (int64_t c = part_index; c <= parts - 2; c += parts)
    if (int64_t st = regular->execute(regular, data, work, c * q * root->distance, q)) return st;
  if (part_index == parts - 1)
    if (int64_t st = last->execute(last, data, work, (parts - 1) * q * root->distance, q + rest)) return st;
  return 0;
}
