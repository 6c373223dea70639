/* Linked into a copy of the example with -Wl,--wrap=malloc: the program's own
 * allocations fail, while the library keeps the real allocator through its
 * hooks (the static library's references to malloc are wrapped too). */
#include <stddef.h>

#include "service/service.h"

void* __real_malloc(size_t size);

void* __wrap_malloc(size_t size) {
  (void)size;
  return NULL;
}

__attribute__((constructor)) static void keep_library_allocations(void) { zeb_serv_alloc_hooks.malloc = __real_malloc; }
