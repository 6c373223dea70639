// What the thread buffer cache holds, for tests that check the memory of
// threads that ended goes back.
#ifndef ZEB_TESTS_SUPPORT_BUFFERS_HELD_H
#define ZEB_TESTS_SUPPORT_BUFFERS_HELD_H

#include <stdint.h>

#include "service/memory_thread_cache.h"

namespace zeb_test {

struct Held {
  int64_t records;  // owned by live threads
  uint64_t bytes;   // of the areas of every record
};

inline Held held() {
  Held h;
  zeb_serv_thread_buffers_held(&h.records, &h.bytes);
  return h;
}

}  // namespace zeb_test

#endif
