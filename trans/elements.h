/* What happens to one element on its way: a move of its bits, a conjugating
 * move, or a product with the scale.  Per-build: included after build.h, so
 * each build compiles its own copy with its own instructions.  Each
 * operation is a functor of (destination, source) with the element's width
 * W in doubles. */
#ifndef ZEB_TRANS_ELEMENTS_H
#define ZEB_TRANS_ELEMENTS_H

#include <string.h>

#include "service/build/vec128.h"
#include "trans/trans_params.h"

ZEB_BUILD_NS_BEGIN
namespace trans {

/* The value's bits, untouched by any floating-point operation (a signalling
 * NaN stays signalling).  is_move: the operation is a plain move, which the
 * blocked transpositions can do in wide registers. */
template <int W>
struct Move {
  static constexpr int width = W;
  static constexpr bool is_move = true;
  void operator()(double* d, const double* s) const {
    double t[W];  // d may be s: the in-place bodies move elements onto themselves
    memcpy(t, s, 8 * W);
    memcpy(d, t, 8 * W);
  }
};

/* (re, 0 - im): a subtraction from +0, so an imaginary +0 stays +0. */
struct ConjMove {
  static constexpr int width = 2;
  static constexpr bool is_move = false;
  void operator()(double* d, const double* s) const {
    const vec::pd x = vec::ldu(s);
    vec::stu(d, vec::conj_sub(x));
  }
};

struct RealScale {
  static constexpr int width = 1;
  static constexpr bool is_move = false;
  double alpha;
  void operator()(double* d, const double* s) const { *d = alpha * *s; }
};

/* (xr ar - xi ai, xr ai + xi ar), each product rounded, or with one fused
 * multiply-add per component where the build's record says so.  Without
 * add-subtract the scale is prepared as (-ai, ar) and added, which gives the
 * same bits. */
template <bool Conj>
struct ComplexScale {
  static constexpr int width = 2;
  static constexpr bool is_move = false;
  vec::pd alpha;  // (ar, ai)
  void operator()(double* d, const double* s) const {
    vec::pd x = vec::ldu(s);
    if (Conj) x = vec::conj_sub(x);
    const vec::pd xr = vec::lows(x, x), xi = vec::highs(x, x);
    if constexpr (kTrans.fused_complex || vec::kSse3) {
      vec::stu(d, vec::mul_add<kTrans.fused_complex>::maddsub(xr, alpha, vec::mul(xi, vec::swap(alpha))));
    } else {
      const vec::pd prepared = vec::flip(vec::swap(alpha), vec::set(-0.0, 0.0));
      vec::stu(d, vec::add(vec::mul(xr, alpha), vec::mul(xi, prepared)));
    }
  }
};

/* Exactly 1 (and 1 + 0i; -0 counts as 0, NaN never matches). */
inline bool unit(double alpha) { return alpha == 1.0; }
inline bool unit(const double* alpha) { return alpha[0] == 1.0 && alpha[1] == 0.0; }

/* Runs f with the operation a scale and a conjugation call for. */
template <class F>
void with_real_op(double alpha, F f) {
  if (unit(alpha)) return f(Move<1>{});
  f(RealScale{alpha});
}
template <bool Conj, class F>
void with_complex_op(const double* alpha, F f) {
  if (unit(alpha)) {
    if constexpr (Conj) return f(ConjMove{});
    else return f(Move<2>{});
  }
  f(ComplexScale<Conj>{vec::ldu(alpha)});
}

}  // namespace trans
ZEB_BUILD_NS_END

#endif
