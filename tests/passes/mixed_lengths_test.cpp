// Composite lengths through the mixed-radix passes of the build this process
// runs as: the long-double reference in both directions, in and out of
// place, arrays 8 bytes off alignment, and the plans' digit-reversal lists.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/passes/unscaled_plan.h"
#include "tests/support/self_check.h"

using namespace zeb_test;

namespace {

// 1000, 1536, 2187 and 6144: levels over more than a cache block, which the
// build without pair blocks runs two at a time (the top two; for 6144 also
// two inside a block split depth first).  600, 1000, 1536 and 2500: blocks
// of one sweep under a split level, which that build runs two siblings at a
// time.  Past one sweep, where the top radix is even, that build runs the
// top level's sub-transforms in pairs from the first pass on and the top
// level from their lanes: alone over a level of radix 5 (1250, 2500), else
// with the level below it (540, 600, 750, 1000, 1536, 6144); 2187 has no
// pairs.
const int32_t kLengths[] = {20,  24,  30,  34,  45,  48,  51,  96,   105,  192,  194,  210,  225,  323,  500,  504,
                            540, 600, 646, 660, 750, 896, 1000, 1155, 1250, 1536, 2187, 2310, 2500, 6144, 30030};

using plan = unscaled_plan;

}  // namespace

TEST(MixedLengths, AgainstReferenceInAndOutOfPlace) {
  for (int32_t n : kLengths) {
    plan pl(n);
    if (!pl.p) continue;
    std::vector<cd> x = random_complex(n, 7 * n);
    for (bool fwd : {true, false}) {
      std::vector<cld> ref = ref_dft(x, fwd ? -1 : 1);
      std::vector<cd> out(n), inplace = x;
      pl.run(fwd, (const double*)x.data(), (double*)out.data());
      pl.run(fwd, (const double*)inplace.data(), (double*)inplace.data());
      double bound = log2_bound(n, 3.0);
      EXPECT_LE(rel_rms_error(out.data(), ref), bound) << "N=" << n << " build " << pl.api.name;
      EXPECT_EQ(0, std::memcmp(out.data(), inplace.data(), 16 * n)) << "in place, N=" << n;
      // 8 bytes off: the same bits.
      std::vector<double> a(2 * n + 1), b(2 * n + 1);
      std::memcpy(a.data() + 1, x.data(), 16 * n);
      pl.run(fwd, a.data() + 1, b.data() + 1);
      EXPECT_EQ(0, std::memcmp(b.data() + 1, out.data(), 16 * n)) << "offset arrays, N=" << n;
    }
  }
}

// Lengths whose first pass runs over the whole input in input order before
// the blocks' twiddle passes (a wrong place for an entry's output fails the
// self-check); the 8-byte offset and in-place calls give the same bits.
TEST(MixedLengths, LargeLengthsFirstPassInInputOrder) {
  // 2^5 5^5; 3^4 5^2 7^2; 3^2 13 17 19; 2^4 3 5^4 and 3 4^7 (levels two at
  // a time, at the top and, for 3 4^7, inside a block split depth first)
  for (int32_t n : {100000, 99225, 37791, 30000, 49152}) {
    plan pl(n);
    if (!pl.p) continue;
    for (bool fwd : {true, false}) {
      SCOPED_TRACE(testing::Message() << "N=" << n << (fwd ? " forward " : " backward ") << pl.api.name);
      Problem pr{size_t(n), fwd ? -1 : 1, 1.0, log2_bound(n, 4.0)};
      EXPECT_TRUE(self_check(pr, [&](cd* in, cd* out) {
                    pl.run(fwd, (const double*)in, (double*)out);
                    return int64_t{0};
                  }).ok());
      std::vector<cd> x = random_complex(n, n), out(n), inplace = x;
      pl.run(fwd, (const double*)x.data(), (double*)out.data());
      pl.run(fwd, (const double*)inplace.data(), (double*)inplace.data());
      EXPECT_EQ(0, std::memcmp(out.data(), inplace.data(), 16 * size_t(n)));
      std::vector<double> a(2 * size_t(n) + 1), b(2 * size_t(n) + 1);
      std::memcpy(a.data() + 1, x.data(), 16 * size_t(n));
      pl.run(fwd, a.data() + 1, b.data() + 1);
      EXPECT_EQ(0, std::memcmp(b.data() + 1, out.data(), 16 * size_t(n)));
    }
  }
}

// The digit-reversal lists: N = 210 (levels 7, 3, 5, first radix 2), 225
// (levels 3, 3, 5, first radix 5) and 660 (blocks of at most 500 points),
// in the builds whose planner puts 7 on a level of its own (not SSE2).
TEST(MixedLengths, DigitReversalLists) {
  if (this_build().cls == 0) GTEST_SKIP();
  struct want_list {
    int32_t n;
    std::vector<int32_t> head;
    size_t size;
  };
  const std::vector<want_list> cases{
      {210, {0, 7, 14, 1, 8, 15, 2, 9, 16}, 21},
      {225, {0, 3, 6, 1, 4, 7, 2, 5, 8}, 9},
  };
  for (const auto& c : cases) {
    plan pl(c.n);
    if (!pl.p || !pl.p->digit_reversal) continue;
    const zeb_dft_prim_spec* p = pl.p;
    int32_t groups = p->stages[p->last_stage].groups;
    EXPECT_EQ((size_t)groups, c.size) << "N=" << c.n << " build " << pl.api.name;
    for (size_t i = 0; i < c.head.size() && i < (size_t)groups; ++i)
      EXPECT_EQ(p->digit_reversal[i], c.head[i]) << "N=" << c.n << " entry " << i;
    if (c.n == 210) { EXPECT_EQ(p->digit_reversal[20], 20); }
  }
  // 660 = 4 x 3 x 5 x 11 is over 500 points: the list covers the chain of
  // levels below the first block level, and every entry is the offset of its
  // digits with the strides of those levels.
  plan pl(660);
  if (pl.p && pl.p->digit_reversal) {
    const zeb_dft_prim_spec* p = pl.p;
    int u = p->last_stage, b = 0;
    while (b < u && (int64_t)p->stages[b].radix * p->stages[b].remaining > 500) ++b;
    int32_t g = 0;
    std::vector<int32_t> digits(u, 0);
    for (int32_t e = 0; e < p->stages[u].groups; ++e) {
      int32_t off = 0;
      for (int i = b; i < u; ++i) off += digits[i] * p->stages[i].stride;
      EXPECT_EQ(p->digit_reversal[e], off) << "N=660 entry " << e;
      for (int i = u - 1; i >= b; --i) {  // the last digit moves fastest
        if (++digits[i] < p->stages[i].radix) break;
        digits[i] = 0;
      }
      ++g;
    }
    EXPECT_GT(g, 0);
  }
}
