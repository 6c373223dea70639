// Group service_fill_avx, builds avx.
// Zero fill, pattern fills and copy of the AVX build: straight-line stores for
// small sizes, aligned 32-byte blocks for medium ones, and for large ones a
// backward sweep (or non-temporal stores when the data cannot stay in cache).
// Written in raw integer intrinsics: the fills and the copy move bytes and
// byte patterns, not doubles, and the service layer sits below the
// transforms' vocabulary.
#include <immintrin.h>
#include <stdint.h>
#include <string.h>

#include "service/build/build.h"
#include "service/cache.h"
#include "service/service.h"

ZEB_BUILD_NS_BEGIN
namespace {

typedef unsigned char byte;

constexpr size_t kSmall = 256;                  // below: one store per bit of n
constexpr size_t kBlockedFillLimit = 32768;     // below: forward 256-byte blocks
constexpr size_t kBlockedMoveLimit = 16384;
constexpr int32_t kStreamingFloor = 2097152;    // zero_nt never streams at or below

inline uintptr_t addr(const void* p) { return (uintptr_t)p; }

inline void put32(byte* p, __m256i v) { _mm256_storeu_si256((__m256i*)p, v); }

// Stores `bytes` (16, 8, 4, 2 or 1) leading bytes of the pattern at p.
inline void put_small(byte* p, __m256i v, int bytes) {
  const __m128i x = _mm256_castsi256_si128(v);
  if (bytes == 16) {
    _mm_storeu_si128((__m128i*)p, x);
  } else {
    uint64_t w = (uint64_t)_mm_cvtsi128_si64(x);
    memcpy(p, &w, (size_t)bytes);
  }
}

// n < 256: 128, 64, 32, 16, 8, 4, 2, 1 bytes for the bits of n, upwards.
inline void fill_bits(byte* p, size_t n, __m256i v) {
  for (size_t b = 128; b >= 32; b >>= 1)
    if (n & b) {
      for (size_t o = 0; o < b; o += 32) put32(p + o, v);
      p += b;
    }
  for (int b = 16; b >= 1; b >>= 1)
    if (n & (size_t)b) {
      put_small(p, v, b);
      p += b;
    }
}

// The block scheme of the fills.  The pattern repeats every 1, 2 or 4 bytes
// and every store lands at a multiple of that from p, so the phase holds.
void fill_blocks(byte* p, size_t n, __m256i v) {
  if (n < kSmall) return fill_bits(p, n, v);
  if (const uintptr_t mis = addr(p) & 31) {
    put32(p, v);
    p += 32 - mis;
    n -= 32 - mis;
  }
  if (n < kBlockedFillLimit) {
    for (; n >= 256; p += 256, n -= 256)
      for (int o = 0; o < 256; o += 32) _mm256_store_si256((__m256i*)(p + o), v);
    return fill_bits(p, n, v);
  }
  if (const size_t tail = n & 63) {
    put32(p + n - 64, v);
    put32(p + n - 32, v);
    n -= tail;
  }
  const __m128i x = _mm256_castsi256_si128(v);
  for (size_t off = n; off > 0;) {
    off -= 64;
    for (int o = 0; o < 64; o += 16) _mm_store_si128((__m128i*)(p + off + o), x);
  }
}

// Zeros with non-temporal stores from the first 64-byte boundary; n > 64.
void zero_streaming(byte* p, size_t n) {
  const __m256i z = _mm256_setzero_si256();
  if (const uintptr_t mis = addr(p) & 63) {
    put32(p, z);
    put32(p + 32, z);
    p += 64 - mis;
    n -= 64 - mis;
  }
  for (; n >= 64; p += 64, n -= 64) {
    _mm256_stream_si256((__m256i*)p, z);
    _mm256_stream_si256((__m256i*)(p + 32), z);
  }
  if (n & 32) {
    _mm256_stream_si256((__m256i*)p, z);
    p += 32;
  }
  if (n & 16) {
    _mm_stream_si128((__m128i*)p, _mm256_castsi256_si128(z));
    p += 16;
  }
  for (int b = 8; b >= 1; b >>= 1)
    if (n & (size_t)b) {
      put_small(p, z, b);
      p += b;
    }
  _mm_sfence();
}

// n < 256: 128, 64, 32, 16, 8, 4, 2, 1 bytes for the bits of n, forwards.
inline void move_bits(const byte* s, byte* d, size_t n) {
  for (size_t b = 128; b >= 32; b >>= 1)
    if (n & b) {
      for (size_t o = 0; o < b; o += 32)
        _mm256_storeu_si256((__m256i*)(d + o), _mm256_loadu_si256((const __m256i*)(s + o)));
      s += b;
      d += b;
    }
  if (n & 16) {
    _mm_storeu_si128((__m128i*)d, _mm_loadu_si128((const __m128i*)s));
    s += 16;
    d += 16;
  }
  for (int b = 8; b >= 1; b >>= 1)
    if (n & (size_t)b) {
      memcpy(d, s, (size_t)b);
      s += b;
      d += b;
    }
}

// n >= 16384 with d 32-byte aligned: the last 64 bytes first when n is not a
// multiple of 64, then 64-byte steps from the end towards the start.
template <bool kAlignedSource>
void move_backward(const byte* s, byte* d, size_t n) {
  if (const size_t tail = n & 63) {
    move_bits(s + n - 64, d + n - 64, 64);
    n -= tail;
  }
  for (size_t off = n; off > 0;) {
    off -= 64;
    for (int o = 0; o < 64; o += 16) {
      const __m128i* from = (const __m128i*)(s + off + o);
      _mm_store_si128((__m128i*)(d + off + o), kAlignedSource ? _mm_load_si128(from) : _mm_loadu_si128(from));
    }
  }
}

// Fills count elements of the value, replicated in `pattern`; element by
// element when the destination is not aligned to the element.
template <typename T>
void* fill_elements(T value, void* destination, int32_t count, __m256i pattern) {
  if (count <= 0) return destination;
  byte* d = (byte*)destination;
  if (addr(d) % sizeof(T)) {
    for (int32_t i = 0; i < count; ++i) memcpy(d + sizeof(T) * (size_t)i, &value, sizeof(T));
  } else {
    fill_blocks(d, sizeof(T) * (size_t)count, pattern);
  }
  return destination;
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" void* ZEB_SFX(zeb_serv_zero)(void* p, int32_t n) {
  if (n > 0) fill_blocks((byte*)p, (size_t)n, _mm256_setzero_si256());
  return p;
}

extern "C" void* ZEB_SFX(zeb_serv_zero_nt)(void* p, int32_t n) {
  int32_t cache = 0;
  if (n > kStreamingFloor && zeb_dft_sup_cache_size(&cache) == 0 && cache > 0 && n > cache) {
    zero_streaming((byte*)p, (size_t)n);
    return p;
  }
  return ZEB_SFX(zeb_serv_zero)(p, n);
}

extern "C" void* ZEB_SFX(zeb_serv_move)(const void* source, void* destination, int32_t n) {
  if (n <= 0) return destination;
  const byte* s = (const byte*)source;
  byte* d = (byte*)destination;
  size_t m = (size_t)n;
  if (m < kSmall) {
    move_bits(s, d, m);
    return destination;
  }
  if (const uintptr_t mis = addr(d) & 31) {
    move_bits(s, d, 32);
    s += 32 - mis;
    d += 32 - mis;
    m -= 32 - mis;
  }
  const bool source32 = (addr(s) & 31) == 0;
  if (m >= kBlockedMoveLimit) {
    if (source32)
      move_backward<true>(s, d, m);
    else
      move_backward<false>(s, d, m);
    return destination;
  }
  if (source32 || (addr(s) & 15) == 0) {
    for (; m >= 256; s += 256, d += 256, m -= 256)
      for (int o = 0; o < 256; o += 32) {
        const __m256i* from = (const __m256i*)(s + o);
        _mm256_store_si256((__m256i*)(d + o), source32 ? _mm256_load_si256(from) : _mm256_loadu_si256(from));
      }
  } else {
    for (; m >= 64; s += 64, d += 64, m -= 64)
      for (int o = 0; o < 64; o += 16)
        _mm_store_si128((__m128i*)(d + o), _mm_loadu_si128((const __m128i*)(s + o)));
  }
  move_bits(s, d, m);
  return destination;
}

extern "C" void* ZEB_SFX(zeb_serv_fill32)(uint32_t value, void* destination, int32_t count) {
  return fill_elements(value, destination, count, _mm256_set1_epi32((int)value));
}

extern "C" void* ZEB_SFX(zeb_serv_fill16)(uint16_t value, void* destination, int32_t count) {
  return fill_elements(value, destination, count, _mm256_set1_epi16((short)value));
}

extern "C" void* ZEB_SFX(zeb_serv_fill8)(uint8_t value, void* destination, int32_t n) {
  return fill_elements(value, destination, n, _mm256_set1_epi8((char)value));
}
