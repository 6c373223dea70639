/* The four walks of the twiddle codelets, shared by every radix: K is a
 * generated kernel (radix and run), M its member's copy mask (bit k: slot k
 * from the table's second copy).  A kernel reads its whole group and its
 * slots before it stores, so in place is safe.  The loop walks stream the
 * table a row per group; the row walks copy their row once into a local
 * array, which no store of the data can alias, so the compiler may keep it
 * in registers across the batch.  Included by the generated codelets only. */
#ifndef ZEB_DFT_ENGINE_MR_TW_WALKS_H
#define ZEB_DFT_ENGINE_MR_TW_WALKS_H

#include <stdint.h>

#include "dft/engine/mr_nodes.h"
#include "service/build/vec128.h"

namespace {

/* a (c, c) + swap(a) (-s, s): a e^(it) in two products and a sum. */
inline __m128d zeb_mr_twiddled(__m128d a, const double* slot) {
  namespace vec = zeb_baseline::vec;
  return vec::add(vec::mul(a, vec::ld(slot)), vec::mul(vec::swap(a), vec::ld(slot + 2)));
}

/* Doubles from the table's start to its second copy: one copy rounded up to
 * the plan arena's piece. */
inline int64_t zeb_mr_second_copy(int64_t radix, int64_t rows) {
  const int64_t bytes = rows * (radix - 1) * 32;
  return (bytes + ZEB_MR_PIECE - 1) / ZEB_MR_PIECE * ZEB_MR_PIECE / 8;
}

template <class K, uint64_t M>
struct zeb_mr_row_copy {
  alignas(16) double w[4 * (K::radix - 1)];
  zeb_mr_row_copy(const zeb_dft_mr_tw_node* node, int64_t row) {
    const int64_t dd = M ? zeb_mr_second_copy(K::radix, node->rows) : 0;
    const double* from = node->table + 4 * (K::radix - 1) * row;
    for (int64_t k = 1; k < K::radix; ++k)
      for (int q = 0; q < 4; ++q) w[4 * (k - 1) + q] = from[4 * (k - 1) + q + ((M >> k & 1) ? dd : 0)];
  }
};

template <class K, uint64_t M>
int64_t zeb_mr_tw_ip_loop(const zeb_dft_mr_tw_node* node, double* data, int64_t index) {
  const int64_t rows = node->rows, e = 2 * node->element_stride, step = 2 * node->step;
  const int64_t dd = M ? zeb_mr_second_copy(K::radix, rows) : 0;
  const double* w = node->table;
  double* p = data + 2 * index;
  for (int64_t v = 0; v < rows; ++v, p += step, w += 4 * (K::radix - 1)) K::template run<M>(p, e, p, e, w, dd);
  return 0;
}

template <class K, uint64_t M>
int64_t zeb_mr_tw_oop_loop(const zeb_dft_mr_tw_node* node, double* out, const double* in, int64_t in_index,
                           int64_t out_index) {
  const int64_t rows = node->rows, e = 2 * node->element_stride, step = 2 * node->step;
  const int64_t oe = 2 * node->out_element_stride, ostep = 2 * node->out_step;
  const int64_t dd = M ? zeb_mr_second_copy(K::radix, rows) : 0;
  const double* w = node->table;
  const double* p = in + 2 * in_index;
  double* q = out + 2 * out_index;
  for (int64_t v = 0; v < rows; ++v, p += step, q += ostep, w += 4 * (K::radix - 1))
    K::template run<M>(p, e, q, oe, w, dd);
  return 0;
}

template <class K, uint64_t M>
int64_t zeb_mr_tw_ip_row(const zeb_dft_mr_tw_node* node, double* data, int64_t index, int64_t count, int64_t row) {
  if (count <= 0) return 0;
  const zeb_mr_row_copy<K, M> slots(node, row);
  const int64_t e = 2 * node->element_stride, step = 2 * node->step;
  double* p = data + 2 * index;
  for (int64_t t = 0; t < count; ++t, p += step) K::template run<0>(p, e, p, e, slots.w, 0);
  return 0;
}

template <class K, uint64_t M>
int64_t zeb_mr_tw_oop_row(const zeb_dft_mr_tw_node* node, double* out, const double* in, int64_t in_index,
                          int64_t count, int64_t out_index, int64_t row) {
  if (count <= 0) return 0;
  const zeb_mr_row_copy<K, M> slots(node, row);
  const int64_t e = 2 * node->element_stride, step = 2 * node->step;
  const int64_t oe = 2 * node->out_element_stride, ostep = 2 * node->out_step;
  const double* p = in + 2 * in_index;
  double* q = out + 2 * out_index;
  for (int64_t t = 0; t < count; ++t, p += step, q += ostep) K::template run<0>(p, e, q, oe, slots.w, 0);
  return 0;
}

}  // namespace

#endif
