// The column transforms of the odd-length real mixed-radix driver, called
// by name in every build this machine runs: on a 3^8 plan, the column at
// depth 2 (729 points, split into columns again) and at depth 3 (243
// points, one stage loop) of a strided sequence, forward against the
// long-double reference of that sequence in the packed order, and backward
// from that packed block to the length times the sequence, written at its
// stride and nowhere else.
#include <gtest/gtest.h>

#include <vector>

#include "tests/real1d/real_builds.h"

using namespace real_test;

namespace {

struct ColumnBuild {
  int cls;
  const char* name;
  decltype(&zeb_dft_rdft_mixed_columns_fwd_avx) fwd;
  decltype(&zeb_dft_rdft_mixed_columns_bwd_avx) bwd;
  decltype(&zeb_dft_prim_real_create_avx) create;
  int (*release)(zeb_dft_prim_spec*);
};
#define ZEB_COLUMN_BUILD(b, k, rel) \
  {k, #b, zeb_dft_rdft_mixed_columns_fwd_##b, zeb_dft_rdft_mixed_columns_bwd_##b, zeb_dft_prim_real_create_##b, rel}
const ColumnBuild kBuilds[] = {ZEB_COLUMN_BUILD(avx, 4, zeb_dft_prim_real_free_avx),
                               ZEB_COLUMN_BUILD(sse42, 3, zeb_dft_prim_real_free_avx),
                               ZEB_COLUMN_BUILD(ssse3, 2, zeb_dft_prim_real_free_avx),
                               ZEB_COLUMN_BUILD(sse3, 1, zeb_dft_prim_real_free_avx),
                               ZEB_COLUMN_BUILD(sse2, 0, zeb_dft_prim_real_free_sse2)};

}  // namespace

TEST(OddMixedColumns, ColumnsMatchTheReference) {
  const int32_t n = 6561;
  const std::vector<double> x = zeb_test::random_real(n, 17);
  for (const ColumnBuild& b : kBuilds) {
    if (!zeb_test::machine_supports_class(b.cls)) continue;
    zeb_dft_prim_spec* p = nullptr;
    ASSERT_EQ(b.create(&p, n, ZEB_SCALE_NONE, 0), 0) << b.name;
    ASSERT_GE(p->last_stage, 3) << b.name << ": no factor plan of depth 3";
    for (int32_t depth : {2, 3}) {
      int64_t stride = 1;
      for (int32_t k = 0; k < depth; ++k) stride *= 3;
      const int64_t len = n / stride, first = 2;
      SCOPED_TRACE(std::string(b.name) + " depth " + std::to_string(depth));
      std::vector<double> seq(len);
      for (int64_t i = 0; i < len; ++i) seq[i] = x[first + i * stride];
      const std::vector<zeb_test::cld> ref = zeb_test::ref_dft_real(seq.data(), len, -1);
      std::vector<double> packed(len, -7.0), buffer(4 * n);
      b.fwd(p, x.data() + first, packed.data(), depth, buffer.data());
      EXPECT_LE(half_error(from_nyquist_second(packed.data(), len), ref), zeb_test::log2_bound(len, 4.0));

      std::vector<double> out(n, -7.0);
      b.bwd(p, packed.data(), out.data() + first, depth, buffer.data());
      for (int64_t i = 0; i < n; ++i) {
        const bool on = i >= first && (i - first) % stride == 0;
        if (on) {
          EXPECT_NEAR(out[i], len * x[i], len * zeb_test::log2_bound(len, 4.0)) << "double " << i;
        } else {
          ASSERT_EQ(out[i], -7.0) << "double " << i << " is off the column";
        }
      }
    }
    b.release(p);
  }
}
