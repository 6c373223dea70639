// The shape of a real transform of two or more dimensions: the chain's
// lengths and strides on the stack, dimension 0 first.  Carries no build's
// code, so it is included inside a build namespace or an unnamed one.
#ifndef ZEB_DFT_REALMD_MD_SHAPE_H
#define ZEB_DFT_REALMD_MD_SHAPE_H

namespace md {

constexpr int kMaxRank = 7;

// Dimension 0 (the real one, the head of the chain) first; strides in the
// units of each side (doubles real, complex values conjugate-even).
struct Shape {
  int r;
  dfti_descriptor* node[kMaxRank];
  int64_t len[kMaxRank], is[kMaxRank], os[kMaxRank];
};

inline Shape shape_of(dfti_descriptor* d) {
  Shape s{};
  s.r = d->normalised_rank;
  dfti_descriptor* q = d;
  for (int k = 0; k < s.r; ++k, q = q->next) {
    s.node[k] = q;
    s.len[k] = q->length;
    s.is[k] = q->input_stride;
    s.os[k] = q->output_stride;
  }
  return s;
}

// Dense strides (1, first, first L1, ...) of a rank-r array whose
// dimension 0 keeps `first` elements; the total count.
inline int64_t dense_strides(const Shape& s, int64_t first, int64_t* st) {
  int64_t total = first;
  st[0] = 1;
  for (int k = 1; k < s.r; ++k) {
    st[k] = total;
    total *= s.len[k];
  }
  return total;
}

}  // namespace md

#endif
