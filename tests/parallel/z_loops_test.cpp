// The serial loops under the compute drivers, for the class under test: the
// strided gather and scatter against their formula (the AVX2 transposition
// blocks included), the strided complex vector copy through its dispatch
// point, and the slab and batch loops with a recording kernel: every vector
// transformed once, through the buffer or in place as the rules say, blocks
// of the documented size, and a failing kernel stopping the loop.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "dft/parallel/parallel_params.h"
#include "dft/parallel/z_blocks.h"
#include "dfti/descriptor.h"
#include "dfti/dispatch_rows.h"
#include "service/build/build_map.h"
#include "service/service.h"
#include "tests/dft_support/class_under_test.h"

namespace {

// Both moves take the vector length, the number of vectors, then the destination and its spacing,
// then the source and its spacing. In either direction the packed block is described by one
// leading dimension and the strided side by an element stride and a vector distance.
typedef void (*gather_fn)(int64_t, int64_t, double*, int64_t, const double*, int64_t, int64_t);
typedef void (*scatter_fn)(int64_t, int64_t, const double*, int64_t, double*, int64_t, int64_t);
typedef int (*slab_fn)(void*, const int64_t*, const int64_t*, zeb_dft_kernel, zeb_dft_kernel, dfti_descriptor*,
                       void*);
typedef int (*slab_out_fn)(void*, void*, const int64_t*, const int64_t*, const int64_t*, const int64_t*,
                           zeb_dft_kernel, zeb_dft_kernel, dfti_descriptor*, void*);
typedef int (*batch_fn)(dfti_descriptor*, void*, zeb_dft_kernel, int64_t, void*);
typedef int (*strided_columns_fn)(const void*, int64_t, void*, int64_t, zeb_dft_kernel, dfti_descriptor*, int64_t,
                                  int64_t, int64_t, void*, int32_t, void*);

struct Members {
  gather_fn gather;
  scatter_fn scatter;
  slab_fn slab;
  slab_out_fn slab_out;
  batch_fn batch;
  strided_columns_fn columns_strided;
};

// The gather and scatter are picked by the class number k, the other four members by the suffix b,
// so both arguments of a MEMBERS call must mean the same class.
#define STRIDED(k, name) ZEB_MAP_MEMBER(k, name, ZEB_ZSTRIDED_BUILDS)
#define MEMBERS(k, b)                                                                                     \
  Members {                                                                                               \
    STRIDED(k, zeb_dft_z_strided_gather), STRIDED(k, zeb_dft_z_strided_scatter), zeb_dft_z_slab2d_##b,    \
        zeb_dft_z_slab2d_out_##b, zeb_dft_z_batch_block_##b, zeb_dft_z_columns_block_strided_##b          \
  }

const Members& members() {
  // The rows must stand in the order of the numbers class_under_test() returns, since it indexes
  // the table directly; the cls() < 4 tests below rely on the same order to tell the SSE classes
  // from AVX and AVX2.
  static const Members table[6] = {MEMBERS(0, sse2), MEMBERS(1, sse3), MEMBERS(2, ssse3),
                                   MEMBERS(3, sse42), MEMBERS(4, avx), MEMBERS(5, avx2)};
  return table[zeb_test::class_under_test()];
}

int cls() { return zeb_test::class_under_test(); }

// Doubles in a 64-byte aligned pool, each holding its own index negated,
// with `shift` doubles of offset.
struct Pool {
  std::vector<double> v;
  // Points into v's own storage, so a copied Pool would still address the original's buffer.
  double* p;
  Pool(size_t n, size_t shift) : v(n + 16) {
    // The outer remainder turns a full step of 64 into 0 for storage already aligned. Storage 16
    // bytes past a boundary gives 48 / 8 = 6 doubles to skip. Alignment takes at most 7 of the 16
    // spare doubles, which leaves 9 for shift.
    p = v.data() + (64 - reinterpret_cast<uintptr_t>(v.data()) % 64) % 64 / 8 + shift;
    for (size_t i = 0; i < n; ++i) p[i] = -1.0 - static_cast<double>(i);
  }
};

TEST(StridedMoves, GatherScatterFormula) {
  struct Case {
    int64_t count, rows, ld, stride, distance;
    size_t block_shift, strided_shift;
  } cases[] = {
      {8, 8, 8, 8, 1, 0, 0},      // the 8 x 8 transposition blocks on AVX2
      {16, 8, 20, 9, 1, 0, 0},    // several blocks, padded block rows
      {8, 4, 8, 4, 1, 0, 0},      // 4 x 4
      {8, 8, 8, 8, 2, 0, 0},      // row stride 2: general path
      {8, 8, 8, 8, 1, 1, 0},      // block misaligned by 8 bytes
      {8, 8, 8, 8, 1, 0, 1},      // strided side misaligned
      {13, 3, 15, 3, 50, 1, 0},   // peel, pairs and tail
      {13, 1, 0, 2, 0, 3, 1},     // one vector, the common call
      {7, 2, 9, 0, 1, 0, 0},      // element stride 0: one double everywhere
      {1, 5, 1, 4, 7, 0, 0},      // single elements
  };
  for (const Case& c : cases) {
    // The offset of the last element plus one: 13 x 3 with stride 3 and distance 50 gives 36 + 100
    // + 1 = 137 doubles. The block side with ld 15 gives 30 + 13 = 43.
    const size_t strided_n = static_cast<size_t>((c.count - 1) * c.stride + (c.rows - 1) * c.distance + 1);
    const size_t block_n = static_cast<size_t>((c.rows - 1) * c.ld + c.count);
    Pool src(strided_n, c.strided_shift), block(block_n + 8, c.block_shift);
    // Starting from the block's old contents makes the padding between rows and the 8 doubles
    // after the last row part of the comparison, so a write outside the vectors shows.
    std::vector<double> want(block.p, block.p + block_n + 8);
    for (int64_t r = 0; r < c.rows; ++r)
      for (int64_t j = 0; j < c.count; ++j) want[r * c.ld + j] = src.p[j * c.stride + r * c.distance];
    members().gather(c.count, c.rows, block.p, c.ld, src.p, c.stride, c.distance);
    EXPECT_EQ(std::vector<double>(block.p, block.p + block_n + 8), want) << c.count << " x " << c.rows;

    // Scatter into a fresh array: exactly the gathered positions change.
    Pool dst(strided_n, c.strided_shift);
    std::vector<double> back(dst.p, dst.p + strided_n);
    for (int64_t r = 0; r < c.rows; ++r)
      for (int64_t j = 0; j < c.count; ++j) back[j * c.stride + r * c.distance] = block.p[r * c.ld + j];
    members().scatter(c.count, c.rows, block.p, c.ld, dst.p, c.stride, c.distance);
    EXPECT_EQ(std::vector<double>(dst.p, dst.p + strided_n), back) << c.count << " x " << c.rows;
  }
  Pool untouched(16, 0);
  const std::vector<double> before(untouched.p, untouched.p + 16);
  // A zero count or a negative number of rows must move nothing. The two sides lie 8 doubles apart
  // and hold different values, so a stray move would change the pool.
  members().gather(0, 4, untouched.p, 4, untouched.p + 8, 1, 1);
  members().scatter(4, -1, untouched.p, 4, untouched.p + 8, 1, 1);
  EXPECT_EQ(std::vector<double>(untouched.p, untouched.p + 16), before);
}

TEST(StridedMoves, VectorCopy) {
  for (int64_t n : {0, 1, 2, 5, 8})
    for (auto [incx, incy] : {std::pair<int64_t, int64_t>{1, 1}, {1, 3}, {2, 1}, {3, 2}})
      for (size_t shift : {0, 2, 4, 1}) {  // y at 0, 16, 32 and 8 bytes past 64
        // Strides count complex elements, hence the factor 2. The extra element keeps the arrays
        // non-empty for n = 0 and, on the y side, catches a write past the end.
        Pool x(static_cast<size_t>(2 * (n * incx + 1)), shift), y(static_cast<size_t>(2 * (n * incy + 1)), shift);
        std::vector<double> want(y.p, y.p + 2 * (n * incy + 1));
        for (int64_t i = 0; i < n; ++i) std::memcpy(&want[2 * i * incy], x.p + 2 * i * incx, 16);
        zeb_dft_zcopy2_strided_dispatch(&n, x.p, &incx, y.p, &incy);
        EXPECT_EQ(std::vector<double>(y.p, y.p + want.size()), want) << n << " " << incx << " " << incy;
      }
}

// A kernel that marks what it touched: v[j] -> v[j] * 2 + j + 1000 * node
// length, recording where it ran.  It fails on the call given by fail_at.
std::vector<const void*> calls;
// An index into calls, so calls must be cleared before a run for it to count from that run's first
// kernel call; -1 matches no call.
int64_t fail_at = -1;
int marking(void* in, void* out, dfti_descriptor* node, void*) {
  // Recorded before the failure check, so a failing call is counted although it writes nothing.
  calls.push_back(out);
  if (static_cast<int64_t>(calls.size()) - 1 == fail_at) return 7;
  const double* x = static_cast<const double*>(in);
  double* y = static_cast<double*>(out);
  for (int64_t j = 0; j < node->length; ++j) {
    // Both parts are read before either is written, because in and out may be the same vector.
    const double re = x[2 * j], im = x[2 * j + 1];
    // The doubling makes the order of passes visible: on a 6 x 5 slab, element j of row i becomes
    // 4v + 2j + i + 17000 with rows first, but 4v + 2i + j + 16000 with columns first. The j term
    // exposes misplaced elements, and the imaginary part drops by one per visit.
    y[2 * j] = re * 2 + static_cast<double>(j) + 1000.0 * static_cast<double>(node->length);
    y[2 * j + 1] = im - 1;
  }
  return 0;
}
// The expected effect of marking on a vector at a stride, applied to the reference array. The two
// formulas must stay the same, since results are compared exactly.
void mark(double* v, int64_t n, int64_t stride) {
  for (int64_t j = 0; j < n; ++j) {
    v[2 * j * stride] = v[2 * j * stride] * 2 + static_cast<double>(j) + 1000.0 * static_cast<double>(n);
    v[2 * j * stride + 1] -= 1;
  }
}

struct Nodes {
  dfti_descriptor row{}, column{};
  Nodes(int64_t n1, int64_t n2, int32_t ordering = DFTI_ORDER_NATURAL) {
    row.length = n1;
    // The chain runs from row to the column member of the same object, so a copied Nodes would
    // still link to the original's column.
    row.next = &column;
    row.output_ordering = ordering;
    column.length = n2;
    column.output_ordering = DFTI_ORDER_NATURAL;
  }
};

// Here n counts doubles. A recorded output address inside the data means the kernel ran in place,
// one outside it that it ran in a buffer.
bool in(const void* p, const double* lo, size_t n) {
  return p >= static_cast<const void*>(lo) && p < static_cast<const void*>(lo + n);
}

TEST(SlabLoops, InPlaceRowsThenColumns) {
  const bool sse = cls() < 4;
  // The 256 x 5 slab takes 256 * 5 * 16 = 20480 bytes. The SSE classes are expected to buffer its
  // rows when that reaches the reported cache size, and to run them in place otherwise.
  const bool small_cache = 256 * 5 * 16 >= zeb_serv_cache_size(0);
  struct Case {
    int64_t n1, n2, s1;
    int32_t ordering;
    // Row stride 2 is expected to use the buffer in every class, and unordered output at unit
    // stride to stay in place in every class. The flag of the 7 x 0 case is not checked, as no row
    // runs.
    bool rows_in_place;
  } cases[] = {{6, 5, 1, DFTI_ORDER_NATURAL, !sse},  {6, 5, 1, DFTI_ORDER_UNORDERED, true},
               {256, 5, 1, DFTI_ORDER_NATURAL, !sse || !small_cache},
               {6, 5, 2, DFTI_ORDER_NATURAL, false}, {7, 1, 1, DFTI_ORDER_NATURAL, !sse},
               {7, 0, 1, DFTI_ORDER_NATURAL, true}};
  for (const Case& c : cases) {
    Nodes nodes(c.n1, c.n2, c.ordering);
    // Three unused elements follow every row, and the comparison covers them.
    const int64_t s2 = c.n1 * c.s1 + 3;
    const size_t size = static_cast<size_t>(2 * (c.n2 > 0 ? s2 * c.n2 : 1));
    Pool data(size, 0);
    std::vector<double> want(data.p, data.p + size);
    for (int64_t i = 0; i < c.n2; ++i) mark(&want[2 * i * s2], c.n1, c.s1);
    // A single row gets no column pass, so 7 x 1 expects 1 kernel call, while 6 x 5 expects 5 + 6
    // = 11.
    if (c.n2 > 1)
      for (int64_t j = 0; j < c.n1; ++j) mark(&want[2 * j * c.s1], c.n2, s2);
    calls.clear();
    fail_at = -1;
    ASSERT_EQ(members().slab(data.p, &c.s1, &s2, marking, marking, &nodes.row, nullptr), 0);
    EXPECT_EQ(std::vector<double>(data.p, data.p + size), want) << c.n1 << " x " << c.n2 << " s1 " << c.s1;
    if (c.n2 > 0) { EXPECT_EQ(in(calls[0], data.p, size), c.rows_in_place) << c.n1 << " x " << c.n2; }
    EXPECT_EQ(calls.size(), static_cast<size_t>(c.n2 + (c.n2 > 1 ? c.n1 : 0)));
  }
}

TEST(SlabLoops, OutOfPlaceLeavesInputAndFailingRowStops) {
  Nodes nodes(6, 4);
  const int64_t s_in = 1, d_in = 7, s_out = 2, d_out = 13;
  Pool input(2 * 7 * 4, 0), output(2 * 13 * 4, 0);
  const std::vector<double> source(input.p, input.p + 2 * 7 * 4);
  std::vector<double> want(output.p, output.p + 2 * 13 * 4);
  for (int64_t i = 0; i < 4; ++i)
    for (int64_t j = 0; j < 6; ++j) {
      std::memcpy(&want[2 * (i * d_out + j * s_out)], &source[2 * (i * d_in + j * s_in)], 16);
    }
  for (int64_t i = 0; i < 4; ++i) mark(&want[2 * i * d_out], 6, s_out);
  for (int64_t j = 0; j < 6; ++j) mark(&want[2 * j * s_out], 4, d_out);
  calls.clear();
  fail_at = -1;
  ASSERT_EQ(members().slab_out(input.p, output.p, &s_in, &d_in, &s_out, &d_out, marking, marking, &nodes.row, nullptr),
            0);
  EXPECT_EQ(std::vector<double>(input.p, input.p + source.size()), source);
  EXPECT_EQ(std::vector<double>(output.p, output.p + want.size()), want);

  // In place, unit stride, the second row fails: the first row is done, the
  // rest untouched, no column pass.
  Nodes three(6, 3, DFTI_ORDER_UNORDERED);
  const int64_t s1 = 1, s2 = 6;
  Pool data(2 * 18, 0);
  std::vector<double> partial(data.p, data.p + 36);
  mark(partial.data(), 6, 1);
  calls.clear();
  // Call 1 is the second row. Its return value 7 must come back from the slab loop unchanged, and
  // the count of 2 below shows that neither the third row nor a column was started.
  fail_at = 1;
  EXPECT_EQ(members().slab(data.p, &s1, &s2, marking, marking, &three.row, nullptr), 7);
  EXPECT_EQ(std::vector<double>(data.p, data.p + 36), partial);
  EXPECT_EQ(calls.size(), 2u);
  // The variable outlives this test, and the batch test below does not set it before running the
  // same kernel.
  fail_at = -1;
}

// Block sizes show as the distinct buffer places the kernel runs on.
TEST(BatchLoops, BlockSizesAndRemainders) {
  const bool sse = cls() < 4;
  struct Case {
    int64_t n, count;
    size_t block;
  } cases[] = {{32, 16384, sse ? 4u : 8u}, {32, 16385, 8}, {33, 100, 8}, {16, 100, sse ? 4u : 8u}, {16, 3, 2}};
  for (const Case& c : cases) {
    dfti_descriptor node{};
    node.length = c.n;
    // Element j of transform t lies at t + j * count, so neighbouring transforms are one element
    // apart.
    node.input_stride = c.count;  // interleaved transforms
    node.input_distance = 1;
    Pool data(static_cast<size_t>(2 * c.n * c.count), 0);
    std::vector<double> want(data.p, data.p + 2 * c.n * c.count);
    for (int64_t t = 0; t < c.count; ++t) mark(&want[2 * t], c.n, c.count);
    calls.clear();
    ASSERT_EQ(members().batch(&node, data.p, marking, c.count, nullptr), 0);
    EXPECT_EQ(std::vector<double>(data.p, data.p + want.size()), want) << c.n << " x " << c.count;
    // Buffer places repeat from block to block, so the distinct addresses give the block size;
    // running in place would give count of them.
    EXPECT_EQ(std::set<const void*>(calls.begin(), calls.end()).size(), c.block) << c.n << " x " << c.count;
  }
}

TEST(ColumnLoops, StridedReadsInputWritesOutput) {
  dfti_descriptor node{};
  node.length = 5;
  // The input is read as the 7 columns of a 5 x 7 array, and each becomes a contiguous vector of 5
  // in the output with one spare element after it.
  const int64_t m = 7, s_in = 7, d_in = 1, s_out = 1, d_out = 6;
  Pool input(2 * 35, 0), output(2 * 42, 0);
  const std::vector<double> source(input.p, input.p + 70);
  std::vector<double> want(output.p, output.p + 84);
  for (int64_t v = 0; v < m; ++v) {
    for (int64_t j = 0; j < 5; ++j) std::memcpy(&want[2 * (v * d_out + j * s_out)], &source[2 * (v * d_in + j * s_in)], 16);
    mark(&want[2 * v * d_out], 5, s_out);
  }
  calls.clear();
  for (int32_t k : {2, 3}) {
    // A new Pool starts with the same values as output, from which want was built, so one expected
    // array serves both values of k.
    Pool out(2 * 42, 0);
    ASSERT_EQ(members().columns_strided(input.p, s_in, out.p, s_out, marking, &node, m, d_in, d_out, nullptr, k,
                                        nullptr),
              0);
    EXPECT_EQ(std::vector<double>(out.p, out.p + 84), want) << k;
  }
  EXPECT_EQ(std::vector<double>(input.p, input.p + 70), source);
}

}  // namespace
