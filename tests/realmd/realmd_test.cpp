// Real transforms of two to seven dimensions in conjugate-even storage,
// made by the constructor (the public create makes rank-1 descriptors):
// forward against the long-double multi-dimensional reference, backward
// from the reference spectrum, in-place round trips, in every row-stride
// case and in the in-place layouts the commit accepts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "dfti/builds.h"
#include "dfti/dfti.h"
#include "dft/realmd/realmd.h"
#include "service/service.h"
#include "tests/realmd/md_descriptor.h"
#include "tests/support/reference_dft.h"

namespace {

using zeb_test::cd;
using zeb_test::cld;
using zeb_test::each;
using zeb_test::Handle;

constexpr double kGuard = -777.25;

enum Layout { kOut, kStandard, kComplexWide, kRealWide };

struct Case {
  const char* name;
  std::vector<int64_t> n;  // dimension 0 (the real one) first
  int64_t rs0, cs0;        // first strides: doubles (real), complex values
  Layout layout;
  int64_t count;
};

// Strides of both sides, dimension 0 first, and the distances.  In place
// every row pitch of one side is twice the other's (the layouts the commit
// accepts); out of place the rows are padded by one element.
struct Geometry {
  std::vector<int64_t> rs, cs;
  int64_t rd, cd_;
};

Geometry geometry(const Case& c) {
  const int r = static_cast<int>(c.n.size());
  const int64_t n = c.n[0], h = n / 2 + 1;
  const int64_t real_row = c.rs0 * (n - 1) + 1, complex_row = c.cs0 * (h - 1) + 1;
  Geometry g{std::vector<int64_t>(r), std::vector<int64_t>(r), 0, 0};
  g.rs[0] = c.rs0;
  g.cs[0] = c.cs0;
  if (r > 1) {
    switch (c.layout) {
      case kOut:
        g.rs[1] = real_row + 1;
        g.cs[1] = complex_row + 1;
        break;
      case kStandard:
      case kRealWide:  // complex rows of cs1 values, real rows of 2 cs1 doubles
        g.cs[1] = std::max(complex_row, (real_row + 1) / 2) + (c.layout == kRealWide ? 1 : 0);
        g.rs[1] = 2 * g.cs[1];
        break;
      case kComplexWide:  // complex rows of twice as many values as real rows have
                          // doubles: real rows too short for a half spectrum
        g.rs[1] = std::max(real_row, (complex_row + 1) / 2);
        g.cs[1] = 2 * g.rs[1];
        break;
    }
  }
  for (int k = 2; k < r; ++k) {
    g.rs[k] = g.rs[k - 1] * c.n[k - 1];
    g.cs[k] = g.cs[k - 1] * c.n[k - 1];
  }
  const int64_t real_pitch = g.rs[r - 1] * c.n[r - 1], complex_pitch = g.cs[r - 1] * c.n[r - 1];
  if (c.layout == kOut) {
    g.rd = real_pitch + 3;
    g.cd_ = complex_pitch + 2;
  } else {  // one pitch of doubles for both sides
    const int64_t pitch = std::max(real_pitch, 2 * complex_pitch);
    g.rd = pitch + pitch % 2;
    g.cd_ = g.rd / 2;
  }
  return g;
}

// The constructor takes the lengths with the real dimension (the head of
// the chain) first; the stride arrays follow the public order, last first.
void make(Handle& h, const Case& c, const Geometry& g, bool forward, double scale) {
  zeb_test::construct(h, c.n);
  if (::testing::Test::HasFatalFailure()) return;
  const std::vector<int64_t>& in = forward ? g.rs : g.cs;
  const std::vector<int64_t>& out = forward ? g.cs : g.rs;
  const std::vector<int64_t> is = zeb_test::public_strides(in), os = zeb_test::public_strides(out);
  ASSERT_EQ(dfti_set_value(h.d, DFTI_PLACEMENT, c.layout == kOut ? DFTI_NOT_INPLACE : DFTI_IN_PLACE_MODE), 0);
  ASSERT_EQ(dfti_set_value(h.d, DFTI_CONJUGATE_EVEN_STORAGE, DFTI_COMPLEX_COMPLEX), 0);
  ASSERT_EQ(dfti_set_value(h.d, DFTI_INPUT_STRIDE_ARRAY, is.data()), 0);
  ASSERT_EQ(dfti_set_value(h.d, DFTI_OUTPUT_STRIDE_ARRAY, os.data()), 0);
  ASSERT_EQ(dfti_set_value(h.d, DFTI_TRANSFORM_COUNT, c.count), 0);
  ASSERT_EQ(dfti_set_value(h.d, DFTI_INPUT_TRANSFORM_DISTANCE, forward ? g.rd : g.cd_), 0);
  ASSERT_EQ(dfti_set_value(h.d, DFTI_OUTPUT_TRANSFORM_DISTANCE, forward ? g.cd_ : g.rd), 0);
  ASSERT_EQ(dfti_set_value(h.d, forward ? DFTI_FORWARD_SCALE_FACTOR : DFTI_BACKWARD_SCALE_FACTOR, scale), 0);
  ASSERT_EQ(dfti_commit_descriptor(h.d), 0);
  ASSERT_EQ(h.d->length, c.n[0]);
  ASSERT_EQ(h.d->input_stride, in[0]);
}

// Offsets of element (i0, i1, ...) of transform t under strides s and distance dist.
int64_t offset(const std::vector<int64_t>& idx, const std::vector<int64_t>& s, int64_t t, int64_t dist) {
  int64_t o = t * dist;
  for (size_t k = 0; k < idx.size(); ++k) o += idx[k] * s[k];
  return o;
}

void run(const Case& c) {
  SCOPED_TRACE(c.name);
  const Geometry g = geometry(c);
  int64_t total = 1;
  for (int64_t v : c.n) total *= v;
  const int64_t n = c.n[0], h = n / 2 + 1;
  std::vector<int64_t> half = c.n;
  half[0] = h;
  const bool in_place = c.layout != kOut;
  // Array sizes in doubles, with room for every element of both sides.
  int64_t size = 0;
  std::vector<int64_t> last_r(c.n.size()), last_c(c.n.size());
  for (size_t k = 0; k < c.n.size(); ++k) last_r[k] = c.n[k] - 1, last_c[k] = half[k] - 1;
  size = std::max(offset(last_r, g.rs, c.count - 1, g.rd) + 1, 2 * offset(last_c, g.cs, c.count - 1, g.cd_) + 2) + 4;

  std::vector<double> x = zeb_test::random_real(static_cast<size_t>(total * c.count), 11 + n);
  std::vector<double> real(size, kGuard), spectrum(size, kGuard);
  std::vector<std::vector<cld>> ref(c.count);
  std::vector<char> written(size, 0);
  for (int64_t t = 0; t < c.count; ++t) {
    std::vector<cd> z(total);
    each(c.n, [&](const std::vector<int64_t>& i, int64_t p) {
      z[p] = x[t * total + p];
      real[offset(i, g.rs, t, g.rd)] = x[t * total + p];
    });
    ref[t] = zeb_test::ref_dft_nd(z, c.n, -1);
    each(half, [&](const std::vector<int64_t>& i, int64_t) {
      const int64_t o = 2 * offset(i, g.cs, t, g.cd_);
      written[o] = written[o + 1] = 1;
    });
  }
  // The half spectrum of element i of transform t in the dense reference.
  auto dense = [&](const std::vector<int64_t>& i) {
    int64_t p = 0, m = 1;
    for (size_t k = 0; k < i.size(); ++k) p += i[k] * m, m *= c.n[k];
    return p;
  };
  const double bound = zeb_test::log2_bound(static_cast<size_t>(total), 6.0);

  Handle fwd, bwd;
  make(fwd, c, g, true, 1.0);
  make(bwd, c, g, false, 1.0 / static_cast<double>(total));
  if (::testing::Test::HasFatalFailure()) return;
  const std::vector<double> input = real;
  std::vector<double>& out = in_place ? real : spectrum;
  ASSERT_EQ(in_place ? dfti_compute_forward(fwd.d, real.data()) : dfti_compute_forward(fwd.d, real.data(), spectrum.data()), 0);
  if (!in_place) {
    EXPECT_EQ(real, input) << "the forward transform changed its input";
    for (int64_t j = 0; j < size; ++j)
      if (!written[j]) { ASSERT_EQ(spectrum[j], kGuard) << "forward wrote double " << j; }
  }
  for (int64_t t = 0; t < c.count; ++t) {
    std::vector<cd> got;
    std::vector<cld> want;
    each(half, [&](const std::vector<int64_t>& i, int64_t) {
      const int64_t o = 2 * offset(i, g.cs, t, g.cd_);
      got.emplace_back(out[o], out[o + 1]);
      want.push_back(ref[t][dense(i)]);
    });
    EXPECT_LE(zeb_test::rel_rms_error(got.data(), want), bound) << "forward, transform " << t;
  }

  // Backward: from the reference spectrum out of place (its input left as
  // it is), from the forward's own result in place (a round trip).
  std::vector<double> result(size, kGuard);
  if (in_place) {
    ASSERT_EQ(dfti_compute_backward(bwd.d, real.data()), 0);
    result = real;
  } else {
    for (int64_t t = 0; t < c.count; ++t)
      each(half, [&](const std::vector<int64_t>& i, int64_t) {
        const int64_t o = 2 * offset(i, g.cs, t, g.cd_);
        spectrum[o] = static_cast<double>(ref[t][dense(i)].real());
        spectrum[o + 1] = static_cast<double>(ref[t][dense(i)].imag());
      });
    const std::vector<double> kept = spectrum;
    ASSERT_EQ(dfti_compute_backward(bwd.d, spectrum.data(), result.data()), 0);
    EXPECT_EQ(spectrum, kept) << "the backward transform changed its input";
  }
  for (int64_t t = 0; t < c.count; ++t) {
    std::vector<cd> got;
    std::vector<cld> want;
    each(c.n, [&](const std::vector<int64_t>& i, int64_t p) {
      got.emplace_back(result[offset(i, g.rs, t, g.rd)], 0.0);
      want.emplace_back(x[t * total + p], 0.0L);
    });
    EXPECT_LE(zeb_test::rel_rms_error(got.data(), want), bound) << "backward, transform " << t;
  }
}

TEST(RealMultiDim, Planes) {
  const Case cases[] = {
      {"8x6 out", {8, 6}, 1, 1, kOut, 1},
      {"9x5 out", {9, 5}, 1, 1, kOut, 2},
      {"8x6 out, strided input rows", {8, 6}, 2, 1, kOut, 1},
      {"7x6 out, strided output rows", {7, 6}, 1, 2, kOut, 1},
      {"10x3 out, both strided", {10, 3}, 3, 2, kOut, 2},
      {"12x1 out (M = 1)", {12, 1}, 1, 1, kOut, 1},
      {"5x1 out, both strided", {5, 1}, 2, 3, kOut, 1},
      {"1x9 out (N = 1)", {1, 9}, 1, 1, kOut, 1},
      {"1x8 out, strided", {1, 8}, 2, 2, kOut, 1},
      {"2x4 out", {2, 4}, 1, 1, kOut, 1},
      {"16x16 out", {16, 16}, 1, 1, kOut, 1},
      {"8x6 in, standard", {8, 6}, 1, 1, kStandard, 2},
      {"9x4 in, standard", {9, 4}, 1, 1, kStandard, 1},
      {"6x5 in, strided real rows", {6, 5}, 2, 1, kRealWide, 1},
      {"7x4 in, strided complex rows", {7, 4}, 1, 2, kRealWide, 1},
      {"6x4 in, both strided", {6, 4}, 3, 2, kRealWide, 2},
      {"8x5 in, complex rows twice real rows", {8, 5}, 1, 1, kComplexWide, 1},
      {"12x1 in (M = 1)", {12, 1}, 1, 1, kStandard, 1},
      {"1x6 in (N = 1)", {1, 6}, 1, 1, kStandard, 1},
  };
  for (const Case& c : cases) run(c);
}

TEST(RealMultiDim, ThreeToSevenDimensions) {
  const Case cases[] = {
      {"6x4x5 out", {6, 4, 5}, 1, 1, kOut, 1},
      {"5x3x4 out, strided", {5, 3, 4}, 2, 3, kOut, 2},
      {"8x1x3 out (L1 = 1)", {8, 1, 3}, 1, 1, kOut, 1},
      {"4x3x1 out (L2 = 1)", {4, 3, 1}, 1, 1, kOut, 1},
      {"10x3x4x5 out", {10, 3, 4, 5}, 1, 1, kOut, 1},
      {"1x4x3 out (N = 1)", {1, 4, 3}, 1, 1, kOut, 1},
      {"1x3x2x4 in, standard (N = 1)", {1, 3, 2, 4}, 1, 1, kStandard, 1},
      {"6x4x5 in, standard", {6, 4, 5}, 1, 1, kStandard, 2},
      {"7x3x4 in, strided", {7, 3, 4}, 2, 1, kRealWide, 1},
      {"6x5x4x3 in, standard", {6, 5, 4, 3}, 1, 1, kStandard, 1},
      {"5x4x3x2 in, complex rows twice real rows", {5, 4, 3, 2}, 1, 1, kComplexWide, 1},
      {"6x3x2x4x3 out (rank 5)", {6, 3, 2, 4, 3}, 1, 1, kOut, 2},
      {"5x2x3x2x2x3 out, strided (rank 6)", {5, 2, 3, 2, 2, 3}, 2, 3, kOut, 1},
      {"4x3x2x2x1x2x3 in, standard (rank 7)", {4, 3, 2, 2, 1, 2, 3}, 1, 1, kStandard, 2},
      {"3x2x2x3x2x2x2 in, strided (rank 7)", {3, 2, 2, 3, 2, 2, 2}, 2, 1, kRealWide, 1},
  };
  for (const Case& c : cases) run(c);
}

}  // namespace

namespace {

// The range workers of the running build (the build list runs class 0 to 5).
struct RangeWorkers {
  decltype(&zeb_dft_rmd_fwd_dz_planes_part_sse2) planes;
  decltype(&zeb_dft_rmd_fwd_dz_dim_part_sse2) dim;
  decltype(&zeb_dft_rmd_bwd_zd_dim_part_sse2) bwd_dim;
};
#define ZEB_RANGE_ROW(b) \
  {zeb_dft_rmd_fwd_dz_planes_part_##b, zeb_dft_rmd_fwd_dz_dim_part_##b, zeb_dft_rmd_bwd_zd_dim_part_##b},
const RangeWorkers kRangeWorkers[] = {ZEB_FOR_EACH_BUILD(ZEB_RANGE_ROW)};

// Kernels that count their calls, and note where each call's data starts
// and its first double, before doing the node's own work.
zeb_dft_kernel g_inner = nullptr;
int64_t g_calls = 0;
std::vector<const double*> g_at;
std::vector<double> g_first;
int32_t counting(void* in, void* out, dfti_descriptor* node, void* work) {
  ++g_calls;
  g_at.push_back(static_cast<const double*>(in));
  g_first.push_back(*static_cast<const double*>(in));
  return g_inner(in, out, node, work);
}

}  // namespace

// A 10 x 3 x 4 x 5 transform shared out by ranges: the planes of
// last-dimension indices 1 and 2 are 8 planes (24 rows), dimension 2
// fastest; the lines along the last dimension for indices 1 and 2 of
// dimension 2 are 36 lines of 5 values; backward, the lines along
// dimension 2 for last-dimension indices 1 and 2 are 36 lines in 6 groups
// of the 6 lines of one (k1, k3), visited (0, 1), (1, 1), (2, 1), (0, 2),
// ...  Nothing outside a range changes.
TEST(RealMultiDim, RangeWorkersCoverTheirRangeOnly) {
  const Case c = {"10x3x4x5", {10, 3, 4, 5}, 1, 1, kOut, 1};
  const Geometry g = geometry(c);
  Handle fwd;
  make(fwd, c, g, true, 1.0);
  if (::testing::Test::HasFatalFailure()) return;
  dfti_descriptor* d = fwd.d;
  dfti_descriptor* last = d->next->next->next;
  const int64_t h = 6, two = 2, j = 3;
  const int64_t size = 2 * (g.cs[3] * 5) + 2;
  std::vector<double> real(g.rs[3] * 5 + 1);
  for (size_t k = 0; k < real.size(); ++k) real[k] = std::sin(0.37 * static_cast<double>(k));
  std::vector<double> out(size, kGuard);

  g_inner = d->plan.real_node_forward;
  d->plan.real_node_forward = counting;
  g_calls = 0;
  g_at.clear();
  ASSERT_EQ(kRangeWorkers[zeb_serv_cpu_type()].planes(real.data() + g.rs[3], out.data() + 2 * g.cs[3], &two, nullptr,
                                                nullptr, d, d->workspace),
            0);
  d->plan.real_node_forward = g_inner;
  EXPECT_EQ(g_calls, 8 * 3);
  // Unit rows are transformed where they lie: each call's row tells its
  // plane.
  std::vector<const double*> rows;
  for (int64_t k3 = 1; k3 <= 2; ++k3)
    for (int64_t k2 = 0; k2 < 4; ++k2)
      for (int64_t j1 = 0; j1 < 3; ++j1) rows.push_back(real.data() + k3 * g.rs[3] + k2 * g.rs[2] + j1 * g.rs[1]);
  EXPECT_EQ(g_at, rows);
  each({h, 3, 4, 5}, [&](const std::vector<int64_t>& i, int64_t) {
    const bool inside = i[3] == 1 || i[3] == 2;
    const int64_t o = 2 * offset(i, g.cs, 0, 0);
    EXPECT_EQ(out[o] != kGuard, inside) << i[0] << "," << i[1] << "," << i[2] << "," << i[3];
  });

  // Lines along dimension 3 for indices 1 and 2 of dimension 2, on data
  // whose every element is set.
  std::vector<double> data(size);
  for (size_t k = 0; k < data.size(); ++k) data[k] = std::cos(0.21 * static_cast<double>(k));
  const std::vector<double> before = data;
  g_inner = last->plan.node_forward;
  g_calls = 0;
  ASSERT_EQ(kRangeWorkers[zeb_serv_cpu_type()].dim(data.data() + 2 * g.cs[2], &two, &j, d, counting, last, d->workspace), 0);
  EXPECT_EQ(g_calls, 36);
  each({h, 3, 4}, [&](const std::vector<int64_t>& i, int64_t) {
    std::vector<cd> line(5);
    std::vector<int64_t> at = {i[0], i[1], i[2], 0};
    for (int64_t k = 0; k < 5; ++k) {
      at[3] = k;
      const int64_t o = 2 * offset(at, g.cs, 0, 0);
      line[k] = {before[o], before[o + 1]};
    }
    const bool inside = i[2] == 1 || i[2] == 2;
    const std::vector<cld> want = inside ? zeb_test::ref_dft(line, -1) : std::vector<cld>(line.begin(), line.end());
    for (int64_t k = 0; k < 5; ++k) {
      at[3] = k;
      const int64_t o = 2 * offset(at, g.cs, 0, 0);
      EXPECT_NEAR(data[o], static_cast<double>(want[k].real()), 1e-14);
      EXPECT_NEAR(data[o + 1], static_cast<double>(want[k].imag()), 1e-14);
    }
  });

  // Backward, in place on the dense work array (6 x 3 x 4 x 5 complex
  // values): the lines along dimension 2 for indices 1 and 2 of the last
  // dimension are 36 lines in 6 groups of 6; the rest stays as it was.
  const int64_t two_d = 2;
  dfti_descriptor* third = d->next->next;
  // The real part of each element is its dense index, so the first value
  // of a line tells which line it is.
  std::vector<double> dense(2 * 6 * 3 * 4 * 5);
  for (size_t k = 0; k < dense.size(); ++k)
    dense[k] = k % 2 == 0 ? static_cast<double>(k / 2) : std::cos(0.13 * static_cast<double>(k));
  const std::vector<double> kept = dense;
  double* range = dense.data() + 2 * (6 * 3 * 4);
  g_inner = third->plan.node_backward;
  g_calls = 0;
  g_first.clear();
  ASSERT_EQ(kRangeWorkers[zeb_serv_cpu_type()].bwd_dim(range, range, &two, &two_d, counting, d, third, d->workspace),
            0);
  EXPECT_EQ(g_calls, 36);
  std::vector<double> lines;
  for (int64_t k3 = 1; k3 <= 2; ++k3)
    for (int64_t k1 = 0; k1 < 3; ++k1)
      for (int64_t k0 = 0; k0 < 6; ++k0) lines.push_back(static_cast<double>(k0 + 6 * k1 + 72 * k3));
  EXPECT_EQ(g_first, lines);
  for (size_t k = 0; k < dense.size(); ++k) {
    const bool inside = k >= 2 * 72 && k < 2 * 72 * 3;
    if (!inside) { ASSERT_EQ(dense[k], kept[k]) << "double " << k; }
  }
  EXPECT_NE(std::vector<double>(dense.begin() + 144, dense.begin() + 432),
            std::vector<double>(kept.begin() + 144, kept.begin() + 432));
}

namespace {

using BwdCols = decltype(&zeb_dft_rmd_bwd_zd_cols_sse2);
#define ZEB_BWD_COLS_ROW(b) zeb_dft_rmd_bwd_zd_cols_##b,
const BwdCols kBwdCols[] = {ZEB_FOR_EACH_BUILD(ZEB_BWD_COLS_ROW)};

// A column kernel that negates its M values in place and fails (status 5)
// on call g_fail_at.
int64_t g_fail_at = -1;
int32_t negating(void* in, void*, dfti_descriptor* node, void*) {
  if (g_calls++ == g_fail_at) return 5;
  double* x = static_cast<double*>(in);
  for (int64_t k = 0; k < 2 * node->length; ++k) x[k] = -x[k];
  return 0;
}

// The backward complex-column worker of the running build, first column
// 1, M = 5: each column's values reach their slots of the intermediate
// plane (unit mode, or one column at a time in either row layout), blocks
// of 8 then at most one each of 4, 2, 1 read and written whole; a kernel
// failure returns its status with its block of eight unwritten; nothing
// else of the plane changes.
TEST(RealMultiDim, BackwardColumnWorkerSlots) {
  struct ColCase {
    const char* name;
    int64_t count, is0, s0;
    bool in_place;
    int64_t o, fail_at;
  };
  const ColCase cases[] = {
      {"unit, 8 + 8 + 2 + 1", 19, 1, 1, false, 2, -1},
      {"unit in place, 4 + 2 + 1", 7, 1, 1, true, 0, -1},
      {"strided Nyquist-second rows", 5, 1, 3, false, 1, -1},
      {"strided half-spectrum rows", 5, 2, 2, true, 1, -1},
      {"unit, second block fails on its second column", 19, 1, 1, false, 2, 9},
  };
  const Case shape = {"40x5", {40, 5}, 1, 1, kOut, 1};
  Handle h;
  make(h, shape, geometry(shape), false, 1.0);
  if (::testing::Test::HasFatalFailure()) return;
  dfti_descriptor* d = h.d;
  const int64_t m = 5, first = 1;
  for (const ColCase& c : cases) {
    SCOPED_TRACE(c.name);
    d->placement = c.in_place ? DFTI_IN_PLACE_MODE : DFTI_NOT_INPLACE;
    const int64_t is1 = c.is0 * (first + c.count) + 1, s1 = 2 * c.s0 * (c.count + c.o + 1) + 3;
    std::vector<double> in(2 * is1 * m);
    for (size_t k = 0; k < in.size(); ++k) in[k] = static_cast<double>(k) + 0.25;
    std::vector<double> out(s1 * m + 1, kGuard), buf(2 * 8 * m);
    auto slot = [&](int64_t i, int64_t j, int p) -> int64_t {
      if (c.is0 == 1 && c.s0 == 1) return c.o + 2 * i + j * s1 + p;
      if (c.in_place) return (i + 1) * c.o * c.s0 + j * s1 + p;
      return (c.o + 2 * i) * c.s0 + j * s1 + p * c.s0;
    };
    g_calls = 0;
    g_fail_at = c.fail_at;
    const int32_t st = kBwdCols[zeb_serv_cpu_type()](in.data(), out.data(), &c.is0, &is1, &c.s0, &s1, d, negating,
                                                     buf.data(), nullptr, first, c.o, c.count);
    EXPECT_EQ(st, c.fail_at < 0 ? 0 : 5);
    EXPECT_EQ(g_calls, c.fail_at < 0 ? c.count : c.fail_at + 1);
    const int64_t written = c.fail_at < 0 ? c.count : c.fail_at / 8 * 8;
    std::vector<bool> is_slot(out.size());
    for (int64_t i = 0; i < written; ++i)
      for (int64_t j = 0; j < m; ++j)
        for (int p = 0; p < 2; ++p) {
          const int64_t at = slot(i, j, p);
          is_slot[at] = true;
          ASSERT_EQ(out[at], -in[2 * ((first + i) * c.is0 + j * is1) + p]) << "column " << i << " row " << j;
        }
    for (size_t k = 0; k < out.size(); ++k)
      if (!is_slot[k]) { ASSERT_EQ(out[k], kGuard) << "double " << k; }
  }
  g_fail_at = -1;
}

}  // namespace
