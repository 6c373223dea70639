// Blocked mixed-radix drivers: a Stockham pass per factor record of the plan,
// radix by radix, with twiddles at exact angle indices.  The passes leave the
// result in natural order, which the backward driver therefore takes.
#include <cmath>

#include "dft/plan/mixed_radix.h"
#include "service/build/build.h"
#include "service/service.h"

ZEB_BUILD_NS_BEGIN
namespace {

struct cplx {
  double re, im;
};

// w[k] = exp(sign * 2 pi i k / n), from the first octant by symmetry-free
// direct evaluation at the reduced index.
void twiddles(cplx* w, int64_t n, int sign) {
  const double step = 2.0 * 3.14159265358979323846 / static_cast<double>(n);
  for (int64_t k = 0; k < n; ++k) {
    const double a = step * static_cast<double>(k);
    w[k] = {std::cos(a), sign * std::sin(a)};
  }
}

// One radix-r Stockham pass: x holds m * r sub-transforms of length l; y
// receives m sub-transforms of length l * r.
void pass(const cplx* x, cplx* y, const cplx* w, int64_t n, int64_t l, int64_t r, cplx* t) {
  const int64_t lr = l * r, m = n / lr;
  for (int64_t k = 0; k < m; ++k) {
    for (int64_t j = 0; j < l; ++j) {
      for (int64_t q = 0; q < r; ++q) {
        const cplx a = x[j + l * (k + m * q)];
        const cplx b = w[(q * j * m) % n];
        t[q] = {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
      }
      for (int64_t p = 0; p < r; ++p) {
        double re = 0, im = 0;
        for (int64_t q = 0; q < r; ++q) {
          const cplx b = w[(q * p % r) * (n / r)];
          re += t[q].re * b.re - t[q].im * b.im;
          im += t[q].re * b.im + t[q].im * b.re;
        }
        y[j + l * p + lr * k] = {re, im};
      }
    }
  }
}

int drive(const zeb_dft_prim_spec* plan, const void* in, void* out, int sign) {
  const int64_t n = plan->length;
  const int stages = plan->last_stage + 2;
  // n twiddles, two ping-pong arrays and the largest radix's row.
  int64_t rmax = 1;
  for (int s = 0; s < stages; ++s) rmax = plan->stages[s].radix > rmax ? plan->stages[s].radix : rmax;
  cplx* mem = static_cast<cplx*>(zeb_serv_malloc(static_cast<uint64_t>((3 * n + rmax) * sizeof(cplx)), 64));
  if (!mem) return ZEB_PRIM_NO_MEMORY;
  cplx *w = mem, *a = mem + n, *b = mem + 2 * n, *t = mem + 3 * n;
  twiddles(w, n, sign);
  const cplx* src = static_cast<const cplx*>(in);
  for (int64_t k = 0; k < n; ++k) a[k] = src[k];
  int64_t l = 1;
  for (int s = 0; s < stages; ++s) {
    pass(a, b, w, n, l, plan->stages[s].radix, t);
    l *= plan->stages[s].radix;
    cplx* swap = a;
    a = b;
    b = swap;
  }
  cplx* dst = static_cast<cplx*>(out);
  for (int64_t k = 0; k < n; ++k) dst[k] = a[k];
  zeb_serv_free(mem);
  return ZEB_PRIM_OK;
}

}  // namespace
ZEB_BUILD_NS_END

extern "C" int ZEB_SFX(zeb_dft_mixed_radix_fwd)(const zeb_dft_prim_spec* plan, const void* in, void* out, void* work) {
  (void)work;
  return ZEB_BUILD_NS::drive(plan, in, out, -1);
}

extern "C" int ZEB_SFX(zeb_dft_mixed_radix_bwd)(const zeb_dft_prim_spec* plan, const void* in, void* out, void* work) {
  (void)work;
  return ZEB_BUILD_NS::drive(plan, in, out, +1);
}
