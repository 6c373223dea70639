// The plan root: the batch's values, the strategy, the four children (aligned
// regular, aligned last, unaligned regular, unaligned last) and the execute
// function that splits a batch into parts.  The strategy names the kinds of
// the aligned children (strided direct, contiguous direct or decomposed);
// the unaligned ones are always decomposed.
#include <string.h>

#include "dft/engine/mr_direct.h"
#include "dft/engine/mr_nodes.h"

namespace {

// Builds a batch transform's root node and runs it one part at a time. The life of a root is
// construct, select, commit, execute, destroy: select stores the strategy and its matching execute
// function, and commit turns that strategy into children. Both directions share these bodies and
// differ in the table of child constructors that commit receives. Alignment is known only when
// data arrive, so commit prepares children for both cases and execute picks a pair.
zeb_dft_mr_root_node* construct(const zeb_dft_mr_class_record* cls, void* memory, zeb_dft_arena* arena, int64_t n,
                                int64_t distance, int64_t stride, int64_t count, int64_t parts) {
  if (!memory) return nullptr;
  auto* root = static_cast<zeb_dft_mr_root_node*>(memory);
  // Zeroing leaves the strategy at 0, which commit refuses with 7, so a root whose select has not
  // run cannot be committed.
  memset(root, 0, sizeof *root);
  root->cls = cls;
  root->arena = arena;
  root->n = n;
  root->distance = distance;
  root->stride = stride;
  root->count = count;
  root->parts = parts;
  for (auto& list : root->lists)
    if (!(list = zeb_dft_mr_new_table(arena))) return nullptr;
  return (root->chain = zeb_dft_mr_new_chain(arena)) ? root : nullptr;
}

using IpConstruct = zeb_dft_mr_ip_node* (*)(void*, zeb_dft_arena*, int64_t, int64_t, int64_t, int64_t, int64_t);
using DirectConstruct = zeb_dft_mr_direct_node* (*)(void*, zeb_dft_arena*, int64_t, int64_t, int64_t, int64_t,
                                                    int64_t);

// One direction's constructors: strided direct, contiguous direct, the
// decomposed instance of the aligned lists and that of the unaligned ones.
struct Makers {
  DirectConstruct strided, contig;
  IpConstruct aligned, unaligned;
};

// Kind 0 strided direct, 1 contiguous direct, 2 decomposed (3 the unaligned
// lists' decomposed instance); the direct steps are the element stride and
// the distance.
void* make_child(const zeb_dft_mr_root_node* root, const Makers& m, int kind, int64_t extent, int64_t count) {
  void* memory = zeb_dft_mr_take_piece(root->arena);
  switch (kind) {
    // The direct kinds take no count here, since their kernel receives it with each call; the
    // decomposed kinds are built with it.
    case 0: return m.strided(memory, root->arena, root->n, extent, root->stride, extent, root->stride);
    case 1: return m.contig(memory, root->arena, root->n, extent, root->distance, extent, root->distance);
    case 2: return m.aligned(memory, root->arena, root->n, extent, root->stride, root->distance, count);
    default: return m.unaligned(memory, root->arena, root->n, extent, root->stride, root->distance, count);
  }
}

int64_t commit(zeb_dft_mr_root_node* root, const Makers& m) {
  if (root->strategy < 1 || root->strategy > 9) return 7;
  int64_t q = 0, last = 0, extent = 0;
  zeb_dft_mr_root_shape(root->n, root->distance, root->stride, root->count, root->parts, &q, &last, &extent);
  // Strategy minus one is a two-digit base-3 number, regular kind first: 6 gives 5 / 3 = 1 and 5 %
  // 3 = 2, a contiguous direct regular child and a decomposed last one. The range check above
  // keeps both digits within 0 to 2.
  const int kinds[4] = {static_cast<int>((root->strategy - 1) / 3), static_cast<int>((root->strategy - 1) % 3), 3, 3};
  const int64_t counts[4] = {q, last, q, last};
  for (int i = 0; i < 4; ++i) {
    if (zeb_dft_arena_table_take(root->lists[i], 1) != 0) return 7;
    void* child = make_child(root, m, kinds[i], extent, counts[i]);
    // The child joins the chain before its own select and commit run, so one that fails there is
    // already recorded for the root's destroy.
    if (!child || zeb_dft_mr_adopt(root->arena, root->chain, child) != 0) return 7;
    root->lists[i]->entries[0] = child;
    // Direct and decomposed children are different types, so the class record is read through the
    // child's first member; each child type must keep that pointer at offset 0.
    const zeb_dft_mr_class_record* cls = *static_cast<const zeb_dft_mr_class_record* const*>(child);
    if (cls->select(child) != 0 || cls->commit(child) != 0) return 7;
  }
  return 0;
}

// The order follows the fields of Makers. The last two share one type, so swapping them would
// still compile but give the aligned lists the other instance.
constexpr Makers kForward = {zeb_dft_mr_direct_strided_construct_fwd, zeb_dft_mr_direct_contig_construct_fwd,
                             zeb_dft_mr_ip_b_construct_fwd, zeb_dft_mr_ip_a_construct_fwd};
constexpr Makers kBackward = {zeb_dft_mr_direct_strided_construct_bwd, zeb_dft_mr_direct_contig_construct_bwd,
                              zeb_dft_mr_ip_b_construct_bwd, zeb_dft_mr_ip_a_construct_bwd};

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
  // Only the length, distance and stride decide the strategy; the count and the number of parts do
  // not enter.
  root->strategy = zeb_dft_mr_estimate_strategy(root->n, root->distance, root->stride);
  // Strategies 1 to 9 by number; the select chooses only 1, 5 and 9.
  static constexpr zeb_dft_mr_root_execute kExecute[10] = {
      nullptr,
      zeb_dft_mr_root_execute_s1245,
      zeb_dft_mr_root_execute_s1245,
      zeb_dft_mr_root_execute_s36,
      zeb_dft_mr_root_execute_s1245,
      zeb_dft_mr_root_execute_s1245,
      zeb_dft_mr_root_execute_s36,
      zeb_dft_mr_root_execute_s78,
      zeb_dft_mr_root_execute_s78,
      zeb_dft_mr_root_execute_s9};
  // The table must agree with commit's decoding, because each execute function casts its children
  // by kind: 1, 2, 4 and 5 have two direct children, 3 and 6 only a direct regular one, 7 and 8
  // only a direct last one, and 9 none.
  root->execute = kExecute[root->strategy];
  return 0;
}

extern "C" int64_t zeb_dft_mr_root_commit_fwd(void* root) {
  return commit(static_cast<zeb_dft_mr_root_node*>(root), kForward);
}

extern "C" int64_t zeb_dft_mr_root_commit_bwd(void* root) {
  return commit(static_cast<zeb_dft_mr_root_node*>(root), kBackward);
}

// Accepts null. The root's own memory is not given back here.
extern "C" void zeb_dft_mr_root_destroy(void* p) {
  if (!p) return;
  auto* root = static_cast<zeb_dft_mr_root_node*>(p);
  for (zeb_dft_arena_table* list : root->lists) zeb_dft_mr_release_table(root->arena, list);
  zeb_dft_mr_release_chain(root->arena, root->chain);
}

// Also serves the other strategies when their data are unaligned. With aligned data it needs
// strategy 9, since otherwise list 0 or 1 holds a direct child and the casts below would be wrong.
extern "C" int64_t zeb_dft_mr_root_execute_s9(const zeb_dft_mr_root_node* root, double* data, int64_t parts,
                                              int64_t part_index, zeb_dft_arena* work) {
  // Indices count complex values of 16 bytes, so the alignment of the base pointer holds for the
  // start of every part.
  const bool aligned = (reinterpret_cast<uintptr_t>(data) & 15) == 0;
  const zeb_dft_arena_table* const* lists = root->lists + (aligned ? 0 : 2);
  const auto* regular = static_cast<const zeb_dft_mr_ip_node*>(lists[0]->entries[0]);
  const auto* last = static_cast<const zeb_dft_mr_ip_node*>(lists[1]->entries[0]);
  // The last part absorbs the remainder: count 10 in 4 parts gives q = 2 and rest = 2, so parts 0
  // to 2 take 2 transforms each and part 3 takes 4, starting at transform 6. With count 3, q is 0
  // and the last part takes all 3. Parts must not be zero.
  const int64_t q = root->count / parts, rest = root->count % parts;
  // For a part index from 0 to parts - 1 the body runs at most once, as adding parts passes the
  // bound. With a single part the bound is -1, so the loop is skipped and the last child does the
  // whole batch.
  for (int64_t c = part_index; c <= parts - 2; c += parts)
    if (int64_t st = regular->execute(regular, data, work, c * q * root->distance, q)) return st;
  if (part_index == parts - 1)
    if (int64_t st = last->execute(last, data, work, (parts - 1) * q * root->distance, q + rest)) return st;
  return 0;
}
