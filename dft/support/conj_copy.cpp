// Map SUP_COPY, builds sse3 ssse3 sse42 avx.
// The conjugating copy: 16-byte units XORed with a sign mask and stored
// aligned.  A destination 8 bytes off a 16-byte boundary is shifted by one
// double (the first real part copied, the last imaginary part negated apart),
// so that each unit holds one element's imaginary part and the next one's
// real part and the mask moves to the unit's first half.
#include <string.h>

#include "dft/support/complex_loops.h"
#include "dft/support/support_params.h"
#include "service/build/build.h"
#include "service/build/vec128.h"

ZEB_BUILD_NS_BEGIN
namespace {

using namespace vec;

void one_at_a_time(const double* s, double* d, uint64_t n, pd mask) {
  for (uint64_t i = 0; i < n; ++i) UnalignedPairs::st(d + 2 * i, vec::flip(UnalignedPairs::ld(s + 2 * i), mask));
}

// d 16-byte aligned.
template <class Source>
void units(const double* s, double* d, uint64_t n, pd mask) {
  constexpr uint64_t B = kSupport.conj_block;
  uint64_t i = 0;
  for (; i + B <= n; i += B) {
    pd v[B];
    for (uint64_t k = 0; k < B; ++k) v[k] = vec::flip(Source::ld(s + 2 * (i + k)), mask);
    for (uint64_t k = 0; k < B; ++k) AlignedPairs::st(d + 2 * (i + k), v[k]);
  }
  one_at_a_time(s + 2 * i, d + 2 * i, n - i, mask);
}

// Sources off a 16-byte boundary: two 8-byte loads per unit on the builds
// with 4-unit blocks, one 16-byte load on the others and wherever the source
// is not even 8-byte aligned.
void aligned_units(const double* s, double* d, uint64_t n, pd mask) {
  const uintptr_t place = (uintptr_t)s & 15;
  if (place == 0)
    units<AlignedPairs>(s, d, n, mask);
  else if (place == 8 && kSupport.conj_block == 4)
    units<HalfPairs>(s, d, n, mask);
  else
    units<UnalignedPairs>(s, d, n, mask);
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" void ZEB_SFX(zeb_dft_sup_conj_copy_body)(const double* source, double* destination, uint32_t n) {
  if (n == 0) return;
  const pd imaginary = vec::set(0.0, -0.0);
  const uintptr_t place = (uintptr_t)destination & 15;
  if (place == 0) return aligned_units(source, destination, n, imaginary);
  if (place == 8) {
    const uint64_t last = 2 * (uint64_t)n - 1;
    double first, im;  // the source need not be 8-byte aligned
    memcpy(&first, source, 8);
    memcpy(&im, source + last, 8);
    destination[0] = first;
    destination[last] = -im;  // the sign bit alone, as the XOR
    return aligned_units(source + 1, destination + 1, n - 1, vec::set(-0.0, 0.0));
  }
  one_at_a_time(source, destination, n, imaginary);
}
