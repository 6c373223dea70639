// The row stage of the large parallel real transform: twiddles W_N^(u k)
// from the chirp table and length-d complex transforms turn the column
// spectra C into the transposed half spectrum H (forward), and H back into
// d C (backward).  Rows u and f - u are done as a pair: their two complex
// transforms give both output rows through X[N - m] = conj X[m].  Row 0
// carries the real DC and Nyquist columns; the middle row (f even) pairs
// with itself.  Every call takes two row buffers from the thread's cache.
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

// The fused instructions exist only in the build with FMA.
#if defined(__FMA__)
using vec::fmadd;
// The partial products with y.re fused, the others rounded first.
cplx mul(cplx x, cplx y) { return {fmadd(x.re, y.re, -(y.im * x.im)), fmadd(x.im, y.re, y.im * x.re)}; }
double dot(cplx a, cplx b) { return fmadd(a.re, b.re, a.im * b.im); }
#else
cplx mul(cplx x, cplx y) { return {x.re * y.re - x.im * y.im, x.re * y.im + x.im * y.re}; }
double dot(cplx a, cplx b) { return a.re * b.re + a.im * b.im; }
#endif

cplx* as_cplx(double* p) { return reinterpret_cast<cplx*>(p); }
const cplx* as_cplx(const double* p) { return reinterpret_cast<const cplx*>(p); }

// The row routines on vectors, with the rounding steps of mul() and conj()
// above: the conjugate's imaginary part is 0 - im, and the products pair up
// as there.  Narrow holds one complex value, Wide two in the AVX builds.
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
#if defined(__FMA__)
    return vec::fmaddsub(x, yre, cross);
#else
    return vec::addsub(vec::mul(x, yre), cross);
#endif
  }
};

#if defined(__AVX__)
struct Wide {
  typedef vec4::pd pd;
  static constexpr int64_t kValues = 2;
  static pd ld(const double* x) { return vec4::ldu(x); }
  static void st(double* x, pd v) { vec4::stu(x, v); }
  static pd conj(pd v) { return vec4::conj_sub(v); }
  static pd cmul(pd x, pd y) {
    const pd yre = vec4::dup_lo(y), yim = vec4::dup_hi(y);
    const pd cross = vec4::mul(yim, vec4::swap(x));
#if defined(__FMA__)
    return vec4::fmaddsub(x, yre, cross);
#else
    return vec4::addsub(vec4::mul(x, yre), cross);
#endif
  }
};
#else
using Wide = Narrow;
#endif

}  // namespace rowvec

// The pairs u = first ... first + count - 1 of thread t.  Forward gives the
// extra pairs to the last threads, backward to the first: thread 0 has row 0
// and the middle row besides its pairs.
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

// Two row buffers of d complex values from the thread's cache, given back
// by the kernel that took them.
struct Rows {
  cplx* b1;
  cplx* b2;
};
Rows take_rows(uint64_t d) {
  return {static_cast<cplx*>(zeb_serv_thread_buffer_alloc(16 * d, 128)),
          static_cast<cplx*>(zeb_serv_thread_buffer_alloc(16 * d, 128))};
}
int32_t give_back(const Rows& r, int32_t status) {
  zeb_serv_thread_buffer_free(r.b2);
  zeb_serv_thread_buffer_free(r.b1);
  return status;
}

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
  void twiddled_fwd(cplx* b, const double* src, uint64_t u) const {
    ZEB_SFX(zeb_dft_d1d_parallel_twiddle_row)(&b->re, src + 2 * u * d, &z[u].re, &z[-static_cast<int64_t>(u)].re,
                                              static_cast<int64_t>(d));
    fwd(b);
  }
  // Row u of the destination = the backward transform of b times W_N^(-u k).
  void untwiddled_bwd(double* dst, cplx* b, uint64_t u) const {
    bwd(b);
    ZEB_SFX(zeb_dft_d1d_parallel_twiddle_row)(dst + 2 * u * d, &b->re, &z[-static_cast<int64_t>(u)].re, &z[u].re,
                                              static_cast<int64_t>(d));
  }
};

// Row 0 forward: the length-d transforms of re C[0][j] and of
// im C[0][j] W_N^(f j) give X[n b] and X[f + n b].
void row0_fwd(const Stage& s, const Rows& r, const double* src, double* dst) {
  const uint64_t d = s.d;
  const cplx* c = as_cplx(src);
  const cplx* tw = as_cplx(s.p->twiddles);
  for (uint64_t k = 0; k < d; ++k) {
    r.b1[k] = {c[k].re, 0.0};
    r.b2[k] = {c[k].im * tw[k].re, c[k].im * tw[k].im};
  }
  s.fwd(r.b1);
  s.fwd(r.b2);
  cplx* h = as_cplx(dst);
  for (uint64_t i = 0; i < d / 2; ++i) h[2 * i] = r.b1[i], h[2 * i + 1] = r.b2[i];
  if (d % 2 == 1) {
    h[d - 1] = conj(r.b1[(d + 1) / 2]);
    h[0].im = r.b2[(d - 1) / 2].re;
  } else {
    h[0].im = r.b1[d / 2].re;
  }
}

// Row 0 backward: the conjugate-even extensions of the two packed sequences.
void row0_bwd(const Stage& s, const Rows& r, double* dst, const double* src) {
  const uint64_t d = s.d;
  const cplx* h = as_cplx(src);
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
  cplx* out = as_cplx(dst);
  for (uint64_t k = 0; k < d; ++k) out[k] = {b1[k].re, dot(b2[k], tw[k])};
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

// Both kernels answer 1 when the row buffers cannot be had (their rows are
// then left unwritten), else 0.
extern "C" int32_t ZEB_SFX(zeb_dft_d1d_parallel_kernel_fwd)(const zeb_dft_d1d_parallel_plan* p, int32_t team,
                                                             int32_t t, void* work, const double* src, double* dst) {
  const Stage s(p, work);
  const Rows r = take_rows(s.d);
  if (!r.b1 || !r.b2) return give_back(r, 1);
  const uint64_t d = s.d, f = s.f;
  const int64_t len = static_cast<int64_t>(d);
  if (t == 0) {
    row0_fwd(s, r, src, dst);
    if (f % 2 == 0) {
      const uint64_t v = f / 2;
      s.twiddled_fwd(r.b1, src, v);
      ZEB_SFX(zeb_dft_d1d_parallel_interleave_row)(dst + 2 * v * d, &r.b1->re, &r.b1->re, len);
    }
  }
  const Pairs pairs = forward_pairs((f - 1) / 2, team, t);
  for (uint64_t u = pairs.first; u < pairs.first + pairs.count; ++u) {
    s.twiddled_fwd(r.b1, src, u);
    s.twiddled_fwd(r.b2, src, f - u);
    ZEB_SFX(zeb_dft_d1d_parallel_interleave_row)(dst + 2 * u * d, &r.b1->re, &r.b2->re, len);
    ZEB_SFX(zeb_dft_d1d_parallel_interleave_row)(dst + 2 * (f - u) * d, &r.b2->re, &r.b1->re, len);
  }
  return give_back(r, 0);
}

// A scaled forward transform is the unscaled one times the scale, each
// member multiplying the rows of H its forward kernel wrote, while they are
// still in its caches.
extern "C" void ZEB_SFX(zeb_dft_d1d_parallel_scale_rows_fwd)(const zeb_dft_d1d_parallel_plan* p, int32_t team,
                                                              int32_t t, double* h, double scale) {
  const uint64_t d = p->count, f = p->n / 2;
  const auto row = [&](uint64_t u) {
    double* x = h + 2 * u * d;
    for (uint64_t i = 0; i < 2 * d; ++i) x[i] *= scale;
  };
  if (t == 0) {
    row(0);
    if (f % 2 == 0) row(f / 2);
  }
  const Pairs pairs = forward_pairs((f - 1) / 2, team, t);
  for (uint64_t u = pairs.first; u < pairs.first + pairs.count; ++u) row(u), row(f - u);
}

extern "C" int32_t ZEB_SFX(zeb_dft_d1d_parallel_kernel_bwd)(const zeb_dft_d1d_parallel_plan* p, int32_t team,
                                                             int32_t t, void* work, double* dst, const double* src) {
  const Stage s(p, work);
  const Rows r = take_rows(s.d);
  if (!r.b1 || !r.b2) return give_back(r, 1);
  const uint64_t d = s.d, f = s.f;
  const int64_t len = static_cast<int64_t>(d);
  const Pairs pairs = backward_pairs((f - 1) / 2, team, t);
  for (uint64_t u = pairs.first; u < pairs.first + pairs.count; ++u) {
    ZEB_SFX(zeb_dft_d1d_parallel_deinterleave_row)(src + 2 * u * d, &r.b1->re, &r.b2->re, len);
    ZEB_SFX(zeb_dft_d1d_parallel_deinterleave_row)(src + 2 * (f - u) * d, &r.b2->re, &r.b1->re, len);
    s.untwiddled_bwd(dst, r.b1, u);
    s.untwiddled_bwd(dst, r.b2, f - u);
  }
  if (t == 0) {
    if (f % 2 == 0) {
      const uint64_t v = f / 2;
      ZEB_SFX(zeb_dft_d1d_parallel_deinterleave_row)(src + 2 * v * d, &r.b1->re, &r.b1->re, len);
      s.untwiddled_bwd(dst, r.b1, v);
    }
    row0_bwd(s, r, dst, src);
  }
  return give_back(r, 0);
}
