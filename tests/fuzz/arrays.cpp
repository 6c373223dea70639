/*
 * Lays an array between two guard zones filled with one bit pattern and reports the guard double
 * that no longer holds it. A caller poisons the guards just before the library call and unpoisons
 * them before guard_damage reads them; without AddressSanitizer both steps do nothing.
 */
#include "tests/fuzz/arrays.h"

#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ZEB_FUZZ_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define ZEB_FUZZ_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define ZEB_FUZZ_POISON(p, n) ((void)(p), (void)(n))
#define ZEB_FUZZ_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace zeb_fuzz {
namespace {
constexpr uint64_t kPattern = 0x7ff4dead5eedf00dull;  // a signalling NaN nobody computes
}

GuardedArray::GuardedArray(int64_t doubles, int64_t base, bool misalign)
    : block_(new double[doubles + 2 * kGuard + 2]), size_(doubles), base_(base) {
  // Eight guard doubles are 64 bytes, so the data shares the alignment of start, and one step of 8
  // bytes flips it.
  double* start = block_.get();
  // new[] of doubles is 16-byte aligned on this platform; step to the
  // alignment asked for.
  if ((((uintptr_t)(start + kGuard) & 15) != 0) != misalign) ++start;
  data_ = start + kGuard;
  for (double* p = start; p < data_; ++p) std::memcpy(p, &kPattern, 8);
  for (double* p = data_ + size_; p < data_ + size_ + kGuard; ++p) std::memcpy(p, &kPattern, 8);
}

// Runs before block_ is freed, so no poison stays on memory handed back.
GuardedArray::~GuardedArray() { unpoison(); }

std::string GuardedArray::guard_damage() const {
  // Walks outward, so the damage nearest the array is reported.
  for (int64_t i = 1; i <= kGuard; ++i) {
    if (std::memcmp(data_ - i, &kPattern, 8) != 0) return "written " + std::to_string(i) + " doubles before the array";
    if (std::memcmp(data_ + size_ + i - 1, &kPattern, 8) != 0)
      return "written " + std::to_string(i - 1) + " doubles past the end of the array";
  }
  return "";
}

void GuardedArray::poison() {
  ZEB_FUZZ_POISON(data_ - kGuard, kGuard * 8);
  ZEB_FUZZ_POISON(data_ + size_, kGuard * 8);
}

void GuardedArray::unpoison() {
  ZEB_FUZZ_UNPOISON(data_ - kGuard, kGuard * 8);
  ZEB_FUZZ_UNPOISON(data_ + size_, kGuard * 8);
}

}  // namespace zeb_fuzz
