/* Which build's member of the support routines serves each processor class
 * (a map, see service/build/build_map.h), and the per-build record of the
 * movers' shapes and thresholds.  C and C++; the record is C++ only. */
#ifndef ZEB_DFT_SUPPORT_SUPPORT_PARAMS_H
#define ZEB_DFT_SUPPORT_SUPPORT_PARAMS_H

#include "service/build/build_map.h"

/* Maps, one entry per processor class, in class order. */
/* The strided complex scale, and the complex family's strided real scale. */
#define ZEB_SCALE_BUILDS                   sse2, sse2,  sse2,  sse42, avx,  avx
/* The blocked radix-8 and radix-4 passes of the large power-of-two drivers
 * (the AVX build's drivers serve AVX2). */
#define ZEB_SUP_BLOCK_PASS_BUILDS          none, sse3,  ssse3, sse42, avx,  avx
/* The large copy with non-temporal stores and the conjugating copy. */
#define ZEB_SUP_COPY_BUILDS                none, sse3,  ssse3, sse42, avx,  avx
/* The complex multiply loops, SSE3 code shared by the SSE builds. */
#define ZEB_SUP_MUL_Z_BODY_BUILDS          none, sse3,  sse3,  sse3,  none, none
/* The real-domain twiddle tables of the real power-of-two sub-object. */
#define ZEB_SUP_REAL_TWIDDLE_BUILDS        sse2, sse3,  ssse3, sse42, avx,  avx

#ifdef __cplusplus
#include <stdint.h>

/* The three designs of the large copy's body. */
enum class zeb_copy_body { none, sse3, sse42, avx };

struct zeb_support_params {
  /* Points per group of the blocked split layout: L real parts, then L
   * imaginary parts (0 where the build has no blocked passes). */
  int block_lanes;
  /* The large copy: its design, the smallest byte count that may stream,
   * whether the leaf-2 cache size is shared out among the package's cores,
   * and the distance between the source bytes read ahead of each streamed
   * chunk. */
  zeb_copy_body copy_body;
  int64_t stream_from;
  bool cache_per_core;
  int touch_stride;
  /* Complex doubles per block of the conjugating copy. */
  int conj_block;
  /* Real twiddle tables: the order from which they take the two-level form,
   * and whether they pair consecutive indices (else interleaved pairs). */
  int real_two_level_order;
  bool real_paired;
};

constexpr zeb_support_params zeb_support_params_sse2 = {
    .block_lanes = 0, .copy_body = zeb_copy_body::none,
    .stream_from = 0, .cache_per_core = false, .touch_stride = 0, .conj_block = 0,
    .real_two_level_order = 18, .real_paired = false};
constexpr zeb_support_params zeb_support_params_sse3 = {
    .block_lanes = 2, .copy_body = zeb_copy_body::sse3,
    .stream_from = 0x80000, .cache_per_core = true, .touch_stride = 128, .conj_block = 4,
    .real_two_level_order = 18, .real_paired = true};
constexpr zeb_support_params zeb_support_params_ssse3 = {
    .block_lanes = 2, .copy_body = zeb_copy_body::sse42,
    .stream_from = 0x100000, .cache_per_core = false, .touch_stride = 64, .conj_block = 4,
    .real_two_level_order = 17, .real_paired = true};
constexpr zeb_support_params zeb_support_params_sse42 = {
    .block_lanes = 2, .copy_body = zeb_copy_body::sse42,
    .stream_from = 0x100000, .cache_per_core = false, .touch_stride = 64, .conj_block = 8,
    .real_two_level_order = 19, .real_paired = true};
/* AVX streams only above 1 MiB (and above the largest cache). */
constexpr zeb_support_params zeb_support_params_avx = {
    .block_lanes = 4, .copy_body = zeb_copy_body::avx,
    .stream_from = 0x100001, .cache_per_core = false, .touch_stride = 0, .conj_block = 8,
    .real_two_level_order = 17, .real_paired = true};
constexpr zeb_support_params zeb_support_params_avx2 = zeb_support_params_avx;

#ifdef ZEB_BUILD_CLASS
#include "service/build/build.h"
ZEB_BUILD_NS_BEGIN
constexpr zeb_support_params kSupport = ZEB_SFX(zeb_support_params);
ZEB_BUILD_NS_END
#endif

#endif

#endif
