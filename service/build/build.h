/* Per-build naming.  A per-build source is compiled once per processor class
 * with -DZEB_BUILD_CLASS=k; the suffix, namespace and name of build k come
 * from the build list (service/build/builds.txt, through build_list.h).
 * Names the library exports get the suffix through ZEB_SFX; everything else a
 * per-build file defines lives inside ZEB_BUILD_NS_BEGIN / ZEB_BUILD_NS_END,
 * so no inline function or template instance compiled for one class can be
 * picked by the linker for another. */
#ifndef ZEB_SERVICE_BUILD_BUILD_H
#define ZEB_SERVICE_BUILD_BUILD_H

#include "service/build/build_map.h"

#ifndef ZEB_BUILD_CLASS
#error "per-build source compiled without ZEB_BUILD_CLASS"
#endif
#if ZEB_BUILD_CLASS < 0 || ZEB_BUILD_CLASS >= ZEB_BUILD_COUNT
#error "ZEB_BUILD_CLASS names no build of the list"
#endif

/* This build's suffix without and with its underscore, its namespace, and
 * its suffix as a string (the list's name for it is ZEB_NAME_OF_<suffix>). */
#define ZEB_BUILD_SUFFIX_NAME ZEB_MAP_ENTRY(ZEB_BUILD_CLASS, ZEB_BUILD_SUFFIXES)
#define ZEB_BUILD_SUFFIX ZEB_CAT(ZEB_SUFFIX_OF_, ZEB_BUILD_SUFFIX_NAME)
#define ZEB_BUILD_NS ZEB_CAT(ZEB_NS_OF_, ZEB_BUILD_SUFFIX_NAME)
#define ZEB_BUILD_NAME ZEB_STR(ZEB_BUILD_SUFFIX_NAME)

/* name -> name_<suffix> */
#define ZEB_SFX(name) ZEB_CAT(name, ZEB_BUILD_SUFFIX)

/* Through a map (service/build/build_map.h): the member serving this build;
 * and in #if, whether this is the build of a given suffix.  (Whether this
 * class has a map's member at all, and whether this build defines it, are
 * ZEB_HAS_<map> and ZEB_DEFINES_<map>, which the families' algorithm lists
 * generate.) */
#define ZEB_MEMBER(name, ...) ZEB_MAP_MEMBER(ZEB_BUILD_CLASS, name, __VA_ARGS__)
/* The address of the member of map ZEB_<map>_BUILDS serving this class, or a
 * null pointer of its type where the class has none, so that every build
 * compiles the code that reaches it and a constant decides
 * (`if constexpr (ZEB_HAS_<map>)`) without naming a member no build defines.
 * C++; map is the map's name, e.g. POW2_N64. */
#define ZEB_MEMBER_OR_NULL(name, map)                                                               \
  (ZEB_IF_NONE(ZEB_MAP_ENTRY(ZEB_BUILD_CLASS, ZEB_##map##_BUILDS),                                   \
               static_cast<decltype(&ZEB_CAT(name, ZEB_CAT(ZEB_SUFFIX_OF_, ZEB_##map##_TYPED)))>(nullptr), \
               &ZEB_MEMBER(name, ZEB_##map##_BUILDS)))
#define ZEB_BUILD_IS(suffix) (ZEB_CAT(ZEB_CLASS_OF_, suffix) == ZEB_BUILD_CLASS)

#ifdef __cplusplus
#define ZEB_BUILD_NS_BEGIN namespace ZEB_BUILD_NS {
#define ZEB_BUILD_NS_END }
#endif

#endif
