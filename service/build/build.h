/* Per-build naming.  A per-build source is compiled once per processor class
 * with -DZEB_BUILD_CLASS=k; this header is the one place that spells the six
 * suffixes and namespaces.  Names the library exports get the suffix through
 * ZEB_SFX; everything else a per-build file defines lives inside
 * ZEB_BUILD_NS_BEGIN / ZEB_BUILD_NS_END, so no inline function or template
 * instance compiled for one class can be picked by the linker for another. */
#ifndef ZEB_SERVICE_BUILD_BUILD_H
#define ZEB_SERVICE_BUILD_BUILD_H

#ifndef ZEB_BUILD_CLASS
#error "per-build source compiled without ZEB_BUILD_CLASS"
#endif

#define ZEB_CAT_(a, b) a##b
#define ZEB_CAT(a, b) ZEB_CAT_(a, b)

#if ZEB_BUILD_CLASS == 0
#define ZEB_BUILD_SUFFIX _sse2
#define ZEB_BUILD_NS zeb_sse2
#define ZEB_BUILD_NAME "sse2"
#elif ZEB_BUILD_CLASS == 1
#define ZEB_BUILD_SUFFIX _sse3
#define ZEB_BUILD_NS zeb_sse3
#define ZEB_BUILD_NAME "sse3"
#elif ZEB_BUILD_CLASS == 2
#define ZEB_BUILD_SUFFIX _ssse3
#define ZEB_BUILD_NS zeb_ssse3
#define ZEB_BUILD_NAME "ssse3"
#elif ZEB_BUILD_CLASS == 3
#define ZEB_BUILD_SUFFIX _sse42
#define ZEB_BUILD_NS zeb_sse42
#define ZEB_BUILD_NAME "sse42"
#elif ZEB_BUILD_CLASS == 4
#define ZEB_BUILD_SUFFIX _avx
#define ZEB_BUILD_NS zeb_avx
#define ZEB_BUILD_NAME "avx"
#elif ZEB_BUILD_CLASS == 5
#define ZEB_BUILD_SUFFIX _avx2
#define ZEB_BUILD_NS zeb_avx2
#define ZEB_BUILD_NAME "avx2"
#else
#error "ZEB_BUILD_CLASS must be 0 to 5"
#endif

/* name -> name_<suffix> */
#define ZEB_SFX(name) ZEB_CAT(name, ZEB_BUILD_SUFFIX)

#ifdef __cplusplus
#define ZEB_BUILD_NS_BEGIN namespace ZEB_BUILD_NS {
#define ZEB_BUILD_NS_END }
#endif

#endif
