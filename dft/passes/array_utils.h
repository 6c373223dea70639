/* Status-returning array utilities of the mixed-radix pass family: zero
 * fills, scaling and pointwise complex products. */
#ifndef ZEB_DFT_PASSES_ARRAY_UTILS_H
#define ZEB_DFT_PASSES_ARRAY_UTILS_H

#include <stdint.h>

#include "service/build/build_list.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Declared for every build; dft/passes/passes_params.h says which builds
 * define the products, the zero fill and the scaling, and whom they serve. */
#define ZEB_UTIL_DECLARE(b)                                                            \
  int zeb_dft_util_zero_d_##b(double* data, int32_t count);                            \
  int zeb_dft_util_zero_z_##b(double* data, int32_t n);                                \
  int zeb_dft_util_mul_z_##b(const double* x, const double* y, double* z, int32_t n); \
  int zeb_dft_util_mul_z_inplace_##b(const double* x, double* y, int32_t n);           \
  void zeb_dft_util_zero_fill_body_##b(void* p, int32_t bytes);                        \
  /* Multiplies count doubles by factor. */                                            \
  int zeb_dft_util_scale_d_##b(double factor, double* data, int32_t count);
ZEB_FOR_EACH_BUILD(ZEB_UTIL_DECLARE)

#ifdef __cplusplus
}
#endif

#endif
