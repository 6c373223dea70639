// Twiddle set-up of the parallel power-of-two drivers: one buffer per
// length, shared by every part count and both directions (ppow2_plans.h).
#include <cmath>

#include "dft/ppow2/ppow2.h"
#include "dft/ppow2/ppow2_plans.h"
#include "service/service.h"

namespace zeb_ppow2 {
namespace {

constexpr bool plans_cover_their_lengths() {
  for (int k = kMinLog2; k <= kMaxLog2; ++k) {
    int64_t n = plan_of(k).outer;
    for (int j = 0; j < plan_of(k).levels; ++j) n *= plan_of(k).radix[j];
    if (n != int64_t{1} << k) return false;
  }
  return true;
}
static_assert(plans_cover_their_lengths(), "every plan row multiplies out to its length");

// Rows of `cols` entries w_L(r c), r < rows, c < cols, at `t`.  The index
// product is taken in 32-bit integers (it stays below L <= 2^26).
void fill(double* t, int64_t rows, int cols, int64_t length) {
  const double step = 6.283185307179586 / static_cast<double>(length);
  for (int64_t r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c, t += 2) {
      const double a = static_cast<double>(static_cast<int32_t>(r) * c) * step;
      t[0] = std::cos(a);
      t[1] = std::sin(a);
    }
}

int32_t setup(dfti_descriptor* d, int log2n) {
  const Plan& p = plan_of(log2n);
  const Layout l = layout_of(log2n);
  void* block = zeb_serv_malloc(static_cast<uint64_t>(l.entries) * 16, 16);
  d->twiddle_buffer = static_cast<zeb_dft_pow2par_twiddle_buffer*>(block);
  if (!block) return 1;
  double* t = static_cast<double*>(block);
  const int64_t n = int64_t{1} << log2n;
  fill(t, n / p.outer, p.outer, n);
  for (int j = 1; j < p.levels; ++j) fill(t + 2 * l.level_offset[j], l.sub_length[j - 1], p.radix[j], l.sub_length[j]);
  return 0;
}

}  // namespace
}  // namespace zeb_ppow2

extern "C" int64_t zeb_dft_pow2par_twiddle_bytes(int32_t log2n) {
  if (log2n < zeb_ppow2::kMinLog2 || log2n > zeb_ppow2::kMaxLog2) return 0;
  return zeb_ppow2::layout_of(log2n).entries * 16;
}

#define ZEB_PPOW2_SETUP(K, L, N) \
  extern "C" int32_t zeb_dft_dft_##N##_##K##p_twiddle_setup(dfti_descriptor* d) { return zeb_ppow2::setup(d, L); }
ZEB_PPOW2_LENGTHS(ZEB_PPOW2_SETUP, 8)
ZEB_PPOW2_LENGTHS(ZEB_PPOW2_SETUP, 4)
ZEB_PPOW2_LENGTHS(ZEB_PPOW2_SETUP, 2)
