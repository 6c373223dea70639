// Map RKERN_LANES, builds avx.
// The real power-of-two forward transform in the half-spectrum layout whose
// split step reads the half-length transform's result as split arrays (all
// real parts, then all imaginary parts) in the work area.
//
// The one-call transform holds its values as groups of four real and four
// imaginary parts: storing them as split arrays spares its last pass the
// exchanges into interleaved pairs.
// The split step then reads four consecutive indices and their four
// mirrors straight into the lanes of the paired tables and evaluates the
// lane form of the step, whose results are the interleaved visits' bit for
// bit; its stores go back to pairs.  Backward gains nothing this way: the
// first pass reads pairs as fast as split arrays, and making its input in
// the first pass, columns beside their mirror columns, gathers the factors
// and the values half by half and spills.
#include <stdint.h>

#include "dft/pow2/cpow2.h"
#include "dft/pow2/pow2_params.h"
#include "dft/realkernels/rkern_params.h"
#include "dft/realkernels/rpow2_obj.h"
#include "dft/support/support_params.h"
#include "service/build/build.h"
#include "service/build/vec256.h"

ZEB_BUILD_NS_BEGIN
static_assert(kSupport.real_paired && kRkern.lanes_to < kSupport.real_two_level_order,
              "the lanes read single-level paired split tables");
namespace {

using v4 = vec4::pd;
using vec4::add;
using vec4::mul;
using vec4::sub;

// x[i + 3], x[i + 2], x[i + 1], x[i]: the mirrors of a visit in its lanes.
inline v4 reversed(const double* x) { return vec4::reverse(vec4::ldu(x)); }
// Pairs (re, im) of lanes 0 and 1, then of lanes 2 and 3; of lanes 1 and 0,
// then of lanes 3 and 2.
inline void store_pairs(double* x, v4 re, v4 im) {
  const v4 lo = vec4::evens(re, im), hi = vec4::odds(re, im);
  vec4::stu(x, vec4::lows_permuted(lo, hi));
  vec4::stu(x + 4, vec4::highs_permuted(lo, hi));
}
inline void store_pairs_reversed(double* x, v4 re, v4 im) {
  const v4 lo = vec4::evens(re, im), hi = vec4::odds(re, im);
  vec4::stu(x + 4, vec4::lows_permuted(hi, lo));
  vec4::stu(x, vec4::highs_permuted(hi, lo));
}

// The visits j = 1, 5, .., M/2 - 3 cover j .. M/2 four indices at a time
// (M a multiple of 8), each with its mirrors M - j .. M - j - 3, in the
// lanes of two consecutive blocks of the paired table (first members of
// the two indices of a block, then their second members).  Every visit
// writes its mirrors last: the middle index M/2, the last lane of both in
// the last visit, keeps the mirror's value.
void split_fwd(const double* re, const double* im, double* out, int64_t m, const double* t) {
  for (int64_t j = 1; j < m / 2; j += 4, t += 8) {
    const v4 a = vec4::ldu(re + j), b = vec4::ldu(im + j);
    const v4 p = reversed(re + m - j - 3), q = reversed(im + m - j - 3);
    const v4 A = vec4::ldu_lows(t), B = vec4::ldu_highs(t);
    const v4 d = sub(a, p), s = add(b, q);
    const v4 U = add(mul(A, s), mul(B, d));
    const v4 W = sub(mul(B, s), mul(A, d));
    store_pairs(out + 2 * j, add(p, U), sub(W, q));
    store_pairs_reversed(out + 2 * (m - j - 3), sub(a, U), sub(W, b));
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
