/* Header blocks and 32-byte blocks.  Header blocks keep their raw pointer
 * and total size in the two 64-bit words just below the returned address. */
#include "service/service.h"
#include "service/memory_align.h"
#include "service/platform.h"

#include <stdlib.h>
#include <string.h>

extern "C" {
zeb_serv_alloc_hooks_t zeb_serv_alloc_hooks = {malloc, calloc, realloc, free};
}

extern "C" void* zeb_serv_malloc(uint64_t size, int32_t alignment) {
  if (size == 0) return nullptr;
  const uint64_t a = zeb_serv_effective_alignment(alignment);
  // The raw area holds the two header words, the worst-case alignment gap
  // and the block; a size this close to 2^64 cannot be served.
  if (size > UINT64_MAX - a - 16) return nullptr;
  const uint64_t total = size + a + 16;
  char* raw = (char*)zeb_serv_alloc_hooks.malloc(total);
  if (!raw) return nullptr;
  zeb_serv_platform_advise_large(raw, total);
  char* p = (char*)(((uintptr_t)raw + a + 16) & ~(uintptr_t)(a - 1));
  ((uint64_t*)p)[-2] = (uint64_t)(uintptr_t)raw;
  ((uint64_t*)p)[-1] = total;
  return p;
}

extern "C" void* zeb_serv_calloc(uint64_t count, uint64_t size, int32_t alignment) {
  uint64_t bytes;
  if (__builtin_mul_overflow(count, size, &bytes)) return nullptr;
  void* p = zeb_serv_malloc(bytes, alignment);
  if (p) memset(p, 0, bytes);
  return p;
}

extern "C" void zeb_serv_free(void* p) {
  if (!p) return;
  void* raw = (void*)(uintptr_t)((uint64_t*)p)[-2];
  if (raw) zeb_serv_alloc_hooks.free(raw);
}

extern "C" void* zeb_serv_malloc32(int32_t size) {
  if (size <= 0) return nullptr;
  char* raw = (char*)zeb_serv_alloc_hooks.malloc((size_t)size + 40);
  if (!raw) return nullptr;
  char* p = (char*)(((uintptr_t)raw + 39) & ~(uintptr_t)31);
  ((void**)p)[-1] = raw;
  return p;
}

extern "C" void zeb_serv_free32(void* p) {
  if (p) zeb_serv_alloc_hooks.free(((void**)p)[-1]);
}
