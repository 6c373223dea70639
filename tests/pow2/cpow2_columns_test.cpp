// The column-pair transforms and the radix-8 last pass of the SSSE3 and
// SSE4.2 builds: four column-pair calls and one last pass make the DFT of
// 8n points, any column member with any last pass; each column's result is
// the one-call transform's bits; the split member has the interleaved
// member's bits where the first pass is radix-4; placement and alignment
// change no bit.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dft/pow2/cpow2.h"
#include "dft/support/bitrev.h"
#include "dft/support/pow2_tables.h"
#include "tests/support/reference_dft.h"

using namespace zeb_test;

namespace {

typedef void ColPair(const double*, double*, int64_t, const void*, const int32_t*, void*);
typedef void SplitColPair(const double*, const double*, double*, int64_t, const void*, const int32_t*);
typedef void LastR8(const double*, double*, int64_t, int64_t, const void*);
typedef void LastR8Split(const double*, double*, double*, int64_t, int32_t, const void*);
typedef void Kernel(const double*, double*, int64_t, const void*, const int32_t*, void*);

struct Members {
  ColPair* cols;
  SplitColPair* split_cols;
  LastR8* last;
  LastR8Split* split_last;
  Kernel* kernel;
};

struct Build {
  int cls;
  Members dir[2];  // backward, forward
};

const Build kBuilds[] = {
    {2,
     {{zeb_dft_cpow2_col_pair_bwd_ssse3, zeb_dft_cpow2_split_col_pair_bwd_ssse3, zeb_dft_cpow2_last_r8_bwd_ssse3,
       zeb_dft_cpow2_last_r8_split_bwd_ssse3, zeb_dft_cpow2_kernel_bwd_ssse3},
      {zeb_dft_cpow2_col_pair_fwd_ssse3, zeb_dft_cpow2_split_col_pair_fwd_ssse3, zeb_dft_cpow2_last_r8_fwd_ssse3,
       zeb_dft_cpow2_last_r8_split_fwd_ssse3, zeb_dft_cpow2_kernel_fwd_ssse3}}},
    {3,
     {{zeb_dft_cpow2_col_pair_bwd_sse42, zeb_dft_cpow2_split_col_pair_bwd_sse42, zeb_dft_cpow2_last_r8_bwd_sse42,
       zeb_dft_cpow2_last_r8_split_bwd_sse42, zeb_dft_cpow2_kernel_bwd_sse42},
      {zeb_dft_cpow2_col_pair_fwd_sse42, zeb_dft_cpow2_split_col_pair_fwd_sse42, zeb_dft_cpow2_last_r8_fwd_sse42,
       zeb_dft_cpow2_last_r8_split_fwd_sse42, zeb_dft_cpow2_kernel_fwd_sse42}}},
};

// 16-byte aligned doubles at an offset of `shift` doubles.
struct Buf {
  std::vector<double> raw;
  double* p;
  Buf(size_t n, int shift = 0) : raw(n + 8, 0.0) {
    p = reinterpret_cast<double*>((reinterpret_cast<uintptr_t>(raw.data()) + 31) & ~uintptr_t(31)) + shift;
  }
};

// The bit-reversal index table and the one-call twiddles of order k, as a
// plan of that order carries them (built here also for orders 4 and 5).
struct Tables {
  std::vector<int32_t> bitrev;
  Buf quarter, twiddles;
  explicit Tables(int k) : bitrev((size_t(1) << (k - 2)) + 8), quarter(k > 10 ? (size_t(1) << (k - 2)) + 8 : 0),
                           twiddles(size_t(2) << k) {
    zeb_dft_sup_bitrev_index_table(k, bitrev.data());
    const double* q = zeb_dft_sup_sine_table_1024;
    if (k > 10) {
      zeb_dft_sup_twiddle_quarter_sse42(k, quarter.p);
      q = quarter.p;
    }
    zeb_dft_sup_twiddle_plan_sse42(k, q, k > 10 ? k : 10, twiddles.p);
  }
};

std::vector<double> flat(const std::vector<cd>& x) {
  return std::vector<double>(reinterpret_cast<const double*>(x.data()), reinterpret_cast<const double*>(x.data()) + 2 * x.size());
}

struct TwoStep {
  int k;
  bool split_cols, split_last;
};

TEST(Cpow2Columns, FourColumnPairsAndALastPassMakeTheDftOf8n) {
  const TwoStep cases[] = {{4, false, false}, {5, true, false}, {7, false, true}, {10, true, true}, {6, false, false}};
  for (const Build& b : kBuilds) {
    if (!machine_supports_class(b.cls)) continue;
    for (const TwoStep& c : cases) {
      const int64_t n = int64_t(1) << c.k, N = 8 * n;
      const Tables cols(c.k), whole(c.k + 3);
      // the last pass's table: the final radix-8 segment, which ends the
      // 2 (N - R0) doubles of the order-(k + 3) table (R0 the first radix)
      const int r0 = c.k + 3 == 7 || c.k + 3 == 8 || c.k + 3 == 10 ? 4 : 8;
      const double* last_tw = whole.twiddles.p + 2 * (N - r0) - 14 * n;
      const std::vector<cd> x = random_complex(N, c.k);
      const std::vector<double> xf = flat(x);
      std::vector<double> re(N), im(N);
      for (int64_t i = 0; i < N; ++i) re[i] = xf[2 * i], im[i] = xf[2 * i + 1];
      for (int fwd = 0; fwd < 2; ++fwd) {
        const Members& m = b.dir[fwd];
        Buf mid(2 * N), work(4 * n), out(2 * N, 1), out_im(N, 1);
        for (int c0 = 0; c0 < 8; c0 += 2) {
          double* rows = mid.p + 2 * c0 * n;
          if (c.split_cols)
            m.split_cols(re.data() + c0, im.data() + c0, rows, n, cols.twiddles.p, cols.bitrev.data());
          else
            m.cols(xf.data() + 2 * c0, rows, n, cols.twiddles.p, cols.bitrev.data(), work.p);
        }
        std::vector<cd> y(N);
        if (c.split_last) {
          m.split_last(mid.p, out.p, out_im.p, n, (int32_t)n, last_tw);
          for (int64_t i = 0; i < N; ++i) y[i] = cd(out.p[i], out_im.p[i]);
        } else {
          m.last(mid.p, out.p, n, n, last_tw);
          std::memcpy(static_cast<void*>(y.data()), out.p, 16 * N);
        }
        EXPECT_LE(rel_rms_error(y.data(), ref_dft(x, fwd ? -1 : 1)), log2_bound(N, 3.0))
            << "class " << b.cls << " n " << n << (fwd ? " forward" : " backward") << " split columns "
            << c.split_cols << " split last " << c.split_last;
        // in place, the same bits
        if (!c.split_last) {
          m.last(mid.p, mid.p, n, n, last_tw);
          EXPECT_EQ(0, std::memcmp(mid.p, out.p, 16 * N)) << "last pass in place, n " << n;
        }
      }
    }
  }
}

TEST(Cpow2Columns, EachColumnHasTheOneCallBits) {
  for (const Build& b : kBuilds) {
    if (!machine_supports_class(b.cls)) continue;
    for (int k : {5, 7, 9, 11}) {
      const int64_t n = int64_t(1) << k;
      const Tables t(k);
      const std::vector<double> x = flat(random_complex(8 * n, 3 * k));
      std::vector<double> re(8 * n), im(8 * n);
      for (int64_t i = 0; i < 8 * n; ++i) re[i] = x[2 * i], im[i] = x[2 * i + 1];
      for (int fwd = 0; fwd < 2; ++fwd) {
        SCOPED_TRACE(testing::Message() << "class " << b.cls << " order " << k << (fwd ? " forward" : " backward"));
        const Members& m = b.dir[fwd];
        Buf work(4 * n), aligned(4 * n), odd(4 * n, 1), split(4 * n);
        m.cols(x.data() + 2, aligned.p, n, t.twiddles.p, t.bitrev.data(), work.p);  // columns 1 and 2
        m.cols(x.data() + 2, odd.p, n, t.twiddles.p, t.bitrev.data(), work.p);
        EXPECT_EQ(0, std::memcmp(aligned.p, odd.p, 32 * n)) << "output off a 16-byte boundary";
        Buf in_place(16 * n);
        std::memcpy(in_place.p, x.data(), 128 * n);
        m.cols(in_place.p + 2, in_place.p + 2, n, t.twiddles.p, t.bitrev.data(), work.p);
        EXPECT_EQ(0, std::memcmp(aligned.p, in_place.p + 2, 32 * n)) << "in place";
        if (k >= 6) {  // the one-call transform of each column, read pair-blocked
          for (int c = 0; c < 2; ++c) {
            std::vector<double> col(2 * n), want(2 * n);
            for (int64_t p = 0; p < n; ++p) col[2 * p] = x[2 * (8 * p + 1 + c)], col[2 * p + 1] = x[2 * (8 * p + 1 + c) + 1];
            m.kernel(col.data(), want.data(), n, t.twiddles.p, t.bitrev.data(), work.p);
            const double* got = aligned.p + 2 * c * n;
            for (int64_t p = 0; p < n; p += 2)
              for (int l = 0; l < 2; ++l) {
                ASSERT_EQ(got[2 * p + l], want[2 * (p + l)]) << "column " << c << " element " << p + l;
                ASSERT_EQ(got[2 * p + 2 + l], want[2 * (p + l) + 1]) << "column " << c << " element " << p + l;
              }
          }
        }
        if (k == 5 || k == 7) {  // radix-4 first pass: the split member's bits too
          m.split_cols(re.data() + 1, im.data() + 1, split.p, n, t.twiddles.p, t.bitrev.data());
          EXPECT_EQ(0, std::memcmp(aligned.p, split.p, 32 * n)) << "split columns";
        }
      }
    }
  }
}

}  // namespace
