/* Which build's member serves each processor class, for the descriptor
 * functions that several builds share.  One row per family: the suffix of
 * the member serving classes 0 (SSE2) to 5 (AVX2).  A per-build source
 * defines a family's member only in the build whose suffix it bears
 * (ZEB_DFT_DEFINES), and every build's table names the member serving it
 * (ZEB_DFT_MEMBER), so one row drives both sides. */
#ifndef ZEB_DFTI_BUILD_MEMBERS_H
#define ZEB_DFTI_BUILD_MEMBERS_H

#include "service/build/build.h"

#define ZEB_DFT_SERVES_refresh sse2, sse2, sse2, sse42, avx, avx
#define ZEB_DFT_SERVES_get_input_strides sse2, sse2, sse2, sse42, avx, avx2
#define ZEB_DFT_SERVES_get_output_strides ssse3, ssse3, ssse3, sse42, avx, avx2
#define ZEB_DFT_SERVES_get_lengths ssse3, ssse3, ssse3, sse42, avx, avx2
#define ZEB_DFT_SERVES_get_name ssse3, ssse3, ssse3, ssse3, avx, avx2
#define ZEB_DFT_SERVES_set_name sse3, sse3, sse3, sse42, avx, avx2
#define ZEB_DFT_SERVES_set_scale sse3, sse3, sse3, sse42, avx, avx
#define ZEB_DFT_SERVES_release sse2, ssse3, ssse3, avx, avx, avx
#define ZEB_DFT_SERVES_destroy sse42, sse42, sse42, sse42, avx, avx

#define ZEB_DFT_CLASS_OF_sse2 0
#define ZEB_DFT_CLASS_OF_sse3 1
#define ZEB_DFT_CLASS_OF_ssse3 2
#define ZEB_DFT_CLASS_OF_sse42 3
#define ZEB_DFT_CLASS_OF_avx 4
#define ZEB_DFT_CLASS_OF_avx2 5

#define ZEB_DFT_PICK_0(a, b, c, d, e, f) a
#define ZEB_DFT_PICK_1(a, b, c, d, e, f) b
#define ZEB_DFT_PICK_2(a, b, c, d, e, f) c
#define ZEB_DFT_PICK_3(a, b, c, d, e, f) d
#define ZEB_DFT_PICK_4(a, b, c, d, e, f) e
#define ZEB_DFT_PICK_5(a, b, c, d, e, f) f
#define ZEB_DFT_PICK_(k, ...) ZEB_CAT(ZEB_DFT_PICK_, k)(__VA_ARGS__)
#define ZEB_DFT_PICK(row) ZEB_DFT_PICK_(ZEB_BUILD_CLASS, row)

/* The suffix of the member serving this build. */
#define ZEB_DFT_SERVING(family) ZEB_DFT_PICK(ZEB_CAT(ZEB_DFT_SERVES_, family))
/* True in the build that defines the family's member serving it. */
#define ZEB_DFT_DEFINES(family) \
  (ZEB_CAT(ZEB_DFT_CLASS_OF_, ZEB_DFT_SERVING(family)) == ZEB_BUILD_CLASS)
/* prefix##serving suffix, e.g. ZEB_DFT_MEMBER(zeb_dft_descriptor_refresh_, refresh). */
#define ZEB_DFT_MEMBER(prefix, family) ZEB_CAT(prefix, ZEB_DFT_SERVING(family))

#endif
