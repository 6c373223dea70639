// The engine's decomposition choice: which lengths have codelets, the first
// radix of a decimation step and the kernel index a decomposed node runs.
#include "dft/engine/mr_direct.h"
#include "dft/engine/mr_nodes.h"

namespace {

// The candidate radices in the order they are tried: the codelet sizes.
constexpr int64_t kCandidates[19] = {64, 32, 25, 20, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2};

constexpr int64_t kDirect[45] = {2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 18, 20, 21, 22, 24, 25, 26, 27,
                                 28, 30, 32, 33, 35, 36, 39, 40, 42, 44, 45, 48, 49, 50, 52, 54, 55, 56, 60, 63, 64, 128};

int64_t abs64(int64_t v) { return v < 0 ? -v : v; }

// Rules 1 to 3 and 5 of both classifiers; unit is the route straight to the
// one-at-a-time form.
int64_t classify(int64_t n, int64_t count, bool unit) {
  if (const int64_t k = zeb_dft_mr_radix_index(n)) return k;
  if (n <= 2) return 0;
  if (n % 2 != 0 && n % 3 != 0 && n % 5 != 0 && n % 7 != 0 && n % 11 != 0 && n % 13 != 0) return 0;
  if (unit) return 20;
  int64_t r = 0;
  if (zeb_dft_mr_first_radix(&r, n) != 0) return 0;
  return n / r + r >= 2 * count ? 20 : 21;
}

}  // namespace

extern "C" int64_t zeb_dft_mr_length_is_direct(int64_t n) { return zeb_dft_mr_direct_length_index(n) != 0; }

extern "C" int64_t zeb_dft_mr_direct_length_index(int64_t n) {
  for (int64_t i = 0; i < 45; ++i)
    if (kDirect[i] == n) return i + 1;
  return 0;
}

extern "C" int64_t zeb_dft_mr_radix_index(int64_t r) {
  if (r >= 2 && r <= 16) return r - 1;
  switch (r) {
    case 20: return 16;
    case 25: return 17;
    case 32: return 18;
    case 64: return 19;
    default: return 0;
  }
}

extern "C" int64_t zeb_dft_mr_first_radix(int64_t* radix, int64_t n) {
  for (int64_t r : kCandidates)
    if (r * r <= n && n % r == 0) {
      *radix = r;
      return 0;
    }
  return 3;
}

extern "C" int64_t zeb_dft_mr_classify_ip(int64_t n, int64_t, int64_t stride, int64_t, int64_t count) {
  return classify(n, count, stride == 1 && n > 40);
}

extern "C" int64_t zeb_dft_mr_classify_oop(int64_t n, int64_t, int64_t in_stride, int64_t, int64_t count, int64_t,
                                           int64_t out_stride, int64_t) {
  return classify(n, count, in_stride == 1 && out_stride == 1 && n >= 40);
}

extern "C" int zeb_dft_mr_layout_fits(int64_t n, int64_t extent, int64_t stride, int64_t distance, int64_t count) {
  if (count <= 0 || n <= 0) return 1;  // nothing is touched
  // Magnitudes below 2^31 (the root refuses larger ones), counts and lengths
  // a plan can hold: the products stay far inside 64 bits.
  const int64_t span = (count - 1) * abs64(distance) + (n - 1) * abs64(stride) + 1;
  return span <= extent;
}
