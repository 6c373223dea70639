/* Element-wise loops on complex doubles (16 bytes: real part, then
 * imaginary part) behind the status wrappers of the Bluestein set-ups and
 * the array utilities, which refuse null pointers and counts below 1 before
 * any loop runs.  The loops accept any alignment and choose their paths by
 * it; every path gives the same bits. */
#ifndef ZEB_DFT_SUPPORT_COMPLEX_LOOPS_H
#define ZEB_DFT_SUPPORT_COMPLEX_LOOPS_H

#include <stdint.h>

#include "service/build/build_list.h"

#ifdef __cplusplus
extern "C" {
#endif

/* destination[i] = conj(source[i]), i < n (n >= 1; the arrays do not
 * overlap): the sign bit of every imaginary part flipped, nothing else
 * changed.  ZEB_SUP_COPY_BUILDS (support_params.h) says which builds define
 * it. */
#define ZEB_DECLARE_CONJ_COPY(b) \
  void zeb_dft_sup_conj_copy_body_##b(const double* source, double* destination, uint32_t n);
ZEB_FOR_EACH_BUILD(ZEB_DECLARE_CONJ_COPY)

/* Element moves of the support groups that no transform calls, n elements
 * (any alignment, copies not overlapping): conj_z_inplace flips the sign of
 * every imaginary part of complex doubles (ZEB_SUP_COPY_BUILDS);
 * interleave_z joins separate real and imaginary arrays, deinterleave_z
 * splits them (ZEB_SUP_INTERLEAVE_BUILDS); for complex singles (two floats)
 * and complex 16-bit integers (real part first) the conjugation in place and
 * the conjugating copy, the integers' imaginary part negated with signed
 * saturation (-32768 becomes 32767), and mirror_conj_ci16: first[i] =
 * source[i] and second[k] = conj(source[n - 1 - k]), n = 0 doing nothing
 * (ZEB_SUP_NARROW_CONJ_BUILDS). */
#define ZEB_DECLARE_COMPLEX_MOVES(b)                                                                        \
  void zeb_dft_sup_conj_z_inplace_##b(double* z, uint32_t n);                                               \
  void zeb_dft_sup_interleave_z_##b(const double* re, const double* im, double* out, uint32_t n);           \
  void zeb_dft_sup_deinterleave_z_##b(const double* z, double* re, double* im, uint32_t n);                 \
  void zeb_dft_sup_conj_c_inplace_##b(float* c, uint32_t n);                                                \
  void zeb_dft_sup_conj_copy_c_##b(const float* source, float* destination, uint32_t n);                    \
  void zeb_dft_sup_conj_ci16_inplace_##b(int16_t* w, uint32_t n);                                           \
  void zeb_dft_sup_conj_copy_ci16_##b(const int16_t* source, int16_t* destination, uint32_t n);             \
  void zeb_dft_sup_mirror_conj_ci16_##b(const int16_t* source, int16_t* first, int16_t* second, uint32_t n);
ZEB_FOR_EACH_BUILD(ZEB_DECLARE_COMPLEX_MOVES)

/* y[i] = x[i] y[i] and z[i] = x[i] y[i], i < n (n >= 1), each product as
 * (a c - b d, b c + a d) for x = a + ib, y = c + id.  Long outputs are
 * written with non-temporal stores, followed by a store fence.  SSE3 code,
 * which the SSE4.2 and SSSE3 builds share (ZEB_SUP_MUL_Z_BODY_BUILDS). */
void zeb_dft_util_mul_z_inplace_body_sse3(const double* x, double* y, int32_t n);
void zeb_dft_util_mul_z_body_sse3(const double* x, const double* y, double* z, int32_t n);

#ifdef __cplusplus
}
#endif

#endif
