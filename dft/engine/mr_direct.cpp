// The direct-kernel node: its constructors, the selects that map a length
// to its index and kernel, the commit check and the destroy slot.  The
// kernels are generated (tools/codegen/engine_direct_kernels.py).
#include "dft/engine/mr_direct.h"

#include <string.h>

namespace {

using Table = const zeb_dft_mr_direct_kernel (&)[46];

// Prepares a node for select and answers null for null memory or when the chain cannot be taken.
// The kernel is carried across the memset, so until select runs it holds whatever the memory held
// before and must not be called.
zeb_dft_mr_direct_node* construct(const zeb_dft_mr_class_record* cls, void* memory, zeb_dft_arena* arena, int64_t n,
                                  int64_t in_extent, int64_t in_step, int64_t out_extent, int64_t out_step) {
  if (!memory) return nullptr;
  auto* node = static_cast<zeb_dft_mr_direct_node*>(memory);
  const zeb_dft_mr_direct_kernel kernel = node->kernel;  // the select's to write
  memset(node, 0, sizeof *node);
  node->kernel = kernel;
  node->cls = cls;
  node->arena = arena;
  node->n = n;
  node->in_extent = in_extent;
  node->in_step = in_step;
  node->out_extent = out_extent;
  node->out_step = out_step;
  // A plan block sized by its estimate always holds the chain record.
  return (node->chain = zeb_dft_mr_new_chain(arena)) ? node : nullptr;
}

// Index and table are both 1-based, with 46 slots for 45 lengths: 18 is the 16th direct length and
// takes table[16]. An unlisted length answers 7 and leaves the kernel as it was.
int64_t select(void* p, Table table) {
  auto* node = static_cast<zeb_dft_mr_direct_node*>(p);
  node->length_index = zeb_dft_mr_direct_length_index(node->n);
  if (node->length_index == 0) return 7;
  node->kernel = table[node->length_index];
  return 0;
}

}  // namespace

// The commit slot is the index check, because a direct node has no children to build.
#define ZEB_MR_DIRECT_CLASS(layout, dir)                                                                           \
  extern "C" const zeb_dft_mr_class_record zeb_dft_mr_direct_##layout##_class_##dir = {                            \
      {80, zeb_dft_mr_direct_destroy}, zeb_dft_mr_direct_##layout##_select_##dir, zeb_dft_mr_direct_check_index}; \
  extern "C" zeb_dft_mr_direct_node* zeb_dft_mr_direct_##layout##_construct_##dir(                                 \
      void* memory, zeb_dft_arena* arena, int64_t n, int64_t in_extent, int64_t in_step, int64_t out_extent,      \
      int64_t out_step) {                                                                                          \
    return construct(&zeb_dft_mr_direct_##layout##_class_##dir, memory, arena, n, in_extent, in_step, out_extent, \
                     out_step);                                                                                    \
  }                                                                                                                \
  extern "C" int64_t zeb_dft_mr_direct_##layout##_select_##dir(void* node) {                                       \
    return select(node, zeb_dft_mr_direct_##layout##_table_##dir);                                                 \
  }
// Two layouts by two directions; add_direct in mr_describe.cpp recognises a direct node by these
// four records.
ZEB_MR_DIRECT_CLASS(strided, fwd)
ZEB_MR_DIRECT_CLASS(strided, bwd)
ZEB_MR_DIRECT_CLASS(contig, fwd)
ZEB_MR_DIRECT_CLASS(contig, bwd)
#undef ZEB_MR_DIRECT_CLASS

extern "C" int64_t zeb_dft_mr_direct_check_index(void* p) {
  // The constructor zeroes the index, so a node whose select was skipped or failed is refused here
  // with 7.
  const int64_t index = static_cast<const zeb_dft_mr_direct_node*>(p)->length_index;
  return index >= 1 && index <= 45 ? 0 : 7;
}

// A direct node owns just its chain, with no child tables to release. The node's own block is left
// to whoever supplied it.
extern "C" void zeb_dft_mr_direct_destroy(void* p) {
  if (!p) return;
  auto* node = static_cast<zeb_dft_mr_direct_node*>(p);
  zeb_dft_mr_release_chain(node->arena, node->chain);
}
