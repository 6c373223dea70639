// Map SUP_MUL_Z_BODY, builds sse3.
// The complex multiply loops, SSE3 code shared by the SSE builds: each
// product by one add-subtract of (a c, b c) and (b d, a d).  Outputs longer
// than the caches are written with non-temporal stores and fenced before the
// loop returns, so that they are visible to the thread that reads them next.
#include <pmmintrin.h>

#include "dft/support/complex_loops.h"
#include "dft/support/support_params.h"
#include "service/build/build.h"
#include "service/build/vec128.h"

ZEB_BUILD_NS_BEGIN
namespace {

using namespace vec;

struct StreamPairs {  // 16-byte aligned addresses
  static void st(double* p, pd v) { vec::stream(p, v); }
};

// (a + ib)(c + id) = (a c - b d, b c + a d)
inline pd product(const double* x, const double* y) {
  const pd a_b = UnalignedPairs::ld(x), c_d = UnalignedPairs::ld(y);
  return vec::addsub(mul(a_b, vec::dup_lo(c_d)), mul(swap(a_b), vec::dup_hi(c_d)));
}

// Pairs of elements, then the last one when n is odd.
template <class Out>
void products(const double* x, const double* y, double* z, int32_t n) {
  const int64_t pairs = n / 2;
  for (int64_t i = 0; i < 4 * pairs; i += 4) {
    const pd p0 = product(x + i, y + i), p1 = product(x + i + 2, y + i + 2);
    Out::st(z + i, p0);
    Out::st(z + i + 2, p1);
  }
  if (n & 1) Out::st(z + 4 * pairs, product(x + 4 * pairs, y + 4 * pairs));
}

// Ordinary or streaming stores into z.
void multiply(const double* x, const double* y, double* z, int32_t n, bool stream) {
  if (n < 1) return;
  if (stream) {
    products<StreamPairs>(x, y, z, n);
    _mm_sfence();
  } else if (((uintptr_t)z & 15) == 0) {
    products<AlignedPairs>(x, y, z, n);
  } else if (((uintptr_t)z & 7) == 0) {
    products<HalfPairs>(x, y, z, n);
  } else {
    products<UnalignedPairs>(x, y, z, n);
  }
}

bool aligned(const void* p, uintptr_t a) { return ((uintptr_t)p & (a - 1)) == 0; }

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" void ZEB_SFX(zeb_dft_util_mul_z_inplace_body)(const double* x, double* y, int32_t n) {
  multiply(x, y, y, n, aligned(y, 16) && aligned(x, 8) && n / 2 > 0x4000);
}

extern "C" void ZEB_SFX(zeb_dft_util_mul_z_body)(const double* x, const double* y, double* z, int32_t n) {
  multiply(x, y, z, n, aligned(z, 16) && (aligned(x, 16) || aligned(y, 16)) && n / 2 > 0x2AAA);
}
