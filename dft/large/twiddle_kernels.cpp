// The chirp-twiddle block kernels: w column vectors of `rows` values times
// their twiddles, written transposed into rows of the work matrix.  The
// fixed-width members have their width built in so the column loop unrolls.
#include "dft/large/twiddle_arith.h"

ZEB_BUILD_NS_BEGIN
namespace {

// Row by row, so that each destination row receives w adjacent values.
template <int64_t W>
void block(int64_t w, int64_t rows, const double* src, int64_t sld, double* dst, int64_t dld,
           const zeb_dft_big2f_plan_record* plan, int64_t doubled_k0, int64_t direction) {
  const int64_t width = W > 0 ? W : w;
  const double* c = zeb_dft_big2f_chirp(plan);
  const int64_t k0 = doubled_k0 / 2;
  const bool forward = direction == 1;
  for (int64_t r = 0; r < rows; ++r)
    for (int64_t j = 0; j < width; ++j)
      big2f::twiddle(c, r, k0 + j, forward, src + 2 * (j * sld + r), dst + 2 * (r * dld + j));
}

}  // namespace
ZEB_BUILD_NS_END

#define ZEB_BIG2F_TWIDDLE_DEFINE(name, W)                                                              \
  extern "C" void ZEB_SFX(zeb_dft_big2f_twiddle_##name)(int64_t w, int64_t rows, const double* src,     \
                                                        int64_t sld, double* dst, int64_t dld,          \
                                                        const zeb_dft_big2f_plan_record* plan,          \
                                                        int64_t doubled_k0, int64_t direction) {        \
    ZEB_BUILD_NS::block<W>(w, rows, src, sld, dst, dld, plan, doubled_k0, direction);                  \
  }
ZEB_BIG2F_TWIDDLE_DEFINE(kernel1, 2)
ZEB_BIG2F_TWIDDLE_DEFINE(kernel2, 4)
ZEB_BIG2F_TWIDDLE_DEFINE(kernel3, 8)
ZEB_BIG2F_TWIDDLE_DEFINE(kernel5, 0)
