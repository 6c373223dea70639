// Map SUP_COPY, builds sse3 ssse3 sse42 avx.
// The large copy, one source for its three designs (support_params.h): the
// AVX body streams above 1 MiB when the copy outgrows the largest cache; the
// SSE4.2 body (also the SSSE3 build's) and the SSE3 body stream above their
// floors when the copy outgrows half the leaf-2 cache size (SSE3: per core),
// and otherwise pick their loads and direction by alignment.  Streamed
// copies end with a store fence, so the data are visible to other threads
// once the call returns.  The processor is asked only through the service
// layer's CPUID seam.  Written in raw integer intrinsics: it moves bytes,
// not doubles, and its byte-aligning shifts (alignr) are no register
// vocabulary's.
#include <string.h>

#include <immintrin.h>

#include "dft/support/large_copy.h"
#include "dft/support/support_params.h"
#include "service/build/build.h"
#include "service/cache.h"
#include "service/probes.h"
#include "service/service.h"

ZEB_BUILD_NS_BEGIN
namespace {

typedef unsigned char byte;
using B = zeb_copy_body;

inline uintptr_t addr(const void* p) { return (uintptr_t)p; }

template <int k>
inline void piece(byte* d, const byte* s) {
  memcpy(d, s, k);
}

inline __m128i load16(const byte* s) { return _mm_loadu_si128((const __m128i*)s); }
inline void store16(byte* d, __m128i v) { _mm_store_si128((__m128i*)d, v); }  // d 16-aligned
inline void stream16(byte* d, const byte* s) { _mm_stream_si128((__m128i*)d, load16(s)); }

// Half the leaf-2 cache size (shared out among the cores where the build
// says so); -1 when the processor names no such size.
int64_t leaf2_threshold() {
  uint32_t size = (uint32_t)zeb_serv_leaf2_large_cache_size();
  if (size == 0) return -1;
  if (kSupport.cache_per_core) size /= (uint32_t)zeb_serv_rt_cores_per_package();
  return size / 2;
}

// Whether a copy of n bytes that reaches the streaming test streams.
bool streams(int64_t n) {
  if (n < kSupport.stream_from) return false;
  if (kSupport.copy_body == B::avx) {
    int32_t size = 0;
    return zeb_dft_sup_cache_size(&size) == 0 && size > 0 && n > size;
  }
  const int64_t threshold = leaf2_threshold();
  return threshold >= 0 && n >= threshold;
}

// Reads one byte every `stride` bytes at the offsets the loop visits, so that
// the loads of a streamed chunk hit the cache.
volatile byte touched;
void touch(const byte* s, int64_t from, int64_t to, int64_t step) {
  byte acc = 0;
  for (int64_t o = from; step > 0 ? o < to : o >= to; o += step) acc ^= ((const volatile byte*)s)[o];
  touched = acc;
}

// ---- SSE: fewer than 64 bytes --------------------------------------------

template <B design>
void small(byte* d, const byte* s, int64_t n) {
  if constexpr (design == B::sse3) if (n >= 8) {
    // The last 8 bytes, then 8-byte pieces going down at aligned places of
    // the destination, then the first 8 if anything is left; pieces may
    // overlap and write bytes twice with the same values.
    piece<8>(d + n - 8, s + n - 8);
    int64_t at = n - 8 - (int64_t)((addr(d) + n - 8) & 7);
    if (at == n - 8) at -= 8;
    for (; at > 0; at -= 8) piece<8>(d + at, s + at);
    if (at > -8) piece<8>(d, s);
    return;
  }
  if constexpr (design == B::sse42) {
    if (n >= 32) piece<32>(d, s), d += 32, s += 32, n -= 32;
    if (n >= 16) piece<16>(d, s), d += 16, s += 16, n -= 16;
    if (n >= 8) piece<8>(d, s), d += 8, s += 8, n -= 8;
    if (n >= 4) piece<4>(d, s), d += 4, s += 4, n -= 4;
  }
  while (n > 0) --n, d[n] = s[n];
}

// ---- SSE: streaming, destination 16-byte aligned ---------------------------

template <B design>
void stream_sse(byte* d, const byte* s, int64_t n) {
  constexpr int64_t chunk = 0x40000, stride = kSupport.touch_stride;
  for (; n >= chunk; d += chunk, s += chunk, n -= chunk) {
    touch(s, 0, chunk, stride);
    for (int64_t o = 0; o < chunk; o += 16) stream16(d + o, s + o);
  }
  touch(s, n - stride, 0, -stride);
  for (; n >= 16; d += 16, s += 16, n -= 16) stream16(d, s);
  _mm_sfence();
  small<design>(d, s, n);
}

// ---- SSE: ordinary stores, destination 16-byte aligned, source not ----------

template <int k>
void shifted(byte*& d, const byte*& s, int64_t& n) {
  // Five aligned loads around the source make four aligned stores.
  const __m128i* a = (const __m128i*)(s - k);
  __m128i x0 = _mm_load_si128(a);
  for (; n >= 80; a += 4, d += 64, s += 64, n -= 64) {
    const __m128i x1 = _mm_load_si128(a + 1), x2 = _mm_load_si128(a + 2);
    const __m128i x3 = _mm_load_si128(a + 3), x4 = _mm_load_si128(a + 4);
    store16(d, _mm_alignr_epi8(x1, x0, k));
    store16(d + 16, _mm_alignr_epi8(x2, x1, k));
    store16(d + 32, _mm_alignr_epi8(x3, x2, k));
    store16(d + 48, _mm_alignr_epi8(x4, x3, k));
    x0 = x4;
  }
}

// SSE4.2: sources misaligned by whole 4-byte words through aligned loads and
// shifts, the others through unaligned loads.
template <B design>
void misaligned_words(byte*& d, const byte*& s, int64_t& n) {
  if (const int k = addr(s) & 15; k % 4 == 0) {
    store16(d, load16(s));
    d += 16, s += 16, n -= 16;
    if (k == 4) shifted<4>(d, s, n);
    if (k == 8) shifted<8>(d, s, n);
    if (k == 12) shifted<12>(d, s, n);
  }
  for (; n >= 64; d += 64, s += 64, n -= 64)
    for (int o = 0; o < 64; o += 16) store16(d + o, load16(s + o));
}

template <B design>
void misaligned_source(byte* d, const byte* s, int64_t n) {
  if constexpr (design == B::sse3) {
    for (; n >= 64; d += 64, s += 64, n -= 64)
      for (int o = 0; o < 64; o += 16) store16(d + o, _mm_lddqu_si128((const __m128i*)(s + o)));
  } else {
    misaligned_words<design>(d, s, n);
  }
  small<design>(d, s, n);
}

// ---- SSE: ordinary stores, both 16-byte aligned ----------------------------

inline void block64(byte* d, const byte* s) {
  for (int o = 0; o < 64; o += 16) store16(d + o, _mm_load_si128((const __m128i*)(s + o)));
}

template <B design>
void both_aligned(byte* d, const byte* s, int64_t n) {
  // Backward where the source runs just behind the destination within a
  // page (SSE4.2), so that loads do not wait on the stores just made.
  const int64_t delta = (int64_t)(addr(s) & 4095) - (int64_t)(addr(d) & 4095);
  if (design == B::sse3 || (delta > 0 && delta <= 160) || delta < -3936) {
    for (; n >= 64; d += 64, s += 64, n -= 64) block64(d, s);
    if (design == B::sse3) {
      for (; n >= 16; d += 16, s += 16, n -= 16) store16(d, _mm_load_si128((const __m128i*)s));
      small<design>(d, s, n);
      return;
    }
    if (n & 32) piece<32>(d, s), d += 32, s += 32;
    if (n & 16) piece<16>(d, s), d += 16, s += 16;
    if (n & 8) piece<8>(d, s), d += 8, s += 8;
    if (n & 4) piece<4>(d, s), d += 4, s += 4;
    if (n & 2) piece<2>(d, s), d += 2, s += 2;
    if (n & 1) *d = *s;
    return;
  }
  int64_t e = n;
  if (n & 1) e -= 1, d[e] = s[e];
  if (n & 2) e -= 2, piece<2>(d + e, s + e);
  if (n & 4) e -= 4, piece<4>(d + e, s + e);
  if (n & 8) e -= 8, piece<8>(d + e, s + e);
  if (n & 16) e -= 16, piece<16>(d + e, s + e);
  if (n & 32) e -= 32, piece<32>(d + e, s + e);
  for (e -= 64; e >= 0; e -= 64) block64(d + e, s + e);
}

template <B design>
void sse_body(byte* d, const byte* s, int64_t n) {
  if (n < 64) return small<design>(d, s, n);
  bool may_stream = true;
  if (const int64_t mis = addr(d) & 15) {
    piece<16>(d, s);
    d += 16 - mis, s += 16 - mis, n -= 16 - mis;
    if (n < 64) return small<design>(d, s, n);
    may_stream = (addr(s) & 15) != 0;  // both aligned now: no streaming test
  }
  if (may_stream && streams(n)) return stream_sse<design>(d, s, n);
  if (addr(s) & 15) return misaligned_source<design>(d, s, n);
  both_aligned<design>(d, s, n);
}

// ---- AVX ---------------------------------------------------------------------

// Ordinary stores through the service layer's move, whose count is 32-bit.
void move_cached(byte* d, const byte* s, int64_t n) {
  constexpr int64_t most = 0x40000000;
  for (; n > 0; d += most, s += most, n -= most) zeb_serv_move_avx(s, d, (int32_t)(n < most ? n : most));
}

void avx_stream(byte* d, const byte* s, int64_t n) {
  // The first 64 bytes unaligned, then from the 64-byte boundary on.
  if (const int64_t head = (64 - (int64_t)(addr(d) & 63)) & 63) {
    piece<64>(d, s);
    d += head, s += head, n -= head;
  }
  for (; n >= 64; d += 64, s += 64, n -= 64) {
    const __m256i lo = _mm256_loadu_si256((const __m256i*)s), hi = _mm256_loadu_si256((const __m256i*)(s + 32));
    _mm256_stream_si256((__m256i*)d, lo);
    _mm256_stream_si256((__m256i*)(d + 32), hi);
  }
  if (n & 32) _mm256_stream_si256((__m256i*)d, _mm256_loadu_si256((const __m256i*)s)), d += 32, s += 32;
  if (n & 16) stream16(d, s), d += 16, s += 16;
  if (n & 8) piece<8>(d, s), d += 8, s += 8;
  if (n & 4) piece<4>(d, s), d += 4, s += 4;
  if (n & 2) piece<2>(d, s), d += 2, s += 2;
  if (n & 1) *d = *s;
  _mm_sfence();
}

template <B design>
void body(byte* d, const byte* s, int64_t n) {
  if constexpr (design != B::avx) {
    sse_body<design>(d, s, n);
  } else if (streams(n)) {
    avx_stream(d, s, n);
  } else {
    move_cached(d, s, n);
  }
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" void* ZEB_SFX(zeb_dft_sup_copy_body)(const void* source, void* destination, int64_t n) {
  body<kSupport.copy_body>((byte*)destination, (const byte*)source, n);
  return destination;
}

extern "C" int32_t ZEB_SFX(zeb_dft_sup_copy)(const void* source, void* destination, int32_t n) {
  if (!source || !destination) return -8;
  if (n <= 0) return -6;
  if (kSupport.copy_body == B::avx && n <= 0x100000)
    zeb_serv_move_avx(source, destination, n);
  else
    ZEB_SFX(zeb_dft_sup_copy_body)(source, destination, n);
  return 0;
}

extern "C" int32_t ZEB_SFX(zeb_dft_sup_copy_streams)(int64_t n) { return streams(n); }
