/* The pass kernels of the parallel power-of-two drivers by name: one
 * R-point DFT of complex doubles (16-byte aligned) from input + m is to
 * output + k os at the member's fixed strides, unscaled, in natural order;
 * the twiddled members first multiply input m by row entry m (by its
 * conjugate forward).  Members whose strides are equal may run in place.
 * X(R, input stride, output stride) per plain member, X(R, stride) per
 * twiddled one; each has a _fwd and an _inv twin. */
#ifndef ZEB_DFT_PPOW2_PASS_KERNEL_ENTRIES_H
#define ZEB_DFT_PPOW2_PASS_KERNEL_ENTRIES_H

#ifdef __cplusplus
extern "C" {
#endif

#define ZEB_PPOW2_PLAIN_KERNELS(X)                                                                          \
  X(32, 32, 1) X(32, 256, 1) X(32, 512, 1) X(32, 1024, 1) X(32, 2048, 1) X(32, 4096, 1) X(32, 8192, 1)    \
  X(32, 16384, 1) X(32, 1, 1) X(32, 16, 16) X(16, 128, 1) X(16, 256, 1) X(16, 1, 1) X(16, 32, 32)         \
  X(8, 131072, 1) X(8, 262144, 1) X(8, 524288, 1) X(8, 1048576, 1) X(8, 2097152, 1) X(8, 4194304, 1)      \
  X(8, 8388608, 1) X(8, 1, 1)
#define ZEB_PPOW2_TWIDDLED_KERNELS(X) \
  X(32, 32) X(32, 16) X(32, 8) X(16, 128) X(16, 32) X(8, 16) X(8, 512) X(8, 1024) X(8, 8192) X(8, 256)

#define ZEB_PPOW2_DECLARE_PLAIN(r, is, os)                                                  \
  void zeb_dft_pow2par_r##r##_in##is##_out##os##_fwd(double* output, const double* input); \
  void zeb_dft_pow2par_r##r##_in##is##_out##os##_inv(double* output, const double* input);
#define ZEB_PPOW2_DECLARE_TWIDDLED(r, s)                                                                    \
  void zeb_dft_pow2par_r##r##tw_in##s##_out##s##_fwd(double* output, const double* input, const double* row); \
  void zeb_dft_pow2par_r##r##tw_in##s##_out##s##_inv(double* output, const double* input, const double* row);
ZEB_PPOW2_PLAIN_KERNELS(ZEB_PPOW2_DECLARE_PLAIN)
ZEB_PPOW2_TWIDDLED_KERNELS(ZEB_PPOW2_DECLARE_TWIDDLED)

#ifdef __cplusplus
}
#endif

#endif
