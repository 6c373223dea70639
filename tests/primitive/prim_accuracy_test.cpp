// Transforms of every length 1..4096 and of large and awkward lengths, in
// both directions, interleaved and split, against the long-double reference
// (or, above its reach, against sampled bins summed in long double).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tests/primitive/prim_api.h"

using namespace zeb_test;

namespace {

// Owns one plan for the length of a test: the constructor creates it with the interleaved or split
// entry, run() transforms with the entries of that kind, and the destructor releases it. Keep it a
// local that is not copied, because the destructor frees p.
struct plan {
  prim_api api = this_build();
  zeb_dft_prim_spec* p = nullptr;
  bool split;
  plan(int32_t n, int32_t scale, bool split_kind) : split(split_kind) {
    int s = split ? api.split_create(&p, n, scale, 0) : api.create(&p, n, scale, 0);
    // A failed create is recorded without stopping the test, so check_against_reference and the
    // round trip look at p before they use it.
    EXPECT_EQ(s, 0) << "create N=" << n;
  }
  ~plan() {
    // The release has to match the kind: as ArgumentChecks shows, the interleaved free refuses a
    // split plan with -17, which would leave it allocated.
    if (p) split ? api.split_free(p) : api.free(p);
  }
  // Runs one direction on x, returning the result as complex values.
  std::vector<cd> run(const std::vector<cd>& x, bool fwd, void* work = nullptr) {
    size_t n = x.size();
    std::vector<cd> y(n);
    if (!split) {
      int s = (fwd ? api.fwd : api.bwd)(x.data(), y.data(), p, work);
      EXPECT_EQ(s, 0);
      return y;
    }
    // A split plan takes real and imaginary parts in separate arrays, so x is taken apart here and
    // the result joined again, and callers compare both kinds in one form. The name orr avoids or,
    // which is an operator in C++.
    std::vector<double> ir(n), ii(n), orr(n), oi(n);
    for (size_t i = 0; i < n; ++i) ir[i] = x[i].real(), ii[i] = x[i].imag();
    int s = (fwd ? api.split_fwd : api.split_bwd)(ir.data(), ii.data(), orr.data(), oi.data(), p, work);
    EXPECT_EQ(s, 0);
    for (size_t i = 0; i < n; ++i) y[i] = cd(orr[i], oi[i]);
    return y;
  }
};

// Relative RMS bound: 3 log2 N ulps, or 5 log2 M for Bluestein plans.
double bound_for(const zeb_dft_prim_spec* p) {
  // A plan with an inner_spec computes by a convolution of chirp_length points, longer than N, so
  // its bound grows with that length.
  if (p->inner_spec) return log2_bound(p->chirp_length, 5.0);
  return log2_bound(p->length, 3.0);
}

// The factor a plan of this scale type applies in one direction. For n = 16, ZEB_SCALE_FWD gives
// 1/16 forward and 1 backward, while ZEB_SCALE_SQRT gives 1/4 both ways; either pair multiplies to
// 1/N.
double expected_scale(int32_t scale, int32_t n, bool fwd) {
  if (scale == ZEB_SCALE_FWD) return fwd ? 1.0 / n : 1.0;
  if (scale == ZEB_SCALE_BWD) return fwd ? 1.0 : 1.0 / n;
  if (scale == ZEB_SCALE_SQRT) return 1.0 / std::sqrt((double)n);
  return 1.0;
}

void check_against_reference(int32_t n, int32_t scale, bool split) {
  plan pl(n, scale, split);
  if (!pl.p) return;
  // The seed depends only on n, so a failing length sees the same input when run again.
  std::vector<cd> x = random_complex(n, 1000 + n);
  for (bool fwd : {true, false}) {
    std::vector<cd> y = pl.run(x, fwd);
    std::vector<cld> ref = ref_dft(x, fwd ? -1 : 1);
    long double s = expected_scale(scale, n, fwd);
    // ref_dft is unscaled, so the plan's factor goes onto the reference and the transform's output
    // is judged as it came.
    for (auto& v : ref) v *= s;
    EXPECT_LE(rel_rms_error(y.data(), ref), bound_for(pl.p))
        << "N=" << n << (fwd ? " fwd" : " bwd") << (split ? " split" : "") << " scale " << scale
        << " build " << pl.api.name;
  }
}

TEST(PrimAccuracy, LengthsUpTo512AgainstReference) {
  for (int32_t n = 1; n <= 512; ++n)
    for (bool split : {false, true}) check_against_reference(n, ZEB_SCALE_NONE, split);
}

TEST(PrimAccuracy, ScaleTypes) {
  for (int32_t n : {1, 16, 17, 32, 64, 96, 97, 1024, 2187})
    for (int32_t scale : {ZEB_SCALE_FWD, ZEB_SCALE_BWD, ZEB_SCALE_SQRT})
      for (bool split : {false, true}) check_against_reference(n, scale, split);
}

TEST(PrimAccuracy, LargerLengthsAgainstReference) {
  // Mixed factorizations: 4093 is prime, 4097 = 17 * 241, 5005 = 5 * 7 * 11 * 13 and 18496 = 2^6 *
  // 17^2, next to plain powers of two.
  for (int32_t n : {500, 504, 1000, 1024, 2048, 3500, 4093, 4096, 4097, 5005, 8008, 18496})
    for (bool split : {false, true}) check_against_reference(n, ZEB_SCALE_NONE, split);
}

// Forward then backward gives N x, for every length up to 4096.
TEST(PrimAccuracy, RoundTripEveryLengthTo4096) {
  for (int32_t n = 17; n <= 4096; ++n) {
    // Odd lengths run split and even ones interleaved, so each length costs one plan. Lengths
    // below 17 are left to the reference test above.
    plan pl(n, ZEB_SCALE_NONE, n % 2 == 1);
    if (!pl.p) continue;
    std::vector<cd> x = random_complex(n, n);
    std::vector<cd> y = pl.run(pl.run(x, true), false);
    std::vector<cld> ref(n);
    for (int32_t i = 0; i < n; ++i) ref[i] = cld(x[i]) * (long double)n;
    // Two transforms ran, so the bound is doubled. The assertion is fatal and stops at the first
    // failing length.
    ASSERT_LE(rel_rms_error(y.data(), ref), 2 * bound_for(pl.p)) << "N=" << n << " " << pl.api.name;
  }
}

// Bluestein's backward result is its forward result with entries 1 .. N-1
// reversed, bit for bit: padded lengths from the size table, one-call and
// blocked powers of two, interleaved and split.
TEST(PrimCompute, BluesteinBackwardIsForwardReversed) {
  for (int32_t n : {97, 1009, 4097, 65537})
    for (bool split : {false, true}) {
      plan pl(n, ZEB_SCALE_NONE, split);
      // The exact reversal is expected of Bluestein plans, so a length that stopped using one must
      // fail here first.
      ASSERT_NE(pl.p->inner_spec, nullptr) << n;
      const std::vector<cd> x = random_complex(n, 7 + n);
      const std::vector<cd> f = pl.run(x, true), b = pl.run(x, false);
      std::vector<cd> reversed(n);
      // The modulo keeps entry 0 in place, where n - k would index past the end. For n = 97, entry
      // 1 comes from f[96] and entry 96 from f[1].
      for (int32_t k = 0; k < n; ++k) reversed[k] = f[(n - k) % n];
      EXPECT_EQ(0, std::memcmp(b.data(), reversed.data(), n * sizeof(cd))) << n << (split ? " split" : "");
    }
}

TEST(PrimCompute, InPlaceEqualsOutOfPlaceAndKeepsInput) {
  for (int32_t n : {17, 96, 97, 512, 1000, 1024, 4096, 5005})
    for (bool split : {false, true}) {
      plan pl(n, ZEB_SCALE_FWD, split);
      std::vector<cd> x = random_complex(n, 3), keep = x;
      std::vector<cd> out = pl.run(x, true);
      EXPECT_EQ(0, std::memcmp(x.data(), keep.data(), n * sizeof(cd))) << n;
      std::vector<cd> in_place = x;
      if (!split) {
        ASSERT_EQ(pl.api.fwd(in_place.data(), in_place.data(), pl.p, nullptr), 0);
      } else {
        std::vector<double> re(n), im(n);
        for (int32_t i = 0; i < n; ++i) re[i] = x[i].real(), im[i] = x[i].imag();
        ASSERT_EQ(pl.api.split_fwd(re.data(), im.data(), re.data(), im.data(), pl.p, nullptr), 0);
        for (int32_t i = 0; i < n; ++i) in_place[i] = cd(re[i], im[i]);
      }
      EXPECT_EQ(0, std::memcmp(in_place.data(), out.data(), n * sizeof(cd))) << n << (split ? " split" : "");
    }
}

TEST(PrimCompute, CallerWorkBufferIsUsedFromItsFirst32ByteBoundary) {
  for (int32_t n : {97, 1000, 4096, 65536}) {
    plan pl(n, ZEB_SCALE_NONE, false);
    int32_t bytes = pl.p->work_bytes;
    std::vector<char> raw(bytes + 64, 0x5a);
    // Rounds up to a 32-byte boundary, then steps 8 past it. An address of 16 mod 32 moves by 16 +
    // 8; the outer modulo keeps an aligned one from moving a further 32. The next boundary is then
    // base + 24. At most 39 bytes are skipped, so the 64 spare ones suffice.
    char* base = raw.data() + ((32 - ((uintptr_t)raw.data() % 32)) % 32) + 8;  // 8 mod 32
    std::vector<cd> x = random_complex(n, 5);
    std::vector<cd> ref_out = pl.run(x, true);
    std::vector<cd> y(n);
    ASSERT_EQ(pl.api.fwd(x.data(), y.data(), pl.p, base), 0);
    EXPECT_EQ(0, std::memcmp(y.data(), ref_out.data(), n * sizeof(cd)));
    // the 24 bytes before the first boundary stay untouched
    for (int i = 0; i < 24; ++i) EXPECT_EQ(base[i], 0x5a) << n;
  }
}

TEST(PrimCompute, ArgumentChecks) {
  plan pl(97, ZEB_SCALE_NONE, false);
  plan sp(97, ZEB_SCALE_NONE, true);
  std::vector<cd> x(97), y(97);
  std::vector<double> d(97);
  // A null argument answers -8 and a plan of the other kind -17.
  EXPECT_EQ(pl.api.fwd(x.data(), y.data(), nullptr, nullptr), -8);
  EXPECT_EQ(pl.api.fwd(x.data(), y.data(), sp.p, nullptr), -17);
  EXPECT_EQ(pl.api.fwd(nullptr, y.data(), pl.p, nullptr), -8);
  // One array stands in for several here because the call is expected to be refused.
  EXPECT_EQ(pl.api.split_fwd(d.data(), d.data(), d.data(), nullptr, sp.p, nullptr), -8);
  EXPECT_EQ(pl.api.split_bwd(d.data(), d.data(), d.data(), d.data(), pl.p, nullptr), -17);
  // A refused release must leave the plan intact: the next line still reads its kind, and sp's
  // destructor frees it later.
  EXPECT_EQ(pl.api.free(sp.p), -17);
  EXPECT_EQ(sp.p->kind, ZEB_KIND_SPLIT);
  EXPECT_EQ(pl.api.free(nullptr), -8);
}

}  // namespace
