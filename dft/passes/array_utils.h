/* Status-returning array utilities of the mixed-radix pass family: zero
 * fills, scaling and pointwise complex products. */
#ifndef ZEB_DFT_PASSES_ARRAY_UTILS_H
#define ZEB_DFT_PASSES_ARRAY_UTILS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ZEB_UTIL_DECLARE(b)                                          \
  int zeb_dft_util_zero_d_##b(double* data, int32_t count);          \
  int zeb_dft_util_zero_z_##b(double* data, int32_t n);
ZEB_UTIL_DECLARE(avx)
ZEB_UTIL_DECLARE(sse42)
ZEB_UTIL_DECLARE(ssse3)
ZEB_UTIL_DECLARE(sse3)
ZEB_UTIL_DECLARE(sse2)

/* Products: the SSE3 members serve the SSE4.2 and SSSE3 builds too. */
#define ZEB_UTIL_DECLARE_MUL(b)                                                        \
  int zeb_dft_util_mul_z_##b(const double* x, const double* y, double* z, int32_t n); \
  int zeb_dft_util_mul_z_inplace_##b(const double* x, double* y, int32_t n);
ZEB_UTIL_DECLARE_MUL(avx)
ZEB_UTIL_DECLARE_MUL(sse3)
ZEB_UTIL_DECLARE_MUL(sse2)

void zeb_dft_util_zero_fill_body_sse3(void* p, int32_t bytes);
void zeb_dft_util_zero_fill_body_sse2(void* p, int32_t bytes);
/* Multiplies count doubles by factor; serves SSE4.2, SSSE3 and SSE3. */
int zeb_dft_util_scale_d_sse3(double factor, double* data, int32_t count);

#ifdef __cplusplus
}
#endif

#endif
