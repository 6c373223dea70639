// Map SUP_REAL_TWIDDLE, builds sse2 sse3 ssse3 sse42 avx.
// The real power-of-two sub-object's factor tables.  Every value is one
// quarter-wave entry, at most scaled by 0.5, so a factor has the same bits
// in every table and every build.
#include "dft/support/real_twiddles.h"
#include "dft/support/support_params.h"
#include "dft/support/table_align.h"
#include "dft/support/twiddle_read.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
namespace {

// The two rows of a factor as stored: (cos, -sin), or scaled (0.5 cos,
// 0.5 - 0.5 sin).
struct Factor {
  double re, im;
};

struct Reader {
  twiddle::Quarter w;
  int64_t n;

  Factor at(int64_t t, bool scaled) const {
    Factor f;
    twiddle::factor(w, t, n, &f.re, &f.im);
    if (scaled) {
      const double sine = -f.im;
      return {0.5 * f.re, 0.5 - 0.5 * sine};
    }
    return f;
  }
};

// Blocks of two consecutive indices t, t + 1: cosines, then sines.
double* paired(const Reader& r, int64_t first, int64_t count, bool scaled, double* p) {
  for (int64_t t = first; t < first + count; t += 2, p += 4) {
    const Factor u = r.at(t, scaled), v = r.at(t + 1, scaled);
    p[0] = u.re, p[1] = v.re, p[2] = u.im, p[3] = v.im;
  }
  return p;
}

// Pairs (re, im) for t = first, first + step, ...
double* interleaved(const Reader& r, int64_t first, int64_t count, int64_t step, bool scaled, double* p) {
  for (int64_t i = 0; i < count; ++i, p += 2) {
    const Factor f = r.at(first + i * step, scaled);
    p[0] = f.re, p[1] = f.im;
  }
  return p;
}

double* build(int32_t a, const double* quarter, int32_t qa, double* dst, bool forward) {
  const int64_t n = INT64_C(1) << a;
  const Reader r{{quarter, qa}, n};
  int64_t reserve;  // complex values
  if (a >= kSupport.real_two_level_order) {
    constexpr int64_t fine = 512;
    double* coarse = kSupport.real_paired ? paired(r, 1, fine, false, dst) : interleaved(r, 0, fine, 1, false, dst);
    interleaved(r, 0, n / 2048, fine, false, coarse);
    reserve = fine + n / 2048;
  } else if (kSupport.real_paired && n >= 16) {
    paired(r, 1, n / 4, forward, dst);
    reserve = n / 4;
  } else {
    interleaved(r, 0, n / 4, 1, forward, dst);
    reserve = kSupport.real_paired ? 2 : (n / 4 > 1 ? n / 4 : 1);
  }
  return zeb_sup_round32(dst + 2 * reserve);
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" double* ZEB_SFX(zeb_dft_sup_real_fwd_twiddle)(int32_t a, const double* quarter, int32_t qa, double* dst) {
  return build(a, quarter, qa, dst, true);
}

extern "C" double* ZEB_SFX(zeb_dft_sup_real_bwd_twiddle)(int32_t a, const double* quarter, int32_t qa, double* dst) {
  return build(a, quarter, qa, dst, false);
}

// The same tables under the names the real split step's set-up uses.
extern "C" double* ZEB_SFX(zeb_dft_sup_rsplit_twiddles_fwd)(int32_t a, const double* quarter, int32_t qa,
                                                            double* dst) {
  return build(a, quarter, qa, dst, true);
}

extern "C" double* ZEB_SFX(zeb_dft_sup_rsplit_twiddles_bwd)(int32_t a, const double* quarter, int32_t qa,
                                                            double* dst) {
  return build(a, quarter, qa, dst, false);
}
