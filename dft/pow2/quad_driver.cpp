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
};

// Every element to its bit-reversed position over k bits: the block of
// columns 32i .. 32i + 31 of the 32 x N/32 matrix, reversed as a 1024-point
// vector, belongs in the columns of its partner block.
void bit_reverse(const double* in, double* out, int k, const int32_t* table, double* work) {
  const int64_t n = int64_t(1) << k, row = n / kCols, blocks = n / kRevBlock;
  const int32_t* pairs = table + blocks;
  double* a = work;
  double* b = work + 2 * kRevBlock;
  if (in != out && k < 23) {
    for (int64_t i = 0; i < blocks; ++i) {
      ZEB_SFX(zeb_dft_sup_gather_rows)(in + 2 * table[i], a, (int32_t)row, kCols, kCols);
      ZEB_SFX(zeb_dft_sup_bitrev_block_z)(a, kRevBlock, pairs);
      ZEB_SFX(zeb_dft_sup_scatter_rows)(out + 2 * kCols * i, a, (int32_t)row, kCols, kCols, 0);
    }
    return;
  }
  if (in != out)  // larger arrays: copied first, then permuted in place
    for (int64_t done = 0; done < 16 * n; done += kCopyPiece)
      ZEB_SFX(zeb_dft_sup_copy)((const char*)in + done, (char*)out + done,
                                16 * n - done < kCopyPiece ? 16 * n - done : kCopyPiece);
  for (int64_t i = 0; i < blocks; ++i) {
    const int64_t c = kCols * i, p = table[i];
    if (c > p) continue;  // done with its partner
    ZEB_SFX(zeb_dft_sup_gather_rows)(out + 2 * c, a, (int32_t)row, kCols, kCols);
    ZEB_SFX(zeb_dft_sup_bitrev_block_z)(a, kRevBlock, pairs);
    if (c == p) {
      ZEB_SFX(zeb_dft_sup_scatter_rows)(out + 2 * c, a, (int32_t)row, kCols, kCols, 0);
      continue;
    }
    ZEB_SFX(zeb_dft_sup_gather_rows)(out + 2 * p, b, (int32_t)row, kCols, kCols);
    ZEB_SFX(zeb_dft_sup_bitrev_block_z)(b, kRevBlock, pairs);
    ZEB_SFX(zeb_dft_sup_scatter_rows)(out + 2 * p, a, (int32_t)row, kCols, kCols, 0);
    ZEB_SFX(zeb_dft_sup_scatter_rows)(out + 2 * c, b, (int32_t)row, kCols, kCols, 0);
  }
}

// One level of order k at recursion depth d on data in bit-reversed order:
// the sub-transforms, then the block passes; the outermost level's scatter
// turns the quad-split layout back into interleaved pairs.
template <bool fwd>
void level(const zeb_dft_cpow2_plan* p, double* data, int k, int depth, double* work) {
  const int k1 = zeb_pow2_split_rows(k), k2 = k - k1;
  const int64_t rows = int64_t(1) << k1, len = int64_t(1) << k2;
  const bool scaled = fwd ? p->forward_scaled : p->backward_scaled;
  for (int64_t r = 0; r < rows; ++r) {
    double* sub = data + 2 * r * len;
    if (k2 > kPow2.one_call_to) {
      level<fwd>(p, sub, k2, depth + 1, work);
    } else {
      dir<fwd>::sub(sub, len, p->twiddle_table, work);
      if (scaled) ZEB_SFX(zeb_dft_prim_scale_vector)(p->scale, sub, (int32_t)(2 * len));
    }
  }
  const double* tw = (const double*)p->level_twiddles[depth];
  for (int64_t c0 = 0; c0 < len; c0 += kCols) {
    ZEB_SFX(zeb_dft_sup_gather_rows)(data + 2 * c0, work, (int32_t)len, (int32_t)rows, kCols);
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
    ZEB_SFX(zeb_dft_sup_scatter_rows)(data + 2 * c0, work, (int32_t)len, (int32_t)rows, kCols, depth == 0);
  }
}

template <bool fwd>
void driver(const zeb_dft_cpow2_plan* p, const double* in, double* out, int k, void* work) {
  bit_reverse(in, out, k, p->bitrev_table, (double*)work);
  level<fwd>(p, out, k, 0, (double*)work);
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" void ZEB_SFX(zeb_dft_cpow2_driver_fwd)(const zeb_dft_cpow2_plan* p, const double* in, double* out,
                                                  int32_t k, void* work) {
  driver<true>(p, in, out, k, work);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_driver_bwd)(const zeb_dft_cpow2_plan* p, const double* in, double* out,
                                                  int32_t k, void* work) {
  driver<false>(p, in, out, k, work);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_driver_rec_fwd)(const zeb_dft_cpow2_plan* p, double* data, int32_t k,
                                                      int32_t depth, void* work) {
  level<true>(p, data, k, depth, (double*)work);
}
extern "C" void ZEB_SFX(zeb_dft_cpow2_driver_rec_bwd)(const zeb_dft_cpow2_plan* p, double* data, int32_t k,
                                                      int32_t depth, void* work) {
  level<false>(p, data, k, depth, (double*)work);
}
