// The pass kernels by name, each an entry over the one pass template the
// drivers inline (pass_kernels.h), at the strides of its name.
#include "dft/ppow2/pass_kernel_entries.h"

#include "dft/ppow2/pass_kernels.h"

// The radix and strides are pasted into the name and also passed to the pass, so a name can't
// disagree with what its kernel does. They must therefore be bare literals: an expression such as
// 2 * 16 can't form an identifier. Strides count complex elements, so X(32, 256, 1) reads input m
// at double offset 512 m and writes 32 adjacent complex values. The row may be null because the
// untwiddled input() returns the loaded value without touching it.
#define ZEB_PPOW2_PLAIN_ENTRY(r, is, os)                                                                 \
  extern "C" void zeb_dft_pow2par_r##r##_in##is##_out##os##_fwd(double* output, const double* input) { \
    zeb_ppow2::pass<r, true, false>(output, input, is, os, nullptr);                                   \
  }                                                                                                    \
  extern "C" void zeb_dft_pow2par_r##r##_in##is##_out##os##_inv(double* output, const double* input) { \
    zeb_ppow2::pass<r, false, false>(output, input, is, os, nullptr);                                  \
  }
// A single stride serves both sides, so output k lands where input k was read, which is what lets
// a caller pass the same array twice. Both directions take the same row, as the pass conjugates it
// when going forward: with entry i, an input of 1 becomes -i forward and i inverse.
#define ZEB_PPOW2_TWIDDLED_ENTRY(r, s)                                                                      \
  extern "C" void zeb_dft_pow2par_r##r##tw_in##s##_out##s##_fwd(double* output, const double* input,       \
                                                                const double* row) {                       \
    zeb_ppow2::pass<r, true, true>(output, input, s, s, row);                                               \
  }                                                                                                         \
  extern "C" void zeb_dft_pow2par_r##r##tw_in##s##_out##s##_inv(double* output, const double* input,       \
                                                                const double* row) {                       \
    zeb_ppow2::pass<r, false, true>(output, input, s, s, row);                                              \
  }
// The header expands these same lists into the declarations, so a new X entry there yields both
// prototype and definition. Repeating an entry would define its functions twice and fail to
// compile, and a radix other than 4, 8, 16 or 32 stops at the static_assert in pass().
ZEB_PPOW2_PLAIN_KERNELS(ZEB_PPOW2_PLAIN_ENTRY)
ZEB_PPOW2_TWIDDLED_KERNELS(ZEB_PPOW2_TWIDDLED_ENTRY)

#define ZEB_PPOW2_2P_PLAIN_ENTRY(r, name, is, os)                                                     \
  extern "C" void zeb_dft_2p_inv_dft##r##_##name(double* destination, const double* source) {       \
    zeb_ppow2::pass<r, false, false>(destination, source, is, os, nullptr);                          \
  }
#define ZEB_PPOW2_2P_TWIDDLED_ENTRY(r, s)                                                              \
  extern "C" void zeb_dft_2p_inv_twiddle_dft##r##_stride##s(double* destination, const double* source, \
                                                            const double* run) {                     \
    zeb_ppow2::pass<r, false, true>(destination, source, s, s, run);                                 \
  }
ZEB_PPOW2_2P_PLAIN_KERNELS(ZEB_PPOW2_2P_PLAIN_ENTRY)
ZEB_PPOW2_2P_TWIDDLED_KERNELS(ZEB_PPOW2_2P_TWIDDLED_ENTRY)

// Per kind: the output stride and the row the pass gets.
#define ZEB_PPOW2_4P_CALL_gather(r, fwd, s) zeb_ppow2::pass<r, fwd, false>(out, in, s, 1, nullptr)
#define ZEB_PPOW2_4P_CALL_dft(r, fwd, s) zeb_ppow2::pass<r, fwd, false>(out, in, s, s, nullptr)
#define ZEB_PPOW2_4P_CALL_tw(r, fwd, s) zeb_ppow2::pass<r, fwd, true>(out, in, s, s, row)
#define ZEB_PPOW2_4P_ENTRY(kind, r, s)                                                                           \
  extern "C" void zeb_dft_pow2par_##kind##r##_s##s##_fwd(ZEB_PPOW2_4P_ARGS_##kind(out, in)) {                  \
    ZEB_PPOW2_4P_CALL_##kind(r, true, s);                                                                       \
  }                                                                                                             \
  extern "C" void zeb_dft_pow2par_##kind##r##_s##s##_inv(ZEB_PPOW2_4P_ARGS_##kind(out, in)) {                  \
    ZEB_PPOW2_4P_CALL_##kind(r, false, s);                                                                      \
  }
ZEB_PPOW2_4P_KERNELS(ZEB_PPOW2_4P_ENTRY)
