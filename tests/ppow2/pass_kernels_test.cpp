// The pass kernels of the parallel power-of-two drivers: the exact values of
// the 32-point flow graph (with its sign of zero), every radix and direction
// against the long-double reference with and without a twiddle row, and the
// in-place calls the plans make.
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cmath>
#include <initializer_list>
#include <iterator>
#include <cstring>
#include <vector>

#include "dft/ppow2/pass_kernel_entries.h"
#include "dft/ppow2/pass_kernels.h"
#include "tests/support/reference_dft.h"

using zeb_test::cd;
using zeb_test::cld;

namespace {

template <int R, bool Fwd, bool Tw>
std::vector<cd> run(std::vector<cd> x, ptrdiff_t stride = 1, const std::vector<cd>& row = {}) {
  std::vector<cd> y(x.size());
  zeb_ppow2::pass<R, Fwd, Tw>(reinterpret_cast<double*>(y.data()), reinterpret_cast<const double*>(x.data()), stride,
                              stride, reinterpret_cast<const double*>(row.data()));
  return y;
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(PassKernels, Radix32ImpulseAtOneHasTheExactConstants) {
  std::vector<cd> x(32);
  x[1] = 1;
  const std::vector<cd> fwd = run<32, true, false>(x), inv = run<32, false, false>(x);
  struct Exact {
    int k;
    double re, im;
  };
  const Exact exact[] = {{1, 0.9807852804032304, -0.19509032201612825},
                         {2, 0.9238795325112867, -0.3826834323650898},
                         {4, 0.7071067811865476, -0.7071067811865476},
                         {8, 0.0, -1.0},
                         {16, -1.0, 0.0},
                         {24, 0.0, 1.0}};
  for (const Exact& e : exact) {
    EXPECT_TRUE(same_bits(fwd[e.k].real(), e.re) && same_bits(fwd[e.k].imag(), e.im)) << "forward y" << e.k;
    EXPECT_TRUE(same_bits(inv[e.k].real(), e.re) && same_bits(inv[e.k].imag(), e.im == 0 ? 0.0 : -e.im))
        << "inverse y" << e.k;
  }
  for (int k = 0; k < 32; ++k)
    for (const cd& y : {fwd[k], inv[k]}) {
      EXPECT_FALSE(y.real() == 0 && std::signbit(y.real())) << "y" << k;
      EXPECT_FALSE(y.imag() == 0 && std::signbit(y.imag())) << "y" << k;
    }
}

TEST(PassKernels, AllOnesGiveThirtyTwoThenPositiveZeros) {
  const std::vector<cd> x(32, cd(1, 0));
  for (const std::vector<cd>& y : {run<32, true, false>(x), run<32, false, false>(x)}) {
    EXPECT_TRUE(same_bits(y[0].real(), 32.0) && same_bits(y[0].imag(), 0.0));
    for (int k = 1; k < 32; ++k)
      EXPECT_TRUE(same_bits(y[k].real(), 0.0) && same_bits(y[k].imag(), 0.0)) << "y" << k << " = " << y[k];
  }
}

// Every radix and direction, plain and twiddled (a row of a 4R-point table,
// entry 0 not 1, so that input 0 is multiplied too), at a stride, in place
// as the plans call them.
template <int R, bool Fwd> void check_radix() {
  SCOPED_TRACE(testing::Message() << "radix " << R << (Fwd ? " forward" : " inverse"));
  const int sign = Fwd ? -1 : 1;
  const ptrdiff_t stride = 3;
  const std::vector<cd> x = zeb_test::random_complex(R, R + Fwd);
  std::vector<cd> row(R), spread(R * stride), twiddled(R);
  for (int m = 0; m < R; ++m) {
    const double a = (2 * m + 1) * 6.283185307179586 / (4 * R);
    row[m] = cd(std::cos(a), std::sin(a));
    twiddled[m] = (Fwd ? std::conj(row[m]) : row[m]) * x[m];
    spread[m * stride] = x[m];
  }
  const double bound = zeb_test::log2_bound(R, 2.0);
  EXPECT_LE(zeb_test::rel_rms_error(run<R, Fwd, false>(x).data(), zeb_test::ref_dft(x, sign)), bound);

  // In place at the stride: the inputs are read before the first store.
  std::vector<cd> y = spread;
  zeb_ppow2::pass<R, Fwd, true>(reinterpret_cast<double*>(y.data()), reinterpret_cast<const double*>(y.data()), stride,
                                stride, reinterpret_cast<const double*>(row.data()));
  std::vector<cd> got(R);
  for (int k = 0; k < R; ++k) got[k] = y[k * stride];
  EXPECT_LE(zeb_test::rel_rms_error(got.data(), zeb_test::ref_dft(twiddled, sign)), bound);
}

TEST(PassKernels, EveryRadixAndDirectionMatchesTheReference) {
  check_radix<8, true>();
  check_radix<8, false>();
  check_radix<16, true>();
  check_radix<16, false>();
  check_radix<32, true>();
  check_radix<32, false>();
}

// Two transforms side by side (the form the column passes run) give the
// bits of each one run alone, signed zeros included: inputs with zeros of
// both signs, twiddles of 1 and i that leave exact zeros behind.
template <int R, bool Fwd, bool Tw> void check_pair() {
  SCOPED_TRACE(testing::Message() << "radix " << R << (Fwd ? " forward" : " inverse") << (Tw ? " twiddled" : ""));
  std::vector<cd> a = zeb_test::random_complex(R, 7 * R + Fwd), b = zeb_test::random_complex(R, 9 * R + Tw);
  a[0] = cd(0.0, -0.0);
  a[1] = cd(-0.0, 0.0);
  b[1] = cd(-0.0, -0.0);
  b[2] = cd(1.0, -0.0);
  std::vector<cd> row(2 * R);
  for (int m = 0; m < 2 * R; ++m) row[m] = std::polar(1.0, 0.37 * m);
  row[0] = cd(1.0, 0.0);
  row[1] = cd(0.0, 1.0);
  row[R + 2] = cd(1.0, 0.0);
  std::vector<cd> both(2 * R), out(2 * R);
  for (int m = 0; m < R; ++m) {
    both[2 * m] = a[m];
    both[2 * m + 1] = b[m];
  }
  zeb_ppow2::pass<R, Fwd, Tw, zeb_ppow2::Pair>(reinterpret_cast<double*>(out.data()),
                                               reinterpret_cast<const double*>(both.data()), 2, 2,
                                               reinterpret_cast<const double*>(row.data()), 1, 1, R);
  const std::vector<cd> row_b(row.begin() + R, row.end());
  const std::vector<cd> ya = run<R, Fwd, Tw>(a, 1, row), yb = run<R, Fwd, Tw>(b, 1, row_b);
  for (int k = 0; k < R; ++k) {
    EXPECT_TRUE(same_bits(out[2 * k].real(), ya[k].real()) && same_bits(out[2 * k].imag(), ya[k].imag())) << "a" << k;
    EXPECT_TRUE(same_bits(out[2 * k + 1].real(), yb[k].real()) && same_bits(out[2 * k + 1].imag(), yb[k].imag()))
        << "b" << k;
  }
}

template <int R> void check_pairs_of_radix() {
  check_pair<R, true, false>();
  check_pair<R, false, false>();
  check_pair<R, true, true>();
  check_pair<R, false, true>();
}

TEST(PassKernels, PairsOfTransformsMatchSingleOnesBitForBit) {
  check_pairs_of_radix<4>();
  check_pairs_of_radix<8>();
  check_pairs_of_radix<16>();
  check_pairs_of_radix<32>();
}

// Every member by name at its own strides, both directions, against the
// reference: the inputs sit in a sparse mapping as far apart as the name
// says (up to 2^23 elements), the twiddled members run in place on a row of
// a 4R-point table.
namespace {
struct member {
  int r;
  ptrdiff_t is, os;
  void (*fwd)(double*, const double*), (*inv)(double*, const double*);
  void (*tfwd)(double*, const double*, const double*), (*tinv)(double*, const double*, const double*);
};
#define ZEB_T_PLAIN(r, is, os) \
  {r, is, os, zeb_dft_pow2par_r##r##_in##is##_out##os##_fwd, zeb_dft_pow2par_r##r##_in##is##_out##os##_inv, nullptr, nullptr},
#define ZEB_T_TWIDDLED(r, s)                                                                             \
  {r, s, s, nullptr, nullptr, zeb_dft_pow2par_r##r##tw_in##s##_out##s##_fwd,                             \
   zeb_dft_pow2par_r##r##tw_in##s##_out##s##_inv},
// The two-part drivers' kernels are inverse only: the same entry in both slots.
#define ZEB_T_2P_PLAIN(r, name, is, os) {r, is, os, zeb_dft_2p_inv_dft##r##_##name, zeb_dft_2p_inv_dft##r##_##name, nullptr, nullptr},
#define ZEB_T_2P_TWIDDLED(r, s) \
  {r, s, s, nullptr, nullptr, zeb_dft_2p_inv_twiddle_dft##r##_stride##s, zeb_dft_2p_inv_twiddle_dft##r##_stride##s},
const member kMembers[] = {ZEB_PPOW2_PLAIN_KERNELS(ZEB_T_PLAIN) ZEB_PPOW2_TWIDDLED_KERNELS(ZEB_T_TWIDDLED)};
#define ZEB_T_4P_gather(r, s) {r, s, 1, zeb_dft_pow2par_gather##r##_s##s##_fwd, zeb_dft_pow2par_gather##r##_s##s##_inv, nullptr, nullptr},
#define ZEB_T_4P_dft(r, s) {r, s, s, zeb_dft_pow2par_dft##r##_s##s##_fwd, zeb_dft_pow2par_dft##r##_s##s##_inv, nullptr, nullptr},
#define ZEB_T_4P_tw(r, s) {r, s, s, nullptr, nullptr, zeb_dft_pow2par_tw##r##_s##s##_fwd, zeb_dft_pow2par_tw##r##_s##s##_inv},
#define ZEB_T_4P(kind, r, s) ZEB_T_4P_##kind(r, s)
const member kFourPartMembers[] = {ZEB_PPOW2_4P_KERNELS(ZEB_T_4P)};
const member kInverseMembers[] = {ZEB_PPOW2_2P_PLAIN_KERNELS(ZEB_T_2P_PLAIN) ZEB_PPOW2_2P_TWIDDLED_KERNELS(ZEB_T_2P_TWIDDLED)};

// Zero pages on demand: only the pages a member touches take memory.
struct sparse {
  size_t bytes;
  cd* p;
  explicit sparse(size_t elements) : bytes(elements * sizeof(cd)) {
    p = static_cast<cd*>(mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0));
  }
  ~sparse() { munmap(p, bytes); }
};
}  // namespace

static void check_members(const member* members, size_t count, std::initializer_list<bool> directions) {
  for (const member& m : std::vector<member>(members, members + count))
    for (bool fwd : directions) {
      const int r = m.r, sign = fwd ? -1 : 1;
      SCOPED_TRACE(testing::Message() << "radix " << r << " in " << m.is << " out " << m.os << (m.fwd ? "" : " twiddled")
                                      << (fwd ? " forward" : " inverse"));
      const std::vector<cd> x = zeb_test::random_complex(r, r + m.is + fwd);
      std::vector<cd> row(r), want_in(x);
      for (int j = 0; j < r; ++j) {
        const double a = (2 * j + 1) * 6.283185307179586 / (4 * r);
        row[j] = cd(std::cos(a), std::sin(a));
        if (!m.fwd) want_in[j] = (fwd ? std::conj(row[j]) : row[j]) * x[j];
      }
      sparse in(size_t(r - 1) * m.is + 1), out(size_t(r - 1) * m.os + 1);
      ASSERT_NE(in.p, MAP_FAILED);
      for (int j = 0; j < r; ++j) in.p[j * m.is] = x[j];
      cd* y = m.fwd ? out.p : in.p;
      const double* src = reinterpret_cast<const double*>(in.p);
      if (m.fwd) (fwd ? m.fwd : m.inv)(reinterpret_cast<double*>(y), src);
      else (fwd ? m.tfwd : m.tinv)(reinterpret_cast<double*>(y), src, reinterpret_cast<const double*>(row.data()));
      std::vector<cd> got(r);
      for (int k = 0; k < r; ++k) got[k] = y[k * m.os];
      EXPECT_LE(zeb_test::rel_rms_error(got.data(), zeb_test::ref_dft(want_in, sign)), zeb_test::log2_bound(r, 2.0));
    }
}

TEST(PassKernels, NamedMembersAtTheirStrides) {
  check_members(kMembers, std::size(kMembers), {true, false});
  check_members(kFourPartMembers, std::size(kFourPartMembers), {true, false});
  check_members(kInverseMembers, std::size(kInverseMembers), {false});
}
