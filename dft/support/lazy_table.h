/* The one policy for process-wide tables made on first use: the first thread
 * to ask makes the table while the others wait, and every later call is one
 * acquiring load.  The storage is plain zeroed bytes, not a static object,
 * so no guard or unwinding support enters a build's code; a table type must
 * be trivially destructible.  Per-build: everything lands in the build's
 * namespace, one table per type and build. */
#ifndef ZEB_DFT_SUPPORT_LAZY_TABLE_H
#define ZEB_DFT_SUPPORT_LAZY_TABLE_H

#include <stdint.h>

#include <new>
#include <type_traits>

#include "service/build/build.h"
#include "service/thread_platform.h"

ZEB_BUILD_NS_BEGIN

/* The table of type T, made as T(args...) by the first call; later calls'
 * arguments are ignored, so they must describe the same table. */
template <class T, class... Args>
const T& made_once(const Args&... args) {
  static_assert(std::is_trivially_destructible<T>::value, "a process-wide table is never destroyed");
  // While a table is being made the state names the fork count of its
  // maker's process: a table whose maker the fork left behind is made anew.
  enum : uint64_t { kEmpty, kMade, kMaking };
  alignas(T) static unsigned char bytes[sizeof(T)];
  static uint64_t state;
  uint64_t seen = __atomic_load_n(&state, __ATOMIC_ACQUIRE);
  if (seen != kMade) {
    const uint64_t making = kMaking + zeb_serv_plat_forks();
    while (seen != kMade) {
      if (seen == making) {
        __builtin_ia32_pause();
        seen = __atomic_load_n(&state, __ATOMIC_ACQUIRE);
      } else if (__atomic_compare_exchange_n(&state, &seen, making, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) {
        new (bytes) T(args...);
        __atomic_store_n(&state, kMade, __ATOMIC_RELEASE);
        break;
      }
    }
  }
  return *std::launder(reinterpret_cast<const T*>(bytes));
}

ZEB_BUILD_NS_END

#endif
