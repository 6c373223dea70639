// The real power-of-two forward transform in the half-spectrum layout whose
// split step reads the half-length transform's result as split arrays (all
// real parts, then all imaginary parts) in the work area.
//
// The one-call transform holds its values as groups of four real and four
// imaginary parts: storing them as split arrays spares its last pass the
// exchanges into interleaved pairs (at 1024 points 0.13 of its 2.04 us).
// The split step then reads two consecutive indices and their two mirrors
// straight into the lanes of the paired tables and evaluates the lane form
// of the step, whose results are the interleaved visits' bit for bit; its
// stores go back to pairs.  That costs about what the interleaved visits in
// place do (0.50 against 0.42 us at 1024 points: the exchanges move into
// its stores), so the gain is the last pass's.  Backward gains nothing this
// way: the first pass reads pairs as fast as split arrays.
#include <immintrin.h>
#include <stdint.h>

#include "dft/pow2/cpow2.h"
#include "dft/pow2/pow2_params.h"
#include "dft/realkernels/rkern_params.h"
#include "dft/realkernels/rpow2_obj.h"
#include "dft/support/support_params.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
static_assert(kSupport.real_paired && kRkern.lanes_to < kSupport.real_two_level_order,
              "the lanes read single-level paired split tables");
namespace {

using v2 = __m128d;

inline v2 add(v2 a, v2 b) { return _mm_add_pd(a, b); }
inline v2 sub(v2 a, v2 b) { return _mm_sub_pd(a, b); }
inline v2 mul(v2 a, v2 b) { return _mm_mul_pd(a, b); }
// x[i + 1], x[i]: the mirrors of a visit in its lanes.
inline v2 reversed(const double* x) {
  const v2 v = _mm_loadu_pd(x);
  return _mm_shuffle_pd(v, v, 1);
}

// The visits j = 1, 3, .., M/2 - 1 cover j .. M/2, each with its mirrors
// M - j and M - j - 1, in the lanes of the paired table's blocks (first
// members of both indices, then second members).  Every visit writes its
// mirrors last: the middle index M/2, the last lane of both in the last
// visit, keeps the mirror's value.
void split_fwd(const double* re, const double* im, double* out, int64_t m, const double* t) {
  for (int64_t j = 1; j < m / 2; j += 2, t += 4) {
    const v2 a = _mm_loadu_pd(re + j), b = _mm_loadu_pd(im + j);
    const v2 p = reversed(re + m - j - 1), q = reversed(im + m - j - 1);
    const v2 A = _mm_load_pd(t), B = _mm_load_pd(t + 2);
    const v2 d = sub(a, p), s = add(b, q);
    const v2 U = add(mul(A, s), mul(B, d));
    const v2 W = sub(mul(B, s), mul(A, d));
    const v2 yr = add(p, U), yi = sub(W, q), mr = sub(a, U), mi = sub(W, b);
    _mm_storeu_pd(out + 2 * j, _mm_unpacklo_pd(yr, yi));
    _mm_storeu_pd(out + 2 * j + 2, _mm_unpackhi_pd(yr, yi));
    _mm_storeu_pd(out + 2 * (m - j), _mm_unpacklo_pd(mr, mi));
    _mm_storeu_pd(out + 2 * (m - j - 1), _mm_unpackhi_pd(mr, mi));
  }
}

using zeb_obj = zeb_dft_rkern_pow2_obj;

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

// Forward out of place, out on a 32-byte boundary (the half-length
// transform's area); work holds the split arrays, 8 N bytes.
extern "C" void ZEB_SFX(zeb_dft_rkern_pow2_lanes_fwd)(const double* in, double* out, const void* sub, void* work) {
  const zeb_obj* o = static_cast<const zeb_obj*>(sub);
  const int64_t m = int64_t{1} << (o->order - 1);
  double* re = static_cast<double*>(work);
  double* im = re + m;
  ZEB_MEMBER(zeb_dft_cpow2_kernel_to_split_fwd, ZEB_POW2_QUAD_KERNEL_BUILDS)(
      in, re, im, m, o->half->twiddle_table, o->half->bitrev_table, out);
  const double a = re[0], b = im[0];
  out[0] = a + b;
  out[1] = 0.0;
  out[2 * m] = a - b;
  out[2 * m + 1] = 0.0;
  split_fwd(re, im, out, m, o->fwd_split);
}
