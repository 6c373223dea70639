// A plan's tree as text, for the plan description and test failures:
// engine(100 x8 fwd: ip-b step 10 one-at-a-time [twiddle 10x10 generic]
// (oop codelet 10)).  The twiddle stage names itself generic until the
// twiddle codelets exist.
#include "dft/engine/mr_engine.h"
#include "dft/engine/mr_direct.h"

namespace {

constexpr int64_t kSizes[20] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 20, 25, 32, 64};

// Both decomposed shapes begin with the same fields up to the radices.
void add_node(const zeb_dft_mr_ip_node* node, bool oop, zeb_dft_text* t) {
  const int64_t k = node->kernel;
  if (k >= 1 && k <= 19) {
    zeb_dft_text_add(t, "%s codelet %lld", oop ? "oop" : "ip", static_cast<long long>(kSizes[k]));
    return;
  }
  const int64_t r = k == 20 ? node->radix_single : node->radix_batch;
  zeb_dft_text_add(t, "%s step %lld x %lld %s", oop ? "oop" : "ip", static_cast<long long>(r),
                   static_cast<long long>(node->n / r), k == 20 ? "one-at-a-time" : "batched");
  if (node->twiddle_children && node->twiddle_children->count > 0)
    zeb_dft_text_add(t, " [twiddle %lld generic]", static_cast<long long>(r));
  if (node->sub_children && node->sub_children->count > 0) {
    zeb_dft_text_add(t, " (");
    add_node(static_cast<const zeb_dft_mr_ip_node*>(node->sub_children->entries[0]), true, t);
    zeb_dft_text_add(t, ")");
  }
}

// A direct child names its layout and length.
bool add_direct(const void* child, zeb_dft_text* t) {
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
