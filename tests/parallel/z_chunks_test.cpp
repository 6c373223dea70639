// The engine-chunked batch path of the SSE4.2 in-place block loops, over a
// fake engine plugged in through the roots' execute function: the greedy cut
// into power-of-two chunks, the direction the loop was given, the cases it
// declines (the general path runs instead, the engine untouched), a chunk
// failing after earlier ones (reported, nothing transformed twice) and the
// node's scale.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "dft/engine/engine_plans.h"
#include "dft/engine/mr_nodes.h"
#include "dft/parallel/z_blocks.h"
#include "dft/parallel/z_pow2_chunks.h"
#include "dfti/descriptor.h"
#include "tests/support/reference_dft.h"

namespace {

// What the fake engine did: +size per forward chunk, -size per backward one.
struct Log {
  std::vector<int64_t> chunks;
  size_t fail_at = SIZE_MAX;  // the call that answers 5 without touching data
};

struct FakePlan {
  zeb_dft_mr_plan base;
  int64_t size, n, stride;
  bool forward;
  Log* log;
};

// A chunk adds +1 (forward) or -1 (backward) to the real part of every
// element of its size transforms, so a transform done twice shows.
int64_t fake_execute(const zeb_dft_mr_root_node* plan, double* data, int64_t parts, int64_t part_index,
                     zeb_dft_arena* work) {
  const FakePlan& p = *reinterpret_cast<const FakePlan*>(plan);
  if (parts != 1 || part_index != 0 || work == nullptr) return 9;
  if (p.log->chunks.size() == p.log->fail_at) return 5;
  p.log->chunks.push_back(p.forward ? p.size : -p.size);
  double* x = static_cast<double*>(data);
  for (int64_t t = 0; t < p.size; ++t)
    for (int64_t j = 0; j < p.n; ++j) x[2 * (t + j * p.stride)] += p.forward ? 1 : -1;
  return 0;
}

zeb_dft_mr_plan fake_root() {
  zeb_dft_mr_plan root{};
  root.strategy = 9;
  root.execute = fake_execute;
  return root;
}

// The general path's kernel: adds 1000 to the real parts.
int general(void* in, void* out, dfti_descriptor* node, void*) {
  double* y = static_cast<double*>(out);
  const double* x = static_cast<const double*>(in);
  for (int64_t j = 0; j < node->length; ++j) {
    y[2 * j] = x[2 * j] + 1000;
    y[2 * j + 1] = x[2 * j + 1];
  }
  return 0;
}
int general_backward(void* in, void* out, dfti_descriptor* node, void* w) { return general(in, out, node, w); }
int foreign(void* in, void* out, dfti_descriptor* node, void* w) { return general(in, out, node, w); }

// A node of n points whose plan set was made for element stride g, with
// plans for 2^j transforms, 2^j <= g, unless `missing` names one.
struct Fixture {
  Log log;
  FakePlan plans[2][13];
  zeb_dft_mr_batch_plan_set set{};
  dfti_descriptor node{};
  Fixture(int64_t n, int64_t g, int64_t limit, int missing = -1) {
    set.largest_work_size = 64;
    set.chunk_limit = limit;
    set.element_stride = g;
    for (int dir = 0; dir < 2; ++dir)
      for (int j = 0; j < 13; ++j) {
        plans[dir][j] = {fake_root(), int64_t{1} << j, n, g, dir == 0, &log};
        if ((int64_t{1} << j) <= g && j != missing)
          (dir == 0 ? set.forward : set.backward)[j] = &plans[dir][j].base;
      }
    node.length = n;
    node.input_stride = node.output_stride = g;
    node.input_distance = node.output_distance = 1;
    node.plan.node_forward = general;
    node.plan.node_backward = general_backward;
    node.plan.forward_scale = node.plan.backward_scale = 1.0;
    node.committed_candidate = &zeb_dft_mr_batch_plan_candidate;
    node.candidate_state = &set;
  }
};

// n x g complex values, value i = (i, -i).
std::vector<double> ramp(int64_t n, int64_t g) {
  std::vector<double> v(2 * n * g);
  for (size_t i = 0; i < v.size() / 2; ++i) v[2 * i] = static_cast<double>(i), v[2 * i + 1] = -static_cast<double>(i);
  return v;
}

// Whether transforms t < done got `add` on every real part and the rest of
// the array is untouched.
bool shifted(const std::vector<double>& v, int64_t n, int64_t g, int64_t done, double add) {
  for (int64_t j = 0; j < n; ++j)
    for (int64_t t = 0; t < g; ++t) {
      const int64_t i = t + j * g;
      const double want = static_cast<double>(i) + (t < done ? add : 0);
      if (v[2 * i] != want || v[2 * i + 1] != -static_cast<double>(i)) return false;
    }
  return true;
}

bool has_sse42() { return zeb_test::machine_supports_class(3); }

}  // namespace

TEST(EngineChunks, GreedyCutInTheLoopsDirection) {
  if (!has_sse42()) GTEST_SKIP();
  struct Case {
    int64_t count, limit, g;
    bool forward;
    std::vector<int64_t> chunks;
  } cases[] = {
      {13, 8, 16, true, {8, 4, 1}},     {40, 16, 64, true, {16, 16, 8}}, {7, 8, 8, false, {-4, -2, -1}},
      {1, 8, 8, true, {1}},             {0, 8, 8, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "count " << c.count << ", limit " << c.limit);
    const int64_t n = 3;
    Fixture f(n, c.g, c.limit);
    std::vector<double> v = ramp(n, c.g);
    const zeb_dft_kernel k = c.forward ? f.node.plan.node_forward : f.node.plan.node_backward;
    ASSERT_EQ(zeb_dft_z_batch_block_sse42(&f.node, v.data(), k, c.count, nullptr), 0);
    EXPECT_EQ(f.log.chunks, c.chunks);
    EXPECT_TRUE(shifted(v, n, c.g, c.count, c.forward ? 1 : -1));
  }
}

// Each of these leaves the engine untouched and the general path transforms
// the whole batch once.
TEST(EngineChunks, DeclinedBatchesTakeTheGeneralPath) {
  if (!has_sse42()) GTEST_SKIP();
  const int64_t n = 3, g = 8;
  struct Case {
    const char* what;
    int missing;
    zeb_dft_kernel kernel;  // null: the node's forward kernel
    int64_t stride, distance, count;
  } cases[] = {
      {"a kernel that is not the node's", -1, foreign, g, 1, 5},
      {"another element stride than the plans'", -1, nullptr, g / 2, 1, 4},
      {"distance other than 1", -1, nullptr, g, 2, 3},
      {"a chunk without its plan", 1, nullptr, g, 1, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f(n, g, 8, c.missing);
    std::vector<double> v = ramp(n, g);
    const zeb_dft_kernel k = c.kernel ? c.kernel : f.node.plan.node_forward;
    ASSERT_EQ(zeb_dft_z_columns_block_sse42(v.data(), c.stride, k, &f.node, c.count, c.distance, nullptr, 3, nullptr),
              0);
    EXPECT_TRUE(f.log.chunks.empty());
    for (int64_t t = 0; t < c.count; ++t)
      for (int64_t j = 0; j < n; ++j) {
        const int64_t i = t * c.distance + j * c.stride;
        ASSERT_EQ(v[2 * i], static_cast<double>(i) + 1000) << "transform " << t << ", element " << j;
      }
  }
}

TEST(EngineChunks, FailingChunkIsReportedAndNothingIsTransformedTwice) {
  if (!has_sse42()) GTEST_SKIP();
  const int64_t n = 3, g = 16;
  Fixture f(n, g, 8);
  f.log.fail_at = 1;  // the chunk of 4, after the chunk of 8
  std::vector<double> v = ramp(n, g);
  EXPECT_EQ(zeb_dft_z_batch_block_sse42(&f.node, v.data(), f.node.plan.node_forward, 13, nullptr), 5);
  EXPECT_EQ(f.log.chunks, std::vector<int64_t>{8});
  EXPECT_TRUE(shifted(v, n, g, 8, 1));
}

TEST(EngineChunks, NodeScaleAppliedOnceAfterTheChunks) {
  if (!has_sse42()) GTEST_SKIP();
  const int64_t n = 3, g = 8, count = 6;
  Fixture f(n, g, 8);
  f.node.plan.backward_scale = 0.5;
  std::vector<double> v = ramp(n, g);
  ASSERT_EQ(zeb_dft_z_batch_block_sse42(&f.node, v.data(), f.node.plan.node_backward, count, nullptr), 0);
  for (int64_t j = 0; j < n; ++j)
    for (int64_t t = 0; t < g; ++t) {
      const int64_t i = t + j * g;
      const double s = t < count ? 0.5 : 1.0, re = static_cast<double>(i) - (t < count ? 1 : 0);
      ASSERT_EQ(v[2 * i], re * s);
      ASSERT_EQ(v[2 * i + 1], -static_cast<double>(i) * s);
    }
}

// The path by direction under its own names: the greedy cut, the scale
// once (backward 0.5), and 1 with nothing touched when a chunk lacks its
// plan or the node has no plan set.
TEST(EngineChunks, NamedDirectionsCutScaleAndRefuse) {
  if (!has_sse42()) GTEST_SKIP();
  const int64_t n = 3, g = 16, count = 13;
  {
    Fixture f(n, g, 8);
    std::vector<double> v = ramp(n, g);
    ASSERT_EQ(zeb_dft_z_pow2_chunks_fwd_sse42(v.data(), v.data(), &f.node, &count), 0);
    EXPECT_EQ(f.log.chunks, (std::vector<int64_t>{8, 4, 1}));
    EXPECT_TRUE(shifted(v, n, g, count, 1));
  }
  {
    Fixture f(n, g, 8);
    f.node.plan.backward_scale = 0.5;
    std::vector<double> v = ramp(n, g);
    ASSERT_EQ(zeb_dft_z_pow2_chunks_bwd_sse42(v.data(), v.data(), &f.node, &count), 0);
    EXPECT_EQ(f.log.chunks, (std::vector<int64_t>{-8, -4, -1}));
    for (int64_t j = 0; j < n; ++j)
      for (int64_t t = 0; t < g; ++t) {
        const int64_t i = t + j * g;
        const double s = t < count ? 0.5 : 1.0, re = static_cast<double>(i) - (t < count ? 1 : 0);
        ASSERT_EQ(v[2 * i], re * s);
      }
  }
  for (bool no_set : {false, true}) {
    Fixture f(n, g, 8, 2);
    if (no_set) f.node.committed_candidate = nullptr;
    std::vector<double> v = ramp(n, g);
    EXPECT_EQ(zeb_dft_z_pow2_chunks_fwd_sse42(v.data(), v.data(), &f.node, &count), 1);
    EXPECT_TRUE(f.log.chunks.empty());
    EXPECT_TRUE(shifted(v, n, g, 0, 0));
  }
}

TEST(EngineChunks, ExecutePartContract) {
  Log log;
  FakePlan plan{fake_root(), 1, 1, 1, true, &log};
  zeb_dft_mr_plan unknown{};
  double x[2] = {0, 0};
  alignas(16) char work[512];
  const zeb_dft_mr_part part = {1, 0, work};
  EXPECT_EQ(zeb_dft_mr_execute_part(nullptr, &part, &plan.base), 3);
  EXPECT_EQ(zeb_dft_mr_execute_part(x, nullptr, &plan.base), 3);
  EXPECT_EQ(zeb_dft_mr_execute_part(x, &part, nullptr), 3);
  const zeb_dft_mr_part no_parts = {0, 0, work}, negative = {2, -1, work}, no_work = {1, 0, nullptr};
  EXPECT_EQ(zeb_dft_mr_execute_part(x, &no_parts, &plan.base), 3);
  EXPECT_EQ(zeb_dft_mr_execute_part(x, &negative, &plan.base), 3);
  EXPECT_EQ(zeb_dft_mr_execute_part(x, &no_work, &plan.base), 3);
  EXPECT_EQ(zeb_dft_mr_execute_part(x, &part, &unknown), 7) << "no strategy";
  EXPECT_EQ(zeb_dft_mr_execute_part(x, &part, &plan.base), 0);
  EXPECT_EQ(x[0], 1.0);
}
