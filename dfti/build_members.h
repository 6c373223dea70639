/* Which build's member serves each processor class, for the descriptor
 * functions that several builds share.  One row per family: the suffix of
 * the member serving each class, in class order (a map, see
 * service/build/build_map.h).  A per-build source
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

/* The suffix of the member serving this build. */
#define ZEB_DFT_SERVING(family) ZEB_MAP_ENTRY(ZEB_BUILD_CLASS, ZEB_CAT(ZEB_DFT_SERVES_, family))
/* True in the build that defines the family's member serving it. */
#define ZEB_DFT_DEFINES(family) ZEB_BUILD_DEFINES(ZEB_CAT(ZEB_DFT_SERVES_, family))
/* prefix##serving suffix, e.g. ZEB_DFT_MEMBER(zeb_dft_descriptor_refresh_, refresh). */
#define ZEB_DFT_MEMBER(prefix, family) ZEB_CAT(prefix, ZEB_DFT_SERVING(family))

#endif
