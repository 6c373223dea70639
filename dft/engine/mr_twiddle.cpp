// Twiddle nodes, their angle helpers and their tables.  A table holds, per
// row v and leg k = 1 .. r-1, the pair (cos t, cos t), (0 - sin t, sin t) of
// t = -+2 pi k v / n, each lane from its own libm call; radices 6, 9, 13, 15,
// 25, 32 and 64 keep a second, equal copy one rounded copy further on.  All
// sixteen classes of a direction write the same bytes, so one builder per
// direction serves them.
#include <emmintrin.h>
#include <string.h>

#include "dft/engine/mr_nodes.h"

namespace {

constexpr uint64_t kPiece = ZEB_MR_PIECE;
constexpr int64_t kRadix[20] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 20, 25, 32, 64};

double row_fraction(const zeb_dft_mr_tw_node* node, int64_t v) { return node->helper->cls->method(node->helper, v); }

// The angle, in turns of pi, of leg k of a row with fraction f.
double angle(int64_t r, int64_t k, double f, bool backward) {
  if (backward) return (f * static_cast<double>(2 * k)) / static_cast<double>(r);
  // The first leg of the small radices is formed from +0, so its row-0
  // angle is +0 and every other leg's -0.
  if (r <= 9 && k == 1) return (0.0 - (f + f)) / static_cast<double>(r);
  return (f * static_cast<double>(-2 * k)) / static_cast<double>(r);
}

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
      const double x = angle(r, k, row_fraction(node, v), backward);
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

// The twiddle stage, run until the twiddle codelets exist: each item (a
// row of one transform, or one transform of a row) is loaded, multiplied by
// its row's pairs into a small buffer, and the radix's out-of-place
// no-twiddle codelet writes the butterflies of a run of items at once.
constexpr int64_t kBuffer = 512;  // complex elements

void stage(const zeb_dft_mr_tw_node* node, double* out, const double* in, int64_t in_index, int64_t out_index,
           int64_t items, int64_t row, int64_t e, int64_t s, int64_t e_out, int64_t s_out) {
  const int64_t r = node->radix;
  const int64_t run = kBuffer / r > 0 ? kBuffer / r : 1;
  alignas(16) double buffer[2 * kBuffer + 2 * 64];
  zeb_dft_mr_oop_node io;
  memset(&io, 0, sizeof io);
  io.in_stride = 1;
  io.in_distance = r;
  io.out_stride = e_out;
  io.out_distance = s_out;
  for (int64_t start = 0; start < items; start += run) {
    const int64_t c = items - start < run ? items - start : run;
    for (int64_t i = 0; i < c; ++i) {
      const int64_t item = start + i, v = row < 0 ? item : row;
      const double* x = in + 2 * (in_index + item * s);
      const double* w = node->table + 4 * (r - 1) * v;
      double* b = buffer + 2 * r * i;
      _mm_store_pd(b, _mm_loadu_pd(x));
      for (int64_t q = 1; q < r; ++q, w += 4) {
        // x (c, c) + swap(x) (-s, s): x e^(it) in two products and a sum.
        const __m128d z = _mm_loadu_pd(x + 2 * q * e);
        const __m128d t = _mm_add_pd(_mm_mul_pd(z, _mm_load_pd(w)), _mm_mul_pd(_mm_shuffle_pd(z, z, 1), _mm_load_pd(w + 2)));
        _mm_store_pd(b + 2 * q, t);
      }
    }
    node->butterfly(&io, out, buffer, nullptr, 0, c, out_index + start * s_out);
  }
}

int64_t oop_loop(const zeb_dft_mr_tw_node* n, double* out, const double* in, zeb_dft_arena*, int64_t in_index,
                 int64_t out_index) {
  stage(n, out, in, in_index, out_index, n->rows, -1, n->element_stride, n->step, n->out_element_stride, n->out_step);
  return 0;
}

int64_t oop_row(const zeb_dft_mr_tw_node* n, double* out, const double* in, zeb_dft_arena*, int64_t in_index,
                int64_t count, int64_t out_index, int64_t row) {
  stage(n, out, in, in_index, out_index, count, row, n->element_stride, n->step, n->out_element_stride, n->out_step);
  return 0;
}

int64_t ip_loop(const zeb_dft_mr_tw_node* n, double* data, zeb_dft_arena*, int64_t index) {
  stage(n, data, data, index, index, n->rows, -1, n->element_stride, n->step, n->element_stride, n->step);
  return 0;
}

int64_t ip_row(const zeb_dft_mr_tw_node* n, double* data, zeb_dft_arena*, int64_t index, int64_t count, int64_t row) {
  stage(n, data, data, index, index, count, row, n->element_stride, n->step, n->element_stride, n->step);
  return 0;
}

template <int Oop, int Row, int Backward>
int64_t select_slot(void* node) {
  return zeb_dft_mr_twiddle_select(static_cast<zeb_dft_mr_tw_node*>(node), Oop, Row, Backward);
}
int64_t build_fwd_slot(void* node) { return zeb_dft_mr_twiddle_build_fwd(static_cast<zeb_dft_mr_tw_node*>(node)); }
int64_t build_bwd_slot(void* node) { return zeb_dft_mr_twiddle_build_bwd(static_cast<zeb_dft_mr_tw_node*>(node)); }

double row_method(const zeb_dft_mr_angle_helper* helper, int64_t v) {
  return zeb_dft_mr_angle_fraction_row(helper, 0, v);
}

}  // namespace

#define ZEB_MR_TW_RECORD(oop, row, bwd, build)                                                      \
  {{oop ? 120 : 96, zeb_dft_mr_twiddle_node_destroy}, select_slot<oop, row, bwd>, build}
#define ZEB_MR_TW_RECORDS(bwd, build)                                                               \
  {{{ZEB_MR_TW_RECORD(0, 0, bwd, build), ZEB_MR_TW_RECORD(0, 0, bwd, build)},                      \
    {ZEB_MR_TW_RECORD(0, 1, bwd, build), ZEB_MR_TW_RECORD(0, 1, bwd, build)}},                     \
   {{ZEB_MR_TW_RECORD(1, 0, bwd, build), ZEB_MR_TW_RECORD(1, 0, bwd, build)},                      \
    {ZEB_MR_TW_RECORD(1, 1, bwd, build), ZEB_MR_TW_RECORD(1, 1, bwd, build)}}}
extern "C" const zeb_dft_mr_class_record zeb_dft_mr_tw_classes_fwd[2][2][2] = ZEB_MR_TW_RECORDS(0, build_fwd_slot);
extern "C" const zeb_dft_mr_class_record zeb_dft_mr_tw_classes_bwd[2][2][2] = ZEB_MR_TW_RECORDS(1, build_bwd_slot);
#undef ZEB_MR_TW_RECORDS
#undef ZEB_MR_TW_RECORD

extern "C" const zeb_dft_mr_angle_class zeb_dft_mr_angle_loop_class = {{32, zeb_dft_mr_angle_helper_destroy},
                                                                       zeb_dft_mr_angle_fraction};
extern "C" const zeb_dft_mr_angle_class zeb_dft_mr_angle_row_class = {{32, zeb_dft_mr_angle_helper_destroy},
                                                                      row_method};

extern "C" double zeb_dft_mr_angle_fraction(const zeb_dft_mr_angle_helper* helper, int64_t v) {
  const int64_t q = helper->n / helper->radix;
  return static_cast<double>(v) / static_cast<double>(q);
}

extern "C" double zeb_dft_mr_angle_fraction_row(const zeb_dft_mr_angle_helper* helper, int64_t, int64_t v) {
  return zeb_dft_mr_angle_fraction(helper, v);
}

extern "C" void zeb_dft_mr_angle_helper_destroy(void*) {}

extern "C" int64_t zeb_dft_mr_twiddle_build_fwd(zeb_dft_mr_tw_node* node) { return build(node, false); }
extern "C" int64_t zeb_dft_mr_twiddle_build_bwd(zeb_dft_mr_tw_node* node) { return build(node, true); }

extern "C" int64_t zeb_dft_mr_twiddle_select(zeb_dft_mr_tw_node* node, int placement_oop, int form_row, int backward) {
  const int64_t index = zeb_dft_mr_radix_index(node->radix);
  node->radix_index = index;
  if (index == 0) return 7;
  if (placement_oop) {
    if (form_row)
      node->codelet.oop_row = oop_row;
    else
      node->codelet.oop_loop = oop_loop;
  } else if (form_row) {
    node->codelet.ip_row = ip_row;
  } else {
    node->codelet.ip_loop = ip_loop;
  }
  node->butterfly = zeb_dft_mr_notw_oop_a_table[backward ? 1 : 0][index];
  return 0;
}

extern "C" void zeb_dft_mr_twiddle_node_destroy(void* p) {
  if (!p) return;
  auto* node = static_cast<zeb_dft_mr_tw_node*>(p);
  if (node->table) zeb_dft_arena_give(node->arena, nullptr, static_cast<uint64_t>(zeb_dft_mr_table_bytes(node->radix_index, node->rows)));
  if (node->chain) {
    zeb_dft_arena_chain_release_all(node->chain);
    zeb_dft_arena_chain_release_headers(node->chain);
    zeb_dft_arena_give(node->arena, node->chain, kPiece);
  }
}

// The builders under their classes' names: one routine per direction.
#define ZEB_MR_BUILDERS(place, form, inst)                                                        \
  extern "C" int64_t zeb_dft_mr_tw_##place##_##form##_##inst##_build_fwd(zeb_dft_mr_tw_node* n) { \
    return build(n, false);                                                                       \
  }                                                                                               \
  extern "C" int64_t zeb_dft_mr_tw_##place##_##form##_##inst##_build_bwd(zeb_dft_mr_tw_node* n) { \
    return build(n, true);                                                                        \
  }
ZEB_MR_BUILDERS(ip, loop, a)
ZEB_MR_BUILDERS(ip, row, a)
ZEB_MR_BUILDERS(ip, loop, b)
ZEB_MR_BUILDERS(ip, row, b)
ZEB_MR_BUILDERS(oop, loop, a)
ZEB_MR_BUILDERS(oop, row, a)
ZEB_MR_BUILDERS(oop, loop, b)
ZEB_MR_BUILDERS(oop, row, b)
#undef ZEB_MR_BUILDERS
