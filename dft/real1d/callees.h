/* Which instance of a shared routine a build calls.  Per-build sources only.
 *
 * The real plan object and its drivers exist in five builds: the AVX2 build
 * of the descriptor layer uses the AVX build's.  Some routines exist once for
 * the four SIMD builds (named _avx, or without suffix) and once for SSE2. */
#ifndef ZEB_DFT_REAL1D_CALLEES_H
#define ZEB_DFT_REAL1D_CALLEES_H

#include "service/build/build.h"

#if ZEB_BUILD_CLASS == 5
#define ZEB_PRIM_SFX(name) ZEB_CAT(name, _avx)
#else
#define ZEB_PRIM_SFX(name) ZEB_SFX(name)
#endif

#if ZEB_BUILD_CLASS == 0
#define ZEB_SHARED_AVX(name) ZEB_CAT(name, _sse2)  /* name_avx elsewhere */
#define ZEB_SHARED_BARE(name) ZEB_CAT(name, _sse2) /* bare name elsewhere */
#define ZEB_DIRECT_TABLE zeb_dft_prim_direct_table_sse2
#define ZEB_REAL_DIRECT_FWD zeb_dft_rdft_direct_fwd_sse2
#define ZEB_REAL_DIRECT_BWD zeb_dft_rdft_direct_bwd_sse2
#else
#define ZEB_SHARED_AVX(name) ZEB_CAT(name, _avx)
#define ZEB_SHARED_BARE(name) name
#if ZEB_BUILD_CLASS >= 4
#define ZEB_DIRECT_TABLE zeb_dft_prim_direct_table_avx
#else
#define ZEB_DIRECT_TABLE zeb_dft_prim_direct_table_sse42
#endif
#define ZEB_REAL_DIRECT_FWD ZEB_PRIM_SFX(zeb_dft_prim_direct_real_fwd)
#define ZEB_REAL_DIRECT_BWD ZEB_PRIM_SFX(zeb_dft_prim_direct_real_bwd)
#endif

/* Limits that differ in the SSE2 build: direct evaluation of odd lengths up
 * to ODD, of even half lengths up to HALF; the largest trial divisor and
 * cofactor of the factor search. */
#if ZEB_BUILD_CLASS == 0
#define ZEB_REAL_DIRECT_ODD 100
#define ZEB_REAL_DIRECT_HALF 75
#define ZEB_REAL_MAX_DIVISOR 75
#define ZEB_REAL_COFACTOR_EVEN 75
#define ZEB_REAL_COFACTOR_ODD 75
#else
#define ZEB_REAL_DIRECT_ODD 90
#define ZEB_REAL_DIRECT_HALF 90
#define ZEB_REAL_MAX_DIVISOR 90
#define ZEB_REAL_COFACTOR_EVEN 150
#define ZEB_REAL_COFACTOR_ODD 90
#endif

#endif
