// Map FIXED, builds avx avx2.
// The two-pass transforms of lengths 96 = 8 x 12 and 168 = 12 x 14, one
// sequence at a time through a scratch array: pass 1 transforms the N2
// columns of length N1 two at a time, pass 2 turns them by the twiddle table
// and transforms the N1 rows of length N2 two at a time, both by the
// generated butterflies (fixed_butterflies.h).  Pass 1 reads the
// whole input before pass 2 writes, so the output may be the input.
#include <type_traits>

#include "dft/fixed/fixed_butterflies.h"
#include "dft/fixed/fixed_kernels.h"
#include "service/build/vec128.h"
#include "service/build/vec256.h"

ZEB_BUILD_NS_BEGIN
namespace fixed {
namespace {

// One length N = N1 x N2; the record of the two passes.
template <int N1, int N2>
struct TwoPass {
  static_assert(N1 % 2 == 0, "the columns of pass 2 go in pairs");

  // The team bodies' own arguments, known at compile time, turn every
  // address into a constant offset from the loop's pointers; other arguments
  // take the same loops with the values read at run time.
  template <int64_t V>
  using Const = std::integral_constant<int64_t, V>;

  template <bool Fwd>
  static void pass1(const double* in, double* scratch, int64_t in_stride, int64_t cols, int64_t scratch_stride) {
    if (in_stride == 2 * N2 && cols == N2 && scratch_stride == 2 * N1)
      pass1_with<Fwd>(in, scratch, Const<2 * N2>(), Const<N2>(), Const<2 * N1>());
    else
      pass1_with<Fwd>(in, scratch, in_stride, cols, scratch_stride);
  }

  template <bool Fwd>
  static void pass2(const double* scratch, double* out, const double* table, int64_t stride, int64_t first,
                    int64_t end) {
    if (stride == 2 * N1 && first == 0 && end == N1)
      pass2_with<Fwd>(scratch, out, table, Const<2 * N1>(), Const<0>(), Const<N1>());
    else
      pass2_with<Fwd>(scratch, out, table, stride, first, end);
  }

 private:
  // Each loop is a function of its own: the general one's register needs
  // would otherwise put their saves and stack frame on the team bodies' path.
  template <bool Fwd, class Stride, class Cols, class ScratchStride>
  __attribute__((noinline)) static void pass1_with(const double* in, double* scratch, Stride in_stride, Cols cols,
                                                   ScratchStride scratch_stride) {
    for (int64_t c = 0; c < cols; c += 2) {
      // Each output leaves as soon as it is made, its halves to the two
      // columns: a 256-bit register is two 128-bit halves on the cores this
      // serves, so storing a half costs no shuffle, while joining two
      // registers' halves first would.
      double* lo = scratch + c * scratch_stride;
      double* hi = lo + scratch_stride;
      Butterfly<N1>::template run<Fwd>([&](int s) { return vec4::ldu(in + 2 * c + s * in_stride); },
                                       [&](int k, pd v) {
                                         vec::stu(lo + 2 * k, vec4::lo_half(v));
                                         vec::stu(hi + 2 * k, vec4::hi_half(v));
                                       });
    }
  }

  // z exp(-i t) forward, z exp(+i t) backward, for the row (cos t twice per
  // value, then -sin t, sin t per value): the sine product rounded, the cosine
  // product fused with the sum.
  template <bool Fwd>
  static pd twiddle(pd z, const double* row) {
    z = in_register(z);
    const pd rs = mul(vec4::swap(z), vec4::ldu(row + 4));
    return Fwd ? MA::msub(z, vec4::ldu(row), rs) : MA::madd(z, vec4::ldu(row), rs);
  }

  // Input c of a step: loaded and, past the first, turned.
  template <bool Fwd, class Stride>
  static pd turned(const double* at, const double* rows, Stride stride, int c) {
    if (c == 0) return in_register(vec4::ldu(at));
    return twiddle<Fwd>(vec4::ldu(at + c * stride), rows + (c - 1) * 8);
  }

  template <bool Fwd, class Stride, class First, class End>
  __attribute__((noinline)) static void pass2_with(const double* scratch, double* out, const double* table,
                                                   Stride stride, First first, End end) {
    // A step's inputs are all turned before its butterfly starts: turned
    // inside it, each group of the butterfly waited on its own products, and
    // the longer step of length 168 spilled more values.  The next step's
    // inputs are turned while this step's butterfly runs, one for each output
    // it stores: a step is longer than the processor's window of pending
    // instructions, so the loads and products of the next step would
    // otherwise wait for this step's sums to finish.
    if (first >= end) return;
    const double* rows = table + (first / 2) * (N2 - 1) * 8;
    pd z[N2];
    for (int c = 0; c < N2; ++c) z[c] = turned<Fwd>(scratch + 2 * first, rows, stride, c);
    int64_t k1 = first;
    for (; k1 + 2 < end; k1 += 2, rows += (N2 - 1) * 8) {
      pd next[N2];
      int c = 0;
      Butterfly<N2>::template run<Fwd>([&](int i) { return z[i]; },
                                       [&](int k, pd v) {
                                         vec4::stu(out + k * stride + 2 * k1, v);
                                         next[c] = turned<Fwd>(scratch + 2 * (k1 + 2), rows + (N2 - 1) * 8, stride, c);
                                         ++c;
                                       });
      for (int i = 0; i < N2; ++i) z[i] = next[i];
    }
    Butterfly<N2>::template run<Fwd>([&](int i) { return z[i]; },
                                     [&](int k, pd v) { vec4::stu(out + k * stride + 2 * k1, v); });
  }
};

}  // namespace
}  // namespace fixed
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS::fixed;

#define ZEB_FIXED_PASSES(n, n1, n2, dir, fwd)                                                                       \
  extern "C" void ZEB_SFX(zeb_dft_fixed_##n##_pass1_##dir)(const double* in, double* scratch, int64_t in_stride,    \
                                                           int64_t cols, int64_t scratch_stride) {                  \
    TwoPass<n1, n2>::pass1<fwd>(in, scratch, in_stride, cols, scratch_stride);                                      \
  }                                                                                                                 \
  extern "C" void ZEB_SFX(zeb_dft_fixed_##n##_pass2_##dir)(const double* scratch, double* out, const double* table, \
                                                           int64_t stride, int64_t first, int64_t end) {            \
    TwoPass<n1, n2>::pass2<fwd>(scratch, out, table, stride, first, end);                                           \
  }
ZEB_FIXED_PASSES(n96, 8, 12, fwd, true)
ZEB_FIXED_PASSES(n96, 8, 12, bwd, false)
ZEB_FIXED_PASSES(n168, 12, 14, fwd, true)
ZEB_FIXED_PASSES(n168, 12, 14, bwd, false)
