// Map RKERN, builds sse2 sse3 ssse3 sse42 avx.
// The even-length split step of the real power-of-two path: the spectrum Z
// of the M complex values z_n = x_2n + i x_2n+1 becomes the packed half
// spectrum of x (forward), and a packed half spectrum becomes the 2Z that
// the backward half-length transform needs.  Both visit the pairs (j, M - j)
// for j = 1 .. M/2, reading all four values of a visit before writing, and
// leave element 0 to the caller.
//
// Paired tables (first members of j and j + 1, then their second members)
// let one 128-bit register hold one table member of two consecutive j; the
// data are gathered into the same lanes, or at a single level in the SSE3
// builds and up kept as interleaved registers (split_visit.h).  The interleaved tables of the SSE2 build are read one j
// at a time.  From the support layer's two-level order on, both tables hold
// 512 fine factors and N/2048 coarse ones, and the factor of j = 512u + r
// is their product.
#include <emmintrin.h>
#include <stdint.h>

#include "dft/realkernels/rpow2_obj.h"
#include "dft/realkernels/split_visit.h"
#include "dft/support/support_params.h"
#include "service/build/build.h"
#include "service/build/vec128.h"

ZEB_BUILD_NS_BEGIN
namespace {

using namespace split_visit;

// How far ahead the two-level walks fetch, in complex values (4 KiB).
constexpr int64_t kAhead = 256;

// The factor C(u) F(r) of the two-level form, for the lanes of F.
inline void product(const double* coarse, v2 fc, v2 ft, v2* c, v2* t) {
  const v2 cc = vec::dup(coarse[0]), ct = vec::dup(coarse[1]);
  *c = sub(mul(cc, fc), mul(ct, ft));
  *t = add(mul(cc, ft), mul(ct, fc));
}

// Walks the visits of a paired table for j = 1, 3, .., M/2 - 1, each
// covering j and j + 1: `block(j, members)` with the table block of both,
// or in the two-level form `factored(j, first, second)` with the factors
// formed from the fine and coarse parts.
// The visits of j in (first, end] alone, for first and end multiples of
// kSpanVisits, make the same calls as the whole walk makes there.
template <class Block, class Factored>
void walk_paired(const double* t, int64_t m, bool two_level, Block block, Factored factored, int64_t first,
                 int64_t end) {
  if (!two_level) {
    for (int64_t j = first + 1; j < end; j += 2) block(j, t + 2 * (j - 1));
    return;
  }
  const double* coarse = t + 2 * 512 + 2 * (first / 512);
  for (int64_t base = first; base < end; base += 512, coarse += 2) {
    const double* f = t;
    for (int64_t r = 1; r < 512; r += 2, f += 4) {
      v2 c, s;
      product(coarse, vec::ld(f), vec::ld(f + 2), &c, &s);
      factored(base + r, c, s);
    }
  }
}

// The interleaved walk of the SSE2 build up to j = M/2 - 1: two j per
// `pair` visit while their four indices differ (and, in the two-level form,
// while they share a coarse factor), the table entries regathered into
// lanes and the factors formed there (the same operations as one j at a
// time), and the rest one j per `visit`.
template <class Pair, class Visit>
void walk_interleaved(const double* t, int64_t m, bool two_level, Pair pair, Visit visit) {
  if (!two_level) {
    for (int64_t j = walk_lanes(t, m, pair); 2 * j < m; ++j) visit(j, t[2 * j], t[2 * j + 1]);
    return;
  }
  const double* coarse = t + 2 * 512;
  for (int64_t base = 0; base < m / 2; base += 512, coarse += 2) {
    int64_t r = base == 0 ? 1 : 0;
    for (; r + 1 < 512 && 2 * (base + r) + 2 < m; r += 2) {
      const v2 e0 = vec::ldu(t + 2 * r), e1 = vec::ldu(t + 2 * r + 2);
      v2 c, s;
      product(coarse, vec::lows(e0, e1), vec::highs(e0, e1), &c, &s);
      pair(base + r, c, s);
    }
    for (; r < 512 && 2 * (base + r) < m; ++r) {
      const double fc = t[2 * r], ft = t[2 * r + 1];
      visit(base + r, coarse[0] * fc - coarse[1] * ft, coarse[0] * ft + coarse[1] * fc);
    }
  }
}

// The two-level form serves lengths past the caches: the lines of both
// streams, upward from j and downward from M - j, are fetched kAhead values
// ahead of the visit: the downward stream is one the hardware prefetcher is
// slow to follow.
inline void ahead(const double* z, int64_t j, int64_t m) {
  if (j + kAhead + 2 < m - j - kAhead) {
    _mm_prefetch(reinterpret_cast<const char*>(z + 2 * (j + kAhead)), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(z + 2 * (m - j - kAhead)), _MM_HINT_T0);
  }
}

bool two_level_for(int64_t m) { return 2 * m >= (int64_t{1} << kSupport.real_two_level_order); }

void paired_post(double* z, int64_t m, const double* t, int64_t first, int64_t end) {
  walk_paired(
      t, m, two_level_for(m), [&](int64_t j, const double* blk) { fwd_block(z, j, m, blk); },
      [&](int64_t j, v2 c, v2 s) {
        ahead(z, j, m);
        fwd_two_level(z, j, m, c, s);
      },
      first, end);
}

void paired_pre(const double* in, double* out, int64_t m, const double* t, int64_t first, int64_t end) {
  walk_paired(
      t, m, two_level_for(m), [&](int64_t j, const double* blk) { bwd_block(in, out, j, m, blk); },
      [&](int64_t j, v2 c, v2 s) {
        ahead(in, j, m);
        bwd_visit(in, out, j, m, c, s);
      },
      first, end);
}

// A span of the split step is kSpanVisits consecutive j.
constexpr int64_t kSpanVisits = 4096;

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" void ZEB_SFX(zeb_dft_rkern_post_fwd)(double* z, int32_t m, int32_t, const double* t) {
  const bool two = two_level_for(m);
  if (kSupport.real_paired) {
    paired_post(z, m, t, 0, m / 2);
    return;
  }
  if (m < 2) return;
  walk_interleaved(
      t, m, two,
      [&](int64_t j, v2 c, v2 s) {
        if (two)
          fwd_two_level(z, j, m, c, s);
        else
          fwd_single(z, j, m, c, s);
      },
      [&](int64_t j, double c, double s) {
    const double a = z[2 * j], b = z[2 * j + 1], p = z[2 * (m - j)], q = z[2 * (m - j) + 1];
    if (two) {
      const double ha = 0.5 * a, hb = 0.5 * b, hp = 0.5 * p, hq = 0.5 * q;
      const double d = ha - hp, sm = hb + hq, e = ha + hp, f = hb - hq;
      const double U = s * d + c * sm, V = s * sm - c * d;
      z[2 * j] = e + U, z[2 * j + 1] = V + f, z[2 * (m - j)] = e - U, z[2 * (m - j) + 1] = V - f;
    } else {
      const double d = a - p, sm = b + q;
      const double U = c * sm + s * d, V = s * sm - c * d;
      z[2 * j] = p + U, z[2 * j + 1] = V - q, z[2 * (m - j)] = a - U, z[2 * (m - j) + 1] = V - b;
    }
  });
  z[m + 1] = -z[m + 1];
}

extern "C" void ZEB_SFX(zeb_dft_rkern_pre_bwd)(const double* in, double* out, int32_t m, int32_t,
                                               const double* t) {
  if (kSupport.real_paired) {
    paired_pre(in, out, m, t, 0, m / 2);
    return;
  }
  if (m < 2) return;
  walk_interleaved(
      t, m, two_level_for(m), [&](int64_t j, v2 c, v2 s) { bwd_visit(in, out, j, m, c, s); },
      [&](int64_t j, double c, double s) {
    const double a = in[2 * j], b = in[2 * j + 1], p = in[2 * (m - j)], q = in[2 * (m - j) + 1];
    const double e = a + p, d = a - p, sm = b + q, f = b - q;
    const double G = s * d - c * sm, H = c * d + s * sm;
    out[2 * j] = e + G, out[2 * j + 1] = H + f, out[2 * (m - j)] = e - G, out[2 * (m - j) + 1] = H - f;
  });
  const double re = in[m], im = in[m + 1];
  out[m] = re + re;
  out[m + 1] = -(im + im);
}

// The spans of the split step on M complex values: the paired walks cut in
// runs of j that the whole walk visits with the same calls, whose values
// are then the whole walk's; 0 where the walk is not cut.
extern "C" int64_t ZEB_SFX(zeb_dft_rkern_split_spans)(int32_t m) {
  if (!kSupport.real_paired || m < 2 * kSpanVisits || (m / 2) % kSpanVisits != 0) return 0;
  return (m / 2) / kSpanVisits;
}

// Span s of the forward and backward split steps, of M values with
// zeb_dft_rkern_split_spans(M) spans: the visits of j in
// (s kSpanVisits, (s + 1) kSpanVisits].  Element 0 is the caller's.
extern "C" void ZEB_SFX(zeb_dft_rkern_post_fwd_span)(double* z, int32_t m, const double* t, int64_t span) {
  if (kSupport.real_paired) paired_post(z, m, t, span * kSpanVisits, (span + 1) * kSpanVisits);
}
extern "C" void ZEB_SFX(zeb_dft_rkern_pre_bwd_span)(const double* in, double* out, int32_t m, const double* t,
                                                    int64_t span) {
  if (kSupport.real_paired) paired_pre(in, out, m, t, span * kSpanVisits, (span + 1) * kSpanVisits);
}
