/* What the unrolled power-of-two kernels ask of each SSE build beyond
 * service/build/vec128.h: how a sign is flipped (by the floating-point or
 * the integer exclusive or) and how the unaligned twins move data (the
 * build's record, kPow2).  The arithmetic (dft/pow2/unrolled_kernels.cpp
 * and the generated bodies) is the same in all of them, so the builds give
 * the same bits.  Included inside the build namespace after
 * service/build/vec128.h and dft/pow2/pow2_params.h. */
#ifndef ZEB_DFT_POW2_UNROLLED_VEC_H
#define ZEB_DFT_POW2_UNROLLED_VEC_H

namespace U {

inline vec::pd flip(vec::pd a, vec::pd m) {
  if constexpr (kPow2.float_xor) return vec::flip(a, m);
  return vec::flip_int(a, m);
}
inline vec::pd neg(vec::pd a) { return flip(a, vec::dup(-0.0)); }
// -i a = (a.im, -a.re): sign of the real half, then the exchange.
inline vec::pd turn_mi(vec::pd a) { return vec::swap(flip(a, vec::set(-0.0, 0.0))); }
// +i a = (-a.im, a.re): the exchange, then the sign of the new real half.
inline vec::pd turn_pi(vec::pd a) { return flip(vec::swap(a), vec::set(-0.0, 0.0)); }

using Aligned = vec::AlignedPairs;
using Twin = std::conditional_t<kPow2.wide_twins, vec::UnalignedPairs, vec::HalfPairs>;
// The workspace: a caller's may sit at any address.
using Work = vec::UnalignedPairs;

// The values a body wrote to its buffer b stay in memory up to here and
// are read from it after: the compiler may not carry them in registers
// across this point, which between the phases of a block would spill them
// at random.
inline void kept(const double* b) { __asm__ volatile("" : : "r"(b) : "memory"); }

// What a body does to a result before its store.
struct Plain {
  vec::pd operator()(vec::pd v) const { return v; }
};
struct Scaled {
  vec::pd s;
  vec::pd operator()(vec::pd v) const { return vec::mul(v, s); }
};

}  // namespace U

#endif
