// Map PRIM_DIRECT_REAL, builds sse3 ssse3 sse42 avx.
// Direct evaluation of odd real lengths from the definition, by the
// symmetric pairs (k, N - k), in the builds its map names.  Every build
// performs the same operations in the same order, so all builds give the
// same bits.  The loops around the sums are those of direct_real.h, which
// the SSE2 build's own routine (dft/real1d/real_direct.cpp) runs too; the
// pair sums stay apart, two interleaved chains here and one there, since
// one text would move the last bits of one side.
#include <stdint.h>

#include "dft/primitive/direct_real.h"
#include "dft/primitive/prim_build.h"

ZEB_BUILD_NS_BEGIN
namespace {

// Real data, odd N: the two running sums of the pair terms, taken in twos.
template <class Term>
void two_sums(int32_t kk, Term term, double& a, double& b) {
  double a2 = 0.0, b2 = 0.0;
  int32_t k = 1;
  for (; k + 1 <= kk; k += 2) {
    double ta, tb;
    term(k, ta, tb);
    a += ta;
    b += tb;
    term(k + 1, ta, tb);
    a2 += ta;
    b2 += tb;
  }
  a += a2;
  b += b2;
  if (k <= kk) {
    double ta, tb;
    term(k, ta, tb);
    a += ta;
    b += tb;
  }
}

// Exponent of term k for output j, stepped without a division.
struct exponents {
  const double* tw;
  int32_t n, j;
  void at(int32_t k, double& c, double& s) const {
    long t = ((long)k * j) % n;
    c = tw[2 * t];
    s = tw[2 * t + 1];
  }
};

// Output j's two sums over k = 1 .. kk of the pair terms: w[2(k - 1)] times
// the cosine and w[2(k - 1) + 1] times the sine of exponent j k, added to a
// and b.
inline void pair_sums(const double* w, const exponents& ex, int32_t kk, double& a, double& b) {
  two_sums(
      kk,
      [&](int32_t k, double& ta, double& tb) {
        double c, s;
        ex.at(k, c, s);
        ta = w[2 * (k - 1)] * c;
        tb = w[2 * (k - 1) + 1] * s;
      },
      a, b);
}

// Odd N, both directions (direct_real.h), the pair terms summed in twos.
template <bool fwd>
void direct(const double* in, double* out, int32_t n, const void* table, void* work) {
  double* w = (double*)work;
  const double* tw = (const double*)table;
  const int32_t kk = (n - 1) / 2;
  direct_real<fwd>(in, out, n, w,
                   [&](int32_t j, double& a, double& b) { pair_sums(w, exponents{tw, n, j}, kk, a, b); });
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" void ZEB_SFX(zeb_dft_prim_direct_real_fwd)(const double* in, double* out, int32_t n,
                                                      const void* table, void* work) {
  direct<true>(in, out, n, table, work);
}

extern "C" void ZEB_SFX(zeb_dft_prim_direct_real_bwd)(const double* in, double* out, int32_t n,
                                                      const void* table, void* work) {
  direct<false>(in, out, n, table, work);
}
