// Twiddle nodes, their angle helpers, their tables and the selects that
// install the generated codelets (mr_tw_codelets.cpp).  A table holds, per
// row v and leg k = 1 .. r-1, the pair (cos t, cos t), (0 - sin t, sin t) of
// t = -+2 pi k v / n, each lane from its own libm call; radices 6, 9, 13, 15,
// 25, 32 and 64 keep a second, equal copy one rounded copy further on.  All
// sixteen classes of a direction write the same bytes: one builder body
// serves them.
#include <string.h>

#include "dft/engine/mr_nodes.h"
#include "dft/support/twiddles.h"

namespace {

constexpr uint64_t kPiece = ZEB_MR_PIECE;
constexpr int64_t kRadix[20] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 20, 25, 32, 64};

// The fraction of row v, from the helper where the node's placement keeps
// it, through the method of the node's form.
template <bool Oop, bool Row>
double row_fraction(const zeb_dft_mr_tw_node* node, int64_t v) {
  const zeb_dft_mr_angle_helper* h = Oop ? node->oop_helper : node->ip_helper;
  return Row ? h->cls->method.row(h, 0, v) : h->cls->method.loop(h, v);
}

// The angle, in turns of pi, of leg k of a row with fraction f.
double angle(int64_t r, int64_t k, double f, bool backward) {
  if (backward) return (f * static_cast<double>(2 * k)) / static_cast<double>(r);
  // The first leg of the small radices is formed from +0, so its row-0
  // angle is +0 and every other leg's -0.
  if (r <= 9 && k == 1) return (0.0 - (f + f)) / static_cast<double>(r);
  return (f * static_cast<double>(-2 * k)) / static_cast<double>(r);
}

template <bool Oop, bool Row>
int64_t build(zeb_dft_mr_tw_node* node, bool backward) {
  const int64_t index = node->radix_index;
  if (index < 1 || index > 19) return 7;
  const int64_t r = kRadix[index], rows = node->rows;
  const uint64_t bytes = static_cast<uint64_t>(zeb_dft_mr_table_bytes(index, rows));
  double* table = static_cast<double*>(zeb_dft_arena_take(node->arena, bytes));
  if (!table) return 7;
  node->table = table;
  if (rows <= 0) return 0;
  for (int64_t v = 0; v < rows; ++v)
    for (int64_t k = 1; k < r; ++k) {
      const double x = angle(r, k, row_fraction<Oop, Row>(node, v), backward);
      const double c = zeb_dft_cospi(x), s = zeb_dft_sinpi(x);
      double* pair = table + 4 * ((r - 1) * v + (k - 1));
      pair[0] = c;
      pair[1] = c;
      pair[2] = 0.0 - s;
      pair[3] = s;
    }
  // A table of two copies holds twice the rounded copy; the second is the
  // first's bytes, which is what computing it again would give.
  const uint64_t filled = 32 * static_cast<uint64_t>((r - 1) * rows);
  const uint64_t copy = (filled + kPiece - 1) / kPiece * kPiece;
  if (bytes != copy) memcpy(reinterpret_cast<char*>(table) + copy, table, filled);
  return 0;
}

// A family's select: the radix index, and the member of the radix.
template <class Codelet>
int64_t select_member(zeb_dft_mr_tw_node* node, Codelet* slot, const Codelet (&members)[20]) {
  const int64_t index = zeb_dft_mr_radix_index(node->radix);
  node->radix_index = index;
  if (index == 0) return 7;
  *slot = members[index];
  return 0;
}

constexpr int kInst_a = 0, kInst_b = 1;
constexpr bool kOop_ip = false, kOop_oop = true, kRow_loop = false, kRow_row = true;
constexpr int32_t kBytes_ip = 96, kBytes_oop = 120;

template <int64_t (*F)(zeb_dft_mr_tw_node*)>
int64_t slot(void* node) {
  return F(static_cast<zeb_dft_mr_tw_node*>(node));
}

}  // namespace

#define ZEB_MR_SELECTS(place, form, inst)                                                            \
  extern "C" int64_t zeb_dft_mr_tw_##place##_##form##_##inst##_select_fwd(zeb_dft_mr_tw_node* n) {   \
    return select_member(n, &n->codelet.place##_##form, zeb_dft_mr_tw_##place##_##form##_members[0][kInst_##inst]); \
  }                                                                                                  \
  extern "C" int64_t zeb_dft_mr_tw_##place##_##form##_##inst##_select_bwd(zeb_dft_mr_tw_node* n) {   \
    return select_member(n, &n->codelet.place##_##form, zeb_dft_mr_tw_##place##_##form##_members[1][kInst_##inst]); \
  }
ZEB_MR_TW_INSTANCES(ZEB_MR_SELECTS)
#undef ZEB_MR_SELECTS

#define ZEB_MR_TW_RECORD(place, form, inst, dir)                                                    \
  {{kBytes_##place, zeb_dft_mr_twiddle_node_destroy},                             \
   slot<zeb_dft_mr_tw_##place##_##form##_##inst##_select_##dir>,                                  \
   slot<zeb_dft_mr_tw_##place##_##form##_##inst##_build_##dir>}
#define ZEB_MR_TW_RECORDS(dir)                                                                       \
  {{{ZEB_MR_TW_RECORD(ip, loop, a, dir), ZEB_MR_TW_RECORD(ip, loop, b, dir)},                      \
    {ZEB_MR_TW_RECORD(ip, row, a, dir), ZEB_MR_TW_RECORD(ip, row, b, dir)}},                       \
   {{ZEB_MR_TW_RECORD(oop, loop, a, dir), ZEB_MR_TW_RECORD(oop, loop, b, dir)},                    \
    {ZEB_MR_TW_RECORD(oop, row, a, dir), ZEB_MR_TW_RECORD(oop, row, b, dir)}}}
extern "C" const zeb_dft_mr_class_record zeb_dft_mr_tw_classes_fwd[2][2][2] = ZEB_MR_TW_RECORDS(fwd);
extern "C" const zeb_dft_mr_class_record zeb_dft_mr_tw_classes_bwd[2][2][2] = ZEB_MR_TW_RECORDS(bwd);
#undef ZEB_MR_TW_RECORDS
#undef ZEB_MR_TW_RECORD

extern "C" const zeb_dft_mr_angle_class zeb_dft_mr_angle_loop_class = {{32, zeb_dft_mr_angle_helper_destroy},
                                                                       {.loop = zeb_dft_mr_angle_fraction}};
extern "C" const zeb_dft_mr_angle_class zeb_dft_mr_angle_row_class = {{32, zeb_dft_mr_angle_helper_destroy},
                                                                      {.row = zeb_dft_mr_angle_fraction_row}};

extern "C" double zeb_dft_mr_angle_fraction(const zeb_dft_mr_angle_helper* helper, int64_t v) {
  const int64_t q = helper->n / helper->radix;
  return static_cast<double>(v) / static_cast<double>(q);
}

extern "C" double zeb_dft_mr_angle_fraction_row(const zeb_dft_mr_angle_helper* helper, int64_t, int64_t v) {
  return zeb_dft_mr_angle_fraction(helper, v);
}

extern "C" void zeb_dft_mr_angle_helper_destroy(void*) {}

extern "C" void zeb_dft_mr_twiddle_node_destroy(void* p) {
  if (!p) return;
  auto* node = static_cast<zeb_dft_mr_tw_node*>(p);
  if (node->table) zeb_dft_arena_give(node->arena, nullptr, static_cast<uint64_t>(zeb_dft_mr_table_bytes(node->radix_index, node->rows)));
  zeb_dft_mr_release_chain(node->arena, node->chain);
}

// The builders under their classes' names: one routine per placement and
// form, which differ only in where they find the helper and how they call it.
#define ZEB_MR_BUILDERS(place, form, inst)                                                        \
  extern "C" int64_t zeb_dft_mr_tw_##place##_##form##_##inst##_build_fwd(zeb_dft_mr_tw_node* n) { \
    return build<kOop_##place, kRow_##form>(n, false);                                            \
  }                                                                                               \
  extern "C" int64_t zeb_dft_mr_tw_##place##_##form##_##inst##_build_bwd(zeb_dft_mr_tw_node* n) { \
    return build<kOop_##place, kRow_##form>(n, true);                                             \
  }
ZEB_MR_TW_INSTANCES(ZEB_MR_BUILDERS)
#undef ZEB_MR_BUILDERS
