// Group service_fill_cachecheck, builds ssse3 sse42.
// Zero fill of the SSSE3 and SSE4.2 builds: 16-byte stores after a head that
// reaches 16-byte alignment, and non-temporal stores for very large sizes
// that reach the largest cache CPUID leaf 2 reports.  Written in raw integer
// intrinsics: it stores bytes, not doubles.
#include <emmintrin.h>
#include <stdint.h>
#include <string.h>

#include "service/build/build.h"
#include "service/cache.h"
#include "service/service.h"

ZEB_BUILD_NS_BEGIN
namespace {

typedef unsigned char byte;

constexpr size_t kCacheCheckFloor = 524288;  // at or below: never streams

// n < 16: two overlapping stores of 8 or 4 bytes, or single bytes.
inline void zero_small(byte* p, size_t n) {
  static const byte zeros[8] = {};
  if (n >= 8) {
    memcpy(p, zeros, 8);
    memcpy(p + n - 8, zeros, 8);
  } else if (n >= 4) {
    memcpy(p, zeros, 4);
    memcpy(p + n - 4, zeros, 4);
  } else {
    for (size_t i = 0; i < n; ++i) p[i] = 0;
  }
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" void* ZEB_SFX(zeb_serv_zero_cachecheck)(void* p, int32_t n) {
  if (n <= 0) return p;
  byte* q = (byte*)p;
  size_t m = (size_t)n;
  if (m < 16) {
    zero_small(q, m);
    return p;
  }
  static const byte zeros[8] = {};
  const size_t head = (size_t)(-(uintptr_t)q & 15);
  for (size_t b = 1; b <= 8; b <<= 1)
    if (head & b) {
      memcpy(q, zeros, b);
      q += b;
    }
  m -= head;
  const __m128i z = _mm_setzero_si128();
  if (m > kCacheCheckFloor) {
    const int32_t threshold = zeb_serv_leaf2_large_cache_size();
    if (threshold > 0 && m >= (size_t)threshold) {
      for (; m >= 16; q += 16, m -= 16) _mm_stream_si128((__m128i*)q, z);
      _mm_sfence();
      zero_small(q, m);
      return p;
    }
  }
  for (; m >= 64; q += 64, m -= 64)
    for (int o = 0; o < 64; o += 16) _mm_store_si128((__m128i*)(q + o), z);
  for (; m >= 16; q += 16, m -= 16) _mm_store_si128((__m128i*)q, z);
  zero_small(q, m);
  return p;
}
