/* Dispatch points.  A point calls the per-build member of a family that
 * serves the processor's class, as a map (service/build/build_map.h) names
 * it; the points come from the families' dispatch rows below.  The first call asks the service layer for the class,
 * remembers the matching target and calls it; later calls go straight to the
 * remembered target.  Concurrent first calls each store the same pointer, so
 * no lock is needed. */
#ifndef ZEB_SERVICE_DISPATCH_H
#define ZEB_SERVICE_DISPATCH_H

#include <atomic>

#include "service/build/build_map.h"

extern "C" int zeb_serv_cpu_type(void);
/* Prints the "CPU not supported" message for cls and ends the process. */
extern "C" [[noreturn]] void zeb_serv_dispatch_fatal(int cls);

/* name(params), calling the target of the processor's class among the
 * targets given in class order. */
#define ZEB_DISPATCH_DEFINE_(ret, name, params, args, ...)                     \
  extern "C" ret name params {                                                \
    typedef ret(*zeb_target_t) params;                                        \
    static std::atomic<zeb_target_t> remembered{nullptr};                     \
    zeb_target_t target = remembered.load(std::memory_order_relaxed);         \
    if (!target) {                                                            \
      static const zeb_target_t by_class[ZEB_BUILD_COUNT] = {__VA_ARGS__};    \
      int cls = zeb_serv_cpu_type();                                          \
      if (cls < 0 || cls >= ZEB_BUILD_COUNT) zeb_serv_dispatch_fatal(cls);    \
      target = by_class[cls];                                                 \
      remembered.store(target, std::memory_order_relaxed);                    \
    }                                                                         \
    return target args;                                                       \
  }
#define ZEB_DISPATCH_DECLARE_(k, ret, base, params, ...) extern "C" ret ZEB_MAP_MEMBER(k, base, __VA_ARGS__) params;
#define ZEB_DISPATCH_MEMBER_(k, ret, base, params, ...) ZEB_MAP_MEMBER(k, base, __VA_ARGS__),
#define ZEB_DISPATCH_SAME_(k, target) target,

/* Dispatch rows.  A family lists the members it reaches through dispatch
 * points as rows of one X-macro, one row per member:
 *   X(ret, base, params, args, (point, ...), map)
 * the member's base name and signature, written once, the names of the
 * points that reach it (up to four; callers that each keep a remembered
 * target of their own) and, last, the map of the builds serving each class.
 * Expanded with ZEB_DISPATCH_ROW_POINTS the list defines the points, with
 * ZEB_DISPATCH_ROW_CALLS it declares them for the callers and with
 * ZEB_DISPATCH_ROW_MEMBERS it declares every build's member for the
 * per-build sources that define them: a point's targets are its row's
 * members by construction. */
#define ZEB_DISPATCH_ROW_POINTS(ret, base, params, args, points, ...)                               \
  ZEB_FOR_EACH_CLASS(ZEB_DISPATCH_DECLARE_, ret, base, params, __VA_ARGS__)                        \
  ZEB_DISPATCH_EACH_(ZEB_DISPATCH_DEFINE_AT_,                                                      \
                     (ret, params, args,                                                           \
                      ZEB_FOR_EACH_CLASS(ZEB_DISPATCH_MEMBER_, ret, base, params, __VA_ARGS__)), \
                     ZEB_DISPATCH_UNPAREN_ points)
#define ZEB_DISPATCH_ROW_CALLS(ret, base, params, args, points, ...) \
  ZEB_DISPATCH_EACH_(ZEB_DISPATCH_CALL_AT_, (ret, params), ZEB_DISPATCH_UNPAREN_ points)
#define ZEB_DISPATCH_ROW_MEMBERS(ret, base, params, args, points, ...) \
  ZEB_FOR_EACH_CLASS(ZEB_DISPATCH_DECLARE_, ret, base, params, ZEB_BUILD_SUFFIXES)

/* m(row, point) for each point name. */
#define ZEB_DISPATCH_EACH_(m, row, ...) \
  ZEB_DISPATCH_APPLY_(ZEB_CAT(ZEB_DISPATCH_EACH_, ZEB_DISPATCH_COUNT_(__VA_ARGS__)), m, row, __VA_ARGS__)
#define ZEB_DISPATCH_EACH_1(m, row, p) m(row, p)
#define ZEB_DISPATCH_EACH_2(m, row, p, q) m(row, p) m(row, q)
#define ZEB_DISPATCH_EACH_3(m, row, p, q, r) m(row, p) m(row, q) m(row, r)
#define ZEB_DISPATCH_EACH_4(m, row, p, q, r, s) m(row, p) m(row, q) m(row, r) m(row, s)
#define ZEB_DISPATCH_COUNT_(...) ZEB_DISPATCH_COUNT_OF_(__VA_ARGS__, 4, 3, 2, 1, ~)
#define ZEB_DISPATCH_COUNT_OF_(a, b, c, d, n, ...) n
#define ZEB_DISPATCH_UNPAREN_(...) __VA_ARGS__
#define ZEB_DISPATCH_APPLY_(m, ...) m(__VA_ARGS__)
/* m(point, row...): a second apply, which may expand inside the first. */
#define ZEB_DISPATCH_WITH_ROW_(m, ...) m(__VA_ARGS__)
#define ZEB_DISPATCH_DEFINE_AT_(row, point) \
  ZEB_DISPATCH_WITH_ROW_(ZEB_DISPATCH_DEFINE_ROW_, point, ZEB_DISPATCH_UNPAREN_ row)
#define ZEB_DISPATCH_DEFINE_ROW_(point, ret, params, args, ...) \
  ZEB_DISPATCH_DEFINE_(ret, point, params, args, __VA_ARGS__)
#define ZEB_DISPATCH_CALL_AT_(row, point) \
  ZEB_DISPATCH_WITH_ROW_(ZEB_DISPATCH_CALL_ROW_, point, ZEB_DISPATCH_UNPAREN_ row)
#define ZEB_DISPATCH_CALL_ROW_(point, ret, params) extern "C" ret point params;

/* <base>_dispatch with one target, declared by the caller, for every class. */
#define ZEB_DISPATCH_POINT_TO(ret, base, params, args, target) \
  ZEB_DISPATCH_DEFINE_(ret, ZEB_CAT(base, _dispatch), params, args, ZEB_FOR_EACH_CLASS(ZEB_DISPATCH_SAME_, target))

#endif
