// Map PASSES_LANE_SWAP, builds sse3 avx.
// The lane swap after the last pass, in the builds its map names: pair
// blocks back to plain values.
#include "dft/passes/mixed_loops.h"
#include "service/build/vec128.h"
#include "service/build/vec256.h"

using namespace ZEB_BUILD_NS;

// Pair blocks (re e, re e+1, im e, im e+1) back to plain values: n / 2 whole
// blocks; an odd n leaves its last value, which has no partner, alone.
extern "C" void ZEB_SFX(zeb_dft_cmix_lane_swap)(double* a, int32_t n) {
  const long blocks = n <= 0 ? 0 : (long)n / 2;
  long b = 0;
  if constexpr (kWide)
    for (; b + 2 <= blocks; b += 2) {
      double* x = a + 4 * b;
      const vec4::pd re = v4_join(x, x + 4), im = v4_join(x + 2, x + 6);
      v4_part(x, x + 4, vec4::evens(re, im));
      v4_part(x + 2, x + 6, vec4::odds(re, im));
    }
  for (; b < blocks; ++b) {
    __m128d x = vec::ldu(a + 4 * b), y = vec::ldu(a + 4 * b + 2);
    vec::stu(a + 4 * b, vec::lows(x, y));
    vec::stu(a + 4 * b + 2, vec::highs(x, y));
  }
}
