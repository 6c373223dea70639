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
/* The inverse kernels of the two-part drivers, (destination, source) and
 * (destination, source, twiddle run): X(R, name, input stride, output
 * stride) for the plain ones, X(R, stride) for the twiddled ones, which
 * read and write at that stride. */
#define ZEB_PPOW2_2P_PLAIN_KERNELS(X)                                                                           \
  X(32, stride32, 32, 1) X(32, stride128, 128, 1) X(32, stride256, 256, 1) X(32, stride512, 512, 1)             \
  X(32, stride1024, 1024, 1) X(32, stride2048, 2048, 1) X(32, stride4096, 4096, 1) X(32, stride1, 1, 1)         \
  X(32, inout_stride16, 16, 16) X(32, inout_stride32, 32, 32) X(16, stride128, 128, 1) X(16, stride1, 1, 1)     \
  X(8, stride32768, 32768, 1) X(8, stride65536, 65536, 1) X(8, stride131072, 131072, 1)                         \
  X(8, stride262144, 262144, 1)
#define ZEB_PPOW2_2P_TWIDDLED_KERNELS(X) \
  X(32, 32) X(32, 8) X(16, 128) X(16, 32) X(8, 16) X(8, 32) X(8, 256) X(8, 1024) X(8, 2048) X(4, 1024)
#define ZEB_PPOW2_DECLARE_2P_PLAIN(r, name, is, os) \
  void zeb_dft_2p_inv_dft##r##_##name(double* destination, const double* source);
#define ZEB_PPOW2_DECLARE_2P_TWIDDLED(r, s) \
  void zeb_dft_2p_inv_twiddle_dft##r##_stride##s(double* destination, const double* source, const double* run);
ZEB_PPOW2_2P_PLAIN_KERNELS(ZEB_PPOW2_DECLARE_2P_PLAIN)
ZEB_PPOW2_2P_TWIDDLED_KERNELS(ZEB_PPOW2_DECLARE_2P_TWIDDLED)
/* The kernels of the four-part drivers, zeb_dft_pow2par_<kind><r>_s<S>_<dir>:
 * gather reads at stride S into r contiguous outputs, tw (with a row) and
 * dft read and write at stride S.  X(kind, R, S). */
#define ZEB_PPOW2_4P_KERNELS(X)                                                                              \
  X(gather, 8, 32768) X(gather, 8, 65536) X(gather, 8, 131072) X(gather, 8, 262144) X(gather, 8, 524288)     \
  X(gather, 8, 1048576) X(gather, 8, 2097152) X(gather, 8, 4194304) X(gather, 8, 8388608)                    \
  X(gather, 16, 128) X(gather, 16, 256) X(gather, 32, 32) X(gather, 32, 128) X(gather, 32, 256)              \
  X(gather, 32, 512) X(gather, 32, 1024) X(gather, 32, 2048) X(gather, 32, 4096) X(gather, 32, 8192)         \
  X(gather, 32, 16384) X(gather, 32, 32768) X(gather, 32, 65536) X(gather, 32, 131072) X(gather, 32, 262144) \
  X(gather, 32, 524288) X(gather, 32, 1048576) X(gather, 32, 2097152) X(tw, 4, 1024) X(tw, 8, 16)            \
  X(tw, 8, 32) X(tw, 8, 256) X(tw, 8, 512) X(tw, 8, 1024) X(tw, 8, 2048) X(tw, 8, 8192) X(tw, 16, 32)        \
  X(tw, 16, 128) X(tw, 32, 8) X(tw, 32, 16) X(tw, 32, 32) X(dft, 16, 1) X(dft, 32, 1) X(dft, 32, 16)         \
  X(dft, 32, 32)
#define ZEB_PPOW2_4P_ARGS_gather(out, in) double* out, const double* in
#define ZEB_PPOW2_4P_ARGS_dft(out, in) double* out, const double* in
#define ZEB_PPOW2_4P_ARGS_tw(out, in) double* out, const double* in, const double* row
#define ZEB_PPOW2_DECLARE_4P(kind, r, s)                                              \
  void zeb_dft_pow2par_##kind##r##_s##s##_fwd(ZEB_PPOW2_4P_ARGS_##kind(out, in)); \
  void zeb_dft_pow2par_##kind##r##_s##s##_inv(ZEB_PPOW2_4P_ARGS_##kind(out, in));
ZEB_PPOW2_4P_KERNELS(ZEB_PPOW2_DECLARE_4P)
ZEB_PPOW2_PLAIN_KERNELS(ZEB_PPOW2_DECLARE_PLAIN)
ZEB_PPOW2_TWIDDLED_KERNELS(ZEB_PPOW2_DECLARE_TWIDDLED)

#ifdef __cplusplus
}
#endif

#endif
