// The real multi-dimensional workers under the names of their callers:
// a 6 x 3 x 4 x 5 transform assembled from the sweep dispatch points
// (forward planes, then the lines of dimensions 2 and 3; backward the
// lines of dimensions 3 and 2 into the dense work array, then the planes)
// against the long-double reference; the backward block worker on every
// block split, and a kernel failing inside a block; the 2-D workers on one
// plane; the unit-distance batches; and the packed batch's block loop and
// its named block moves, which must move exactly the elements of their
// transforms; the packed 2-D region bodies on a team.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "dfti/builds.h"
#include "dfti/dfti.h"
#include "dft/realmd/multi_moves.h"
#include "dft/realmd/realmd.h"
#include "service/build/build_map.h"
#include "service/service.h"
#include "tests/realmd/md_descriptor.h"
#include "tests/support/reference_dft.h"

namespace {

using zeb_test::cd;
using zeb_test::cld;
using zeb_test::each;
using zeb_test::Handle;

constexpr double kGuard = -777.25;

// An out-of-place real descriptor of lengths n (dimension 0 first) with
// strides given dimension 0 first on the real and the complex side.
void make(Handle& h, const std::vector<int64_t>& n, const std::vector<int64_t>& rs, const std::vector<int64_t>& cs,
          bool forward, double scale) {
  zeb_test::construct(h, n);
  if (::testing::Test::HasFatalFailure()) return;
  const std::vector<int64_t> is = zeb_test::public_strides(forward ? rs : cs);
  const std::vector<int64_t> os = zeb_test::public_strides(forward ? cs : rs);
  ASSERT_EQ(dfti_set_value(h.d, DFTI_PLACEMENT, DFTI_NOT_INPLACE), 0);
  ASSERT_EQ(dfti_set_value(h.d, DFTI_CONJUGATE_EVEN_STORAGE, DFTI_COMPLEX_COMPLEX), 0);
  ASSERT_EQ(dfti_set_value(h.d, DFTI_INPUT_STRIDE_ARRAY, is.data()), 0);
  ASSERT_EQ(dfti_set_value(h.d, DFTI_OUTPUT_STRIDE_ARRAY, os.data()), 0);
  ASSERT_EQ(dfti_set_value(h.d, forward ? DFTI_FORWARD_SCALE_FACTOR : DFTI_BACKWARD_SCALE_FACTOR, scale), 0);
  ASSERT_EQ(dfti_commit_descriptor(h.d), 0);
}

int64_t offset(const std::vector<int64_t>& i, const std::vector<int64_t>& s) {
  int64_t o = 0;
  for (size_t k = 0; k < i.size(); ++k) o += i[k] * s[k];
  return o;
}

dfti_descriptor* node_of(dfti_descriptor* d, int k) {
  while (k-- > 0) d = d->next;
  return d;
}

}  // namespace

TEST(RealWorkerNames, SweepsThroughTheDispatchPointsMatchTheReference) {
  const std::vector<int64_t> n = {6, 3, 4, 5}, half = {4, 3, 4, 5};
  const std::vector<int64_t> rs = {1, 7, 21, 84}, cs = {1, 4, 12, 48};  // padded real rows, dense complex side
  const int64_t total = 360;
  Handle fwd, bwd;
  make(fwd, n, rs, cs, true, 1.0);
  make(bwd, n, rs, cs, false, 1.0 / total);
  if (HasFatalFailure()) return;

  const std::vector<double> x = zeb_test::random_real(total, 41);
  std::vector<double> real(84 * 5, kGuard);
  std::vector<cd> z(total);
  each(n, [&](const std::vector<int64_t>& i, int64_t p) {
    real[offset(i, rs)] = x[p];
    z[p] = x[p];
  });
  const std::vector<cld> ref = zeb_test::ref_dft_nd(z, n, -1);
  const double bound = zeb_test::log2_bound(total, 6.0);

  // Forward: the planes of the whole last dimension, then the lines of
  // dimension 2 (range over dimension 3) and of dimension 3 (range over
  // dimension 2), each sweep whole.
  dfti_descriptor* d = fwd.d;
  std::vector<double> spectrum(2 * 48 * 5, kGuard);
  const int64_t five = 5, four = 4, two = 2, three = 3;
  ASSERT_EQ(zeb_dft_rmd_fwd_dz_inplace_dispatch(real.data(), spectrum.data(), &five, d->plan.real_node_forward,
                                                d->next->plan.node_forward, d, d->workspace),
            0);
  ASSERT_EQ(zeb_dft_rmd_fwd_dz_inplace2_dispatch(spectrum.data(), &five, &two, d, node_of(d, 2)->plan.node_forward,
                                                 node_of(d, 2), d->workspace),
            0);
  ASSERT_EQ(zeb_dft_rmd_fwd_dz_inplace2_dispatch(spectrum.data(), &four, &three, d, node_of(d, 3)->plan.node_forward,
                                                 node_of(d, 3), d->workspace),
            0);
  std::vector<cd> got;
  std::vector<cld> want;
  each(half, [&](const std::vector<int64_t>& i, int64_t) {
    const int64_t o = 2 * offset(i, cs);
    got.emplace_back(spectrum[o], spectrum[o + 1]);
    want.push_back(ref[offset(i, {1, 6, 18, 72})]);
  });
  EXPECT_LE(zeb_test::rel_rms_error(got.data(), want), bound) << "forward";

  // Backward from the reference spectrum: dimension 3 from the input into
  // the work array, dimension 2 in place there (the input strides are the
  // dense ones), then the planes into the padded real rows.
  std::vector<double> in(2 * 48 * 5), dense(2 * 48 * 5, kGuard), back(84 * 5, kGuard);
  each(half, [&](const std::vector<int64_t>& i, int64_t) {
    const cld v = ref[offset(i, {1, 6, 18, 72})];
    in[2 * offset(i, cs)] = static_cast<double>(v.real());
    in[2 * offset(i, cs) + 1] = static_cast<double>(v.imag());
  });
  const std::vector<double> kept = in;
  d = bwd.d;
  ASSERT_EQ(zeb_dft_rmd_bwd_zd_alt_dispatch(in.data(), dense.data(), &four, &three, node_of(d, 3)->plan.node_backward,
                                            d, node_of(d, 3), d->workspace),
            0);
  EXPECT_EQ(in, kept) << "the first backward sweep wrote its input";
  ASSERT_EQ(zeb_dft_rmd_bwd_zd_alt_dispatch(dense.data(), dense.data(), &five, &two, node_of(d, 2)->plan.node_backward,
                                            d, node_of(d, 2), d->workspace),
            0);
  ASSERT_EQ(zeb_dft_rmd_bwd_zd_wrap_dispatch(dense.data(), back.data(), &five, d, node_of(d, 3), d->workspace), 0);
  got.clear();
  want.clear();
  each(n, [&](const std::vector<int64_t>& i, int64_t p) {
    got.emplace_back(back[offset(i, rs)], 0.0);
    want.emplace_back(x[p], 0.0L);
  });
  EXPECT_LE(zeb_test::rel_rms_error(got.data(), want), bound) << "backward";
  for (int64_t r = 0; r < 60; ++r) EXPECT_EQ(back[7 * r + 6], kGuard) << "row padding of row " << r;
}

namespace {

using ColumnsBlock = decltype(&zeb_dft_rmd_bwd_zd_columns_block_sse2);
struct BlockWorkers {
  ColumnsBlock columns_block, alt_worker;
};
#define ZEB_BLOCK_ROW(b) {zeb_dft_rmd_bwd_zd_columns_block_##b, zeb_dft_rmd_bwd_zd_alt_worker_##b},
const BlockWorkers kBlockWorkers[] = {ZEB_FOR_EACH_BUILD(ZEB_BLOCK_ROW)};

// Fails (status 5) on call g_fail_at, counted from 0, after doing the
// node's work; g_inner is the node's kernel.
zeb_dft_kernel g_inner = nullptr;
int64_t g_calls = 0, g_fail_at = -1;
int32_t failing(void* in, void* out, dfti_descriptor* node, void* work) {
  const int32_t s = g_inner(in, out, node, work);
  return g_calls++ == g_fail_at ? 5 : s;
}

}  // namespace

// Lines of 5 complex values, 3 apart in the input and spaced 2 between
// lines, written densely (line q at q, elements 21 apart): every line count
// from no block to full blocks with every remainder, through both names.
TEST(RealWorkerNames, BackwardBlockWorkerTransformsEveryLine) {
  Handle h;
  make(h, {6, 5}, {1, 7}, {1, 4}, false, 1.0);
  if (HasFatalFailure()) return;
  dfti_descriptor* node = h.d->next;
  const BlockWorkers& w = kBlockWorkers[zeb_serv_cpu_type()];
  const int64_t is = 3, dist = 2, os = 21, len = 5;
  for (ColumnsBlock worker : {w.columns_block, w.alt_worker})
    for (int64_t lines : {0, 1, 2, 3, 7, 8, 13, 16}) {
      SCOPED_TRACE("lines " + std::to_string(lines));
      const std::vector<cd> in = zeb_test::random_complex(static_cast<size_t>(dist * lines + is * len), 7 + lines);
      std::vector<cd> out(os * len, cd(kGuard, kGuard));
      ASSERT_EQ(worker(const_cast<double*>(reinterpret_cast<const double*>(in.data())),
                       reinterpret_cast<double*>(out.data()), is, os, node->plan.node_backward, node, lines, dist,
                       nullptr, 3, h.d->workspace),
                0);
      for (int64_t q = 0; q < lines; ++q) {
        std::vector<cd> line(len), res(len);
        for (int64_t i = 0; i < len; ++i) line[i] = in[q * dist + i * is], res[i] = out[q + i * os];
        EXPECT_LE(zeb_test::max_abs_error(res.data(), zeb_test::ref_dft(line, +1)), 1e-14) << "line " << q;
      }
      for (int64_t i = 0; i < len; ++i)
        for (int64_t q = lines; q < os; ++q) EXPECT_EQ(out[q + i * os].real(), kGuard) << "past the lines";
    }

  // A kernel failing on the second line of the second block of 8: that
  // status, the first block written, the failing block not.
  const std::vector<cd> in = zeb_test::random_complex(static_cast<size_t>(2 * 20 + 3 * len), 3);
  std::vector<cd> out(os * len, cd(kGuard, kGuard));
  g_inner = node->plan.node_backward;
  g_calls = 0;
  g_fail_at = 9;
  EXPECT_EQ(w.columns_block(const_cast<double*>(reinterpret_cast<const double*>(in.data())),
                            reinterpret_cast<double*>(out.data()), is, os, failing, node, 20, dist, nullptr, 3,
                            h.d->workspace),
            5);
  EXPECT_EQ(g_calls, 16) << "every kernel of the failing block runs";
  for (int64_t q = 0; q < 20; ++q) EXPECT_EQ(out[q].real() != kGuard, q < 8) << "line " << q;
}

// One 6 x 3 plane forward and back through the 2-D workers' names.
TEST(RealWorkerNames, PlaneWorkersMatchTheReference) {
  const std::vector<int64_t> n = {6, 3}, rs = {2, 13}, cs = {1, 5};
  Handle fwd, bwd;
  make(fwd, n, rs, cs, true, 1.0);
  make(bwd, n, rs, cs, false, 1.0 / 18);
  if (HasFatalFailure()) return;
  const std::vector<double> x = zeb_test::random_real(18, 5);
  std::vector<double> real(13 * 3, kGuard), spectrum(2 * 5 * 3, kGuard), back(13 * 3, kGuard);
  std::vector<cd> z(18);
  each(n, [&](const std::vector<int64_t>& i, int64_t p) { real[offset(i, rs)] = x[p], z[p] = x[p]; });
  const std::vector<cld> ref = zeb_test::ref_dft_nd(z, n, -1);
  dfti_descriptor* d = fwd.d;
#define ZEB_PLANE_ROW(b) zeb_dft_rmd_fwd_dz_##b,
  const decltype(&zeb_dft_rmd_fwd_dz_sse2) fwd_plane[] = {ZEB_FOR_EACH_BUILD(ZEB_PLANE_ROW)};
#undef ZEB_PLANE_ROW
#define ZEB_PLANE_ROW(b) zeb_dft_rmd_bwd_zd_##b,
  const decltype(&zeb_dft_rmd_bwd_zd_sse2) bwd_plane[] = {ZEB_FOR_EACH_BUILD(ZEB_PLANE_ROW)};
#undef ZEB_PLANE_ROW
  const int k = zeb_serv_cpu_type();
  ASSERT_EQ(fwd_plane[k](real.data(), spectrum.data(), &rs[0], &rs[1], &cs[0], &cs[1], d, d->workspace), 0);
  std::vector<cd> got;
  std::vector<cld> want;
  each({4, 3}, [&](const std::vector<int64_t>& i, int64_t) {
    got.emplace_back(spectrum[2 * offset(i, cs)], spectrum[2 * offset(i, cs) + 1]);
    want.push_back(ref[i[0] + 6 * i[1]]);
  });
  EXPECT_LE(zeb_test::rel_rms_error(got.data(), want), zeb_test::log2_bound(18, 6.0));
  d = bwd.d;
  ASSERT_EQ(bwd_plane[k](spectrum.data(), back.data(), &cs[0], &cs[1], &rs[0], &rs[1], d, d->workspace), 0);
  each(n, [&](const std::vector<int64_t>& i, int64_t p) { EXPECT_NEAR(back[offset(i, rs)], x[p], 1e-14); });
}

// Five interleaved transforms of 6 points (distance 1, stride 5) through
// the unit-distance batches forward and back.
TEST(RealWorkerNames, UnitDistanceBatchesMatchTheReference) {
  Handle fwd, bwd;
  for (Handle* h : {&fwd, &bwd}) {
    ASSERT_EQ(dfti_create_descriptor_1d_double(&h->d, DFTI_REAL, int64_t{6}), 0);
    ASSERT_EQ(dfti_set_value(h->d, DFTI_PLACEMENT, DFTI_NOT_INPLACE), 0);
    ASSERT_EQ(dfti_set_value(h->d, DFTI_CONJUGATE_EVEN_STORAGE, DFTI_COMPLEX_COMPLEX), 0);
    const int64_t s[2] = {0, 5};
    ASSERT_EQ(dfti_set_value(h->d, DFTI_INPUT_STRIDE_ARRAY, s), 0);
    ASSERT_EQ(dfti_set_value(h->d, DFTI_OUTPUT_STRIDE_ARRAY, s), 0);
    ASSERT_EQ(dfti_set_value(h->d, DFTI_TRANSFORM_COUNT, int64_t{5}), 0);
    ASSERT_EQ(dfti_set_value(h->d, DFTI_INPUT_TRANSFORM_DISTANCE, int64_t{1}), 0);
    ASSERT_EQ(dfti_set_value(h->d, DFTI_OUTPUT_TRANSFORM_DISTANCE, int64_t{1}), 0);
  }
  ASSERT_EQ(dfti_set_value(bwd.d, DFTI_BACKWARD_SCALE_FACTOR, 1.0 / 6), 0);
  ASSERT_EQ(dfti_commit_descriptor(fwd.d), 0);
  ASSERT_EQ(dfti_commit_descriptor(bwd.d), 0);
  using Batch = int32_t (*)(dfti_descriptor*, double*, double*, zeb_dft_kernel, int64_t, void*);
#define ZEB_BATCH_ROW(b) zeb_dft_rmd_fwd_dz_out_##b,
  const Batch fwd_batch[] = {ZEB_FOR_EACH_BUILD(ZEB_BATCH_ROW)};
#undef ZEB_BATCH_ROW
#define ZEB_BATCH_ROW(b) zeb_dft_rmd_bwd_zd_out_##b,
  const Batch bwd_batch[] = {ZEB_FOR_EACH_BUILD(ZEB_BATCH_ROW)};
#undef ZEB_BATCH_ROW
  const int k = zeb_serv_cpu_type();
  std::vector<double> x = zeb_test::random_real(30, 9), spectrum(2 * 20, kGuard), back(30, kGuard);
  ASSERT_EQ(fwd_batch[k](fwd.d, x.data(), spectrum.data(), fwd.d->plan.real_node_forward, 5, fwd.d->workspace), 0);
  for (int64_t t = 0; t < 5; ++t) {
    std::vector<double> row(6);
    for (int64_t j = 0; j < 6; ++j) row[j] = x[t + 5 * j];
    const std::vector<cld> want = zeb_test::ref_dft_real(row.data(), 6, -1);
    std::vector<cd> got;
    for (int64_t j = 0; j < 4; ++j) got.emplace_back(spectrum[2 * (t + 5 * j)], spectrum[2 * (t + 5 * j) + 1]);
    EXPECT_LE(zeb_test::max_abs_error(got.data(), std::vector<cld>(want.begin(), want.begin() + 4)), 1e-14)
        << "transform " << t;
  }
  ASSERT_EQ(bwd_batch[k](bwd.d, spectrum.data(), back.data(), bwd.d->plan.real_node_backward, 5, bwd.d->workspace), 0);
  for (int64_t j = 0; j < 30; ++j) EXPECT_NEAR(back[j], x[j], 1e-15) << "double " << j;
}

namespace {

using MultiGather = void (*)(const double*, const int64_t*, const int64_t*, int64_t, double*);
using MultiScatter = void (*)(double*, const int64_t*, const int64_t*, int64_t, const double*);
struct Move {
  const char* name;
  int width;
  MultiGather gather;
  MultiScatter scatter;
};
#define ZEB_TEST_MULTI_GATHER(k, b) {"gather" #k "_" #b, k, zeb_dft_rmd_d_multi_gather##k##_##b, nullptr},
#define ZEB_TEST_MULTI_SCATTER(k, b) {"scatter" #k "_" #b, k, nullptr, zeb_dft_rmd_d_multi_scatter##k##_##b},
const Move kMoves[] = {ZEB_RMD_MULTI_GATHERS(ZEB_TEST_MULTI_GATHER) ZEB_RMD_MULTI_SCATTERS(ZEB_TEST_MULTI_SCATTER)};

uint64_t bits(double v) {
  uint64_t u;
  std::memcpy(&u, &v, 8);
  return u;
}

}  // namespace

// Element k of transform j lies at user[k stride + j] and at row j,
// element k: every member, with element counts below, at and past a tile
// of four, and a stride wider than the block.  Nothing else is touched.
TEST(RealWorkerNames, PackedBlockMovesMoveTheirTransformsOnly) {
  const int64_t stride = 11, pitch = 14;
  for (const Move& mv : kMoves)
    for (int64_t elements : {1, 3, 4, 9}) {
      SCOPED_TRACE(std::string(mv.name) + " elements " + std::to_string(elements));
      std::vector<double> user(stride * elements + 8), rows(pitch * 8);
      for (size_t i = 0; i < user.size(); ++i) user[i] = 1000.0 + static_cast<double>(i);
      for (size_t i = 0; i < rows.size(); ++i) rows[i] = -1.0 - static_cast<double>(i);
      const std::vector<double> user0 = user, rows0 = rows;
      if (mv.gather) {
        mv.gather(user.data(), &stride, &elements, pitch, rows.data());
        EXPECT_EQ(user, user0);
      } else {
        mv.scatter(user.data(), &stride, &elements, pitch, rows.data());
        EXPECT_EQ(rows, rows0);
      }
      for (int64_t j = 0; j < 8; ++j)
        for (int64_t k = 0; k < pitch; ++k) {
          const bool inside = j < mv.width && k < elements;
          const int64_t u = k * stride + j, r = j * pitch + k;
          if (mv.gather) {
            EXPECT_EQ(bits(rows[r]), bits(inside ? user0[u] : rows0[r])) << "row " << j << " element " << k;
          } else if (inside) {
            EXPECT_EQ(bits(user[u]), bits(rows0[r])) << "transform " << j << " element " << k;
          }
        }
      if (mv.scatter)
        for (size_t i = 0; i < user.size(); ++i) {
          const int64_t k = static_cast<int64_t>(i) / stride, j = static_cast<int64_t>(i) % stride;
          if (!(j < mv.width && k < elements)) { EXPECT_EQ(user[i], user0[i]) << "double " << i; }
        }
    }
}

namespace {

// Negates the row in place; fails (status 6) on call g_fail_at.
int64_t g_row_len = 0;
int32_t negate_row(void* in, void*, dfti_descriptor*, void*) {
  double* r = static_cast<double*>(in);
  for (int64_t k = 0; k < g_row_len; ++k) r[k] = -r[k];
  return g_calls++ == g_fail_at ? 6 : 0;
}

}  // namespace

// The packed batch's block loop of the class's member, on the caller's row
// buffer: format 55 (N in, N out) and format 54 out of place forward (N in,
// N + 2 out); 13 transforms are one block of 8 and a remainder of 5, and a
// kernel failing in the remainder leaves it unwritten.
TEST(RealWorkerNames, PackedBlockLoopMovesEveryTransform) {
  using Worker = decltype(&zeb_dft_rmd_d_multi_worker_sse42);
#define ZEB_WORKER_ROW(k, base, ...) ZEB_MAP_MEMBER(k, base, __VA_ARGS__),
  const Worker workers[] = {ZEB_FOR_EACH_CLASS(ZEB_WORKER_ROW, zeb_dft_rmd_d_multi_worker, ZEB_RMD_D_MULTI_WORKER_BUILDS)};
#undef ZEB_WORKER_ROW
  const Worker worker = workers[zeb_serv_cpu_type()];
  struct Case {
    int32_t format;
    int64_t read, written;
    int64_t fail_at;
  };
  const int64_t n = 6, count = 13, s_in = 13, s_out = 14;
  for (const Case& c : {Case{DFTI_PACKING_REAL_PAIRS, 6, 6, -1}, Case{DFTI_PACKING_HALF_SPECTRUM, 6, 8, -1},
                        Case{DFTI_PACKING_REAL_PAIRS, 6, 6, 10}}) {
    SCOPED_TRACE("format " + std::to_string(c.format) + " failing call " + std::to_string(c.fail_at));
    Handle h;
    ASSERT_EQ(dfti_create_descriptor_1d_double(&h.d, DFTI_REAL, n), 0);
    ASSERT_EQ(dfti_set_value(h.d, DFTI_CONJUGATE_EVEN_STORAGE, DFTI_COMPLEX_AS_REAL), 0);
    ASSERT_EQ(dfti_set_value(h.d, DFTI_PACKING_FORMAT, c.format), 0);
    ASSERT_EQ(dfti_set_value(h.d, DFTI_PLACEMENT, DFTI_NOT_INPLACE), 0);
    ASSERT_EQ(dfti_commit_descriptor(h.d), 0);
    std::vector<double> in(s_in * 8 + count), out(s_out * 8 + count, kGuard), rows(8 * (n + 2) + 128);
    for (size_t i = 0; i < in.size(); ++i) in[i] = 0.5 + static_cast<double>(i);
    g_row_len = c.written;
    g_calls = 0;
    g_fail_at = c.fail_at;
    // Rows are prefilled so that the places the gather does not fill are known.
    ASSERT_EQ(worker(in.data(), s_in, out.data(), s_out, negate_row, h.d, count, 1, 1, 0, rows.data(), 3, nullptr),
              c.fail_at < 0 ? 0 : 6);
    for (int64_t t = 0; t < count; ++t)
      for (int64_t k = 0; k < c.written; ++k) {
        const double v = out[k * s_out + t];
        if (c.fail_at >= 0 && t >= 8) {
          EXPECT_EQ(v, kGuard) << "transform " << t << " of the failing block";
        } else if (k < c.read) {
          EXPECT_EQ(v, -in[k * s_in + t]) << "transform " << t << " element " << k;
        }
      }
  }
}

namespace {

int32_t refusing(void*, void*, dfti_descriptor*, void*) { return 4; }

}  // namespace

// The packed 2-D region bodies run by a team of three give the bits of the
// thread body called once for every item; a failing kernel's status reaches
// the region's cell.  An 8 x 5 plane in place in the Nyquist-second format:
// three pair columns from column 2, five rows.
TEST(RealWorkerNames, PackedRegionBodiesShareTheirItems) {
  Handle h;
  zeb_test::construct(h, {8, 5});
  if (HasFatalFailure()) return;
  const std::vector<int64_t> strides = zeb_test::public_strides({1, 9});
  ASSERT_EQ(dfti_set_value(h.d, DFTI_CONJUGATE_EVEN_STORAGE, DFTI_COMPLEX_AS_REAL), 0);
  ASSERT_EQ(dfti_set_value(h.d, DFTI_PACKING_FORMAT, DFTI_PACKING_NYQUIST_SECOND), 0);
  ASSERT_EQ(dfti_set_value(h.d, DFTI_INPUT_STRIDE_ARRAY, strides.data()), 0);
  ASSERT_EQ(dfti_set_value(h.d, DFTI_OUTPUT_STRIDE_ARRAY, strides.data()), 0);
  ASSERT_EQ(dfti_commit_descriptor(h.d), 0);
  dfti_descriptor* d = h.d;
  const int64_t pairs = 3, c1 = 2, rows = 5, s0 = 1, s1 = 9;
  const int32_t requested = 3;
  const std::vector<double> x = zeb_test::random_real(9 * 5, 23);
  // The serial work for the whole plane, through the class's thread bodies.
  std::vector<double> want = x;
  int32_t st = 0;
  zeb_dft_par_2d_d_phase2_thread_dispatch(want.data() + c1, &s0, &s1, &pairs, d->next->plan.node_forward, d, &st,
                                          d->workspace);
  ASSERT_EQ(st, 0);
  std::vector<double> want_rows = x;
  zeb_dft_par_2d_d_bwd_phase2_thread_dispatch(want_rows.data(), &s0, &s1, &rows, d->plan.real_node_backward, d, &st,
                                              d->workspace);
  ASSERT_EQ(st, 0);

  for (zeb_dft_kernel fail : {static_cast<zeb_dft_kernel>(nullptr), refusing}) {
    SCOPED_TRACE(fail ? "failing kernel" : "node kernels");
    std::vector<double> a = x, b = x;
    double* pa = a.data();
    double* pb = b.data();
    zeb_dft_kernel pk = fail ? fail : d->next->plan.node_forward, rk = fail ? fail : d->plan.real_node_backward;
    // A slice for each of the three members.
    const int64_t size = d->plan.thread_work_size;
    std::vector<double> slices(static_cast<size_t>(3 * size / 8 + 8));
    void* work = size ? slices.data() : nullptr;
    int32_t pair_status = 0, row_status = 0;
#pragma omp parallel num_threads(3)
    {
      zeb_dft_compute_forward_d_par_par_body3(nullptr, nullptr, &requested, &pairs, &pa, &s0, &c1, &d, &pk, &work,
                                              &size, &pair_status);
      zeb_dft_compute_backward_d_par_par_body3(nullptr, nullptr, &requested, &rows, &pb, &s1, &d, &rk, &work, &size,
                                               &row_status);
    }
    EXPECT_EQ(pair_status, fail ? 4 : 0);
    EXPECT_EQ(row_status, fail ? 4 : 0);
    if (!fail) {
      EXPECT_EQ(std::memcmp(a.data(), want.data(), 8 * a.size()), 0) << "pair columns";
      EXPECT_EQ(std::memcmp(b.data(), want_rows.data(), 8 * b.size()), 0) << "rows";
    }
  }
}
