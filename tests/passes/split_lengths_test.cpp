// Split data through the build this process runs as, composite lengths (the
// mixed-radix passes; 1000 runs four stage-0 sub-blocks' first passes in one
// call) and powers of two (codelets, the one-call transform,
// the blocked driver from order 18): the long-double reference in both
// directions, the interleaved transform's bits, output arrays 8 bytes off
// 16, and the mixed placement of a real part in place with an imaginary part
// out of place.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/primitive/prim_api.h"

using namespace zeb_test;

namespace {

const int32_t kLengths[] = {18,  20,  25,   45,   60, 100, 153, 240,  315,   500,    540,
                            896, 1000, 1155, 32, 64, 128, 2048, 65536, 131072, 262144};

struct plans {
  prim_api api = this_build();
  zeb_dft_prim_spec *cplx = nullptr, *split = nullptr;
  explicit plans(int32_t n) {
    EXPECT_EQ(api.create(&cplx, n, ZEB_SCALE_NONE, 0), 0) << "N=" << n;
    EXPECT_EQ(api.split_create(&split, n, ZEB_SCALE_NONE, 0), 0) << "N=" << n;
  }
  ~plans() {
    if (cplx) api.free(cplx);
    if (split) api.split_free(split);
  }
  void run(bool fwd, const double* ir, const double* ii, double* or_, double* oi) {
    EXPECT_EQ((fwd ? api.split_fwd : api.split_bwd)(ir, ii, or_, oi, split, nullptr), 0);
  }
};

}  // namespace

TEST(SplitLengths, ReferenceInterleavedBitsOffsetsAndMixedPlacement) {
  for (int32_t n : kLengths) {
    plans pl(n);
    if (!pl.cplx || !pl.split) continue;
    std::vector<cd> x = random_complex(n, 11 * n);
    std::vector<double> re(n), im(n);
    for (int32_t i = 0; i < n; ++i) re[i] = x[i].real(), im[i] = x[i].imag();
    for (bool fwd : {true, false}) {
      const char* dir = fwd ? " fwd" : " bwd";
      std::vector<double> orr(n), oi(n);
      pl.run(fwd, re.data(), im.data(), orr.data(), oi.data());
      std::vector<cd> y(n), inter(n);
      for (int32_t i = 0; i < n; ++i) y[i] = cd(orr[i], oi[i]);
      if (n <= 65536) {
        EXPECT_LE(rel_rms_error(y.data(), ref_dft(x, fwd ? -1 : 1)), log2_bound(n, 3.0))
            << "N=" << n << dir << " build " << pl.api.name;
      }
      EXPECT_EQ((fwd ? pl.api.fwd : pl.api.bwd)(x.data(), inter.data(), pl.cplx, nullptr), 0);
      EXPECT_EQ(0, std::memcmp(y.data(), inter.data(), 16 * n)) << "split vs interleaved, N=" << n << dir;
      // Outputs 8 bytes off 16 bytes.
      std::vector<double> off(2 * n + 2);
      pl.run(fwd, re.data(), im.data(), off.data() + 1, off.data() + n + 2);
      EXPECT_EQ(0, std::memcmp(off.data() + 1, orr.data(), 8 * n)) << "offset real parts, N=" << n << dir;
      EXPECT_EQ(0, std::memcmp(off.data() + n + 2, oi.data(), 8 * n)) << "offset imaginary parts, N=" << n << dir;
      // Real parts in place, imaginary parts out of place.
      std::vector<double> r2 = re, i2(n);
      pl.run(fwd, r2.data(), im.data(), r2.data(), i2.data());
      EXPECT_EQ(0, std::memcmp(r2.data(), orr.data(), 8 * n)) << "mixed placement, N=" << n << dir;
      EXPECT_EQ(0, std::memcmp(i2.data(), oi.data(), 8 * n)) << "mixed placement, N=" << n << dir;
    }
  }
}
