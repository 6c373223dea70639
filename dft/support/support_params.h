/* Which build's member of the support routines serves each processor class
 * (a map, see service/build/build_map.h). */
#ifndef ZEB_DFT_SUPPORT_SUPPORT_PARAMS_H
#define ZEB_DFT_SUPPORT_SUPPORT_PARAMS_H

#include "service/build/build_map.h"

/* Maps, one entry per processor class, in class order. */
/* The strided complex scale, and the complex family's strided real scale. */
#define ZEB_SCALE_BUILDS                   sse2, sse2,  sse2,  sse42, avx,  avx

#endif
