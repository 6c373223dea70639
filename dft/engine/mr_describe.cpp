// A plan's tree as text, for the plan description and test failures:
// engine(100 x8 fwd: ip-b step 10 one-at-a-time [twiddle 10 tw_oop_loop_b]
// (oop codelet 10)): the twiddle stage by its codelet family.
#include "dft/engine/mr_engine.h"
#include "dft/engine/mr_direct.h"

namespace {

// Maps a kernel index back to its codelet length, the inverse of zeb_dft_mr_radix_index: 15 gives
// 16, 16 gives 20 and 19 gives 64. Slot 0 is a filler, as index 0 means no codelet.
constexpr int64_t kSizes[20] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 20, 25, 32, 64};
// In the order of the class arrays: [placement][form][instance].
constexpr const char* kFamilies[8] = {"tw_ip_loop_a",  "tw_ip_loop_b",  "tw_ip_row_a",  "tw_ip_row_b",
                                      "tw_oop_loop_a", "tw_oop_loop_b", "tw_oop_row_a", "tw_oop_row_b"};

// Finds the name from the class record's position in its array. The twiddle node must use a record
// of one of the two arrays; the direction is dropped, because the plan's heading already states
// it.
const char* family(const zeb_dft_mr_tw_node* tw) {
  const zeb_dft_mr_class_record* base = &zeb_dft_mr_tw_classes_fwd[0][0][0];
  if (tw->cls < base || tw->cls >= base + 8) base = &zeb_dft_mr_tw_classes_bwd[0][0][0];
  return kFamilies[tw->cls - base];
}

// Both decomposed shapes begin with the same fields up to the radices.
void add_node(const zeb_dft_mr_ip_node* node, bool oop, zeb_dft_text* t) {
  // The node must have passed its select, since a step divides n by the stored radix.
  const int64_t k = node->kernel;
  if (k >= 1 && k <= 19) {
    zeb_dft_text_add(t, "%s codelet %lld", oop ? "oop" : "ip", static_cast<long long>(kSizes[k]));
    return;
  }
  const int64_t r = k == 20 ? node->radix_single : node->radix_batch;
  zeb_dft_text_add(t, "%s step %lld x %lld %s", oop ? "oop" : "ip", static_cast<long long>(r),
                   static_cast<long long>(node->n / r), k == 20 ? "one-at-a-time" : "batched");
  // The counts are tested before an entry is read, so a step whose children were not built still
  // prints its own line.
  if (node->twiddle_children && node->twiddle_children->count > 0)
    zeb_dft_text_add(t, " [twiddle %lld %s]", static_cast<long long>(r),
                     family(static_cast<const zeb_dft_mr_tw_node*>(node->twiddle_children->entries[0])));
  if (node->sub_children && node->sub_children->count > 0) {
    zeb_dft_text_add(t, " (");
    // Sub-nodes are out of place whatever the parent is, hence the fixed true. Each level adds one
    // pair of parentheses, so 10000 prints step 25 x 400 around step 20 x 20 around codelet 20.
    add_node(static_cast<const zeb_dft_mr_ip_node*>(node->sub_children->entries[0]), true, t);
    zeb_dft_text_add(t, ")");
  }
}

// A direct child names its layout and length.
bool add_direct(const void* child, zeb_dft_text* t) {
  // Only the class pointer is read before the type is known. On false nothing has been written,
  // and the caller can print the child as a decomposed node instead.
  const auto* node = static_cast<const zeb_dft_mr_direct_node*>(child);
  const bool strided = node->cls == &zeb_dft_mr_direct_strided_class_fwd ||
                       node->cls == &zeb_dft_mr_direct_strided_class_bwd;
  const bool contig = node->cls == &zeb_dft_mr_direct_contig_class_fwd ||
                      node->cls == &zeb_dft_mr_direct_contig_class_bwd;
  if (!strided && !contig) return false;
  zeb_dft_text_add(t, "direct %s %lld", strided ? "strided" : "contig", static_cast<long long>(node->n));
  return true;
}

}  // namespace

// Describes the first entry of lists[1] alone. With that list missing or empty, the text ends
// right after the direction.
extern "C" void zeb_dft_mr_plan_describe(const zeb_dft_mr_plan* plan, zeb_dft_text* t) {
  if (!plan) {
    zeb_dft_text_add(t, "engine(none)");
    return;
  }
  const bool bwd = plan->cls == &zeb_dft_mr_root_class_bwd;
  zeb_dft_text_add(t, "engine(%lld x%lld %s: ", static_cast<long long>(plan->n), static_cast<long long>(plan->count),
                   bwd ? "bwd" : "fwd");
  const zeb_dft_arena_table* aligned = plan->lists[1];
  if (aligned && aligned->count > 0 && !add_direct(aligned->entries[0], t))
    add_node(static_cast<const zeb_dft_mr_ip_node*>(aligned->entries[0]), false, t);
  zeb_dft_text_add(t, ")");
}

// Same layout as the in-place description, except that a decomposed top node is printed as oop.
extern "C" void zeb_dft_mr_oop_plan_describe(const zeb_dft_mr_oop_plan* plan, zeb_dft_text* t) {
  if (!plan) {
    zeb_dft_text_add(t, "engine-oop(none)");
    return;
  }
  zeb_dft_text_add(t, "engine-oop(%lld x%lld %s: ", static_cast<long long>(plan->n), static_cast<long long>(plan->count),
                   plan->cls == &zeb_dft_mr_oop_root_class_bwd ? "bwd" : "fwd");
  const zeb_dft_arena_table* aligned = plan->lists[1];
  if (aligned && aligned->count > 0 && !add_direct(aligned->entries[0], t))
    add_node(static_cast<const zeb_dft_mr_ip_node*>(aligned->entries[0]), true, t);
  zeb_dft_text_add(t, ")");
}
