// The five real codelet tables side by side: identical bits in every build,
// and the routines that builds, directions and the complex table share.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dft/primitive/codelets.h"
#include "dft/real1d/halfspec_order.h"
#include "dft/real1d/rcodelets.h"
#include "tests/support/reference_dft.h"

namespace {

// One row per instruction-set build: its three tables, plus the class that decides whether this
// machine can run them. Tests that call codelets skip rows whose class is unsupported; tests that
// only compare addresses go through all five.
struct Build {
  const char* name;
  int cls;
  const zeb_dft_rdft_codelet_table* real;
  const zeb_dft_small_codelet_table* cplx;
  const zeb_dft_rdft_halfspec_table* half;
};
// The order matters: row i has class 4 - i, the class test indexes the rows by hand, and the
// letters returned by sharing() are matched to rows by position. Reordering the rows means
// changing both.
const Build kBuilds[5] = {
    {"avx", 4, &zeb_dft_rdft_codelet_table_avx, &zeb_dft_small_cplx_table_avx, &zeb_dft_rdft_halfspec_table_avx},
    {"sse42", 3, &zeb_dft_rdft_codelet_table_sse42, &zeb_dft_small_cplx_table_sse42,
     &zeb_dft_rdft_halfspec_table_sse42},
    {"ssse3", 2, &zeb_dft_rdft_codelet_table_ssse3, &zeb_dft_small_cplx_table_ssse3,
     &zeb_dft_rdft_halfspec_table_ssse3},
    {"sse3", 1, &zeb_dft_rdft_codelet_table_sse3, &zeb_dft_small_cplx_table_sse3,
     &zeb_dft_rdft_halfspec_table_sse3},
    {"sse2", 0, &zeb_dft_rdft_codelet_table_sse2, &zeb_dft_small_cplx_table_sse2,
     &zeb_dft_rdft_halfspec_table_sse2},
};

TEST(RealCodeletBuilds, ClassesReachTheirBuildsTable) {
  // Indexed by class, so it runs opposite to kBuilds: class 0 expects row 4 (sse2) and class 4 row
  // 0 (avx). Class 5 has no row of its own and must reach the avx table too.
  const zeb_dft_rdft_codelet_table* want[6] = {kBuilds[4].real, kBuilds[3].real, kBuilds[2].real,
                                               kBuilds[1].real, kBuilds[0].real, kBuilds[0].real};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(zeb_dft_rdft_codelet_tables[k], want[k]) << "class " << k;
}

// The first build the machine supports supplies the reference and later ones are compared with it,
// so with a single supported build nothing is compared.
TEST(RealCodeletBuilds, EveryBuildGivesTheSameBits) {
  for (int n = 1; n <= 16; ++n) {
    const std::vector<double> x = zeb_test::random_real(n, 31 * n);
    // These numbers are labels shared with sharing() and slot() below: 0 forward, 1 forward
    // scaled, 3 backward, 4 backward scaled.
    for (int sub : {0, 1, 3, 4}) {
      std::vector<double> first;
      for (const Build& b : kBuilds) {
        if (!zeb_test::machine_supports_class(b.cls)) continue;
        const zeb_dft_rdft_codelet_table& t = *b.real;
        std::vector<double> out(n);
        switch (sub) {
          case 0: t.fwd[n - 1](x.data(), out.data(), nullptr, nullptr); break;
          // 0.3 has no exact binary value, so scaling rounds, and a build that multiplies at
          // another point of the computation can show up in the last bits.
          case 1: t.fwd_scaled[n - 1](x.data(), out.data(), 0.3, nullptr); break;
          case 3: t.bwd[n - 1](x.data(), out.data(), nullptr, nullptr); break;
          default: t.bwd_scaled[n - 1](x.data(), out.data(), 0.3, nullptr); break;
        }
        if (first.empty())
          first = out;
        else
          EXPECT_EQ(std::memcmp(first.data(), out.data(), n * sizeof(double)), 0)
              << b.name << " sub-table " << sub << " n=" << n;
      }
    }
  }
}

// The half-spectrum codelets against their packed-order twins and the move
// between the layouts, bit for bit, out of place and in place, with
// sentinels where the forward ones write zeros (the backward ones must not
// read them) and behind the layout (nothing may be written there).
TEST(RealCodeletBuilds, HalfSpectrumCodeletsGiveThePackedCodeletsBits) {
  const double sentinel = 1e300;
  for (const Build& b : kBuilds) {
    if (!zeb_test::machine_supports_class(b.cls)) continue;
    for (int n = 1; n <= 16; ++n) {
      // One complex pair per bin from 0 to n/2: n = 8 gives 5 pairs, 10 doubles; n = 5 gives 3
      // pairs, 6 doubles.
      const int m = n % 2 == 0 ? n + 2 : n + 1;  // doubles of the layout
      const std::vector<double> x = zeb_test::random_real(n, 7 * n + 1);
      // The extra double at index m is the guard behind the layout; the comparison over m + 1
      // doubles below covers it.
      std::vector<double> want(m + 1, sentinel);
      b.real->fwd[n - 1](x.data(), want.data(), nullptr, nullptr);
      zeb_halfspec_from_nyquist_second(want.data(), n);
      std::vector<double> spectrum = zeb_test::random_real(m, 5 * n);
      // The imaginary part of bin 0, and for even n that of bin n/2 at n + 1, are zero for a real
      // sequence. A value this large would swamp the result if a backward codelet read it.
      spectrum[1] = sentinel;
      if (n % 2 == 0) spectrum[n + 1] = sentinel;
      std::vector<double> want_back(n + 2, sentinel);
      zeb_halfspec_to_nyquist_second(spectrum.data(), want_back.data(), n);
      b.real->bwd[n - 1](want_back.data(), want_back.data(), nullptr, nullptr);
      for (bool in_place : {false, true}) {
        std::vector<double> y(m + 1, sentinel), back(n + 2, sentinel);
        if (in_place) std::copy(x.begin(), x.end(), y.begin());
        b.half->fwd[n - 1](in_place ? y.data() : x.data(), y.data(), nullptr, nullptr);
        EXPECT_EQ(std::memcmp(y.data(), want.data(), (m + 1) * sizeof(double)), 0)
            << b.name << " forward n=" << n << (in_place ? " in place" : "");
        // A fresh copy for each pass, because the in-place run overwrites its input.
        std::vector<double> z = spectrum;
        z.push_back(sentinel);
        b.half->bwd[n - 1](z.data(), in_place ? z.data() : back.data(), nullptr, nullptr);
        const double* got = in_place ? z.data() : back.data();
        EXPECT_EQ(std::memcmp(got, want_back.data(), n * sizeof(double)), 0)
            << b.name << " backward n=" << n << (in_place ? " in place" : "");
        // In place, index n still lies inside the spectrum that was passed in, so only the
        // separate output has a guard there.
        if (!in_place) {
          EXPECT_EQ(back[n], sentinel) << b.name << " backward n=" << n;
        }
      }
    }
  }
}

// The batch members against their members called once per transform, bit
// for bit: an odd count (the last transform alone), rows a gap apart whose
// doubles between rows stay untouched, and in place.
TEST(RealCodeletBuilds, HalfSpectrumBatchesGiveTheirMembersBits) {
  const double sentinel = 1e300;
  const int64_t count = 5;
  for (const Build& b : kBuilds) {
    if (!zeb_test::machine_supports_class(b.cls)) continue;
    for (int n = 1; n <= 16; ++n) {
      // Spectrum rows take m doubles plus a gap of one.
      const int64_t m = n % 2 == 0 ? n + 2 : n + 1, step = m + 1;
      for (bool forward : {true, false}) {
        const std::vector<double> x = zeb_test::random_real(count * step, 11 * n + forward);
        // Real rows are n + 3 apart. For n = 5 the steps are 8 and 7, so swapping them would show;
        // for n = 8 both are 11.
        const int64_t in_step = forward ? n + 3 : step, out_step = forward ? step : n + 3;
        const int64_t read = forward ? n : m, written = forward ? m : n;
        std::vector<double> in(count * in_step, sentinel);
        for (int64_t t = 0; t < count; ++t)
          std::copy(x.begin() + t * step, x.begin() + t * step + read, in.begin() + t * in_step);
        // Both outputs start as sentinels, so comparing the whole buffers also checks the gaps
        // between rows.
        std::vector<double> want(count * out_step, sentinel), got(count * out_step, sentinel);
        for (int64_t t = 0; t < count; ++t)
          (forward ? b.half->fwd : b.half->bwd)[n - 1](in.data() + t * in_step, want.data() + t * out_step, nullptr,
                                                       nullptr);
        (forward ? b.half->fwd_batch : b.half->bwd_batch)[n - 1](in.data(), got.data(), count, in_step, out_step, 0);
        EXPECT_EQ(std::memcmp(got.data(), want.data(), got.size() * sizeof(double)), 0)
            << b.name << (forward ? " forward" : " backward") << " n=" << n;
        // In place: the rows of both sides start at the same doubles.
        std::vector<double> same(count * step, sentinel);
        for (int64_t t = 0; t < count; ++t)
          std::copy(x.begin() + t * step, x.begin() + t * step + read, same.begin() + t * step);
        (forward ? b.half->fwd_batch : b.half->bwd_batch)[n - 1](same.data(), same.data(), count, step, step, 0);
        // Only the doubles written are compared, since the rest of a row may still hold input. The
        // expected rows come from the out-of-place calls, hence the different step.
        for (int64_t t = 0; t < count; ++t)
          EXPECT_EQ(std::memcmp(same.data() + t * step, want.data() + t * out_step, written * sizeof(double)), 0)
              << b.name << (forward ? " forward" : " backward") << " in place n=" << n << " row " << t;
      }
    }
  }
}

// Which builds hold one routine in a slot: builds with the same letter (in the
// order avx, sse42, ssse3, sse3, sse2) share it, different letters do not.
std::string sharing(int sub, int n) {
  if (n == 1) return sub == 0 || sub == 3 ? "aaaab" : "abbbc";
  if (n == 2) return sub == 0 || sub == 3 ? "abbbb" : "abbbc";
  if (n == 4) return "abbbb";
  return "abcde";
}

TEST(RealCodeletBuilds, SlotsShareTheRoutinesTheyShould) {
  // A common pointer type for comparing addresses; nothing is called through it.
  typedef void (*any)();
  auto slot = [](const zeb_dft_rdft_codelet_table& t, int sub, int n) -> any {
    switch (sub) {
      case 0: return (any)t.fwd[n - 1];
      case 1: return (any)t.fwd_scaled[n - 1];
      case 3: return (any)t.bwd[n - 1];
      default: return (any)t.bwd_scaled[n - 1];
    }
  };
  for (int n = 1; n <= 16; ++n) {
    for (int sub : {0, 1, 3, 4}) {
      const std::string groups = sharing(sub, n);
      for (int i = 0; i < 5; ++i) {
        // Checked first because two null slots would compare equal and pass as shared.
        ASSERT_NE(slot(*kBuilds[i].real, sub, n), nullptr);
        // Each pair of builds is checked both ways: with "abbbc", sse42 and sse3 must hold the
        // same address, while sse3 and sse2 must not.
        for (int j = i + 1; j < 5; ++j)
          EXPECT_EQ(slot(*kBuilds[i].real, sub, n) == slot(*kBuilds[j].real, sub, n), groups[i] == groups[j])
              << kBuilds[i].name << " and " << kBuilds[j].name << " sub-table " << sub << " n=" << n;
      }
    }
  }
  // Lengths 1 and 2: one routine for both directions.
  for (const Build& b : kBuilds)
    for (int n = 1; n <= 2; ++n) {
      // At these lengths the outputs are just x0, or x0 + x1 and x0 - x1. No imaginary part
      // arises, so the sign of the exponent makes no difference.
      EXPECT_EQ(b.real->fwd[n - 1], b.real->bwd[n - 1]) << b.name << " n=" << n;
      EXPECT_EQ(b.real->fwd_scaled[n - 1], b.real->bwd_scaled[n - 1]) << b.name << " n=" << n;
    }
}

// Compares addresses only, so it covers builds this machine cannot run.
TEST(RealCodeletBuilds, ComplexSubTablesAreTheSmallComplexMembers) {
  for (const Build& b : kBuilds)
    for (int m = 1; m <= 16; ++m) {
      EXPECT_EQ(b.real->cplx_fwd[m - 1], b.cplx->slot[ZEB_SMALL_SLOT(ZEB_SMALL_FWD, m)].cplx) << b.name << " m=" << m;
      EXPECT_EQ(b.real->cplx_bwd[m - 1], b.cplx->slot[ZEB_SMALL_SLOT(ZEB_SMALL_BWD, m)].cplx) << b.name << " m=" << m;
    }
}

}  // namespace
