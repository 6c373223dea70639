// Map POW2_CONJ_SUBTRACT, builds sse2.
// The conjugating copy of the build that forms -im as 0 - im, so that a zero
// imaginary part comes out as +0 where the other builds' sign flip gives -0:
// four complex values per step, then the rest one at a time.  Element by
// element, so the source may also be the destination.
#include <cstring>

#include "dft/support/complex_loops.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
namespace {

// Callers may pass arrays that are not 8-byte aligned (the other builds'
// copies take any address), so each value moves through memcpy.
inline double load(const double* p) {
  double v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline void store(double* p, double v) { std::memcpy(p, &v, sizeof v); }

inline void conj_one(const double* s, double* d, uint32_t i) {
  const double re = load(s + 2 * i);
  const double im = load(s + 2 * i + 1);
  store(d + 2 * i, re);
  store(d + 2 * i + 1, 0.0 - im);
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" void ZEB_SFX(zeb_dft_sup_conj_copy_body)(const double* source, double* destination, uint32_t n) {
  uint32_t i = 0;
  for (; n - i >= 4; i += 4)
    for (uint32_t k = 0; k < 4; ++k) conj_one(source, destination, i + k);
  for (; i < n; ++i) conj_one(source, destination, i);
}
