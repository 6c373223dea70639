// Every slot of the small-codelet tables of the processor class under test
// (both layouts): accuracy against the long-double reference, scaling, the
// in-place and misaligned paths, and the mirror relation between directions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "tests/primitive/codelets_support.h"

using namespace zeb_test;

namespace {

std::vector<int> classes_under_test() {
  const int forced = forced_class();
  if (forced >= 0) return {forced};
  std::vector<int> all;
  for (int k = 0; k < 6; ++k)
    if (machine_supports_class(k)) all.push_back(k);
  return all;
}

struct Case {
  int cls;
  Layout layout;
  int n;
  int sub;
};

std::string describe(const Case& c) {
  static const char* subs[4] = {"fwd", "scaled fwd", "bwd", "scaled bwd"};
  return std::string(c.layout == Layout::cplx ? "interleaved" : "split") + " n=" + std::to_string(c.n) + " " +
         subs[c.sub] + " build " + build_name(c.cls);
}

template <class F>
void for_every_slot(F f) {
  for (int cls : classes_under_test())
    for (Layout layout : {Layout::cplx, Layout::split})
      for (int sub = 0; sub < 4; ++sub)
        for (int n = 1; n <= 16; ++n) f(Case{cls, layout, n, sub});
}

}  // namespace

TEST(SmallCodelets, EverySlotMatchesTheReferenceTransform) {
  for_every_slot([](const Case& c) {
    SCOPED_TRACE(describe(c));
    const bool scaled = c.sub % 2 == 1;
    const int sign = c.sub < 2 ? -1 : 1;
    const std::vector<double> scales = scaled ? std::vector<double>{1.0, 0.5, 1.0 / c.n} : std::vector<double>{1.0};
    for (double s : scales) {
      const auto x = random_complex(c.n, 1000 + c.n);
      const auto y = run_slot(table_of(c.layout, c.cls), c.layout, c.n, c.sub, x, s);
      auto ref = ref_dft(x, sign);
      for (auto& v : ref) v *= (long double)s;
      const double bound = 2.5 * log2_bound(c.n, 1.0) * sum_abs(x.data(), c.n) * s;
      EXPECT_LE(max_abs_error(y.data(), ref), c.n == 1 ? 0.0 : bound) << "s=" << s;
    }
  });
}

TEST(SmallCodelets, InPlaceAndMisalignedArraysGiveTheSameBits) {
  for_every_slot([](const Case& c) {
    SCOPED_TRACE(describe(c));
    const auto x = random_complex(c.n, 2000 + c.n);
    const auto& t = table_of(c.layout, c.cls);
    const auto apart = run_slot(t, c.layout, c.n, c.sub, x, 0.375);
    EXPECT_TRUE(same_bits(apart, run_slot(t, c.layout, c.n, c.sub, x, 0.375, Place::in_place)));
    EXPECT_TRUE(same_bits(apart, run_slot(t, c.layout, c.n, c.sub, x, 0.375, Place::misaligned)));
  });
}

// Backward output k is forward output N - k, bit for bit, except at length 9,
// whose backward twiddles act on other intermediate values.
TEST(SmallCodelets, BackwardIsTheMirroredForward) {
  for_every_slot([](const Case& c) {
    if (c.sub >= 2) return;
    SCOPED_TRACE(describe(c));
    const auto x = random_complex(c.n, 3000 + c.n);
    const auto& t = table_of(c.layout, c.cls);
    const auto fwd = run_slot(t, c.layout, c.n, c.sub, x, 0.3);
    const auto bwd = run_slot(t, c.layout, c.n, c.sub + 2, x, 0.3);
    for (int k = 0; k < c.n; ++k) {
      if (c.n == 9 && k % 3 != 0) {
        EXPECT_NEAR(std::abs(bwd[k] - fwd[(9 - k) % 9]), 0.0, 1e-14) << "k=" << k;
        continue;
      }
      EXPECT_TRUE(std::memcmp(&bwd[k], &fwd[(c.n - k) % c.n], sizeof(cd)) == 0) << "k=" << k;
    }
  });
}

// Exchanging the real and imaginary arrays on both sides conjugates the
// transform: the forward split member so called is the backward one.
TEST(SmallCodelets, SplitForwardOnSwappedPartsIsTheBackward) {
  for_every_slot([](const Case& c) {
    if (c.layout != Layout::split || c.sub >= 2) return;
    SCOPED_TRACE(describe(c));
    const auto x = random_complex(c.n, 3500 + c.n);
    std::vector<cd> swapped(c.n);
    for (int j = 0; j < c.n; ++j) swapped[j] = cd(x[j].imag(), x[j].real());
    const auto& t = table_of(c.layout, c.cls);
    auto y = run_slot(t, c.layout, c.n, c.sub, swapped, 0.3);
    for (auto& v : y) v = cd(v.imag(), v.real());
    EXPECT_TRUE(same_bits(y, run_slot(t, c.layout, c.n, c.sub + 2, x, 0.3)));
  });
}

// A scaled member with s = 1 is its unscaled member, except the scalar
// recipe's lengths 10, 14 and 15, whose scaled members group some sums apart.
TEST(SmallCodelets, ScaleOneGivesTheUnscaledBits) {
  for_every_slot([](const Case& c) {
    if (c.sub % 2 == 0) return;
    if (scalar_recipe(c.layout, c.cls, c.n) && (c.n == 10 || c.n == 14 || c.n == 15)) return;
    SCOPED_TRACE(describe(c));
    const auto x = random_complex(c.n, 4000 + c.n);
    const auto& t = table_of(c.layout, c.cls);
    EXPECT_TRUE(same_bits(run_slot(t, c.layout, c.n, c.sub, x, 1.0), run_slot(t, c.layout, c.n, c.sub - 1, x, 1.0)));
  });
}

// The batch loops of the unscaled interleaved powers of two: each of an odd
// count of transforms gets its member's bits, whatever the alignment the
// steps give it, in place and out of place, streamed or not, and nothing
// between the vectors is written.  The AVX build, whose members the complex
// family's nodes run, has every loop.
TEST(SmallCodelets, BatchLoopsGiveTheMembersBits) {
  struct Walk {
    const char* what;
    int64_t in_shift, in_gap, out_shift, out_gap;  // doubles
    bool in_place, stream;
  };
  const Walk walks[] = {{"apart, odd gaps", 0, 2, 1, 6, false, false},
                        {"8 bytes off, in place", 1, 2, 0, 0, true, false},
                        {"packed, streamed", 0, 0, 0, 0, false, true},
                        {"8 bytes off in, streamed", 1, 2, 0, 0, false, true}};
  const int64_t count = 5;
  const double sentinel = -7.25;
  for (int cls : classes_under_test())
    for (int dir = 0; dir < 2; ++dir)
      for (int n : {2, 4, 8, 16}) {
        SCOPED_TRACE(std::string("n=") + std::to_string(n) + (dir == 0 ? " fwd" : " bwd") + " build " +
                     build_name(cls));
        const zeb_dft_small_cplx_batch_fn loop = zeb_dft_small_cplx_batch_tables[cls]->entry[16 * dir + n - 1];
        if (cls >= 4) {
          EXPECT_NE(loop, nullptr);
        }
        if (!loop) continue;
        for (const Walk& w : walks) {
          SCOPED_TRACE(w.what);
          const int64_t is = 2 * n + w.in_gap, os = w.in_place ? is : 2 * n + w.out_gap;
          std::vector<double> in_pool(static_cast<size_t>(count * is + 8), sentinel);
          std::vector<double> out_pool(static_cast<size_t>(count * os + 8), sentinel);
          // Both pools from a 16-byte boundary, then the walk's shift.
          auto start = [](std::vector<double>& pool) {
            return pool.data() + ((reinterpret_cast<uintptr_t>(pool.data()) & 15) != 0 ? 1 : 0);
          };
          double* in = start(in_pool) + w.in_shift;
          double* out = w.in_place ? in : start(out_pool) + w.out_shift;
          std::vector<std::vector<cd>> x(count), y(count);
          for (int64_t t = 0; t < count; ++t) {
            x[t] = random_complex(n, 5000 + 16 * t + n);
            std::memcpy(in + t * is, x[t].data(), sizeof(cd) * n);
            y[t] = run_slot(table_of(Layout::cplx, cls), Layout::cplx, n, 2 * dir, x[t], 1.0);
          }
          const std::vector<double> in_before = in_pool;
          loop(in, out, count, is, os, w.stream ? 1 : 0);
          const std::vector<double>& out_all = w.in_place ? in_pool : out_pool;
          const double* base = w.in_place ? in_pool.data() : out_pool.data();
          std::vector<bool> written(out_all.size(), false);
          for (int64_t t = 0; t < count; ++t) {
            std::vector<cd> got(n);
            std::memcpy(static_cast<void*>(got.data()), out + t * os, sizeof(cd) * n);
            EXPECT_TRUE(same_bits(got, y[t])) << "transform " << t;
            for (int64_t i = 0; i < 2 * n; ++i) written[static_cast<size_t>(out + t * os + i - base)] = true;
          }
          for (size_t i = 0; i < written.size(); ++i)
            if (!written[i]) {
              EXPECT_EQ(out_all[i], sentinel) << "position " << i;
            }
          if (!w.in_place) {
            EXPECT_EQ(in_pool, in_before) << "input written";
          }
        }
      }
}

TEST(SmallCodelets, LengthOneKeepsSignedZerosAndNanPayloads) {
  for (int cls : classes_under_test())
    for (Layout layout : {Layout::cplx, Layout::split}) {
      SCOPED_TRACE(build_name(cls));
      double nan;
      const uint64_t payload = 0x7ff4000000000123ull;  // a signalling NaN with a payload
      std::memcpy(&nan, &payload, sizeof nan);
      const std::vector<cd> x{cd(-0.0, nan)};
      for (int sub : {0, 2}) EXPECT_TRUE(same_bits(run_slot(table_of(layout, cls), layout, 1, sub, x, 0), x));
    }
}
