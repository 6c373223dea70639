/* Which build of the primitive and of the shared helpers serves this build:
 * the AVX build of the primitive serves AVX2 descriptors, and the routines
 * that the four SIMD builds share carry the _avx suffix. */
#ifndef ZEB_DFT_COMPLEX1D_PRIM_MEMBER_H
#define ZEB_DFT_COMPLEX1D_PRIM_MEMBER_H

#include "service/build/build.h"

#if ZEB_BUILD_CLASS == 5 || ZEB_BUILD_CLASS == 4
#define ZEB_PRIM_SUFFIX _avx
#else
#define ZEB_PRIM_SUFFIX ZEB_BUILD_SUFFIX
#endif
#if ZEB_BUILD_CLASS == 0
#define ZEB_PRIM_SHARED_SUFFIX _sse2
#else
#define ZEB_PRIM_SHARED_SUFFIX _avx
#endif
/* The complex and real strided scales: one build for classes 0 to 2, one for
 * class 3, one for classes 4 and 5. */
#if ZEB_BUILD_CLASS >= 4
#define ZEB_SCALE_SUFFIX _avx
#elif ZEB_BUILD_CLASS == 3
#define ZEB_SCALE_SUFFIX _sse42
#else
#define ZEB_SCALE_SUFFIX _sse2
#endif
/* The strided double copy, gather and scatter: one build for classes 0 to 2. */
#if ZEB_BUILD_CLASS <= 2
#define ZEB_DSTRIDED_SUFFIX _sse2
#else
#define ZEB_DSTRIDED_SUFFIX ZEB_BUILD_SUFFIX
#endif

/* The general plan object exists in the primitive's five builds; its
 * work-size query in a SIMD and an SSE2 instance. */
#define ZEB_KAMC(name) ZEB_CAT(name, ZEB_PRIM_SUFFIX)
#if ZEB_BUILD_CLASS == 0
#define ZEB_KAMC_WORK_SIZE zeb_dft_kamc_work_size_sse2
#else
#define ZEB_KAMC_WORK_SIZE zeb_dft_kamc_work_size
#endif

#define ZEB_PRIM(name) ZEB_CAT(name, ZEB_PRIM_SUFFIX)
#define ZEB_PRIM_SHARED(name) ZEB_CAT(name, ZEB_PRIM_SHARED_SUFFIX)
#define ZEB_SCALE(name) ZEB_CAT(name, ZEB_SCALE_SUFFIX)
#define ZEB_DSTRIDED(name) ZEB_CAT(name, ZEB_DSTRIDED_SUFFIX)

#endif
