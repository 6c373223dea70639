// Zero fills, pattern fills and the copy write exactly the bytes they should,
// for every size class and alignment, and nothing around them.
#include <gtest/gtest.h>
#include <string.h>

#include <functional>
#include <vector>

#include "service/service.h"
#include "tests/service/child.h"
#include "tests/service/fake_cpu.h"
#include "tests/support/reference_dft.h"

using namespace zeb_test;

namespace {

constexpr size_t kGuard = 96;
constexpr uint8_t kBefore = 0xA5;

// A buffer of guard + misalignment + n + guard bytes, 64-byte aligned at its
// start, filled with a byte pattern that no primitive writes.
struct Guarded {
  std::vector<uint8_t> storage;
  uint8_t* base;
  uint8_t* target;
  size_t n;
  Guarded(size_t n_, size_t misalign) : storage(n_ + misalign + 2 * kGuard + 64), n(n_) {
    base = storage.data() + (64 - (uintptr_t)storage.data() % 64);
    target = base + kGuard + misalign;
    for (size_t i = 0; i < storage.size(); ++i) storage[i] = (uint8_t)(kBefore ^ (i * 7));
  }
  // The target holds `expected` and every other byte is as it was.
  ::testing::AssertionResult holds(const std::function<uint8_t(size_t)>& expected) const {
    for (size_t i = 0; i < storage.size(); ++i) {
      const uint8_t* at = storage.data() + i;
      const bool inside = at >= target && at < target + n;
      const uint8_t want = inside ? expected((size_t)(at - target)) : (uint8_t)(kBefore ^ (i * 7));
      if (*at != want)
        return ::testing::AssertionFailure() << "byte " << (long)(at - target) << " of " << n;
    }
    return ::testing::AssertionSuccess();
  }
};

uint8_t zero(size_t) { return 0; }

const std::vector<size_t> kZeroSizes = {1,   2,    3,     7,     8,     15,    16,    17,    31,
                                        63,  64,   65,    255,   256,   257,   1000,  16384, 32767,
                                        32768, 32769, 32831, 100003};
const std::vector<size_t> kMisalign = {0, 1, 3, 8, 16, 31, 33};

using ZeroFn = void* (*)(void*, int32_t);

void check_zero(ZeroFn fn, const std::vector<size_t>& sizes) {
  for (size_t n : sizes)
    for (size_t mis : kMisalign) {
      Guarded g(n, mis);
      EXPECT_EQ(fn(g.target, (int32_t)n), g.target);
      EXPECT_TRUE(g.holds(zero)) << "misalign " << mis;
    }
}

TEST(Fill, ZeroAvx) {
  if (!machine_supports_class(4)) GTEST_SKIP() << "no AVX";
  check_zero(zeb_serv_zero_avx, kZeroSizes);
  // Up to 2 MiB the streaming zero is the plain one (larger sizes below).
  check_zero(zeb_serv_zero_nt_avx, {1, 255, 32768, 2097152});
}

TEST(Fill, ZeroCacheCheck) {
  if (!machine_supports_class(3)) GTEST_SKIP() << "no SSE4.2";
  for (ZeroFn fn : {zeb_serv_zero_cachecheck_sse42, zeb_serv_zero_cachecheck_ssse3})
    check_zero(fn, {1, 3, 4, 7, 8, 15, 16, 17, 63, 64, 65, 1000, 524288, 524288 + 21});
}

// Very large sizes, in fresh processes on synthetic processors that report
// small caches: with the expected vendor the non-temporal paths run, with
// another vendor the ordinary ones.
TEST(Fill, LargeZeroFills) {
  if (!machine_supports_class(4)) GTEST_SKIP() << "no AVX";
  FakeCpu small_caches = avx2_cpu();
  small_caches.leaf4[0][0] = 3;  // one unified cache of 1 MiB
  small_caches.leaf4[0][1] = 63 | 15u << 22;
  small_caches.leaf4[0][2] = 1023;
  small_caches.leaf2[0] = 0x00430001;  // 512 KiB
  FakeCpu foreign = small_caches;
  foreign.vendor = "OtherVendor!";
  for (const FakeCpu* cpu : {&small_caches, &foreign}) {
    const int code = run_in_child([cpu] {
      install_fake_cpu(cpu);
      // At 2 MiB the streaming zero does not even ask for the cache size.
      Guarded at_floor(2097152, 0);
      zeb_serv_zero_nt_avx(at_floor.target, 2097152);
      if (fake_cpuid_calls != 0 || !at_floor.holds(zero)) return 1;
      for (size_t n : {2097152 + 77, 3 * 1048576 + 13})
        for (size_t mis : {0, 5, 63}) {
          Guarded g(n, mis);
          zeb_serv_zero_nt_avx(g.target, (int32_t)n);
          if (!g.holds(zero)) return 2;
        }
      if (fake_cpuid_calls == 0) return 3;
      for (ZeroFn fn : {zeb_serv_zero_cachecheck_sse42, zeb_serv_zero_cachecheck_ssse3})
        for (size_t n : {524288 + 1, 600000 + 7})
          for (size_t mis : {0, 1, 9}) {
            Guarded g(n, mis);
            fn(g.target, (int32_t)n);
            if (!g.holds(zero)) return 4;
          }
      return 0;
    }).exit_code;
    EXPECT_EQ(code, 0) << cpu->vendor;
  }
}

TEST(Fill, MoveAvx) {
  if (!machine_supports_class(4)) GTEST_SKIP() << "no AVX";
  const size_t sizes[] = {1, 20, 255, 256, 300, 1000, 16383, 16384, 16385, 20000, 40033};
  const size_t source_mis[] = {0, 1, 16, 17, 32};
  const size_t dest_mis[] = {0, 1, 31};
  for (size_t n : sizes)
    for (size_t sm : source_mis)
      for (size_t dm : dest_mis) {
        std::vector<uint8_t> source_storage(n + 64);
        uint8_t* source = source_storage.data() + (64 - (uintptr_t)source_storage.data() % 64) % 64;
        if (source + sm + n > source_storage.data() + source_storage.size()) source -= 64;
        source += sm;
        for (size_t i = 0; i < n; ++i) source[i] = (uint8_t)(i * 131 + 17);
        const std::vector<uint8_t> before(source, source + n);
        Guarded g(n, dm);
        EXPECT_EQ(zeb_serv_move_avx(source, g.target, (int32_t)n), g.target);
        EXPECT_TRUE(g.holds([&](size_t i) { return before[i]; })) << "source misalign " << sm << ", destination " << dm;
        EXPECT_EQ(memcmp(source, before.data(), n), 0);
      }
}

TEST(Fill, PatternFills) {
  if (!machine_supports_class(4)) GTEST_SKIP() << "no AVX";
  const uint8_t bytes[4] = {0x11, 0x82, 0x3C, 0xF4};
  uint32_t v32;
  uint16_t v16;
  memcpy(&v32, bytes, 4);
  memcpy(&v16, bytes, 2);
  const struct {
    const char* what;
    size_t element;
    std::function<void*(void*, int32_t)> fill;
  } fills[] = {
      {"fill32", 4, [&](void* p, int32_t c) { return zeb_serv_fill32_avx(v32, p, c); }},
      {"fill16", 2, [&](void* p, int32_t c) { return zeb_serv_fill16_avx(v16, p, c); }},
      {"fill8", 1, [&](void* p, int32_t c) { return zeb_serv_fill8_avx(bytes[0], p, c); }},
  };
  for (const auto& f : fills)
    for (int32_t count : {1, 3, 70, 300, 9000, 17000})
      for (size_t mis : {0, 1, 2, 4, 12, 31}) {
        Guarded g((size_t)count * f.element, mis);
        EXPECT_EQ(f.fill(g.target, count), g.target);
        EXPECT_TRUE(g.holds([&](size_t i) { return bytes[i % f.element]; }))
            << f.what << " count " << count << " misalign " << mis;
      }
}

}  // namespace
