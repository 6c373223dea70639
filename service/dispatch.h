/* Dispatch points.  Each point is one row: the name and signature callers use
 * and the function serving each processor class 0..5.  The first call asks the
 * service layer for the class, remembers the matching target and calls it;
 * later calls go straight to the remembered target.  Concurrent first calls
 * each store the same pointer, so no lock is needed. */
#ifndef ZEB_SERVICE_DISPATCH_H
#define ZEB_SERVICE_DISPATCH_H

#include <atomic>

extern "C" int zeb_serv_cpu_type(void);
/* Prints the "CPU not supported" message for cls and ends the process. */
extern "C" [[noreturn]] void zeb_serv_dispatch_fatal(int cls);

#define ZEB_DISPATCH_POINT(ret, name, params, args, t0, t1, t2, t3, t4, t5)      \
  extern "C" ret t0 params;                                                   \
  extern "C" ret t1 params;                                                   \
  extern "C" ret t2 params;                                                   \
  extern "C" ret t3 params;                                                   \
  extern "C" ret t4 params;                                                   \
  extern "C" ret t5 params;                                                   \
  extern "C" ret name params {                                                \
    typedef ret(*zeb_target_t) params;                                        \
    static std::atomic<zeb_target_t> remembered{nullptr};                     \
    zeb_target_t target = remembered.load(std::memory_order_relaxed);         \
    if (!target) {                                                            \
      static const zeb_target_t by_class[6] = {t0, t1, t2, t3, t4, t5};       \
      int cls = zeb_serv_cpu_type();                                          \
      if (cls < 0 || cls > 5) zeb_serv_dispatch_fatal(cls);                   \
      target = by_class[cls];                                                 \
      remembered.store(target, std::memory_order_relaxed);                    \
    }                                                                         \
    return target args;                                                       \
  }

#endif
