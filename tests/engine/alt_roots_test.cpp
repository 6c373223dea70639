// The engine's other plan tops: the out-of-place root's strategy choice, its
// plans against the long-double reference (both directions, parts, each
// side aligned or not, the input left alone), and the single-call nodes'
// modes, children and results.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dft/engine/mr_engine.h"
#include "dft/engine/mr_nodes.h"
#include "tests/engine/test_arena.h"
#include "tests/support/reference_dft.h"

namespace {

using zeb_test::cd;

// One batch layout: count transforms of n points each, handed out in parts shares. Strides step
// between the points of one transform and distances between transforms, both counted in complex
// values rather than doubles. Either may be negative, so point 0 of transform 0 need not sit at
// the lowest address.
struct Oop {
  int64_t n, in_stride, in_distance, out_stride, out_distance, count, parts;
};

// Elements of transform t of a layout, gathered from data placed at its
// lowest index.
int64_t origin(int64_t n, int64_t stride, int64_t distance, int64_t count) {
  // Index of point 0 of transform 0, counted from the lowest index. Each negative step walks down
  // from there, so its full reach is added: 3 transforms of 100 points start at 99 with stride -1
  // and distance 100, and at 200 with stride 1 and distance -100.
  return (distance < 0 ? (count - 1) * -distance : 0) + (stride < 0 ? (n - 1) * -stride : 0);
}
// Complex values from the lowest index to the highest, both included. The signs drop out because
// direction does not change the reach: 4 transforms of 60 points at stride 4 and distance 1 take 3
// + 236 + 1 = 240.
int64_t span(int64_t n, int64_t stride, int64_t distance, int64_t count) {
  return (count - 1) * std::llabs(distance) + (n - 1) * std::llabs(stride) + 1;
}

// Runs one layout in one direction and holds each transform of the batch to the reference. The
// offsets count doubles, so an offset of 1 shifts a side by half a complex value and changes its
// 16-byte alignment.
void check_oop(const Oop& l, int backward, int in_off, int out_off) {
  SCOPED_TRACE(testing::Message() << "n " << l.n << ", in " << l.in_stride << "/" << l.in_distance << ", out "
                                  << l.out_stride << "/" << l.out_distance << ", count " << l.count << ", parts "
                                  << l.parts << (backward ? ", backward" : ", forward") << ", offsets " << in_off
                                  << " " << out_off);
  const int64_t in_span = span(l.n, l.in_stride, l.in_distance, l.count);
  const int64_t out_span = span(l.n, l.out_stride, l.out_distance, l.count);
  const int64_t io = origin(l.n, l.in_stride, l.in_distance, l.count);
  const int64_t oo = origin(l.n, l.out_stride, l.out_distance, l.count);
  // x stays untouched as the master copy: it fills the input, shows afterwards whether the plan
  // wrote there, and feeds the reference.
  const auto x = zeb_test::random_complex(static_cast<size_t>(in_span), 3 + l.n);
  // The two spare doubles leave room for an offset of 1 without running past the end.
  std::vector<double> in_raw(2 * in_span + 2), out_raw(2 * out_span + 2, 0.0);
  double* in = in_raw.data() + in_off;
  double* out = out_raw.data() + out_off;
  std::memcpy(in, x.data(), 16 * x.size());
  zeb_dft_mr_oop_plan* plan = nullptr;
  const auto create = backward ? zeb_dft_mr_oop_plan_create_bwd : zeb_dft_mr_oop_plan_create_fwd;
  // The create calls take distance before stride, the reverse of the member order in Oop; swapping
  // them would still compile.
  ASSERT_EQ(create(&plan, l.n, l.in_distance, l.in_stride, l.out_distance, l.out_stride, l.count, l.parts), 0);
  // The parts run one after another on this thread with the same plan. The output is complete only
  // once each index from 0 to parts - 1 has run.
  for (int64_t p = 0; p < l.parts; ++p) {
    const zeb_dft_mr_part part = {l.parts, p, nullptr};
    // The output comes before the input, and both pointers address point 0 of transform 0, not the
    // lowest address. The factor 2 turns complex indices into doubles.
    ASSERT_EQ(zeb_dft_mr_oop_execute_part(out + 2 * oo, in + 2 * io, &part, plan), 0);
  }
  EXPECT_EQ(std::memcmp(in, x.data(), 16 * x.size()), 0) << "the input is only read";
  EXPECT_EQ(zeb_dft_mr_oop_plan_destroy(plan), 0);
  const cd* y = reinterpret_cast<const cd*>(out);
  for (int64_t t = 0; t < l.count; ++t) {
    std::vector<cd> a(l.n), b(l.n);
    for (int64_t j = 0; j < l.n; ++j) {
      // x and y begin at the lowest index, so the origin is added back here. With negative steps
      // the sum still stays at 0 or above.
      a[j] = x[io + t * l.in_distance + j * l.in_stride];
      b[j] = y[oo + t * l.out_distance + j * l.out_stride];
    }
    // The sign is that of the exponent: -1 forward, 1 backward.
    const auto ref = zeb_test::ref_dft(a, backward ? 1 : -1);
    ASSERT_LE(zeb_test::rel_rms_error(b.data(), ref), zeb_test::log2_bound(l.n, 3.0)) << "transform " << t;
  }
}

}  // namespace

// Kind 0 needs a direct length above 16 with strides of at most 32 (signed)
// and both distances 1; kind 1 both strides 1; else the decomposed nodes.
TEST(EngineAltRoots, OutOfPlaceStrategies) {
  // Each row turns on one condition. For 60 points, an output distance of 2 rules out strategy 1
  // and leaves 5, while an output stride of 33 rules out both and gives 9. Length 16 falls to 5
  // although its steps are all 1, and 100 gets 9 even at stride 1.
  const struct {
    int64_t n, in_stride, in_distance, out_stride, out_distance, strategy;
  } cases[] = {
      {60, 1, 1, 1, 1, 1}, {60, 1, 1, 1, 2, 5},  {60, 2, 1, 33, 1, 9},  {60, -4, 1, 3, 1, 1},
      {16, 1, 1, 1, 1, 5}, {100, 1, 1, 1, 1, 9}, {100, 1, 100, 1, 100, 9},
  };
  for (const auto& c : cases) {
    Arena a(8192);
    zeb_dft_mr_oop_root_node* root = zeb_dft_mr_oop_root_construct_fwd(
        zeb_dft_mr_take_piece(&a.arena), &a.arena, c.n, c.in_distance, c.in_stride, c.out_distance, c.out_stride, 4, 1);
    ASSERT_NE(root, nullptr);
    // The select fills in strategy and execute, so both can be checked without a commit.
    EXPECT_EQ(root->cls->select(root), 0);
    EXPECT_EQ(root->strategy, c.strategy) << c.n << " " << c.in_stride << " " << c.out_stride;
    EXPECT_EQ(root->execute, c.strategy == 9 ? zeb_dft_mr_oop_root_execute_s9 : zeb_dft_mr_oop_root_execute_s1245);
    zeb_dft_mr_root_destroy(root);
  }
}

// A commit before the select answers 7 and takes nothing.
TEST(EngineAltRoots, CommitBeforeSelect) {
  Arena a(8192);
  auto* root = zeb_dft_mr_oop_root_construct_bwd(zeb_dft_mr_take_piece(&a.arena), &a.arena, 100, 1, 1, 1, 1, 4, 1);
  auto* ip = zeb_dft_mr_single_ip_construct_fwd(zeb_dft_mr_take_piece(&a.arena), &a.arena, 100, 1, 1, 4);
  auto* oop = zeb_dft_mr_single_oop_construct_bwd(zeb_dft_mr_take_piece(&a.arena), &a.arena, 100, 1, 1, 1, 1, 4);
  ASSERT_TRUE(root && ip && oop);
  // Read after the three constructions, so that the comparison below covers the commits alone.
  const uint64_t before = a.cursor();
  EXPECT_EQ(root->cls->commit(root), 7);
  EXPECT_EQ(ip->cls->commit(ip), 7);
  EXPECT_EQ(oop->cls->commit(oop), 7);
  EXPECT_EQ(a.cursor(), before);
}

// Plans over the decomposed nodes: strides and distances apart on the two
// sides, negative steps, parts with a longer last share (10 = 3 + 3 + 4),
// and each side aligned or not.
TEST(EngineAltRoots, OutOfPlacePlansMatchTheReference) {
  const Oop cases[] = {
      // Direct children: strided (strategy 1, a negative stride too) and
      // contiguous (strategy 5).
      {60, 4, 1, 5, 1, 4, 1}, {25, -3, 1, 2, 1, 2, 1}, {48, 1, 50, 1, 48, 3, 2}, {128, 1, 128, 1, 130, 2, 1},
      // Decomposed children.
      {100, 1, 100, 3, 300, 3, 1}, {66, 8, 1, 9, 1, 8, 1}, {147, 1, 147, 1, 150, 2, 1}, {100, 1, 100, 1, 100, 10, 3},
      {625, 1, 625, 2, 1250, 2, 1}, {4096, 1, 4096, 1, 4096, 1, 1}, {100, -1, 100, 1, -100, 3, 1},
      {256, 2, 1, 1, 256, 2, 1},
  };
  // Twelve layouts, two directions and three offset pairs make 72 checks: both sides unshifted,
  // then the input alone shifted, then the output alone.
  for (const Oop& l : cases)
    for (int backward = 0; backward < 2; ++backward)
      for (const auto& offsets : {std::pair<int, int>{0, 0}, {1, 0}, {0, 1}})
        check_oop(l, backward, offsets.first, offsets.second);
  zeb_dft_mr_oop_plan* plan = nullptr;
  // Eight interleaved transforms: distance 1 and stride 8 on both sides.
  ASSERT_EQ(zeb_dft_mr_oop_plan_create_fwd(&plan, 100, 1, 8, 1, 8, 8, 1), 0);
  char text[512];
  zeb_dft_text t = zeb_dft_text_start(text, sizeof text);
  zeb_dft_mr_oop_plan_describe(plan, &t);
  // Aligned data finishes in place on the output through an instance-b family.
  EXPECT_NE(std::string(text).find("engine-oop(100 x8 fwd: oop step 10"), std::string::npos) << text;
  // The length splits as 10 x 10: an out-of-place step of 10, then a twiddle step of 10 on the
  // output.
  EXPECT_NE(std::string(text).find("[twiddle 10 tw_ip_"), std::string::npos) << text;
  EXPECT_NE(std::string(text).find("_b]"), std::string::npos) << text;
  EXPECT_EQ(zeb_dft_mr_oop_plan_destroy(plan), 0);
  // A direct child names itself.
  ASSERT_EQ(zeb_dft_mr_oop_plan_create_bwd(&plan, 60, 1, 4, 1, 5, 4, 1), 0);
  // The text is started afresh, so the exact match below sees the second plan's description alone.
  t = zeb_dft_text_start(text, sizeof text);
  zeb_dft_mr_oop_plan_describe(plan, &t);
  EXPECT_STREQ(text, "engine-oop(60 x4 bwd: direct strided 60)");
  EXPECT_EQ(zeb_dft_mr_oop_plan_destroy(plan), 0);
  // Refusals at creation: a length without a plan and a parts count of 0 both answer 7, a null
  // place for the plan answers 3. No plan results, so none is destroyed.
  EXPECT_EQ(zeb_dft_mr_oop_plan_create_fwd(&plan, 67, 1, 1, 1, 1, 1, 1), 7);
  EXPECT_EQ(zeb_dft_mr_oop_plan_create_fwd(&plan, 100, 1, 1, 1, 1, 1, 0), 7);
  EXPECT_EQ(zeb_dft_mr_oop_plan_create_fwd(nullptr, 100, 1, 1, 1, 1, 1, 1), 3);
}

// The single-call nodes' modes follow the same admission rules; 17 has no
// decomposition, so its commit fails after the aligned child alone.
TEST(EngineAltRoots, SingleCallModes) {
  // At length 20, stride 2 with distance 1 gives mode 1, stride 1 with distance 7 gives mode 2,
  // and stride 3 with distance 7 meets neither rule and gives 3. Length 12 is too short for mode 1
  // despite its distance of 1, and 17 gets mode 3 even at stride 1.
  const struct {
    int64_t n, stride, distance, mode;
  } cases[] = {{20, 2, 1, 1}, {20, 1, 7, 2}, {12, 1, 1, 2}, {20, 3, 7, 3}, {17, 1, 17, 3}};
  for (const auto& c : cases) {
    Arena a(65536);
    auto* node = zeb_dft_mr_single_ip_construct_fwd(zeb_dft_mr_take_piece(&a.arena), &a.arena, c.n, c.distance,
                                                    c.stride, 4);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->cls->select(node), 0);
    EXPECT_EQ(node->mode, c.mode) << c.n << " " << c.stride << " " << c.distance;
    EXPECT_EQ(node->execute, c.mode == 3 ? zeb_dft_mr_single_ip_execute_b : zeb_dft_mr_single_ip_execute_a);
    if (c.n == 17) {
      EXPECT_EQ(node->cls->commit(node), 7);
      // The counts show the order of the commit: the aligned child was already entered when it
      // failed, the unaligned one was not.
      EXPECT_EQ(node->aligned->count, 1);
      EXPECT_EQ(node->unaligned->count, 0);
    }
    // Also reached after the failed commit, so destroying must cope with a node that has only part
    // of its children.
    zeb_dft_mr_node_destroy(node);
  }
  Arena a(8192);
  auto* oop = zeb_dft_mr_single_oop_construct_fwd(zeb_dft_mr_take_piece(&a.arena), &a.arena, 20, 1, 3, 1, 2, 10);
  ASSERT_NE(oop, nullptr);
  EXPECT_EQ(oop->cls->select(oop), 0);
  EXPECT_EQ(oop->mode, 1);
  // The suffixes do not match between the two node types: mode 1 runs execute_b here but execute_a
  // on the in-place node.
  EXPECT_EQ(oop->execute, zeb_dft_mr_single_oop_execute_b);
  zeb_dft_mr_node_destroy(oop);
}

// The single-call nodes run the whole batch in one call, aligned data
// through a direct child (modes 1 and 2) or the instance-b child (mode 3)
// and other data through the instance-a child.
TEST(EngineAltRoots, SingleCallNodesMatchTheReference) {
  // The extent is the room for the batch in complex values, as span would give it: 99 * 3 + 2 * 1
  // + 1 = 300 for the first shape. A smaller value would let the gathering below read past x.
  const struct {
    int64_t n, stride, distance, count, extent, mode;
  } shapes[] = {{100, 3, 1, 3, 300, 3}, {60, 3, 1, 3, 180, 1}, {20, 1, 20, 3, 60, 2}};
  for (const auto& shape : shapes)
    for (int backward = 0; backward < 2; ++backward)
      for (int off = 0; off < 2; ++off) {
        const int64_t n = shape.n, stride = shape.stride, distance = shape.distance, count = shape.count,
                      extent = shape.extent;
        SCOPED_TRACE(testing::Message() << "n " << n << (backward ? ", backward" : ", forward") << ", offset "
                                        << off);
        const auto x = zeb_test::random_complex(static_cast<size_t>(extent), 17);
        Arena a(1 << 20);
        auto* ip = (backward ? zeb_dft_mr_single_ip_construct_bwd : zeb_dft_mr_single_ip_construct_fwd)(
            zeb_dft_mr_take_piece(&a.arena), &a.arena, n, distance, stride, count);
        auto* oop = (backward ? zeb_dft_mr_single_oop_construct_bwd : zeb_dft_mr_single_oop_construct_fwd)(
            zeb_dft_mr_take_piece(&a.arena), &a.arena, n, distance, stride, distance, stride, count);
        ASSERT_TRUE(ip && oop);
        ASSERT_EQ(ip->cls->select(ip), 0);
        ASSERT_EQ(oop->cls->select(oop), 0);
        ASSERT_EQ(ip->mode, shape.mode);
        ASSERT_EQ(ip->cls->commit(ip), 0);
        ASSERT_EQ(oop->cls->commit(oop), 0);
        int64_t work_bytes = 0;
        // The size is asked for the in-place node, and the same work arena then serves both nodes
        // in turn.
        ASSERT_EQ(zeb_dft_mr_ip_node_work_bytes(&work_bytes, n, extent, stride, distance, count), 0);
        std::vector<uint64_t> work_block(static_cast<size_t>(work_bytes) / 8 + 64);
        zeb_dft_arena work;
        // Starts the arena on a 16-byte boundary: a block already on one skips 32 words, a block 8
        // bytes past one skips 31, which is 8 + 248 = 256 bytes. The 64 extra words cover the skip
        // and leave at least 32 behind the arena.
        zeb_dft_arena_init(&work, work_block.data() + 32 - (reinterpret_cast<uintptr_t>(work_block.data()) & 15) / 8,
                           static_cast<uint64_t>(work_bytes));
        std::vector<double> raw(2 * extent + 2), out_raw(2 * extent + 2);
        // Input and output shift together here, so offsets 0 and 1 take both nodes through their
        // aligned and their other path.
        double* data = raw.data() + off;
        double* out = out_raw.data() + off;
        std::memcpy(data, x.data(), 16 * x.size());
        // The out-of-place node must run first, because the in-place call below overwrites data,
        // its input.
        ASSERT_EQ(oop->execute(oop, out, data, &work), 0);
        EXPECT_EQ(std::memcmp(data, x.data(), 16 * x.size()), 0) << "out of place leaves its input";
        ASSERT_EQ(ip->execute(ip, data, &work), 0);
        // One loop can check both results because the out-of-place node was built with the same
        // stride and distance on its two sides.
        for (const double* result : {static_cast<const double*>(data), static_cast<const double*>(out)}) {
          const cd* y = reinterpret_cast<const cd*>(result);
          for (int64_t t = 0; t < count; ++t) {
            std::vector<cd> in(n), got(n);
            for (int64_t j = 0; j < n; ++j) {
              in[j] = x[t * distance + j * stride];
              got[j] = y[t * distance + j * stride];
            }
            EXPECT_LE(zeb_test::rel_rms_error(got.data(), zeb_test::ref_dft(in, backward ? 1 : -1)),
                      zeb_test::log2_bound(n, 3.0))
                << (result == data ? "in place" : "out of place") << ", transform " << t;
          }
        }
        zeb_dft_mr_node_destroy(ip);
        zeb_dft_mr_node_destroy(oop);
      }
}
