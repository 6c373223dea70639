/* The build list as the preprocessor sees it, and maps from processor class
 * to the build whose member serves that class.  Baseline and per-build code.
 *
 * A map is a macro holding one entry per class, in class order, each the
 * suffix of the build whose member serves that class (sse2, ..., avx2),
 * `baseline` for the one instance compiled with the baseline code (no
 * suffix), or `none` where the class has no member.  A family writes each of
 * its maps once, in its parameter header; the dispatch rows, the callers and
 * the defining build all read that one row. */
#ifndef ZEB_SERVICE_BUILD_BUILD_MAP_H
#define ZEB_SERVICE_BUILD_BUILD_MAP_H

#include "service/build/build_list.h"

#define ZEB_CAT_(a, b) a##b
#define ZEB_CAT(a, b) ZEB_CAT_(a, b)
#define ZEB_STR_(x) #x
#define ZEB_STR(x) ZEB_STR_(x)

#define ZEB_CLASS_OF_baseline (-1)
#define ZEB_SUFFIX_OF_baseline
#define ZEB_CLASS_OF_none (-2)

/* The entry of class k in a map. */
#define ZEB_MAP_ENTRY(k, ...) ZEB_CAT(ZEB_MAP_ENTRY_, k)(__VA_ARGS__)
/* name + suffix of the member serving class k, e.g.
 * ZEB_MAP_MEMBER(4, zeb_dft_release_committed, ZEB_DFT_RELEASE_BUILDS). */
#define ZEB_MAP_MEMBER(k, name, ...) ZEB_CAT(name, ZEB_CAT(ZEB_SUFFIX_OF_, ZEB_MAP_ENTRY(k, __VA_ARGS__)))

/* A map entry tested for `none`: ZEB_IF_NONE(entry, yes, no) gives yes for
 * none and no for a build or baseline, dropping the other branch unexpanded
 * in the output, so that it may name a member that does not exist. */
#define ZEB_PROBE_none ~, 1
#define ZEB_SECOND_(a, b, ...) b
#define ZEB_SECOND(...) ZEB_SECOND_(__VA_ARGS__)
#define ZEB_IS_NONE(entry) ZEB_SECOND(ZEB_CAT(ZEB_PROBE_, entry), 0, ~)
#define ZEB_IF_0(yes, no) no
#define ZEB_IF_1(yes, no) yes
#define ZEB_IF_NONE(entry, yes, no) ZEB_CAT(ZEB_IF_, ZEB_IS_NONE(entry))(yes, no)

/* Whether two map entries differ (1 or 0), and a logical and. */
#define ZEB_PROBE_SAME_none_none ~, 1
#define ZEB_PROBE_SAME_baseline_baseline ~, 1
#define ZEB_BUILDS_DIFFER(a, b) ZEB_CAT(ZEB_NOT_, ZEB_SECOND(ZEB_CAT(ZEB_PROBE_SAME_, ZEB_CAT(a, ZEB_CAT(_, b))), 0, ~))
#define ZEB_NOT_0 1
#define ZEB_NOT_1 0
#define ZEB_AND(x, y) ZEB_CAT(ZEB_AND_, ZEB_CAT(x, y))
#define ZEB_AND_00 0
#define ZEB_AND_01 0
#define ZEB_AND_10 0
#define ZEB_AND_11 1

/* X(arg, suffix) once for every build a map names, at the first class it
 * serves: the members a map's entries name, for the source that defines
 * them (none and baseline name no suffixed member). */
#define ZEB_MAP_EACH_BUILD(X, arg, ...) ZEB_FOR_EACH_CLASS(ZEB_MAP_EACH_BUILD_, X, arg, __VA_ARGS__)
#define ZEB_MAP_EACH_BUILD_(k, X, arg, ...)                                                        \
  ZEB_MAP_APPLY_(ZEB_CAT(ZEB_IF_, ZEB_MAP_NAMES_MEMBER_(ZEB_MAP_ENTRY(k, __VA_ARGS__),             \
                                                        ZEB_CAT(ZEB_MAP_FIRST_, k)(__VA_ARGS__))) \
                 (X, ZEB_MAP_SKIP_),                                                            \
                 arg, ZEB_MAP_ENTRY(k, __VA_ARGS__))
#define ZEB_MAP_NAMES_MEMBER_(entry, first) \
  ZEB_AND(first, ZEB_AND(ZEB_BUILDS_DIFFER(entry, none), ZEB_BUILDS_DIFFER(entry, baseline)))
#define ZEB_MAP_APPLY_(m, ...) m(__VA_ARGS__)
#define ZEB_MAP_SKIP_(...)
/* X(suffix) for the same builds.  X may not itself expand
 * ZEB_FOR_EACH_CLASS. */
#define ZEB_MAP_EACH_SUFFIX(X, ...) ZEB_MAP_EACH_BUILD(ZEB_MAP_CALL_, X, __VA_ARGS__)
#define ZEB_MAP_CALL_(X, suffix) X(suffix)

/* For registration tables, one element per class (use with
 * ZEB_FOR_EACH_CLASS): the address of the member serving class k, or a null
 * pointer where the map has none; and the suffix of its build as a string,
 * or a null pointer. */
#define ZEB_MAP_ADDRESS(k, name, ...) \
  ZEB_IF_NONE(ZEB_MAP_ENTRY(k, __VA_ARGS__), nullptr, &ZEB_MAP_MEMBER(k, name, __VA_ARGS__)),
#define ZEB_MAP_BUILD_NAME(k, ...) \
  ZEB_IF_NONE(ZEB_MAP_ENTRY(k, __VA_ARGS__), nullptr, ZEB_STR(ZEB_MAP_ENTRY(k, __VA_ARGS__))),

/* ZEB_BUILD_RECORD(alias, record, map...): in per-build code, alias names
 * the constant record_<suffix> of the build whose member serves this class
 * in the map, in the build's namespace, for the build's code to read its
 * parameters from; baseline code, which serves no one class, gets nothing.
 * A family's parameter header states its record once this way. */
#ifdef ZEB_BUILD_CLASS
#include "service/build/build.h"
#define ZEB_BUILD_RECORD(alias, record, ...) \
  ZEB_BUILD_NS_BEGIN constexpr auto alias = ZEB_MEMBER(record, __VA_ARGS__); ZEB_BUILD_NS_END
#else
#define ZEB_BUILD_RECORD(alias, record, ...)
#endif

#endif
