// Map SUP_ROWS, builds sse3 ssse3 sse42 avx.
// Row gathers and scatters, one source for the AVX build (32-byte registers
// of four doubles, unaligned on both sides) and the SSE builds (16-byte
// registers; the buffer aligned, the strided side tested once per call).
// One register holds the real or the imaginary parts of one group of L
// points, so L is the register's width in doubles.
#include <immintrin.h>

#include <type_traits>

#include "dft/support/rows.h"
#include "dft/support/support_params.h"
#include "service/build/vec128.h"
#include "service/build/vec256.h"

ZEB_BUILD_NS_BEGIN
namespace rows {

// Four doubles per register, every access unaligned.
struct Quads {
  struct Lanes {
    typedef vec4::pd V;
    static constexpr int L = 4;
    // (re 0..3), (im 0..3) -> (re0, im0, re1, im1), (re2, im2, re3, im3).
    static void interleave(V& a, V& b) {
      const V lo = vec4::evens(a, b), hi = vec4::odds(a, b);
      a = vec4::join<0, 0>(lo, hi);
      b = vec4::join<1, 1>(lo, hi);
    }
  };
  struct Any {
    static Lanes::V ld(const double* p) { return vec4::ldu(p); }
    static void st(double* p, Lanes::V v) { vec4::stu(p, v); }
  };
  typedef Any Buffer;
  typedef Any StridedAligned;
  typedef Any StridedLoose;
  static bool aligned(const void*, const void*) { return true; }
  struct Streamed {  // 32-byte aligned
    static void st(double* p, Lanes::V v) { vec4::stream(p, v); }
  };
};
// Two doubles per register, the buffer aligned.
struct Pairs {
  struct Lanes {
    typedef __m128d V;
    static constexpr int L = 2;
    // (re0, re1), (im0, im1) -> (re0, im0), (re1, im1).
    static void interleave(V& a, V& b) {
      const V lo = vec::lows(a, b);
      b = vec::highs(a, b);
      a = lo;
    }
  };
  typedef vec::AlignedPairs Buffer;
  typedef vec::AlignedPairs StridedAligned;
  // Off a 16-byte boundary: unaligned loads, stores in 8-byte halves.
  struct StridedLoose {
    static Lanes::V ld(const double* p) { return vec::UnalignedPairs::ld(p); }
    static void st(double* p, Lanes::V v) { vec::HalfPairs::st(p, v); }
  };
  static bool aligned(const void* a, const void* b) { return vec::aligned16(a, b); }
  struct Streamed {  // 16-byte aligned
    static void st(double* p, Lanes::V v) { vec::stream(p, v); }
  };
};
// The AVX build's registers hold four doubles, the others' two.
typedef std::conditional_t<vec4::kWide, Quads, Pairs> Width;
typedef Width::Lanes Lanes;
typedef Width::Buffer Buffer;
typedef Width::StridedAligned StridedAligned;
typedef Width::StridedLoose StridedLoose;
typedef Width::Streamed Streamed;
inline bool aligned(const void* a, const void* b) { return Width::aligned(a, b); }

constexpr int L = Lanes::L;
typedef Lanes::V V;
static_assert(L == kSupport.block_lanes, "the buffer's groups are the blocked passes' groups");

// Every row is copied a register at a time; doubles past the last whole
// group, which no driver passes, go one by one.
inline int64_t whole_groups(int64_t n) { return n - n % L; }

// Rows a gather requests ahead of the one it copies.  The rows of a block
// lie a power of two apart, so they share cache sets: a few rows ahead keeps
// several misses in flight without evicting the lines not yet copied.
constexpr int64_t kAhead = 4;

inline void request_row(const double* s, int64_t doubles) {
  for (int64_t i = 0; i < doubles; i += 8) _mm_prefetch((const char*)(s + i), _MM_HINT_T0);
}

template <class Strided>
void gather(const double* src, double* dst, int64_t stride, int64_t rows, int64_t len) {
  const int64_t full = whole_groups(2 * len);
  for (int64_t r = 0; r < kAhead && r < rows; ++r) request_row(src + 2 * r * stride, 2 * len);
  for (int64_t r = 0; r < rows; ++r, dst += 2 * len) {
    const double* s = src + 2 * r * stride;
    if (r + kAhead < rows) request_row(s + 2 * kAhead * stride, 2 * len);
    for (int64_t i = 0; i < full; i += L) Buffer::st(dst + i, Strided::ld(s + i));
    for (int64_t i = full; i < 2 * len; ++i) dst[i] = s[i];
  }
}

template <class Strided>
void scatter(double* dst, const double* src, int64_t stride, int64_t rows, int64_t len, bool convert) {
  const int64_t full = whole_groups(len);
  for (int64_t r = 0; r < rows; ++r, src += 2 * len) {
    double* d = dst + 2 * r * stride;
    for (int64_t i = 0; i < 2 * full; i += 2 * L) {  // one group of L points
      V a = Buffer::ld(src + i), b = Buffer::ld(src + i + L);
      if (convert) Lanes::interleave(a, b);
      Strided::st(d + i, a);
      Strided::st(d + i + L, b);
    }
    for (int64_t i = 2 * full; i < 2 * len; ++i) d[i] = src[i];
  }
}

template <class Strided>
void split_gather(const double* re, const double* im, double* dst, int64_t stride, int64_t rows, int64_t len) {
  const int64_t full = whole_groups(len);
  for (int64_t r = 0; r < rows; ++r, dst += 2 * len) {
    const double* sr = re + r * stride;
    const double* si = im + r * stride;
    for (int64_t j = 0; j < full; j += L) {
      Buffer::st(dst + 2 * j, Strided::ld(sr + j));
      Buffer::st(dst + 2 * j + L, Strided::ld(si + j));
    }
    for (int64_t j = full; j < len; ++j) {
      dst[2 * j] = sr[j];
      dst[2 * j + 1] = si[j];
    }
  }
}

template <class Strided>
void split_scatter(double* re, double* im, const double* src, int64_t stride, int64_t rows, int64_t len) {
  const int64_t full = whole_groups(len);
  for (int64_t r = 0; r < rows; ++r, src += 2 * len) {
    double* dr = re + r * stride;
    double* di = im + r * stride;
    for (int64_t j = 0; j < full; j += L) {
      Strided::st(dr + j, Buffer::ld(src + 2 * j));
      Strided::st(di + j, Buffer::ld(src + 2 * j + L));
    }
    for (int64_t j = full; j < len; ++j) {
      dr[j] = src[2 * j];
      di[j] = src[2 * j + 1];
    }
  }
}

}  // namespace rows
ZEB_BUILD_NS_END

namespace rows = ZEB_BUILD_NS::rows;

extern "C" void ZEB_SFX(zeb_dft_sup_gather_rows)(const double* src, double* dst, int32_t stride, int32_t n_rows,
                                                 int32_t len) {
  if (rows::aligned(src, src))
    rows::gather<rows::StridedAligned>(src, dst, stride, n_rows, len);
  else
    rows::gather<rows::StridedLoose>(src, dst, stride, n_rows, len);
}

extern "C" void ZEB_SFX(zeb_dft_sup_scatter_rows)(double* dst, const double* src, int32_t stride, int32_t n_rows,
                                                  int32_t len, int32_t convert) {
  if (rows::aligned(dst, dst))
    rows::scatter<rows::StridedAligned>(dst, src, stride, n_rows, len, convert != 0);
  else
    rows::scatter<rows::StridedLoose>(dst, src, stride, n_rows, len, convert != 0);
}

extern "C" void ZEB_SFX(zeb_dft_sup_stream_rows)(double* dst, const double* src, int32_t stride, int32_t n_rows,
                                                 int32_t len) {
  rows::scatter<rows::Streamed>(dst, src, stride, n_rows, len, false);
  _mm_sfence();
}

extern "C" void ZEB_SFX(zeb_dft_sup_split_gather_rows)(const double* re, const double* im, double* dst,
                                                       int32_t stride, int32_t n_rows, int32_t len) {
  if (rows::aligned(re, im))
    rows::split_gather<rows::StridedAligned>(re, im, dst, stride, n_rows, len);
  else
    rows::split_gather<rows::StridedLoose>(re, im, dst, stride, n_rows, len);
}

extern "C" void ZEB_SFX(zeb_dft_sup_split_scatter_rows)(double* re, double* im, const double* src, int32_t stride,
                                                        int32_t n_rows, int32_t len) {
  if (rows::aligned(re, im))
    rows::split_scatter<rows::StridedAligned>(re, im, src, stride, n_rows, len);
  else
    rows::split_scatter<rows::StridedLoose>(re, im, src, stride, n_rows, len);
}
