// The root execute functions of the direct strategies.  On 16-byte-aligned
// data the parts that the strategy gives a direct child run through its
// kernel in place (the data as output and input, the part's first element
// as both first indices); unaligned data run as strategy 9 does.
#include <stdint.h>

#include "dft/engine/mr_direct.h"
#include "dft/engine/mr_nodes.h"

namespace {

int64_t run_child(const void* child, bool direct, double* data, zeb_dft_arena* work, int64_t first, int64_t count) {
  if (direct) {
    const auto* node = static_cast<const zeb_dft_mr_direct_node*>(child);
    return node->kernel(node, data, data, work, first, count, first);
  }
  const auto* node = static_cast<const zeb_dft_mr_ip_node*>(child);
  return node->execute(node, data, work, first, count);
}

template <bool kRegularDirect, bool kLastDirect>
int64_t execute(const zeb_dft_mr_root_node* root, double* data, int64_t parts, int64_t part_index,
                zeb_dft_arena* work) {
  if ((reinterpret_cast<uintptr_t>(data) & 15) != 0)
    return zeb_dft_mr_root_execute_s9(root, data, parts, part_index, work);
  const int64_t q = root->count / parts, rest = root->count % parts;
  if (part_index <= parts - 2)
    if (int64_t st = run_child(root->lists[0]->entries[0], kRegularDirect, data, work,
                               part_index * q * root->distance, q))
      return st;
  if (part_index == parts - 1)
    return run_child(root->lists[1]->entries[0], kLastDirect, data, work, (parts - 1) * q * root->distance, q + rest);
  return 0;
}

}  // namespace

extern "C" int64_t zeb_dft_mr_root_execute_s1245(const zeb_dft_mr_root_node* root, double* data, int64_t parts,
                                                 int64_t part_index, zeb_dft_arena* work) {
  return execute<true, true>(root, data, parts, part_index, work);
}

extern "C" int64_t zeb_dft_mr_root_execute_s36(const zeb_dft_mr_root_node* root, double* data, int64_t parts,
                                               int64_t part_index, zeb_dft_arena* work) {
  return execute<true, false>(root, data, parts, part_index, work);
}

extern "C" int64_t zeb_dft_mr_root_execute_s78(const zeb_dft_mr_root_node* root, double* data, int64_t parts,
                                               int64_t part_index, zeb_dft_arena* work) {
  return execute<false, true>(root, data, parts, part_index, work);
}
