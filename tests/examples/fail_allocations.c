/* Linked into a copy of the example: every allocation of the library fails,
 * so its first library call answers "not enough memory". */
#include <stddef.h>

#include "service/service.h"

static void* no_malloc(size_t size) { (void)size; return NULL; }
static void* no_calloc(size_t count, size_t size) { (void)count; (void)size; return NULL; }
static void* no_realloc(void* p, size_t size) { (void)p; (void)size; return NULL; }

__attribute__((constructor)) static void fail_allocations(void) {
  zeb_serv_alloc_hooks.malloc = no_malloc;
  zeb_serv_alloc_hooks.calloc = no_calloc;
  zeb_serv_alloc_hooks.realloc = no_realloc;
}
