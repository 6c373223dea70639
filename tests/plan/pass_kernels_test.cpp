// The pass kernels of the general plan, one build (the class this process is
// forced to): the butterfly constants bit for bit, the rounding residues
// that pin the order of the sums, and every kernel against the long-double
// DFT of its columns with twiddles applied as the contract says, touching
// only its own groups; in place gives the bits of out of place.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "dft/primitive/prim.h"
#include "tests/plan/mr_api.h"

using namespace zeb_test;

namespace {

const int kDedicatedFirst[] = {3, 5, 7, 11, 13};
const int kDedicatedTwiddle[] = {2, 3, 4, 5, 7, 11, 13};

// One output of a first pass with a = 1 on an impulse: its value is a stored
// constant, so it must come out to the last bit.
struct ImpulseCase {
  int radix, input, output;
  double re, im;  // forward; backward gives the conjugate
};

const ImpulseCase kImpulses[] = {
    {13, 1, 1, 0.8854560256532099, -0.4647231720437685},
    {13, 1, 5, -0.7485107481711012, -0.6631226582407952},
    {13, 1, 8, -0.7485107481711012, 0.6631226582407952},
    {13, 1, 12, 0.8854560256532099, 0.4647231720437685},
    {13, 2, 1, 0.5680647467311559, -0.8229838658936564},
    {13, 2, 4, -0.7485107481711012, 0.6631226582407952},
    {13, 2, 6, 0.8854560256532099, 0.4647231720437685},
    {11, 1, 1, 0.8412535328311812, -0.5406408174555976},
    {11, 1, 3, -0.142314838273285, -0.9898214418809328},
    {11, 1, 7, -0.654860733945285, 0.7557495743542583},
    {7, 1, 1, 0.6234898018587336, -0.7818314824680298},
    {7, 1, 2, -0.22252093395631434, -0.9749279121818236},
    {7, 1, 3, -0.900968867902419, -0.43388373911755823},
    {7, 1, 4, -0.900968867902419, 0.43388373911755823},
    {7, 1, 5, -0.22252093395631434, 0.9749279121818236},
    {7, 1, 6, 0.6234898018587336, 0.7818314824680298},
    {5, 1, 1, 0.30901699437494745, -0.9510565162951535},
    {5, 1, 2, -0.8090169943749473, -0.5877852522924732},
    {5, 1, 3, -0.8090169943749473, 0.5877852522924732},
    {5, 1, 4, 0.30901699437494745, 0.9510565162951535},
    {3, 1, 1, -0.5, -0.8660254037844386},
    {3, 1, 2, -0.5, 0.8660254037844386},
};

std::vector<double> doubles(const std::vector<cd>& x) {
  std::vector<double> d(2 * x.size());
  std::memcpy(d.data(), x.data(), d.size() * sizeof(double));
  return d;
}

cd at(const std::vector<double>& d, size_t i) { return cd(d[2 * i], d[2 * i + 1]); }

// Unit twiddles for m groups of w entries, every entry of group 0 exactly 1
// as in a plan.
std::vector<double> unit_twiddles(int m, int w, uint64_t seed) {
  std::vector<cd> t = random_complex(static_cast<size_t>(m) * w, seed);
  for (int k = 0; k < m * w; ++k) t[k] = k < w ? cd(1, 0) : t[k] / std::abs(t[k]);
  return doubles(t);
}

TEST(PassKernels, ImpulseGivesTheStoredConstantsBitForBit) {
  const mr_api api = mr_this_build();
  for (const ImpulseCase& c : kImpulses) {
    for (int dir = 0; dir < 2; ++dir) {
      zeb_dft_mr_first f = api.first[dir][c.radix];
      if (!f) continue;  // the SSE2 build sends 7, 11 and 13 to the generic kernels
      std::vector<double> x(2 * c.radix, 0.0), y(2 * c.radix, -1.0);
      x[2 * c.input] = 1.0;
      f(x.data(), y.data(), 1);
      EXPECT_EQ(y[2 * c.output], c.re) << "R=" << c.radix << " output " << c.output << " " << api.name;
      EXPECT_EQ(y[2 * c.output + 1], dir == 0 ? c.im : -c.im)
          << "R=" << c.radix << " output " << c.output << (dir ? " backward " : " forward ") << api.name;
    }
  }
}

TEST(PassKernels, AllOnesLeaveTheRoundingResidueOfTheirSumOrder) {
  // (2 C1 + 2 C2) + 1 with the radix-5 constants, and the radix-7 cosine
  // sums, are not zero in double: the exact residues pin the association.
  const mr_api api = mr_this_build();
  struct Case {
    int radix;
    double residue;
  };
  for (Case c : {Case{5, 2.220446049250313e-16}, Case{7, 4.440892098500626e-16}}) {
    zeb_dft_mr_first f = api.first[0][c.radix];
    if (!f) continue;
    std::vector<double> x(2 * c.radix), y(2 * c.radix);
    for (int j = 0; j < c.radix; ++j) x[2 * j] = 1.0, x[2 * j + 1] = 0.0;
    f(x.data(), y.data(), 1);
    EXPECT_EQ(y[0], c.radix);
    EXPECT_EQ(y[1], 0.0);
    for (int k = 1; k < c.radix; ++k) {
      EXPECT_EQ(y[2 * k], c.residue) << "R=" << c.radix << " output " << k;
      EXPECT_EQ(y[2 * k + 1], 0.0) << "R=" << c.radix << " output " << k;
    }
  }
}

// A kernel under test on the data of groups (or columns) it is given.
struct Run {
  int radix;
  int dir;  // 0 forward, 1 backward
  bool generic;
};

// The generic table of radix r: exp(-2 pi i t / r) as the plan builds it.
std::vector<double> generic_table(int r) {
  std::vector<double> t(2 * r);
  for (int k = 0; k < r; ++k) {
    const cld w = unit_root(k, r, -1);
    t[2 * k] = static_cast<double>(w.real());
    t[2 * k + 1] = static_cast<double>(w.imag());
  }
  return t;
}

// First pass over a columns: each column against the reference DFT.
void check_first(const mr_api& api, const Run& run, int a) {
  const int r = run.radix;
  const std::vector<cd> in = random_complex(static_cast<size_t>(r) * a, 40 + r);
  const std::vector<double> x = doubles(in), table = generic_table(r);
  std::vector<double> y(x.size()), same = x;
  std::vector<double> work(2 * r, std::numeric_limits<double>::quiet_NaN());
  auto call = [&](const double* src, double* dst) {
    if (run.generic)
      api.generic_first[run.dir](src, dst, r, a, table.data(), work.data());
    else
      api.first[run.dir][r](src, dst, a);
  };
  call(x.data(), y.data());
  call(same.data(), same.data());
  EXPECT_EQ(0, std::memcmp(y.data(), same.data(), y.size() * sizeof(double))) << "in place, R=" << r;
  for (int i = 0; i < a; ++i) {
    std::vector<cd> col(r), got(r);
    for (int j = 0; j < r; ++j) col[j] = in[i + j * a], got[j] = at(y, i + j * a);
    EXPECT_LE(rel_rms_error(got.data(), ref_dft(col, run.dir ? 1 : -1)), log2_bound(r, 4.0))
        << "first pass R=" << r << (run.generic ? " generic" : "") << (run.dir ? " backward" : " forward") << " "
        << api.name;
  }
}

// Twiddled pass over groups g0..g0+n-1 of m groups at stride l: each column
// of those groups against the reference (forward: inputs times t_k, then the
// DFT; backward: the DFT, then outputs times conj t_k); the other groups
// keep their bits.
void check_twiddled(const mr_api& api, const Run& run, int l, int g0, int n, int m) {
  const int r = run.radix, w = run.generic ? r : r - 1;
  const size_t points = static_cast<size_t>(m) * r * l;
  const std::vector<cd> in = random_complex(points, 70 + r + l);
  const std::vector<double> x = doubles(in), tw = unit_twiddles(m, w, 90 + r), table = generic_table(r);
  std::vector<double> y(x.size(), 5.0), same = x;
  std::vector<double> work(2 * r, std::numeric_limits<double>::quiet_NaN());
  auto call = [&](const double* src, double* dst) {
    if (!run.generic) {
      api.twiddle[run.dir][r](src, dst, l, g0, n, tw.data());
      return;
    }
    for (int g = g0; g < g0 + n; ++g)
      api.generic_twiddle[run.dir](src, dst, r, l, g, table.data(), tw.data(), work.data());
  };
  call(x.data(), y.data());
  call(same.data(), same.data());
  const char* what = run.generic ? " generic" : "";
  // t_k of group g; the generic rows also store t_0.
  auto twiddle = [&](int g, int k) { return k == 0 ? cd(1, 0) : at(tw, static_cast<size_t>(g) * w + k - (r - w)); };
  for (int g = 0; g < m; ++g) {
    for (int j = 0; j < l; ++j) {
      std::vector<cd> raw(r), col(r), got(r), in_place(r);
      for (int k = 0; k < r; ++k) {
        const size_t p = static_cast<size_t>(g) * r * l + j + static_cast<size_t>(k) * l;
        raw[k] = in[p];
        col[k] = run.dir == 0 ? in[p] * twiddle(g, k) : in[p];
        got[k] = at(y, p);
        in_place[k] = at(same, p);
      }
      if (g < g0 || g >= g0 + n) {
        for (int k = 0; k < r; ++k) {
          EXPECT_EQ(got[k], cd(5.0, 5.0)) << "group " << g << " touched, R=" << r << what;
          EXPECT_EQ(in_place[k], raw[k]) << "group " << g << " touched in place, R=" << r << what;
        }
        continue;
      }
      EXPECT_EQ(0, std::memcmp(got.data(), in_place.data(), r * sizeof(cd))) << "in place, R=" << r << what;
      std::vector<cld> ref = ref_dft(col, run.dir ? 1 : -1);
      if (run.dir == 1)
        for (int k = 0; k < r; ++k) ref[k] *= std::conj(cld(twiddle(g, k)));
      EXPECT_LE(rel_rms_error(got.data(), ref), log2_bound(r, 6.0))
          << "twiddled R=" << r << what << (run.dir ? " backward" : " forward") << " l=" << l << " g=" << g << " "
          << api.name;
    }
  }
}

TEST(PassKernels, DedicatedKernelsComputeTheirColumnsDft) {
  const mr_api api = mr_this_build();
  for (int dir = 0; dir < 2; ++dir) {
    for (int r : kDedicatedFirst)
      if (api.first[dir][r]) check_first(api, {r, dir, false}, 3);
    for (int r : kDedicatedTwiddle) {
      if (!api.twiddle[dir][r]) continue;
      check_twiddled(api, {r, dir, false}, 3, 1, 2, 4);  // the general loop, from group 1
      check_twiddled(api, {r, dir, false}, 1, 0, 3, 4);  // the flat loop, group 0 included
    }
  }
}

TEST(PassKernels, GenericKernelsComputeAnyOddRadix) {
  // 7, 11 and 13 are generic in the SSE2 build; 17 and 139 in every build.
  const mr_api api = mr_this_build();
  for (int dir = 0; dir < 2; ++dir) {
    for (int r : {3, 7, 11, 13, 17, 139}) {
      check_first(api, {r, dir, true}, 2);
      check_twiddled(api, {r, dir, true}, 2, 1, 2, 3);
      check_twiddled(api, {r, dir, true}, 1, 0, 2, 3);
    }
  }
}

TEST(PassKernels, ForwardThenBackwardGivesRadixTimesTheInput) {
  const mr_api api = mr_this_build();
  for (int r : kDedicatedTwiddle) {
    if (!api.twiddle[0][r]) continue;
    const int l = 2, m = 3;
    const std::vector<cd> in = random_complex(static_cast<size_t>(m) * r * l, 7 + r);
    std::vector<double> x = doubles(in);
    const std::vector<double> tw = unit_twiddles(m, r - 1, 8 + r);
    api.twiddle[0][r](x.data(), x.data(), l, 0, m, tw.data());
    api.twiddle[1][r](x.data(), x.data(), l, 0, m, tw.data());
    std::vector<cld> expect(in.size());
    for (size_t i = 0; i < in.size(); ++i) expect[i] = cld(in[i]) * static_cast<long double>(r);
    std::vector<cd> got(in.size());
    for (size_t i = 0; i < got.size(); ++i) got[i] = at(x, i);
    EXPECT_LE(rel_rms_error(got.data(), expect), log2_bound(r, 8.0)) << "R=" << r << " " << api.name;
  }
}

TEST(PassKernels, NoGroupsOrColumnsTouchNothing) {
  const mr_api api = mr_this_build();
  std::vector<double> x(2 * 13 * 4, 1.0), y(x.size(), 9.0), tw(2 * 13 * 4, 1.0), work(2 * 13, 0.0);
  const std::vector<double> table = generic_table(13);
  for (int dir = 0; dir < 2; ++dir) {
    for (int r : kDedicatedTwiddle)
      if (api.twiddle[dir][r]) api.twiddle[dir][r](x.data(), y.data(), 2, 0, 0, tw.data());
    for (int r : kDedicatedFirst)
      if (api.first[dir][r]) api.first[dir][r](x.data(), y.data(), 0);
    api.generic_first[dir](x.data(), y.data(), 13, 0, table.data(), work.data());
    api.generic_twiddle[dir](x.data(), y.data(), 13, 0, 1, table.data(), tw.data(), work.data());
  }
  for (double v : y) ASSERT_EQ(v, 9.0);
}

}  // namespace
