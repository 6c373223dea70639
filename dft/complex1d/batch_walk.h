// The multi-dimensional walk shared by the serial batch drivers: after the
// planes of dimensions 0 and 1, every further dimension is transformed in place
// on the output in blocks of columns handed to the column-block operation.
// Included inside the build namespace of a per-build driver source.
#ifndef ZEB_DFT_COMPLEX1D_BATCH_WALK_H
#define ZEB_DFT_COMPLEX1D_BATCH_WALK_H

constexpr int kMaxWalkRank = 7;

// Per-dimension values of a chain of rank r: lengths, strides, kernels, nodes.
struct Walk {
  int rank;
  int64_t n[kMaxWalkRank], is[kMaxWalkRank], os[kMaxWalkRank], prod[kMaxWalkRank];
  dfti_descriptor* node[kMaxWalkRank];
  zeb_dft_kernel kernel[kMaxWalkRank];
  int kk;  // last dimension of the packed output prefix
};

inline void walk_init(Walk& w, dfti_descriptor* root, bool forward) {
  w.rank = root->normalised_rank;
  dfti_descriptor* q = root;
  for (int d = 0; d < w.rank; ++d, q = q->next) {
    w.node[d] = q;
    w.n[d] = q->length;
    w.is[d] = q->input_stride;
    w.os[d] = q->output_stride;
    w.kernel[d] = forward ? q->plan.node_forward : q->plan.node_backward;
    w.prod[d] = d == 0 ? w.n[0] : w.prod[d - 1] * w.n[d];
  }
  int k = 1;
  while (k < w.rank && w.os[k] == w.prod[k - 1] * w.os[0]) ++k;
  w.kk = k - 1;
}

// Odometer over the dimensions from `first` up, except `skip`, lowest fastest.
struct Odometer {
  int64_t pos[kMaxWalkRank] = {0};
  bool advance(const Walk& w, int first, int skip) {
    for (int d = first; d < w.rank; ++d) {
      if (d == skip) continue;
      if (++pos[d] < w.n[d]) return true;
      pos[d] = 0;
    }
    return false;
  }
  int64_t offset(const Walk& w, const int64_t* s) const {
    int64_t o = 0;
    for (int d = 0; d < w.rank; ++d) o += pos[d] * s[d];
    return o;
  }
};

// Block exponent of the column passes: 8 vectors, or 4 for the shapes where
// smaller blocks stay in cache on the builds whose parameters ask for them.
inline int64_t column_block_exponent(const Walk& w, int64_t s0) {
  if (!kComplex1d.small_column_blocks || s0 != 1) return 3;
  const int64_t p = w.prod[w.kk];
  if (w.n[1] <= 32 && ((w.n[2] <= 32 && p >= 4096) || (w.n[1] <= 16 && p <= 16 && w.n[2] > 2048))) return 2;
  return 3;
}

// Dimensions 2 and up, in place on data with strides s (complex elements).
inline int walk_columns(const Walk& w, char* data, const int64_t* s, void* workspace) {
  const int64_t e = column_block_exponent(w, s[0]);
  for (int d = 2; d < w.rank; ++d) {
    if (w.n[d] == 1) continue;
    const int b = d - 1 < w.kk ? d - 1 : w.kk;
    const int64_t v = w.prod[b];
    Odometer odo;
    do {
      int st = ZEB_SFX(zeb_dft_z_columns_block)(data + odo.offset(w, s) * 16, s[d], w.kernel[d], w.node[d], v,
                                                s[0], nullptr, e, workspace);
      if (st != 0) return st;
    } while (odo.advance(w, b + 1, d));
  }
  return 0;
}

// Split storage: the staging buffer of N real and N imaginary doubles, the
// imaginary half on the first multiple of the alignment a past the real half.
inline char* split_buffer(int64_t n, int a, zeb_dft_split_pair* staged) {
  char* buf = static_cast<char*>(zeb_serv_thread_buffer_alloc(static_cast<uint64_t>(n * 16 + a), a));
  if (buf) *staged = {reinterpret_cast<double*>(buf), reinterpret_cast<double*>(buf + a * ((n * 8) / a + 1))};
  return buf;
}

// The line buffer of a call's strided rank-1 transforms: one transform's
// elements, taken once before the first is written.
inline char* line_buffer(int64_t n) {
  return static_cast<char*>(zeb_serv_thread_buffer_alloc(static_cast<uint64_t>(n * 16), zeb_serv_work_alignment()));
}

// One split transform through the staging buffer: gather at stride is, the
// kernel in place, scatter at stride os; a failed kernel's staging is not
// scattered, so the output keeps what it held.
inline int split_staged(zeb_dft_kernel k, dfti_descriptor* d, zeb_dft_split_pair* staged, const double* ir,
                        const double* ii, int64_t is, double* orr, double* oi, int64_t os, void* work) {
  const int64_t n = d->length;
  ZEB_ZSTRIDED(zeb_dft_z_strided_gather)(n, 1, staged->re, 0, ir, is, 0);
  ZEB_ZSTRIDED(zeb_dft_z_strided_gather)(n, 1, staged->im, 0, ii, is, 0);
  const int status = k(staged, staged, d, work);
  if (status != 0) return status;
  ZEB_ZSTRIDED(zeb_dft_z_strided_scatter)(n, 1, staged->re, 0, orr, os, 0);
  ZEB_ZSTRIDED(zeb_dft_z_strided_scatter)(n, 1, staged->im, 0, oi, os, 0);
  return 0;
}

#endif
