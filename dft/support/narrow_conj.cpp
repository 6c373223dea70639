// Map SUP_NARROW_CONJ, builds sse3 ssse3.
// Conjugation of complex singles and of complex 16-bit integers, element
// moves no transform calls: plain loops over bit operations, which the
// compiler vectorizes with the build's instructions.
#include <string.h>

#include "dft/support/complex_loops.h"
#include "dft/support/sign_flip.h"
#include "dft/support/support_params.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
namespace {

// -x with signed saturation: the complement plus one, -32768 to 32767.
inline int16_t negate_saturated(int16_t x) { return x == INT16_MIN ? INT16_MAX : static_cast<int16_t>(-x); }

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" void ZEB_SFX(zeb_dft_sup_conj_c_inplace)(float* c, uint32_t n) {
  for (uint64_t i = 0; i < n; ++i) flip(c + 2 * i + 1);
}
extern "C" void ZEB_SFX(zeb_dft_sup_conj_copy_c)(const float* source, float* destination, uint32_t n) {
  memcpy(destination, source, 8 * (uint64_t)n);
  for (uint64_t i = 0; i < n; ++i) flip(destination + 2 * i + 1);
}
extern "C" void ZEB_SFX(zeb_dft_sup_conj_ci16_inplace)(int16_t* w, uint32_t n) {
  for (uint64_t i = 0; i < n; ++i) w[2 * i + 1] = negate_saturated(w[2 * i + 1]);
}
extern "C" void ZEB_SFX(zeb_dft_sup_conj_copy_ci16)(const int16_t* source, int16_t* destination, uint32_t n) {
  for (uint64_t i = 0; i < n; ++i)
    destination[2 * i] = source[2 * i], destination[2 * i + 1] = negate_saturated(source[2 * i + 1]);
}
extern "C" void ZEB_SFX(zeb_dft_sup_mirror_conj_ci16)(const int16_t* source, int16_t* first, int16_t* second,
                                                      uint32_t n) {
  for (uint64_t i = 0; i < n; ++i) {
    const uint64_t m = n - 1 - i;
    first[2 * i] = source[2 * i], first[2 * i + 1] = source[2 * i + 1];
    second[2 * i] = source[2 * m], second[2 * i + 1] = negate_saturated(source[2 * m + 1]);
  }
}
