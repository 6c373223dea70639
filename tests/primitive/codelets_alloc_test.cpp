// A codelet call allocates nothing: this program counts every malloc, calloc
// and realloc of the process around calls of the length-16 members.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>

#include "tests/primitive/codelets_support.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZEB_COUNT_ALLOCATIONS 0  // the sanitizers own the allocator
#else
#define ZEB_COUNT_ALLOCATIONS 1
// Constant initialisation sets the counter before any dynamic initialiser runs, so a malloc made
// ahead of main finds it ready. Relaxed order is enough because only the count matters.
static std::atomic<long> allocations{0};
extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
// Defined in the program, this malloc replaces the C library's for the process. It counts, then
// forwards to glibc's own entry, so blocks come from the usual heap and the library's free can
// take them back.
extern "C" void* malloc(size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(n);
}
extern "C" void* calloc(size_t n, size_t m) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(n, m);
}
extern "C" void* realloc(void* p, size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, n);
}
#endif

using namespace zeb_test;

TEST(SmallCodelets, LengthSixteenCallsAllocateNothing) {
#if !ZEB_COUNT_ALLOCATIONS
  GTEST_SKIP() << "allocation counting is off under sanitizers";
#else
  const auto x = random_complex(16, 7);
  double in[32], out[32], re[16], im[16];
  for (int j = 0; j < 16; ++j) {
    in[2 * j] = re[j] = x[j].real();
    in[2 * j + 1] = im[j] = x[j].imag();
  }
  // Read after random_complex has built its vector, so that allocation stays outside the measured
  // span.
  const long before = allocations.load();
  for (int cls = 0; cls < 6; ++cls) {
    if (!machine_supports_class(cls)) continue;
    const auto& c = *zeb_dft_small_cplx_tables[cls];
    const auto& s = *zeb_dft_small_split_tables[cls];
    for (int sub : {0, 2}) {
      c.slot[ZEB_SMALL_SLOT(sub, 16)].cplx(in, out, nullptr, nullptr);
      c.slot[ZEB_SMALL_SLOT(sub + 1, 16)].cplx_scaled(in, out, 0.5, nullptr);
      s.slot[ZEB_SMALL_SLOT(sub, 16)].split(re, im, out, out + 16);
      s.slot[ZEB_SMALL_SLOT(sub + 1, 16)].split_scaled(re, im, out, out + 16, 0.5);
    }
  }
  EXPECT_EQ(allocations.load(), before);
  // The volatile pointer keeps the compiler from dropping an otherwise unused malloc and free
  // pair. Since free is not counted, the total must rise by exactly one.
  void* volatile probe = malloc(8);  // the counter does see allocations
  free(probe);
  EXPECT_EQ(allocations.load(), before + 1);
#endif
}
