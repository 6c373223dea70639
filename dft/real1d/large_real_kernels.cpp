// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// The row stage of the large parallel real transform: twiddles W_N^(u k)
// from the chirp table and length-d complex transforms turn the column
// spectra into the half spectrum (forward), and the half spectrum back into
// d times the column spectra (backward).  Rows u and f - u of C are done as
// a pair: their two complex transforms give both rows u and f - u of H
// through X[N - m] = conj X[m].  Row 0 carries the real DC and Nyquist
// columns; the middle row (f even) pairs with itself.
//
// The stage writes the caller's natural order itself, so that no last
// transposition follows it: a chunk of up to four pairs reads its rows of
// C (forward) or gathers its rows of H from the natural order (backward),
// transforms them into a block, and scatters the block into columns of the
// natural order (forward) or of V (backward), four consecutive values (a
// cache line) per row.  Every call takes two row buffers and the block
// from the thread's cache.  The kernels on row matrices (C and H of f rows
// of d, back to back) run the same rows, each thread its own pairs, with
// the two row buffers alone.
#include <type_traits>

#include "dft/real1d/large_real.h"
#include "dft/real1d/real1d_params.h"
#include "service/build/vec128.h"
#include "service/build/vec256.h"
#include "service/service.h"

ZEB_BUILD_NS_BEGIN
namespace {

struct cplx {
  double re, im;
};

cplx conj(cplx a) { return {a.re, 0.0 - a.im}; }

// The build with FMA fuses the partial products with y.re, the others
// rounded first; the other builds round every product.
using MulAdd = vec::mul_add<vec::kFma>;
cplx mul(cplx x, cplx y) {
  if constexpr (vec::kFma)
    return {MulAdd::madd(x.re, y.re, -(y.im * x.im)), MulAdd::madd(x.im, y.re, y.im * x.re)};
  return {x.re * y.re - x.im * y.im, x.re * y.im + x.im * y.re};
}
double dot(cplx a, cplx b) {
  if constexpr (vec::kFma) return MulAdd::madd(a.re, b.re, a.im * b.im);
  return a.re * b.re + a.im * b.im;
}

cplx* as_cplx(double* p) { return reinterpret_cast<cplx*>(p); }
const cplx* as_cplx(const double* p) { return reinterpret_cast<const cplx*>(p); }

// The row routines on vectors, with the rounding steps of mul() and conj()
// above: the conjugate's imaginary part is 0 - im, and the products pair up
// as there.  Narrow holds one complex value, Two two; Wide is Two in the
// AVX builds, Narrow in the others.
namespace rowvec {

struct Narrow {
  typedef vec::pd pd;
  static constexpr int64_t kValues = 1;
  static pd ld(const double* x) { return vec::UnalignedPairs::ld(x); }
  static void st(double* x, pd v) { vec::UnalignedPairs::st(x, v); }
  static pd conj(pd v) { return vec::conj_sub(v); }
  // x y: re x.re y.re - x.im y.im, im x.im y.re + x.re y.im.
  static pd cmul(pd x, pd y) {
    const pd yre = vec::dup_lo(y), yim = vec::dup_hi(y);
    const pd cross = vec::mul(yim, vec::swap(x));
    return vec::mul_add<vec::kFma>::maddsub(x, yre, cross);
  }
};

struct Two {
  typedef vec4::pd pd;
  static constexpr int64_t kValues = 2;
  static pd ld(const double* x) { return vec4::ldu(x); }
  static void st(double* x, pd v) { vec4::stu(x, v); }
  static pd conj(pd v) { return vec4::conj_sub(v); }
  static pd cmul(pd x, pd y) {
    const pd yre = vec4::dup_lo(y), yim = vec4::dup_hi(y);
    const pd cross = vec4::mul(yim, vec4::swap(x));
    return vec4::mul_add<vec::kFma>::maddsub(x, yre, cross);
  }
};
using Wide = std::conditional_t<vec4::kWide, Two, Narrow>;

}  // namespace rowvec

// Chunk b of the row stage: the pairs u = 4b ... 4b + 3 (from 1 in chunk
// 0, up to g = (f - 1)/2 in the last), with row 0 in chunk 0 and the middle
// row f/2 (f even) in the last.  Its rows of H and C are the positions
// [lo0, lo1) and [hi0, hi1) of a row of V or of the natural order: the low
// rows first in the block, then the high ones.
constexpr uint64_t kChunkPairs = 4;
static_assert(ZEB_D1D_PARALLEL_BLOCK_ROWS == 2 * kChunkPairs + 1, "a chunk's pairs and row 0 or the middle row");

struct Chunk {
  uint64_t p0, p1, lo0, lo1, hi0, hi1;
  bool row0, middle;
};
Chunk chunk(uint64_t b, uint64_t f) {
  const uint64_t g = (f - 1) / 2, last = g / kChunkPairs;
  Chunk c;
  c.p0 = b == 0 ? 1 : kChunkPairs * b;
  c.p1 = kChunkPairs * (b + 1) < g + 1 ? kChunkPairs * (b + 1) : g + 1;
  if (c.p1 < c.p0) c.p1 = c.p0;
  c.row0 = b == 0;
  c.middle = b == last && f % 2 == 0;
  c.lo0 = c.row0 ? 0 : c.p0;
  c.lo1 = c.middle ? g + 2 : c.p1;
  c.hi0 = f + 1 - c.p1;
  c.hi1 = f + 1 - c.p0;
  return c;
}

// The pairs u = first ... first + count - 1 of thread t in the kernels on
// row matrices.  Forward gives the extra pairs to the last threads,
// backward to the first; thread 0 has row 0 and the middle row besides.
struct Pairs {
  uint64_t first, count;
};
Pairs forward_pairs(uint64_t g, int32_t team, int32_t t) {
  const uint64_t q = g / team, r = g % team;
  uint64_t s = t * q, c = q;
  if (r != 0 && t + r >= static_cast<uint64_t>(team)) c = q + 1, s = s + r + t - team;
  return {s + 1, c};
}
Pairs backward_pairs(uint64_t g, int32_t team, int32_t t) {
  const uint64_t q = g / team, r = g % team;
  if (static_cast<uint64_t>(t) < r) return {t * (q + 1) + 1, q + 1};
  return {t * q + r + 1, q};
}

// Two row buffers of d complex values and the chunk's block from the
// thread's cache, given back by the kernel that took them.
struct Rows {
  cplx* b1;
  cplx* b2;
  cplx* block;
};
Rows take_rows(uint64_t d, bool block) {
  Rows r;
  r.b1 = static_cast<cplx*>(zeb_serv_thread_buffer_alloc(16 * d, 128));
  r.b2 = static_cast<cplx*>(zeb_serv_thread_buffer_alloc(16 * d, 128));
  r.block = block ? static_cast<cplx*>(zeb_serv_thread_buffer_alloc(
                        16 * zeb_dft_d1d_parallel_block_row(d) * ZEB_D1D_PARALLEL_BLOCK_ROWS, 128))
                  : nullptr;
  return r;
}
int32_t give_back(const Rows& r, int32_t status) {
  if (r.block) zeb_serv_thread_buffer_free(r.block);
  zeb_serv_thread_buffer_free(r.b2);
  zeb_serv_thread_buffer_free(r.b1);
  return status;
}

// Rows of V or of the natural order fetched ahead of the gather and the
// scatter.
constexpr uint64_t kAhead = 8;

// The block of one chunk: row `pos` (a position of the chunk) of d values.
struct Block {
  cplx* base;
  Chunk c;
  uint64_t d;
  cplx* row(uint64_t pos) const {
    return base + zeb_dft_d1d_parallel_block_row(d) * (pos < c.lo1 ? pos - c.lo0 : c.lo1 - c.lo0 + pos - c.hi0);
  }
  // Block row pos, element r = m[r * ld + pos] for the chunk's positions.
  // The rows of m lie far apart: each is fetched some rows ahead, so that
  // many fetches are under way at once.
  void gather(const cplx* m, uint64_t ld) const {
    for (uint64_t r = 0; r < d; ++r) {
      const cplx* line = m + r * ld;
      if (r + kAhead < d) fetch(line + kAhead * ld, false);
      for (uint64_t pos = c.lo0; pos < c.lo1; ++pos) row(pos)[r] = line[pos];
      for (uint64_t pos = c.hi0; pos < c.hi1; ++pos) row(pos)[r] = line[pos];
    }
  }
  void scatter(cplx* m, uint64_t ld) const {
    for (uint64_t r = 0; r < d; ++r) {
      cplx* line = m + r * ld;
      if (r + kAhead < d) fetch(line + kAhead * ld, true);
      for (uint64_t pos = c.lo0; pos < c.lo1; ++pos) line[pos] = row(pos)[r];
      for (uint64_t pos = c.hi0; pos < c.hi1; ++pos) line[pos] = row(pos)[r];
    }
  }
  // The lines of the chunk's positions in one row of m.
  void fetch(const cplx* line, bool write) const {
    const auto one = [&](const cplx* q) {
      if (write)
        __builtin_prefetch(q, 1, 3);
      else
        __builtin_prefetch(q, 0, 3);
    };
    if (c.lo1 > c.lo0) one(line + c.lo0), one(line + c.lo1 - 1);
    if (c.hi1 > c.hi0) one(line + c.hi0), one(line + c.hi1 - 1);
  }
  // Every value of the chunk's rows times the scale (a forward scale).
  void scale(double s) const {
    const auto rows = [&](uint64_t p0, uint64_t p1) {
      for (uint64_t pos = p0; pos < p1; ++pos) {
        double* x = &row(pos)->re;
        for (uint64_t i = 0; i < 2 * d; ++i) x[i] *= s;
      }
    };
    rows(c.lo0, c.lo1);
    rows(c.hi0, c.hi1);
  }
};

struct Stage {
  const zeb_dft_d1d_parallel_plan* p;
  void* work;
  uint64_t d, f;
  const cplx* z;  // chirp centre
  explicit Stage(const zeb_dft_d1d_parallel_plan* plan, void* w)
      : p(plan), work(w), d(plan->count), f(plan->n / 2), z(as_cplx(plan->chirp) + plan->n) {}
  void fwd(cplx* b) const { ZEB_PRIM(zeb_dft_prim_cplx_fwd)(b, b, p->cplx_plan, work); }
  void bwd(cplx* b) const { ZEB_PRIM(zeb_dft_prim_cplx_bwd)(b, b, p->cplx_plan, work); }
  // b = row u of C times W_N^(u k), transformed.
  void twiddled_fwd(cplx* b, const cplx* row, uint64_t u) const {
    ZEB_SFX(zeb_dft_d1d_parallel_twiddle_row)(&b->re, &row->re, &z[u].re, &z[-static_cast<int64_t>(u)].re,
                                              static_cast<int64_t>(d));
    fwd(b);
  }
  // row = the backward transform of b times W_N^(-u k).
  void untwiddled_bwd(cplx* row, cplx* b, uint64_t u) const {
    bwd(b);
    ZEB_SFX(zeb_dft_d1d_parallel_twiddle_row)(&row->re, &b->re, &z[-static_cast<int64_t>(u)].re, &z[u].re,
                                              static_cast<int64_t>(d));
  }
};

// Row 0 forward: the length-d transforms of re C[0][j] and of
// im C[0][j] W_N^(f j) give X[n b] and X[f + n b].
void row0_fwd(const Stage& s, const Rows& r, const cplx* c, cplx* h) {
  const uint64_t d = s.d;
  const cplx* tw = as_cplx(s.p->twiddles);
  for (uint64_t k = 0; k < d; ++k) {
    r.b1[k] = {c[k].re, 0.0};
    r.b2[k] = {c[k].im * tw[k].re, c[k].im * tw[k].im};
  }
  s.fwd(r.b1);
  s.fwd(r.b2);
  for (uint64_t i = 0; i < d / 2; ++i) h[2 * i] = r.b1[i], h[2 * i + 1] = r.b2[i];
  if (d % 2 == 1) {
    h[d - 1] = conj(r.b1[(d + 1) / 2]);
    h[0].im = r.b2[(d - 1) / 2].re;
  } else {
    h[0].im = r.b1[d / 2].re;
  }
}

// Row 0 backward (dst may be h): the conjugate-even extensions of the two
// packed sequences.
void row0_bwd(const Stage& s, const Rows& r, cplx* dst, const cplx* h) {
  const uint64_t d = s.d;
  cplx* b1 = r.b1;
  cplx* b2 = r.b2;
  b1[0] = {h[0].re, 0.0};
  b2[0] = h[1];
  if (d % 2 == 0) {
    b1[d / 2] = {h[0].im, 0.0};
  } else {
    b1[(d - 1) / 2] = h[d - 1];
    b1[(d + 1) / 2] = conj(h[d - 1]);
    b2[(d - 1) / 2] = {h[0].im, 0.0};
  }
  for (uint64_t m = 1; m < d / 2; ++m) b1[m] = h[2 * m], b1[d - m] = conj(h[2 * m]);
  for (uint64_t m = 0; m < d / 2; ++m) b2[m] = h[2 * m + 1], b2[d - 1 - m] = conj(h[2 * m + 1]);
  s.bwd(b1);
  s.bwd(b2);
  const cplx* tw = as_cplx(s.p->twiddles);
  for (uint64_t k = 0; k < d; ++k) dst[k] = {b1[k].re, dot(b2[k], tw[k])};
}

// One chunk forward: rows of C (row u at c + u ld) in, rows of H out into
// the block.
void chunk_fwd(const Stage& s, const Rows& r, const Block& k, const cplx* c, uint64_t ld) {
  const int64_t len = static_cast<int64_t>(s.d);
  const uint64_t f = s.f;
  if (k.c.row0) row0_fwd(s, r, c, k.row(0));
  if (k.c.middle) {
    cplx* row = k.row(f / 2);
    s.twiddled_fwd(r.b1, c + f / 2 * ld, f / 2);
    ZEB_SFX(zeb_dft_d1d_parallel_interleave_row)(&row->re, &r.b1->re, &r.b1->re, len);
  }
  for (uint64_t u = k.c.p0; u < k.c.p1; ++u) {
    cplx* low = k.row(u);
    cplx* high = k.row(f - u);
    s.twiddled_fwd(r.b1, c + u * ld, u);
    s.twiddled_fwd(r.b2, c + (f - u) * ld, f - u);
    ZEB_SFX(zeb_dft_d1d_parallel_interleave_row)(&low->re, &r.b1->re, &r.b2->re, len);
    ZEB_SFX(zeb_dft_d1d_parallel_interleave_row)(&high->re, &r.b2->re, &r.b1->re, len);
  }
}

// One chunk backward in its block: rows of H in, rows of d C out.
void chunk_bwd(const Stage& s, const Rows& r, const Block& k) {
  const int64_t len = static_cast<int64_t>(s.d);
  const uint64_t f = s.f;
  for (uint64_t u = k.c.p0; u < k.c.p1; ++u) {
    cplx* low = k.row(u);
    cplx* high = k.row(f - u);
    ZEB_SFX(zeb_dft_d1d_parallel_deinterleave_row)(&low->re, &r.b1->re, &r.b2->re, len);
    ZEB_SFX(zeb_dft_d1d_parallel_deinterleave_row)(&high->re, &r.b2->re, &r.b1->re, len);
    s.untwiddled_bwd(low, r.b1, u);
    s.untwiddled_bwd(high, r.b2, f - u);
  }
  if (k.c.middle) {
    cplx* row = k.row(f / 2);
    ZEB_SFX(zeb_dft_d1d_parallel_deinterleave_row)(&row->re, &r.b1->re, &r.b1->re, len);
    s.untwiddled_bwd(row, r.b1, f / 2);
  }
  if (k.c.row0) row0_bwd(s, r, k.row(0), k.row(0));
}

// The chunks member t takes of the row stage's phase, each in the block: 1
// when the buffers cannot be had (the chunks it takes are then left
// unwritten), else 0.  The chunks of a member's own run are contiguous, so
// that the cache lines a chunk shares with the next are mostly finished
// by the same member.
template <class Each>
int32_t each_chunk(const zeb_dft_d1d_parallel_plan* p, const zeb_serv_team_phase* chunks, int32_t t, void* work,
                   const Each& each) {
  const Stage s(p, work);
  const Rows r = take_rows(s.d, true);
  const bool ready = r.b1 && r.b2 && r.block;
  for (int64_t b; zeb_serv_team_phase_take(chunks, t, &b); zeb_serv_team_phase_finish(chunks))
    if (ready) each(s, r, Block{r.block, chunk(static_cast<uint64_t>(b), s.f), s.d});
  return give_back(r, ready ? 0 : 1);
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" void ZEB_SFX(zeb_dft_d1d_parallel_twiddle_row)(double* dst, const double* a, const double* b,
                                                           const double* c, int64_t len) {
  using V = rowvec::Wide;
  int64_t k = 0;
  for (; k + V::kValues <= len; k += V::kValues) {
    const V::pd t = V::cmul(V::conj(V::ld(c + 2 * k)), V::ld(b + 2 * k));
    V::st(dst + 2 * k, V::cmul(t, V::ld(a + 2 * k)));
  }
  cplx* o = as_cplx(dst);
  for (; k < len; ++k) o[k] = mul(mul(conj(as_cplx(c)[k]), as_cplx(b)[k]), as_cplx(a)[k]);
}

extern "C" void ZEB_SFX(zeb_dft_d1d_parallel_interleave_row)(double* dst, const double* p, const double* q,
                                                              int64_t len) {
  using V = rowvec::Narrow;
  for (int64_t i = 0; i < len / 2; ++i) {
    V::st(dst + 4 * i, V::ld(p + 2 * i));
    V::st(dst + 4 * i + 2, V::conj(V::ld(q + 2 * (len - 1 - i))));
  }
  if (len % 2 == 1) V::st(dst + 2 * (len - 1), V::ld(p + 2 * ((len - 1) / 2)));
}

extern "C" void ZEB_SFX(zeb_dft_d1d_parallel_deinterleave_row)(const double* src, double* p, double* q,
                                                                int64_t len) {
  using V = rowvec::Narrow;
  for (int64_t i = 0; i < len / 2; ++i) {
    const V::pd even = V::ld(src + 4 * i), odd = V::ld(src + 4 * i + 2);
    V::st(p + 2 * i, even);
    V::st(q + 2 * (len - 1 - i), V::conj(odd));
  }
  if (len % 2 == 1) V::st(p + 2 * ((len - 1) / 2), V::ld(src + 2 * (len - 1)));
}

extern "C" int32_t ZEB_SFX(zeb_dft_d1d_parallel_rows_fwd)(const zeb_dft_d1d_parallel_plan* p,
                                                           const zeb_serv_team_phase* chunks, int32_t t, void* work,
                                                           const double* c, double* dst, double scale) {
  return each_chunk(p, chunks, t, work, [&](const Stage& s, const Rows& r, const Block& k) {
    chunk_fwd(s, r, k, as_cplx(c), zeb_dft_d1d_parallel_block_row(s.d));
    if (scale != 1.0) k.scale(scale);
    k.scatter(as_cplx(dst), s.f);
    // X[N/2] from the imaginary slot of X[0], which the chunk of row 0
    // wrote, to its own element.
    if (k.c.row0 && p->format != DFTI_PACKING_NYQUIST_SECOND) {
      const uint64_t big_n = s.d * p->n;
      dst[big_n] = dst[1];
      dst[big_n + 1] = 0.0;
      dst[1] = 0.0;
    }
  });
}

extern "C" int32_t ZEB_SFX(zeb_dft_d1d_parallel_rows_bwd)(const zeb_dft_d1d_parallel_plan* p,
                                                           const zeb_serv_team_phase* chunks, int32_t t, void* work,
                                                           double* v, const double* src) {
  return each_chunk(p, chunks, t, work, [&](const Stage& s, const Rows& r, const Block& k) {
    k.gather(as_cplx(src), s.f);
    // The real part of X[N/2] sits past the natural order in formats 54
    // and 57; the row stage takes it in the imaginary slot of H[0][0].
    if (k.c.row0 && p->format != DFTI_PACKING_NYQUIST_SECOND) k.row(0)[0].im = src[2 * s.d * s.f];
    chunk_bwd(s, r, k);
    k.scatter(as_cplx(v), zeb_dft_d1d_parallel_v_row(p->n) / 2);
  });
}

// The kernels on row matrices answer 1 when their row buffers cannot be had
// (their rows are then left unwritten), else 0.  Source and destination may
// be one matrix: every row is read whole into a row buffer before a row of
// its pair is written.
extern "C" int32_t ZEB_SFX(zeb_dft_d1d_parallel_kernel_fwd)(const zeb_dft_d1d_parallel_plan* p, int32_t team,
                                                             int32_t t, void* work, const double* src, double* dst) {
  const Stage s(p, work);
  const Rows r = take_rows(s.d, false);
  if (!r.b1 || !r.b2) return give_back(r, 1);
  const uint64_t d = s.d, f = s.f;
  const int64_t len = static_cast<int64_t>(d);
  const cplx* c = as_cplx(src);
  cplx* h = as_cplx(dst);
  if (t == 0) {
    row0_fwd(s, r, c, h);
    if (f % 2 == 0) {
      const uint64_t v = f / 2;
      s.twiddled_fwd(r.b1, c + v * d, v);
      ZEB_SFX(zeb_dft_d1d_parallel_interleave_row)(&h[v * d].re, &r.b1->re, &r.b1->re, len);
    }
  }
  const Pairs pairs = forward_pairs((f - 1) / 2, team, t);
  for (uint64_t u = pairs.first; u < pairs.first + pairs.count; ++u) {
    s.twiddled_fwd(r.b1, c + u * d, u);
    s.twiddled_fwd(r.b2, c + (f - u) * d, f - u);
    ZEB_SFX(zeb_dft_d1d_parallel_interleave_row)(&h[u * d].re, &r.b1->re, &r.b2->re, len);
    ZEB_SFX(zeb_dft_d1d_parallel_interleave_row)(&h[(f - u) * d].re, &r.b2->re, &r.b1->re, len);
  }
  return give_back(r, 0);
}

extern "C" int32_t ZEB_SFX(zeb_dft_d1d_parallel_kernel_bwd)(const zeb_dft_d1d_parallel_plan* p, int32_t team,
                                                             int32_t t, void* work, double* dst, const double* src) {
  const Stage s(p, work);
  const Rows r = take_rows(s.d, false);
  if (!r.b1 || !r.b2) return give_back(r, 1);
  const uint64_t d = s.d, f = s.f;
  const int64_t len = static_cast<int64_t>(d);
  const cplx* h = as_cplx(src);
  cplx* c = as_cplx(dst);
  const Pairs pairs = backward_pairs((f - 1) / 2, team, t);
  for (uint64_t u = pairs.first; u < pairs.first + pairs.count; ++u) {
    ZEB_SFX(zeb_dft_d1d_parallel_deinterleave_row)(&h[u * d].re, &r.b1->re, &r.b2->re, len);
    ZEB_SFX(zeb_dft_d1d_parallel_deinterleave_row)(&h[(f - u) * d].re, &r.b2->re, &r.b1->re, len);
    s.untwiddled_bwd(c + u * d, r.b1, u);
    s.untwiddled_bwd(c + (f - u) * d, r.b2, f - u);
  }
  if (t == 0) {
    if (f % 2 == 0) {
      const uint64_t v = f / 2;
      ZEB_SFX(zeb_dft_d1d_parallel_deinterleave_row)(&h[v * d].re, &r.b1->re, &r.b1->re, len);
      s.untwiddled_bwd(c + v * d, r.b1, v);
    }
    row0_bwd(s, r, c, h);
  }
  return give_back(r, 0);
}
