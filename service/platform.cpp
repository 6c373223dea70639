// Linux side of the platform layer.
#include "service/platform.h"

#include <cpuid.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

#ifndef ZEB_EXPECTED_CPU_VENDOR
#define ZEB_EXPECTED_CPU_VENDOR ""
#endif

namespace {

// While a hook is null, the processor's own instruction answers.
std::atomic<zeb_serv_cpuid_hook> cpuid_hook{nullptr};
std::atomic<zeb_serv_xgetbv_hook> xgetbv_hook{nullptr};
std::atomic<const char*> expected_vendor{ZEB_EXPECTED_CPU_VENDOR};

}  // namespace

// Advises only the whole 2 MiB pages inside the area: the start is rounded up and the end down.
// For 5 MiB at address 1 MiB, that is 2 MiB to 6 MiB. Areas below 4 MiB are left alone. The result
// of madvise is ignored, as the memory works without huge pages.
extern "C" void zeb_serv_platform_advise_large(void* p, uint64_t bytes) {
#ifdef MADV_HUGEPAGE
  constexpr uintptr_t kLarge = uintptr_t{1} << 21;
  if (bytes < 2 * kLarge) return;
  const uintptr_t first = ((uintptr_t)p + kLarge - 1) & ~(kLarge - 1);
  const uintptr_t end = ((uintptr_t)p + bytes) & ~(kLarge - 1);
  if (end > first) madvise((void*)first, end - first, MADV_HUGEPAGE);
#else
  (void)p, (void)bytes;
#endif
}

// Returns the length if the value fits with its terminator, else the size it needs, leaving the
// buffer untouched. With 17 bytes, 16 characters return 16 and 17 return 18. Unset and empty both
// give 0.
extern "C" uint32_t zeb_serv_platform_getenv(const char* name, char* buffer, uint32_t size) {
  const char* value = getenv(name);
  if (!value) return 0;
  const size_t length = strlen(value);
  if (length >= size) return length + 1 > UINT32_MAX ? UINT32_MAX : (uint32_t)(length + 1);
  memcpy(buffer, value, length + 1);
  return (uint32_t)length;
}

extern "C" uint64_t zeb_serv_platform_thread_id(void) { return (uint64_t)syscall(SYS_gettid); }

// _exit runs no exit handlers and flushes no streams, hence the flush first.
extern "C" void zeb_serv_platform_exit_now(int code) {
  fflush(nullptr);
  _exit(code);
}

extern "C" void zeb_serv_platform_cpuid(uint32_t leaf, uint32_t subleaf, uint32_t regs[4]) {
  if (zeb_serv_cpuid_hook hook = cpuid_hook.load(std::memory_order_acquire)) {
    hook(leaf, subleaf, regs);
    return;
  }
  __cpuid_count(leaf, subleaf, regs[0], regs[1], regs[2], regs[3]);
}

extern "C" uint64_t zeb_serv_platform_xgetbv(uint32_t xcr) {
  if (zeb_serv_xgetbv_hook hook = xgetbv_hook.load(std::memory_order_acquire)) return hook(xcr);
  uint32_t lo, hi;
  // The instruction faults unless the system has enabled XSAVE, which CPUID reports (OSXSAVE).
  __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(xcr));
  return ((uint64_t)hi << 32) | lo;
}

extern "C" void zeb_serv_platform_set_cpu_hooks(zeb_serv_cpuid_hook cpuid, zeb_serv_xgetbv_hook xgetbv) {
  cpuid_hook.store(cpuid, std::memory_order_release);
  xgetbv_hook.store(xgetbv, std::memory_order_release);
}

extern "C" const char* zeb_serv_platform_expected_vendor(void) {
  return expected_vendor.load(std::memory_order_acquire);
}

// Keeps the pointer, not a copy, so the string must outlive its use.
extern "C" void zeb_serv_platform_set_expected_vendor(const char* vendor) {
  expected_vendor.store(vendor ? vendor : "", std::memory_order_release);
}
