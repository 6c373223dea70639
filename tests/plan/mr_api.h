// The general plan object and its pass kernels as one build has them, named
// after the member tables of each kernel: which build's instance serves
// which class is written out here, independently of the library's maps.
#ifndef ZEB_TESTS_PLAN_MR_API_H
#define ZEB_TESTS_PLAN_MR_API_H

#include <cstdint>

#include "dft/complex1d/kamc.h"
#include "dft/plan/mixed_radix.h"
#include "tests/support/reference_dft.h"

namespace zeb_test {

struct mr_api {
  const char* name;
  // [0] forward, [1] backward; by radix, null where the build has no kernel.
  zeb_dft_mr_first first[2][14];
  zeb_dft_mr_twiddle twiddle[2][14];
  zeb_dft_mr_generic_first generic_first[2];
  zeb_dft_mr_generic_twiddle generic_twiddle[2];
  int (*create)(zeb_dft_prim_spec**, int32_t, int32_t, int32_t);
  int (*fwd)(const void*, void*, const zeb_dft_prim_spec*, void*);
  int (*bwd)(const void*, void*, const zeb_dft_prim_spec*, void*);
  int (*work_size)(const zeb_dft_prim_spec*, int32_t*);
  int (*free)(zeb_dft_prim_spec*);
};

#define ZEB_MR_FIRST(r, b)                                  \
  a.first[0][r] = zeb_dft_mixed_radix_first_r##r##_fwd_##b; \
  a.first[1][r] = zeb_dft_mixed_radix_first_r##r##_bwd_##b;
#define ZEB_MR_TWIDDLE(r, f, bw)                                \
  a.twiddle[0][r] = zeb_dft_mixed_radix_twiddle_r##r##_fwd_##f; \
  a.twiddle[1][r] = zeb_dft_mixed_radix_twiddle_r##r##_bwd_##bw;
#define ZEB_MR_ODD(b) \
  ZEB_MR_FIRST(3, b) ZEB_MR_FIRST(5, b) ZEB_MR_TWIDDLE(3, b, b) ZEB_MR_TWIDDLE(5, b, b)
#define ZEB_MR_LARGE_ODD(b)                                                                                   \
  ZEB_MR_FIRST(7, b) ZEB_MR_FIRST(11, b) ZEB_MR_FIRST(13, b) ZEB_MR_TWIDDLE(7, b, b) ZEB_MR_TWIDDLE(11, b, b) \
  ZEB_MR_TWIDDLE(13, b, b)
#define ZEB_MR_GENERIC(ff, fb, tf, tb)                             \
  a.generic_first[0] = zeb_dft_mixed_radix_first_gen_fwd_##ff;     \
  a.generic_first[1] = zeb_dft_mixed_radix_first_gen_bwd_##fb;     \
  a.generic_twiddle[0] = zeb_dft_mixed_radix_twiddle_gen_fwd_##tf; \
  a.generic_twiddle[1] = zeb_dft_mixed_radix_twiddle_gen_bwd_##tb;
#define ZEB_MR_PLAN(b, shared, size)          \
  a.name = #b;                                \
  a.create = zeb_dft_kamc_create_##b;         \
  a.fwd = zeb_dft_kamc_compute_fwd_##b;       \
  a.bwd = zeb_dft_kamc_compute_bwd_##b;       \
  a.work_size = zeb_dft_kamc_work_size##size; \
  a.free = zeb_dft_prim_free_kamc_##shared;

// SSE3, SSSE3 and SSE4.2: their own odd radices, the others' radix-2 and
// radix-4 kernels and generic first passes.
#define ZEB_MR_SSE(b, generic_twiddle_fwd, generic_twiddle_bwd)                     \
  ZEB_MR_PLAN(b, avx, )                                                            \
  ZEB_MR_ODD(b)                                                                    \
  ZEB_MR_LARGE_ODD(b)                                                              \
  ZEB_MR_TWIDDLE(2, ssse3, ssse3)                                                  \
  ZEB_MR_TWIDDLE(4, sse42, sse3)                                                   \
  ZEB_MR_GENERIC(sse42, ssse3, generic_twiddle_fwd, generic_twiddle_bwd)

// The build serving class k (0..5; class 5 runs the AVX build).
inline mr_api mr_build(int k) {
  mr_api a{};
  switch (k) {
    case 0:
      ZEB_MR_PLAN(sse2, sse2, _sse2)
      ZEB_MR_ODD(sse2)
      ZEB_MR_TWIDDLE(2, sse2, sse2)
      ZEB_MR_TWIDDLE(4, sse2, sse2)
      ZEB_MR_GENERIC(sse2, sse2, sse2, sse2)
      break;
    case 1: ZEB_MR_SSE(sse3, sse3, sse3) break;
    case 2: ZEB_MR_SSE(ssse3, ssse3, sse42) break;
    case 3: ZEB_MR_SSE(sse42, ssse3, sse42) break;
    default:
      ZEB_MR_PLAN(avx, avx, )
      ZEB_MR_ODD(avx)
      ZEB_MR_LARGE_ODD(avx)
      ZEB_MR_TWIDDLE(2, avx, avx)
      ZEB_MR_TWIDDLE(4, avx, avx)
      ZEB_MR_GENERIC(avx, avx, avx, avx)
      break;
  }
  return a;
}

#undef ZEB_MR_SSE
#undef ZEB_MR_PLAN
#undef ZEB_MR_GENERIC
#undef ZEB_MR_LARGE_ODD
#undef ZEB_MR_ODD
#undef ZEB_MR_TWIDDLE
#undef ZEB_MR_FIRST

// The build of the class this process is forced to (class 0 when none).
inline mr_api mr_this_build() { return mr_build(forced_class() < 0 ? 0 : forced_class()); }

}  // namespace zeb_test

#endif
