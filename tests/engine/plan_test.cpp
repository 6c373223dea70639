// The engine's plan tree in its arena: what constructors, tables and whole
// plans take and give back, the twiddle table's layout and values, and
// executed plans against the long-double reference (both directions,
// aligned and unaligned data, parts, negative strides).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "dft/engine/mr_engine.h"
#include "dft/engine/mr_nodes.h"
#include "dft/support/twiddles.h"
#include "service/service.h"
#include "tests/engine/test_arena.h"
#include "tests/support/reference_dft.h"

namespace {

using zeb_test::cd;

// Decomposition steps of a committed tree below an in-place child.
int64_t steps_below(const zeb_dft_mr_ip_node* node) {
  if (node->kernel < 20) return 0;
  const auto* sub = static_cast<const zeb_dft_mr_ip_node*>(node->sub_children->entries[0]);
  return 1 + steps_below(sub);
}

// A twiddle node of either placement ready for its builder: radix r, rows
// rows, angles from helper.
zeb_dft_mr_tw_node table_node(Arena& a, const zeb_dft_mr_angle_helper* helper, int64_t r, int64_t rows,
                              bool oop = false) {
  zeb_dft_mr_tw_node node{};
  node.arena = &a.arena;
  node.radix = r;
  node.radix_index = zeb_dft_mr_radix_index(r);
  node.rows = rows;
  (oop ? node.oop_helper : node.ip_helper) = helper;
  return node;
}

uint64_t first_object(const void* block) { return (reinterpret_cast<uintptr_t>(block) & ~uintptr_t{15}) + 272; }

}  // namespace

TEST(EnginePlan, ConstructorTakesAndDestroyGivesBack768) {
  Arena a(4096);
  const uint64_t start = a.cursor();
  void* memory = zeb_dft_mr_take_piece(&a.arena);
  zeb_dft_mr_ip_node* node = zeb_dft_mr_ip_b_construct_fwd(memory, &a.arena, 100, 800, 8, 1, 8);
  ASSERT_EQ(node, memory);
  EXPECT_EQ(a.cursor() - start, 256u + 768u);
  EXPECT_EQ(node->n, 100);
  EXPECT_EQ(node->extent, 800);
  EXPECT_EQ(node->stride, 8);
  EXPECT_EQ(node->distance, 1);
  EXPECT_EQ(node->count, 8);
  EXPECT_EQ(node->kernel, 0);
  zeb_dft_mr_node_destroy(node);
  EXPECT_EQ(a.cursor() - start, 256u);
  EXPECT_EQ(zeb_dft_mr_oop_a_construct_bwd(nullptr, &a.arena, 11, 0, 1, 1, 1, 0, 1, 1), nullptr);
  EXPECT_EQ(a.cursor() - start, 256u) << "no memory, nothing taken";
  zeb_dft_mr_node_destroy(nullptr);
}

// n = 66, r = 6: 11 rows of 5 pairs, 1760 bytes a copy, rounded to 1792;
// the second copy equal, the rounding gaps untouched; every value within an
// ulp of the cosine and sine of its angle's double.
TEST(EnginePlan, TwiddleTableOfSixByEleven) {
  for (int backward = 0; backward < 2; ++backward) {
    Arena a(8192);
    std::memset(reinterpret_cast<void*>(a.cursor()), 0x5a, 4096);
    zeb_dft_mr_angle_helper helper = {&zeb_dft_mr_angle_loop_class, &a.arena, 6, 66};
    zeb_dft_mr_tw_node node = table_node(a, &helper, 6, 11);
    const uint64_t start = a.cursor();
    ASSERT_EQ(backward ? zeb_dft_mr_tw_ip_loop_a_build_bwd(&node) : zeb_dft_mr_tw_ip_loop_a_build_fwd(&node), 0);
    EXPECT_EQ(a.cursor() - start, 3584u);
    const unsigned char* t = reinterpret_cast<const unsigned char*>(node.table);
    EXPECT_EQ(std::memcmp(t, t + 1792, 1760), 0) << "second copy at +1792";
    for (int gap : {1760, 1792 + 1760})
      for (int i = 0; i < 32; ++i) EXPECT_EQ(t[gap + i], 0x5a) << "gap byte " << gap + i;
    const long double pi = 3.141592653589793238462643383279502884L;
    for (int v = 0; v < 11; ++v)
      for (int k = 1; k < 6; ++k) {
        const double* pair = node.table + 4 * (5 * v + k - 1);
        const long double t_angle = (backward ? 2.0L : -2.0L) * pi * k * v / 66;
        const double c = static_cast<double>(cosl(t_angle)), s = static_cast<double>(sinl(t_angle));
        const double ulp = 2.3e-16;
        EXPECT_EQ(pair[0], pair[1]);
        EXPECT_NEAR(pair[0], c, ulp + 1e-16 * std::fabs(k * v)) << "row " << v << ", leg " << k;
        EXPECT_NEAR(pair[3], s, ulp + 1e-16 * std::fabs(k * v)) << "row " << v << ", leg " << k;
        EXPECT_EQ(pair[2], 0.0 - pair[3]);
      }
    // Row 0: cosines 1, the low lane never -0.
    EXPECT_EQ(node.table[0], 1.0);
    EXPECT_FALSE(std::signbit(node.table[2]));
    zeb_dft_mr_tw_node copy = node;
    copy.chain = nullptr;
    zeb_dft_mr_twiddle_node_destroy(&copy);
    EXPECT_EQ(a.cursor(), start);
  }
}

// Every builder of a direction writes the same bytes, whatever its
// placement, form and instance; radix 13 keeps its second copy one rounded
// copy (3 rows: 1152 bytes, rounded to 1280) further on.
TEST(EnginePlan, BuildersOfADirectionAgree) {
  using Builder = int64_t (*)(zeb_dft_mr_tw_node*);
  const Builder fwd[8] = {zeb_dft_mr_tw_ip_loop_a_build_fwd, zeb_dft_mr_tw_ip_row_a_build_fwd,
                          zeb_dft_mr_tw_ip_loop_b_build_fwd, zeb_dft_mr_tw_ip_row_b_build_fwd,
                          zeb_dft_mr_tw_oop_loop_a_build_fwd, zeb_dft_mr_tw_oop_row_a_build_fwd,
                          zeb_dft_mr_tw_oop_loop_b_build_fwd, zeb_dft_mr_tw_oop_row_b_build_fwd};
  const Builder bwd[8] = {zeb_dft_mr_tw_ip_loop_a_build_bwd, zeb_dft_mr_tw_ip_row_a_build_bwd,
                          zeb_dft_mr_tw_ip_loop_b_build_bwd, zeb_dft_mr_tw_ip_row_b_build_bwd,
                          zeb_dft_mr_tw_oop_loop_a_build_bwd, zeb_dft_mr_tw_oop_row_a_build_bwd,
                          zeb_dft_mr_tw_oop_loop_b_build_bwd, zeb_dft_mr_tw_oop_row_b_build_bwd};
  for (const Builder* builders : {fwd, bwd}) {
    std::vector<std::vector<unsigned char>> tables;
    for (int b = 0; b < 8; ++b) {
      Arena a(4096);
      zeb_dft_mr_angle_helper helper = {b % 2 ? &zeb_dft_mr_angle_row_class : &zeb_dft_mr_angle_loop_class, &a.arena,
                                        13, 39};
      zeb_dft_mr_tw_node node = table_node(a, &helper, 13, 3, b >= 4);
      const uint64_t start = a.cursor();
      ASSERT_EQ(builders[b](&node), 0);
      ASSERT_EQ(a.cursor() - start, 2560u);
      const auto* t = reinterpret_cast<const unsigned char*>(node.table);
      EXPECT_EQ(std::memcmp(t, t + 1280, 1152), 0);
      tables.emplace_back(t, t + 1152);
    }
    for (int b = 1; b < 8; ++b) EXPECT_EQ(tables[b], tables[0]) << "builder " << b;
  }
  zeb_dft_mr_tw_node none{};
  none.radix_index = 20;
  EXPECT_EQ(zeb_dft_mr_tw_oop_row_b_build_fwd(&none), 7);
  EXPECT_EQ(none.table, nullptr);
}

// Nodes laid out word by word as each placement has them: the in-place node
// is twelve words ending with its angle helper, in the word where the
// out-of-place node keeps its out extent; the out-of-place node is fifteen
// words ending with its helper.  A helper's class is three words, the row
// form's method the one that takes an ignored argument before the row.
// Every class's select and commit slots, run on such a node, build the
// table of its own helper (n = 15, r = 5): past the in-place node's end
// lies a decoy helper of another length, which a builder reading the wrong
// word would take.
TEST(EnginePlan, BuildersReadTheHelperOfTheirPlacementsLayout) {
  constexpr int64_t r = 5, rows = 3, n = r * rows;
  const long double pi = 3.141592653589793238462643383279502884L;
  auto word = [](auto p) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p)); };
  const uint64_t loop_class[3] = {32, word(zeb_dft_mr_angle_helper_destroy), word(zeb_dft_mr_angle_fraction)};
  const uint64_t row_class[3] = {32, word(zeb_dft_mr_angle_helper_destroy), word(zeb_dft_mr_angle_fraction_row)};
  for (int backward = 0; backward < 2; ++backward)
    for (int oop = 0; oop < 2; ++oop)
      for (int row = 0; row < 2; ++row)
        for (int instance = 0; instance < 2; ++instance) {
          SCOPED_TRACE(testing::Message() << "backward " << backward << " oop " << oop << " row " << row
                                          << " instance " << instance);
          Arena a(4096);
          const uint64_t record = word(row ? row_class : loop_class);
          const uint64_t helper[4] = {record, word(&a.arena), r, n};
          const uint64_t decoy[4] = {record, word(&a.arena), r, 2 * n};
          const zeb_dft_mr_class_record* cls =
              &(backward ? zeb_dft_mr_tw_classes_bwd : zeb_dft_mr_tw_classes_fwd)[oop][row][instance];
          uint64_t node[15] = {word(cls), word(&a.arena), 0, 0, 0, 0, r, n, rows, 1, rows};
          if (oop) {
            const uint64_t tail[4] = {n, rows, 1, word(helper)};
            std::memcpy(node + 11, tail, sizeof tail);
          } else {
            node[11] = word(helper);
            node[12] = node[13] = node[14] = word(decoy);
          }
          EXPECT_EQ(cls->base.size, oop ? 120 : 96);
          ASSERT_EQ(cls->select(node), 0);
          EXPECT_EQ(node[5], 4u) << "radix index of 5";
          ASSERT_EQ(cls->commit(node), 0);
          const double* table = reinterpret_cast<const double*>(static_cast<uintptr_t>(node[3]));
          ASSERT_NE(table, nullptr);
          for (int v = 0; v < rows; ++v)
            for (int k = 1; k < r; ++k) {
              const double* pair = table + 4 * ((r - 1) * v + k - 1);
              const long double t = (backward ? 2.0L : -2.0L) * pi * k * v / n;
              EXPECT_EQ(pair[0], pair[1]);
              EXPECT_NEAR(pair[0], static_cast<double>(cosl(t)), 4.5e-16) << "row " << v << ", leg " << k;
              EXPECT_NEAR(pair[3], static_cast<double>(sinl(t)), 4.5e-16) << "row " << v << ", leg " << k;
              EXPECT_EQ(pair[2], 0.0 - pair[3]);
            }
          const uint64_t before = a.cursor();
          zeb_dft_mr_twiddle_node_destroy(node);
          EXPECT_EQ(before - a.cursor(), 512u) << "the table's bytes go back";
        }
}

// Quarter turns are libm's: n = 100, r = 10, row 5, leg 5 has x = -0.5.
TEST(EnginePlan, QuarterTurnsAreNotExact) {
  Arena a(8192);
  zeb_dft_mr_angle_helper helper = {&zeb_dft_mr_angle_row_class, &a.arena, 10, 100};
  zeb_dft_mr_tw_node node = table_node(a, &helper, 10, 10);
  ASSERT_EQ(zeb_dft_mr_tw_ip_row_a_build_fwd(&node), 0);
  const double* pair = node.table + 4 * (9 * 5 + 4);
  EXPECT_EQ(pair[0], zeb_dft_cospi(-0.5));
  EXPECT_EQ(pair[2], 1.0);
  EXPECT_EQ(pair[3], -1.0);
}

// Every plan of the client's shapes takes its estimate less 256 bytes per
// chain head that holds its first object (the root's and each step's), and
// releasing the tree gives back all but the root's own piece.  (128 is a
// direct length, whose plans wait for the direct kernels.)
TEST(EnginePlan, TakenEqualsEstimateOverTheDomain) {
  for (int64_t n = 65; n <= 255; ++n)
    for (int64_t g : {1, 2, 8, 16})
      for (int64_t count = 1; count <= g; count *= 2)
        for (int backward = 0; backward < 2; ++backward) {
          int64_t estimate = 0;
          const int64_t st = zeb_dft_mr_plan_size_estimate(&estimate, n, 1, g, count, 1);
          if (zeb_dft_mr_estimate_strategy(n, 1, g) != 9) continue;
          zeb_dft_mr_plan* plan = nullptr;
          const int32_t made = backward ? zeb_dft_mr_plan_create_bwd(&plan, n, 1, g, count, 1)
                                        : zeb_dft_mr_plan_create_fwd(&plan, n, 1, g, count, 1);
          ASSERT_EQ(made, st) << n;
          if (made != 0) continue;
          int64_t steps = 0;
          for (const zeb_dft_arena_table* list : plan->lists)
            steps += steps_below(static_cast<const zeb_dft_mr_ip_node*>(list->entries[0]));
          zeb_dft_arena* arena = plan->arena;
          const uint64_t start = first_object(arena);
          EXPECT_EQ(static_cast<int64_t>(arena->cursor - start), estimate - 256 * (1 + steps))
              << "n " << n << ", g " << g << ", count " << count;
          zeb_dft_mr_root_destroy(plan);
          EXPECT_EQ(arena->cursor, start + 256) << n;
          zeb_serv_free(arena);
        }
}

namespace {

struct Layout {
  int64_t n, stride, distance, count, parts;
};

// Runs every part of the plan on a copy of x placed so that its lowest
// element is at `base` (negative strides run down from there) and compares
// each transform with the reference.
void check_layout(const Layout& l, int backward, bool aligned) {
  SCOPED_TRACE(testing::Message() << "n " << l.n << ", stride " << l.stride << ", distance " << l.distance
                                  << ", count " << l.count << ", parts " << l.parts
                                  << (backward ? ", backward" : ", forward") << (aligned ? "" : ", unaligned"));
  const int64_t span = (l.count - 1) * std::llabs(l.distance) + (l.n - 1) * std::llabs(l.stride) + 1;
  std::vector<double> raw(2 * span + 4);
  double* data0 = raw.data() + (aligned ? 0 : 1);
  // Element 0 of transform 0 sits where the negative steps still land inside.
  const int64_t origin = (l.distance < 0 ? (l.count - 1) * -l.distance : 0) + (l.stride < 0 ? (l.n - 1) * -l.stride : 0);
  const std::vector<cd> x = zeb_test::random_complex(static_cast<size_t>(span), 7 + l.n);
  std::memcpy(data0, x.data(), 16 * x.size());
  zeb_dft_mr_plan* plan = nullptr;
  const int32_t st = backward ? zeb_dft_mr_plan_create_bwd(&plan, l.n, l.distance, l.stride, l.count, l.parts)
                              : zeb_dft_mr_plan_create_fwd(&plan, l.n, l.distance, l.stride, l.count, l.parts);
  ASSERT_EQ(st, 0);
  int64_t bytes = 0;
  ASSERT_EQ(zeb_dft_mr_get_work_size(l.n, l.distance, l.stride, l.count, l.parts, &bytes), 0);
  std::vector<char> work(static_cast<size_t>(bytes) + 1);
  for (int64_t p = 0; p < l.parts; ++p) {
    const zeb_dft_mr_part part = {l.parts, p, work.data() + 1};
    ASSERT_EQ(zeb_dft_mr_execute_part(data0 + 2 * origin, &part, plan), 0);
  }
  EXPECT_EQ(zeb_dft_mr_plan_destroy(plan), 0);
  const cd* y = reinterpret_cast<const cd*>(data0);
  for (int64_t t = 0; t < l.count; ++t) {
    std::vector<cd> in(l.n), out(l.n);
    for (int64_t j = 0; j < l.n; ++j) {
      const int64_t i = origin + t * l.distance + j * l.stride;
      in[j] = x[i];
      out[j] = y[i];
    }
    const auto ref = zeb_test::ref_dft(in, backward ? 1 : -1);
    ASSERT_LE(zeb_test::max_abs_error(out.data(), ref),
              zeb_test::log2_bound(l.n, 5.0) * zeb_test::sum_abs(in.data(), in.size()) / std::sqrt(l.n))
        << "transform " << t;
  }
}

}  // namespace

TEST(EnginePlan, ExecutesLikeTheReference) {
  const Layout cases[] = {
      // Direct children: strided (strategy 1) and contiguous (strategy 5),
      // negative steps, parts with a longer last part.
      {60, 4, 1, 4, 1},   {128, 32, 1, 32, 3}, {48, -3, 1, 3, 1}, {20, 7, 1, 5, 2}, {16, 1, 16, 7, 3},
      {25, 1, -25, 3, 1}, {64, 1, 70, 5, 2},   {13, 1, 13, 4, 1}, {2, 1, 2, 9, 4},
      // Decomposed children.
      {100, 8, 1, 8, 1},  {66, 8, 1, 8, 1},   {66, 9, 1, 9, 1},  {66, 1, 1, 1, 1},   {147, 1, 1, 1, 1},
      {243, 4, 1, 2, 1},  {225, 16, 1, 16, 1}, {250, 2, 1, 2, 1}, {210, 1, 1, 1, 1},  {4096, 1, 1, 1, 1},
      {100, 1, 100, 10, 3}, {100, 5, 1, 5, 2},  {64, 33, 1, 32, 1}, {96, 11, 1, 11, 1},
      {66, -8, 1, 8, 1},  {66, 8, -1, 8, 1},  {100, -1, -100, 3, 1},
      // The twiddle radices 4, 6, 16, 20, 25, 32 and 64 at the top.
      {20, 40, 1, 3, 1},  {60, 64, 1, 2, 1},  {256, 1, 1, 1, 1}, {400, 3, 1, 3, 1}, {625, 1, 625, 2, 1},
      {1024, 1, 1, 1, 1}, {4096, 2, 1, 2, 1},
  };
  for (const Layout& l : cases)
    for (int backward = 0; backward < 2; ++backward)
      for (bool aligned : {true, false}) check_layout(l, backward, aligned);
}

TEST(EnginePlan, ApiArguments) {
  EXPECT_EQ(zeb_dft_mr_plan_create_fwd(nullptr, 100, 1, 1, 1, 1), 3);
  EXPECT_EQ(zeb_dft_mr_plan_destroy(nullptr), 3);
  int64_t bytes = -1;
  EXPECT_EQ(zeb_dft_mr_get_work_size(100, 1, 1, 1, 1, nullptr), 3);
  // A direct plan's children take no work beyond the arena's header.
  zeb_dft_mr_plan* plan = nullptr;
  EXPECT_EQ(zeb_dft_mr_get_work_size(20, 1, 1, 4, 1, &bytes), 0);
  EXPECT_EQ(bytes, 272);
  // A length the engine cannot decompose is refused and the slot kept.
  EXPECT_EQ(zeb_dft_mr_plan_create_fwd(&plan, 17 * 19, 1, 1, 1, 1), 7);
  EXPECT_EQ(plan, nullptr);
  // A part index at or above parts runs nothing.
  ASSERT_EQ(zeb_dft_mr_plan_create_fwd(&plan, 100, 1, 8, 8, 1), 0);
  std::vector<double> x(1600, 1.0);
  std::vector<char> work(16384);
  const zeb_dft_mr_part beyond = {1, 1, work.data()};
  EXPECT_EQ(zeb_dft_mr_execute_part(x.data(), &beyond, plan), 0);
  EXPECT_EQ(x[0], 1.0);
  EXPECT_EQ(zeb_dft_mr_plan_destroy(plan), 0);
}

