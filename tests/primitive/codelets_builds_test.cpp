// The small codelets across builds, in one process: the bit identities the
// builds promise each other, and golden values whose last bits come from the
// stored constants, the grouping of sums and the place of the scale.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "tests/primitive/codelets_support.h"

using namespace zeb_test;

namespace {

// Positions in the codelet table arrays and in build_name. The arrays have a sixth entry, index 5,
// which SharedMembersFillTheirSlots checks to be the AVX table again.
const int kSse2 = 0, kSse3 = 1, kSsse3 = 2, kSse42 = 3, kAvx = 4;

// The transform of n ones is n at output 0 and zero elsewhere, so whatever a golden row expects at
// another output is pure rounding residue.
std::vector<cd> ones(int n) { return std::vector<cd>(n, cd(1, 0)); }
// A single one at position j makes output k the root of unity of index jk mod n, so the outputs
// show a build's stored constants almost directly.
std::vector<cd> unit_at(int n, int j) {
  std::vector<cd> x(n);
  x[j] = cd(1, 0);
  return x;
}

}  // namespace

// Pairs of (layout, build) whose members give the same bits on every input,
// over the lengths given.  Scaled members are included unless noted.
TEST(SmallCodeletBuilds, BuildsThatShareBitsAgree) {
  // One promise: layout la in build ca and layout lb in build cb give equal bits at the listed
  // lengths. With unscaled_only set, just sub-tables 0 and 2 are compared, for pairs that apply
  // the scale at different places.
  struct Identity {
    const char* what;
    Layout la;
    int ca;
    Layout lb;
    int cb;
    std::vector<int> lengths;
    bool unscaled_only;
  };
  const std::vector<int> all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  // Lengths 8 and 16 are left out where the two sides use different schemes there; the split
  // layout and the AVX build get rows of their own for them.
  const std::vector<int> not_8_16{1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15};
  // Several rows share one side, so agreement carries over: SSE3 and SSSE3 are each compared with
  // SSE4.2 and thereby with each other. A change to one member can therefore break rows that do
  // not name its build.
  const std::vector<Identity> identities{
      {"paired builds", Layout::cplx, kSse42, Layout::cplx, kSsse3, all, false},
      {"paired builds", Layout::cplx, kSse42, Layout::cplx, kSse3, all, false},
      {"avx keeps the paired order", Layout::cplx, kAvx, Layout::cplx, kSse42, not_8_16, false},
      {"scalar equals paired unscaled", Layout::cplx, kSse2, Layout::cplx, kSse42, {1, 2, 3, 4, 6, 9, 12}, true},
      {"split is the scalar recipe", Layout::split, kSse42, Layout::cplx, kSse2, not_8_16, false},
      {"split is the scalar recipe", Layout::split, kAvx, Layout::cplx, kSse2, not_8_16, false},
      {"split is the scalar recipe", Layout::split, kSsse3, Layout::cplx, kSse2, not_8_16, false},
      {"split is the scalar recipe", Layout::split, kSse3, Layout::cplx, kSse2, not_8_16, false},
      {"split is the scalar recipe", Layout::split, kSse2, Layout::cplx, kSse2, all, false},
      {"split 8 and 16 are paired", Layout::split, kSse42, Layout::cplx, kSse42, {8, 16}, false},
      {"split 8 and 16 are paired", Layout::split, kSsse3, Layout::cplx, kSse42, {8, 16}, false},
      {"split 8 and 16 are paired", Layout::split, kSse3, Layout::cplx, kSse42, {8, 16}, false},
      {"avx split 8 is the radix-4 scheme", Layout::split, kAvx, Layout::cplx, kSse2, {8}, true},
      {"avx split equals avx interleaved", Layout::split, kAvx, Layout::cplx, kAvx, {8, 16}, true},
  };
  for (const auto& id : identities) {
    // Both builds must run on this machine, or the pair is passed over without a failure.
    if (!machine_supports_class(id.ca) || !machine_supports_class(id.cb)) continue;
    for (int n : id.lengths)
      for (int sub = 0; sub < 4; ++sub) {
        // Odd sub-tables hold the scaled members: 1 is scaled forward, 3 scaled backward.
        if (id.unscaled_only && sub % 2) continue;
        SCOPED_TRACE(std::string(id.what) + ": " + build_name(id.ca) + " and " + build_name(id.cb) +
                     " n=" + std::to_string(n) + " sub=" + std::to_string(sub));
        // The seed depends on the length alone, so both sides, and every identity at that length,
        // see the same input.
        const auto x = random_complex(n, 5000 + n);
        // 0.3 has no exact binary form, so members that scale at different stages would round
        // differently and show up here. A power of two would hide that. Unscaled members do not
        // receive the scale.
        EXPECT_TRUE(same_bits(run_slot(table_of(id.la, id.ca), id.la, n, sub, x, 0.3),
                              run_slot(table_of(id.lb, id.cb), id.lb, n, sub, x, 0.3)));
      }
  }
}

TEST(SmallCodeletBuilds, SharedMembersFillTheirSlots) {
  // Listed in the order of the build constants, so that k below is at once the array position, the
  // build and the argument of build_name.
  const zeb_dft_small_codelet_table* cplx[5] = {&zeb_dft_small_cplx_table_sse2, &zeb_dft_small_cplx_table_sse3,
                                                &zeb_dft_small_cplx_table_ssse3, &zeb_dft_small_cplx_table_sse42,
                                                &zeb_dft_small_cplx_table_avx};
  const zeb_dft_small_codelet_table* split[5] = {&zeb_dft_small_split_table_sse2, &zeb_dft_small_split_table_sse3,
                                                 &zeb_dft_small_split_table_ssse3, &zeb_dft_small_split_table_sse42,
                                                 &zeb_dft_small_split_table_avx};
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(build_name(k));
    // A slot is 16 sub + n - 1. Slots 0 and 32 are thus length 1 forward and backward, slot 1 is
    // length 2 forward, and slot 49 = 48 + 1 is length 2 scaled backward.
    EXPECT_EQ(cplx[k]->slot[0].cplx, &zeb_dft_small_cplx_n1);
    EXPECT_EQ(cplx[k]->slot[32].cplx, &zeb_dft_small_cplx_n1);
    EXPECT_EQ(cplx[k]->slot[1].cplx, k == kAvx ? &zeb_dft_small_cplx_n2_avx : &zeb_dft_small_cplx_n2_sse42);
    EXPECT_EQ(cplx[k]->slot[49].cplx_scaled,
              k == kAvx ? &zeb_dft_small_cplx_n2_scaled_avx : &zeb_dft_small_cplx_n2_scaled_sse42);
    for (int n : {1, 2}) {  // one member serves both directions
      // Lengths 1 and 2 have only the twiddles 1 and -1, which are real, so changing the direction
      // changes nothing.
      EXPECT_EQ(split[k]->slot[n - 1].split, split[k]->slot[32 + n - 1].split);
      EXPECT_EQ(split[k]->slot[16 + n - 1].split_scaled, split[k]->slot[48 + n - 1].split_scaled);
    }
    EXPECT_EQ(split[k]->slot[0].split, k == kSse2 ? &zeb_dft_small_split_n1_sse2 : &zeb_dft_small_split_n1_avx);
    // Slot 19 = 16 + 3 is length 4, scaled forward.
    EXPECT_EQ(split[k]->slot[19].split_scaled,
              k == kAvx ? &zeb_dft_small_split_n4_scaled_fwd_avx : &zeb_dft_small_split_n4_scaled_fwd_sse42);
    for (int slot = 0; slot < 64; ++slot) {
      // Slots 16 to 31 and 48 to 63 are scaled: slot 49 gives 49 / 16 = 3, which is odd. The
      // function pointer to test is chosen accordingly, and no slot may be empty.
      const bool scaled = slot / 16 % 2 == 1;
      EXPECT_TRUE(scaled ? cplx[k]->slot[slot].cplx_scaled != nullptr : cplx[k]->slot[slot].cplx != nullptr) << slot;
      EXPECT_TRUE(scaled ? split[k]->slot[slot].split_scaled != nullptr : split[k]->slot[slot].split != nullptr) << slot;
    }
  }
  EXPECT_EQ(zeb_dft_small_cplx_tables[5], &zeb_dft_small_cplx_table_avx);
  EXPECT_EQ(zeb_dft_small_split_tables[5], &zeb_dft_small_split_table_avx);
}

// Golden outputs: (layout, build, length, sub-table, input, scale) -> the
// real and imaginary parts of chosen outputs, exactly.
TEST(SmallCodeletBuilds, GoldenValuesHoldBitForBit) {
  // The gap between 1 and the next double. Multiples such as 13 u / 8 are exact in binary, so the
  // residues below can be written without rounding of their own.
  const double u = std::ldexp(1.0, -52);
  // Each build listed must give the same expected bits, and expect names only the outputs worth
  // pinning. The scale s matters for odd sub only.
  struct Golden {
    const char* what;
    Layout layout;
    std::vector<int> builds;
    int n;
    int sub;
    std::vector<cd> x;
    double s;
    std::vector<std::pair<int, cd>> expect;
  };
  // The AVX build belongs here for lengths other than 8 and 16. At 16 its scheme differs, so the
  // rows for that length name their builds one by one.
  const std::vector<int> paired{kSse3, kSsse3, kSse42, kAvx};
  std::vector<cd> ramp16(16), ramp6(6), tenths11(11, cd(0, 0)), tenths13(13, cd(0, 0));
  for (int j = 0; j < 16; ++j) ramp16[j] = cd(j, 16 - j);
  // The sum is 15, and 15 * 0.1 rounds to 1.5. Scaling the earlier values instead gives
  // 1.5000000000000002 at output 0, which tells the two places of the scale apart.
  for (int j = 0; j < 6; ++j) ramp6[j] = cd(j, 0);
  tenths11[0] = tenths13[0] = cd(1, 0);
  // The order of adding shows in output 0: 1 + (0.1 + 0.1) gives 1.2, while (1 + 0.1) + 0.1 gives
  // 1.2000000000000002.
  tenths11[1] = tenths11[2] = tenths13[1] = tenths13[2] = cd(0.1, 0);
  // In the rows with 1e308, sixteen inputs add up to 1.6e309, beyond the largest double. Scaling
  // by 1/16 after the sum leaves infinity, whereas scaling before it keeps 1e308.
  const std::vector<Golden> golden{
      // Rounded stored constants leave small residues on all-ones input.
      {"13 ones, paired", Layout::cplx, paired, 13, 0, ones(13), 1,
       {{0, {13, 0}}, {1, {3 * u, 0}}, {2, {u, 0}}, {3, {2 * u, 0}}, {6, {1.5 * u, 0}}, {7, {1.5 * u, 0}}, {12, {3 * u, 0}}}},
      {"13 ones, scalar", Layout::cplx, {kSse2}, 13, 2, ones(13), 1,
       {{0, {13, 0}}, {1, {-u, 0}}, {2, {2 * u, 0}}, {6, {13 * u / 8, 0}}, {12, {-u, 0}}}},
      {"13 ones, split", Layout::split, {kAvx, kSse42}, 13, 0, ones(13), 1, {{1, {-u, 0}}, {7, {13 * u / 8, 0}}}},
      {"11 ones", Layout::cplx, {kSse2, kSse42}, 11, 0, ones(11), 1,
       {{1, {u, 0}}, {2, {2 * u, 0}}, {3, {3 * u, 0}}, {5, {2.5 * u, 0}}, {8, {3 * u, 0}}}},
      {"15 ones", Layout::cplx, {kSse2, kSse42}, 15, 0, ones(15), 1, {{0, {15, 0}}, {3, {3 * u, 0}}, {5, {0, 0}}, {12, {3 * u, 0}}}},
      {"14 ones", Layout::cplx, {kSse2, kAvx}, 14, 2, ones(14), 1, {{0, {14, 0}}, {1, {0, 0}}, {2, {4 * u, 0}}, {12, {4 * u, 0}}}},
      {"7 ones", Layout::split, {kSse42}, 7, 0, ones(7), 1, {{1, {2 * u, 0}}, {6, {2 * u, 0}}}},
      {"10 ones", Layout::cplx, {kSse2, kSse3}, 10, 0, ones(10), 1, {{1, {0, 0}}, {2, {2 * u, 0}}, {5, {0, 0}}}},
      {"12 ones", Layout::cplx, {kSse2, kSse42}, 12, 0, ones(12), 1, {{0, {12, 0}}, {5, {0, 0}}}},
      {"16 ones", Layout::cplx, {kSse2, kSse42, kAvx}, 16, 2, ones(16), 1, {{0, {16, 0}}, {3, {0, 0}}}},
      // The one-unit-off constants appear in impulse responses.
      {"5 unit at 1", Layout::cplx, {kSse2, kSse42}, 5, 0, unit_at(5, 1), 1,
       {{2, {-0.8090169943749473, -0.5877852522924732}}, {3, {-0.8090169943749473, 0.5877852522924732}}}},
      {"7 unit at 1", Layout::split, {kSse42}, 7, 0, unit_at(7, 1), 1,
       {{1, {0.6234898018587336, -0.7818314824680298}}, {4, {-0.900968867902419, 0.43388373911755823}}}},
      {"11 unit at 1", Layout::cplx, {kSse2, kSse42}, 11, 2, unit_at(11, 1), 1,
       {{3, {-0.142314838273285, 0.9898214418809328}}, {7, {-0.654860733945285, -0.7557495743542583}}}},
      {"13 unit at 1", Layout::cplx, {kSse2, kAvx}, 13, 0, unit_at(13, 1), 1,
       {{1, {0.8854560256532099, -0.4647231720437685}}, {3, {0.120536680255323, -0.992708874098054}}}},
      {"14 unit at 1", Layout::cplx, {kSse2, kSse42}, 14, 0, unit_at(14, 1), 1,
       {{1, {0.900968867902419, -0.43388373911755823}}, {7, {-1, 0}}}},
      {"15 unit at 1", Layout::cplx, paired, 15, 0, unit_at(15, 1), 1,
       {{1, {0.913545457642601, -0.4067366430758}}, {5, {-0.5, -0.8660254037844386}}, {14, {0.913545457642601, 0.4067366430758}}}},
      {"12 unit at 1", Layout::cplx, {kSse2, kSse42}, 12, 2, unit_at(12, 1), 1,
       {{3, {0.0, 1}}, {6, {-1, 0.0}}, {9, {0.0, -1}}}},
      // Lengths 16: the two schemes round X_2 apart.
      {"16 ramp, avx", Layout::cplx, {kAvx}, 16, 0, ramp16, 1, {{2, {11.313708498984761, 27.31370849898476}}}},
      {"16 ramp, paired", Layout::cplx, {kSse3, kSsse3, kSse42}, 16, 0, ramp16, 1,
       {{2, {11.31370849898476, 27.31370849898476}}}},
      // Where the scale enters.
      {"6 ramp scaled, paired", Layout::cplx, paired, 6, 1, ramp6, 0.1, {{0, {1.5, 0}}, {3, {-0.30000000000000004, 0}}}},
      {"6 ramp scaled, scalar", Layout::cplx, {kSse2}, 6, 1, ramp6, 0.1,
       {{0, {1.5000000000000002, 0}}, {3, {-0.30000000000000004, 0}}}},
      {"6 ramp scaled, split", Layout::split, {kSse42, kAvx}, 6, 1, ramp6, 0.1, {{0, {1.5000000000000002, 0}}}},
      {"16 huge scaled, avx", Layout::cplx, {kAvx}, 16, 1, std::vector<cd>(16, cd(1e308, 0)), 1.0 / 16, {{0, {1e308, 0}}}},
      {"16 huge scaled, paired", Layout::cplx, {kSse42}, 16, 1, std::vector<cd>(16, cd(1e308, 0)), 1.0 / 16,
       {{0, {std::numeric_limits<double>::infinity(), 0}}}},
      // Where x_0 enters the chains.
      {"11 tenths, paired", Layout::cplx, {kSse42}, 11, 0, tenths11, 1, {{0, {1.2, 0}}}},
      {"11 tenths, scalar", Layout::split, {kSse42, kSse2}, 11, 0, tenths11, 1, {{0, {1.2000000000000002, 0}}}},
      {"13 tenths, paired", Layout::cplx, {kSse3}, 13, 2, tenths13, 1, {{0, {1.2, 0}}}},
      {"13 tenths, scalar", Layout::cplx, {kSse2}, 13, 2, tenths13, 1, {{0, {1.2000000000000002, 0}}}},
      {"2 split", Layout::split, {kSse2, kSse42, kAvx}, 2, 2, {cd(1, 3), cd(2, 5)}, 1, {{0, {3, 8}}, {1, {-1, -2}}}},
      {"2 split scaled", Layout::split, {kSse2, kSse3, kAvx}, 2, 1, {cd(1, 3), cd(2, 5)}, 0.5, {{0, {1.5, 4}}, {1, {-0.5, -1}}}},
  };
  for (const auto& g : golden)
    for (int cls : g.builds) {
      if (!machine_supports_class(cls)) continue;
      SCOPED_TRACE(std::string(g.what) + " build " + build_name(cls));
      const auto y = run_slot(table_of(g.layout, cls), g.layout, g.n, g.sub, g.x, g.s);
      for (const auto& e : g.expect) {
        // Comparing bytes also tells the zeros apart: an expected 0 is a positive zero, and -0.0
        // fails where == would accept it.
        EXPECT_TRUE(std::memcmp(&y[e.first], &e.second, sizeof(cd)) == 0)
            << "y" << e.first << " = (" << y[e.first].real() << ", " << y[e.first].imag() << ")";
      }
    }
}

// Trivial twiddles multiplied as products turn an infinite part into NaN
// where the other builds keep a finite value.
TEST(SmallCodeletBuilds, AvxTrivialProductsMeetInfinity) {
  if (!machine_supports_class(kAvx)) GTEST_SKIP();
  const double inf = std::numeric_limits<double>::infinity();
  auto x = unit_at(8, 0);
  // Only input 0 is nonzero, so mathematically each output is that input. Multiplying it by 1 + 0i
  // as a full product gives the real part 1 * inf - 0 * 0 = inf, but the imaginary part 1 * 0 + 0
  // * inf = NaN.
  x[0] = cd(inf, 0);
  const auto avx = run_slot(table_of(Layout::split, kAvx), Layout::split, 8, 0, x, 1);
  const auto sse = run_slot(table_of(Layout::split, kSse42), Layout::split, 8, 0, x, 1);
  EXPECT_EQ(avx[1].real(), inf);
  EXPECT_TRUE(std::isnan(avx[1].imag()));
  EXPECT_EQ(sse[1], cd(inf, 0));
  auto x16 = unit_at(16, 0);
  // Clears the one that unit_at placed, leaving the infinity at input 1 as the sole nonzero value.
  x16[0] = cd(0, 0);
  x16[1] = cd(inf, 0);
  const auto avx16 = run_slot(table_of(Layout::cplx, kAvx), Layout::cplx, 16, 0, x16, 1);
  const auto sse16 = run_slot(table_of(Layout::cplx, kSse42), Layout::cplx, 16, 0, x16, 1);
  // Output 0 needs twiddle 1 and output 4 needs -i. Each has one zero part, and that part times
  // infinity makes NaN in the imaginary part of output 0 and in the real part of output 4.
  EXPECT_TRUE(std::isnan(avx16[0].imag()) && std::isnan(avx16[4].real()));
  EXPECT_EQ(sse16[0].imag(), 0.0);
}
