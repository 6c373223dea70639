/* Dispatch points.  Each point is one row: the base name and signature of
 * the per-build members and the map (service/build/build_map.h) naming the
 * build whose member serves each processor class; the row defines
 * <base>_dispatch.  The first call asks the service layer for the class,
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

/* <base>_dispatch, calling base_<suffix> of the build the map gives for the
 * processor's class. */
#define ZEB_DISPATCH_POINT_MAP(ret, base, params, args, ...) \
  ZEB_DISPATCH_POINT_NAMED(ret, ZEB_CAT(base, _dispatch), base, params, args, __VA_ARGS__)
/* The same for a point whose name is not its members' base name. */
#define ZEB_DISPATCH_POINT_NAMED(ret, name, base, params, args, ...)        \
  ZEB_FOR_EACH_CLASS(ZEB_DISPATCH_DECLARE_, ret, base, params, __VA_ARGS__) \
  ZEB_DISPATCH_DEFINE_(ret, name, params, args,                             \
                       ZEB_FOR_EACH_CLASS(ZEB_DISPATCH_MEMBER_, ret, base, params, __VA_ARGS__))

/* The same with every class served by its own build. */
#define ZEB_DISPATCH_POINT(ret, base, params, args) \
  ZEB_DISPATCH_POINT_MAP(ret, base, params, args, ZEB_BUILD_SUFFIXES)

/* <base>_dispatch with one target, declared by the caller, for every class. */
#define ZEB_DISPATCH_POINT_TO(ret, base, params, args, target) \
  ZEB_DISPATCH_DEFINE_(ret, ZEB_CAT(base, _dispatch), params, args, ZEB_FOR_EACH_CLASS(ZEB_DISPATCH_SAME_, target))

#endif
