// The blocked driver of the large power-of-two orders: a decimation-in-time
// transform arranged for caches.  The whole array is put into bit-reversed
// order 32 x 32 blocks at a time, 2^k1 contiguous sub-transforms run with
// the sub-transform kernel (or split again), and each level combines them
// with radix-8 and radix-4 passes over blocks of 32 columns gathered into
// the work area, so every bit of a level is combined while the block stays
// in cache and the level's twiddles stream strictly forwards.
#include <stdint.h>

#include "dft/pow2/cpow2.h"
#include "dft/pow2/pow2_params.h"
#include "dft/support/bitrev.h"
#include "dft/support/blocked_passes.h"
#include "dft/support/large_copy.h"
#include "dft/support/rows.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
namespace {

constexpr int kCols = 32;        // columns of a block pass, points of a bit-reversal block side
constexpr int64_t kRevBlock = kCols * kCols;
constexpr int64_t kCopyPiece = int64_t(1) << 27;  // bytes per call of the large copy

// The forward or the backward members of the routines a direction calls.
template <bool fwd>
struct dir {
  static constexpr auto r4 = fwd ? ZEB_SFX(zeb_dft_sup_block_r4_fwd) : ZEB_SFX(zeb_dft_sup_block_r4_bwd);
  static constexpr auto r8 = fwd ? ZEB_SFX(zeb_dft_sup_block_r8_fwd) : ZEB_SFX(zeb_dft_sup_block_r8_bwd);
  static constexpr auto sub = fwd ? ZEB_SFX(zeb_dft_cpow2_subkernel_fwd) : ZEB_SFX(zeb_dft_cpow2_subkernel_bwd);
  static constexpr auto split_sub =
      fwd ? ZEB_SFX(zeb_dft_cpow2_split_subkernel_fwd) : ZEB_SFX(zeb_dft_cpow2_split_subkernel_bwd);
};

// Every element of one array to its bit-reversed position over k bits: the
// block of columns 32i .. 32i + 31 of the 32 x N/32 matrix, reversed as a
// 1024-element vector, belongs in the columns of its partner block.  An
// element is `unit` doubles (2: a complex value; 1: one part of split data)
// and rows move as 16-byte units.
struct plane {
  const double* in;
  double* out;
  int unit;
};

void bit_reverse(const plane& q, int k, const int32_t* table, double* work) {
  const int64_t n = int64_t(1) << k, blocks = n / kRevBlock;
  const int32_t stride = (int32_t)(n / kCols * q.unit / 2), len = kCols * q.unit / 2;
  const int32_t* pairs = table + blocks;
  double* a = work;
  double* b = work + 2 * kRevBlock;
  auto gather = [&](const double* from, int64_t c, double* buf) {
    ZEB_SFX(zeb_dft_sup_gather_rows)(from + q.unit * c, buf, stride, kCols, len);
    if (q.unit == 2)
      ZEB_SFX(zeb_dft_sup_bitrev_block_z)(buf, kRevBlock, pairs);
    else
      ZEB_SFX(zeb_dft_sup_bitrev_block_split)(buf, kRevBlock, pairs);
  };
  auto scatter = [&](int64_t c, const double* buf) {
    ZEB_SFX(zeb_dft_sup_scatter_rows)(q.out + q.unit * c, buf, stride, kCols, len, 0);
  };
  if (q.in != q.out && k < 23) {
    for (int64_t i = 0; i < blocks; ++i) {
      gather(q.in, table[i], a);
      scatter(kCols * i, a);
    }
    return;
  }
  if (q.in != q.out)  // larger arrays: copied first, then permuted in place
    for (int64_t done = 0, bytes = 8 * q.unit * n; done < bytes; done += kCopyPiece)
      ZEB_SFX(zeb_dft_sup_copy)((const char*)q.in + done, (char*)q.out + done,
                                bytes - done < kCopyPiece ? bytes - done : kCopyPiece);
  for (int64_t i = 0; i < blocks; ++i) {
    const int64_t c = kCols * i, p = table[i];
    if (c > p) continue;  // done with its partner
    gather(q.out, c, a);
    if (c == p) {
      scatter(c, a);
      continue;
    }
    gather(q.out, p, b);
    scatter(p, a);
    scatter(c, b);
  }
}

// The caller's data as the driver moves it, point p on: interleaved values,
// whose sub-transforms stay in the quad-split layout until the outermost
// level's scatter turns them back into pairs; or two split arrays, kept in
// natural order between the levels.  Rows gather into and scatter from the
// blocked layout of the block passes.
struct pairs_data {
  double* d;
  pairs_data at(int64_t p) const { return {d + 2 * p}; }
  void bit_reverse_from(const pairs_data& in, int k, const int32_t* table, double* work) const {
    bit_reverse(plane{in.d, d, 2}, k, table, work);
  }
  void gather(double* buf, int64_t stride, int64_t rows, int64_t len) const {
    ZEB_SFX(zeb_dft_sup_gather_rows)(d, buf, (int32_t)stride, (int32_t)rows, (int32_t)len);
  }
  void scatter(const double* buf, int64_t stride, int64_t rows, int64_t len, bool outermost) const {
    ZEB_SFX(zeb_dft_sup_scatter_rows)(d, buf, (int32_t)stride, (int32_t)rows, (int32_t)len, outermost);
  }
  template <bool fwd>
  void sub(int64_t len, const void* tw, double* work) const { dir<fwd>::sub(d, len, tw, work); }
  void scale(double f, int64_t len) const { ZEB_SFX(zeb_dft_prim_scale_vector)(f, d, (int32_t)(2 * len)); }
};
struct split_data {
  double *re, *im;
  split_data at(int64_t p) const { return {re + p, im + p}; }
  // Each part on its own, so one may be in place and the other not.
  void bit_reverse_from(const split_data& in, int k, const int32_t* table, double* work) const {
    bit_reverse(plane{in.re, re, 1}, k, table, work);
    bit_reverse(plane{in.im, im, 1}, k, table, work);
  }
  void gather(double* buf, int64_t stride, int64_t rows, int64_t len) const {
    ZEB_SFX(zeb_dft_sup_split_gather_rows)(re, im, buf, (int32_t)stride, (int32_t)rows, (int32_t)len);
  }
  void scatter(const double* buf, int64_t stride, int64_t rows, int64_t len, bool) const {
    ZEB_SFX(zeb_dft_sup_split_scatter_rows)(re, im, buf, (int32_t)stride, (int32_t)rows, (int32_t)len);
  }
  template <bool fwd>
  void sub(int64_t len, const void* tw, double* work) const { dir<fwd>::split_sub(re, im, len, tw, work); }
  void scale(double f, int64_t len) const {
    ZEB_SFX(zeb_dft_prim_scale_vector)(f, re, (int32_t)len);
    ZEB_SFX(zeb_dft_prim_scale_vector)(f, im, (int32_t)len);
  }
};

// One level of order k at recursion depth d on data in bit-reversed order:
// the sub-transforms, each scaled once, then the block passes.
template <bool fwd, class Data>
void level(const zeb_dft_cpow2_plan* p, const Data& data, int k, int depth, double* work) {
  const int k1 = zeb_pow2_split_rows(k), k2 = k - k1;
  const int64_t rows = int64_t(1) << k1, len = int64_t(1) << k2;
  const bool scaled = fwd ? p->forward_scaled : p->backward_scaled;
  for (int64_t r = 0; r < rows; ++r) {
    const Data sub = data.at(r * len);
    if (k2 > kPow2.one_call_to) {
      level<fwd>(p, sub, k2, depth + 1, work);
    } else {
      sub.template sub<fwd>(len, p->twiddle_table, work);
      if (scaled) sub.scale(p->scale, len);
    }
  }
  const double* tw = (const double*)p->level_twiddles[depth];
  for (int64_t c0 = 0; c0 < len; c0 += kCols) {
    data.at(c0).gather(work, len, rows, kCols);
    int64_t h = kCols, g = rows;
    for (int off = 0; off < k1;) {
      const int left = k1 - off;
      if (left == 2 || left == 4 || left == 6) {
        g /= 4;
        dir<fwd>::r4(work, work, (int32_t)h, (int32_t)g, tw);
        tw += 2 * (g == 1 ? h : 3 * h);
        h *= 4;
        off += 2;
      } else {
        g /= 8;
        dir<fwd>::r8(work, work, (int32_t)h, (int32_t)g, tw);
        tw += 2 * 7 * h;
        h *= 8;
        off += 3;
      }
    }
    data.at(c0).scatter(work, len, rows, kCols, depth == 0);
  }
}

template <bool fwd, class Data>
void driver(const zeb_dft_cpow2_plan* p, const Data& in, const Data& out, int k, void* work) {
  out.bit_reverse_from(in, k, p->bitrev_table, (double*)work);
  level<fwd>(p, out, k, 0, (double*)work);
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" void ZEB_SFX(zeb_dft_cpow2_driver_fwd)(const zeb_dft_cpow2_plan* p, const double* in, double* out,
                                                  int32_t k, void* work) {
  driver<true>(p, pairs_data{(double*)in}, pairs_data{out}, k, work);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_driver_bwd)(const zeb_dft_cpow2_plan* p, const double* in, double* out,
                                                  int32_t k, void* work) {
  driver<false>(p, pairs_data{(double*)in}, pairs_data{out}, k, work);
}
extern "C" void ZEB_SFX(zeb_dft_csplit_pow2_driver_fwd)(const zeb_dft_cpow2_plan* p, const double* ir,
                                                        const double* ii, double* or_, double* oi, int32_t k,
                                                        void* work) {
  driver<true>(p, split_data{(double*)ir, (double*)ii}, split_data{or_, oi}, k, work);
}
extern "C" void ZEB_SFX(zeb_dft_csplit_pow2_driver_bwd)(const zeb_dft_cpow2_plan* p, const double* ir,
                                                        const double* ii, double* or_, double* oi, int32_t k,
                                                        void* work) {
  driver<false>(p, split_data{(double*)ir, (double*)ii}, split_data{or_, oi}, k, work);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_driver_rec_fwd)(const zeb_dft_cpow2_plan* p, double* data, int32_t k,
                                                      int32_t depth, void* work) {
  level<true>(p, pairs_data{data}, k, depth, (double*)work);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_driver_rec_bwd)(const zeb_dft_cpow2_plan* p, double* data, int32_t k,
                                                      int32_t depth, void* work) {
  level<false>(p, pairs_data{data}, k, depth, (double*)work);
}
