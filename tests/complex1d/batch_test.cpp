// Batches through the public interface: 1, 3 and 17 transforms at strides 1,
// 2 and 3 with offsets, distances beyond the transform and the interleaved
// layout (distance 1, stride = count), in and out of place, interleaved and
// split storage.  Every transform is checked against the reference, every
// position outside the described elements keeps its value, and out of place
// leaves the input untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "dft/support/stream_rows.h"
#include "dfti/descriptor.h"
#include "service/service.h"
#include "tests/complex1d/support.h"

using namespace z1d_test;

namespace {

struct Layout {
  int64_t offset, stride, distance;
  int64_t at(int64_t t, int64_t k) const { return offset + t * distance + k * stride; }
  int64_t extent(int64_t count, int64_t n) const { return at(count - 1, n - 1) + 1; }
};

struct Case {
  int64_t n, count;
  Layout in, out;
  bool in_place, split;
};

// Sentinel-filled arrays of complex values; split storage uses two.
struct Array {
  std::vector<cd> re_im;  // interleaved, or the real parts in .real() of a split pair
  std::vector<double> re, im;
};

constexpr double kSentinel = -12345.5;

// A count of n-point transforms whose `sides` vectors each (2 out of place,
// 1 in place) touch more than one and a half times the last-level cache
// (at least 1 MiB): the size from which unit-stride batches fetch their
// vectors ahead.
int64_t uncached_count(int64_t n, int64_t sides) {
  const int64_t cache = std::max<int64_t>(zeb_serv_cache_size(0), int64_t{1} << 20);
  return cache * 3 / 2 / (16 * n * sides) + 1;
}

// Out of place, a count that a thread alone streams to its output.
int64_t streamed_count(int64_t n) { return std::max(uncached_count(n, 2), kStreamShareBytes / (32 * n) + 1); }

void run(const Case& c, int sign) {
  SCOPED_TRACE(testing::Message() << "N=" << c.n << " count=" << c.count << " in {" << c.in.offset << ","
                                  << c.in.stride << "," << c.in.distance << "} out {" << c.out.offset << ","
                                  << c.out.stride << "," << c.out.distance << "}" << (c.in_place ? " in place" : "")
                                  << (c.split ? " split" : "") << (sign < 0 ? " forward" : " backward"));
  dfti_descriptor* d = nullptr;
  ASSERT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, c.n), 0);
  const Layout& out = c.in_place ? c.in : c.out;
  const int64_t is[2] = {c.in.offset, c.in.stride}, os[2] = {out.offset, out.stride};
  ASSERT_EQ(dfti_set_value(d, DFTI_TRANSFORM_COUNT, c.count), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_INPUT_STRIDE_ARRAY, is), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_OUTPUT_STRIDE_ARRAY, os), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_INPUT_TRANSFORM_DISTANCE, c.in.distance), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_OUTPUT_TRANSFORM_DISTANCE, out.distance), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_PLACEMENT, c.in_place ? DFTI_IN_PLACE_MODE : DFTI_NOT_INPLACE), 0);
  if (c.split) {
    ASSERT_EQ(dfti_set_value(d, DFTI_COMPLEX_LAYOUT, DFTI_REAL_REAL_SPLIT), 0);
  }
  // A batch of the streamed size on one thread, which then streams it.
  if (!c.in_place && c.count >= streamed_count(c.n)) {
    ASSERT_EQ(dfti_set_value(d, DFTI_THREAD_CAP, int64_t{1}), 0);
  }
  ASSERT_EQ(dfti_commit_descriptor(d), 0);

  const size_t in_size = static_cast<size_t>(c.in.extent(c.count, c.n));
  const size_t out_size = static_cast<size_t>(out.extent(c.count, c.n));
  std::vector<double> in_re(in_size, kSentinel), in_im(in_size, kSentinel);
  std::vector<double> out_re(out_size, kSentinel), out_im(out_size, kSentinel);
  std::vector<std::vector<cd>> x(static_cast<size_t>(c.count));
  for (int64_t t = 0; t < c.count; ++t) {
    x[t] = zeb_test::random_complex(static_cast<size_t>(c.n), static_cast<uint64_t>(100 * t + c.n));
    for (int64_t k = 0; k < c.n; ++k) {
      in_re[c.in.at(t, k)] = x[t][k].real();
      in_im[c.in.at(t, k)] = x[t][k].imag();
    }
  }
  // Interleaved storage: pack the pairs into one array of complex values.
  std::vector<cd> in_z(in_size), out_z(out_size);
  for (size_t i = 0; i < in_size; ++i) in_z[i] = cd(in_re[i], in_im[i]);
  for (size_t i = 0; i < out_size; ++i) out_z[i] = cd(out_re[i], out_im[i]);
  const std::vector<cd> in_z0 = in_z;
  const std::vector<double> in_re0 = in_re, in_im0 = in_im;

  int64_t st;
  auto compute = sign < 0 ? dfti_compute_forward : dfti_compute_backward;
  if (c.split)
    st = c.in_place ? compute(d, in_re.data(), in_im.data()) : compute(d, in_re.data(), in_im.data(), out_re.data(), out_im.data());
  else
    st = c.in_place ? compute(d, in_z.data()) : compute(d, in_z.data(), out_z.data());
  ASSERT_EQ(st, 0);

  auto value = [&](int64_t i) {
    if (c.split) return c.in_place ? cd(in_re[i], in_im[i]) : cd(out_re[i], out_im[i]);
    return c.in_place ? in_z[i] : out_z[i];
  };
  std::vector<bool> described(c.in_place ? in_size : out_size, false);
  for (int64_t t = 0; t < c.count; ++t) {
    const auto ref = zeb_test::ref_dft(x[t], sign);
    EXPECT_LE(rel_rms(ref, 1, [&](size_t k) { return value(out.at(t, static_cast<int64_t>(k))); }), bound(c.n))
        << "transform " << t;
    for (int64_t k = 0; k < c.n; ++k) described[out.at(t, k)] = true;
  }
  for (size_t i = 0; i < described.size(); ++i)
    if (!described[i]) {
      EXPECT_EQ(value(static_cast<int64_t>(i)), cd(kSentinel, kSentinel)) << "position " << i;
    }
  if (!c.in_place) {
    if (c.split) {
      EXPECT_EQ(in_re, in_re0);
      EXPECT_EQ(in_im, in_im0);
    } else {
      EXPECT_EQ(in_z, in_z0);
    }
  }
  EXPECT_EQ(dfti_free_descriptor(&d), 0);
}

std::vector<Case> cases() {
  std::vector<Case> all;
  for (int64_t n : {12, 64, 100})
    for (int64_t count : {1, 3, 17})
      for (int64_t stride : {1, 2, 3})
        for (bool split : {false, true}) {
          const Layout apart{3, stride, n * stride + 5};   // offset, gaps between transforms
          const Layout woven{1, count, 1};                 // transforms interleaved element by element
          const Layout packed{2, 1, n};
          all.push_back({n, count, apart, apart, true, split});
          all.push_back({n, count, apart, packed, false, split});
          all.push_back({n, count, packed, apart, false, split});
          if (stride == 1) {
            all.push_back({n, count, woven, woven, true, split});
            all.push_back({n, count, woven, packed, false, split});
          }
        }
  // Batches that touch more than the caches hold, so that their vectors are
  // fetched ahead (those of over 4 KiB by the passes of the one before) and,
  // out of place at the larger counts, their output streams: a vector that
  // ends inside a 64-byte line, one of whole lines, and gaps between vectors
  // that must keep their values.
  const Layout five{0, 1, 5}, five_apart{3, 1, 10}, sixty_four{0, 1, 64}, long_apart{3, 1, 515};
  all.push_back({5, uncached_count(5, 2), five, five_apart, false, false});
  for (const int64_t count : {uncached_count(5, 2), streamed_count(5)}) all.push_back({5, count, five, five, false, false});
  for (const int64_t count : {uncached_count(64, 2), streamed_count(64)})
    all.push_back({64, count, sixty_four, sixty_four, false, false});
  all.push_back({5, uncached_count(5, 1), five_apart, five_apart, true, false});
  all.push_back({64, uncached_count(64, 1), sixty_four, sixty_four, true, false});
  all.push_back({512, uncached_count(512, 2), long_apart, long_apart, false, false});
  all.push_back({512, uncached_count(512, 1), long_apart, long_apart, true, false});
  // A power-of-two batch whose kernels look for a next vector to fetch.
  const Layout packed_2048{0, 1, 2048};
  all.push_back({2048, 100, packed_2048, packed_2048, false, false});
  return all;
}

}  // namespace

TEST(ComplexBatches, EveryLayoutBothDirections) {
  for (const Case& c : cases()) {
    run(c, -1);
    run(c, +1);
    if (HasFailure()) break;
  }
}

// Batches of the streamed size on one thread written to an output that is
// only 8-byte aligned: a vector inside a line, and the 64 points whose
// codelet has a batch loop of its own that streams aligned output.
TEST(ComplexBatches, LargeBatchToAnyAlignedOutput) {
  for (const int64_t n : {5, 64}) {
    SCOPED_TRACE(testing::Message() << "N=" << n);
    const int64_t count = streamed_count(n);
    dfti_descriptor* d = packed_batch_out(n, count);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(dfti_set_value(d, DFTI_THREAD_CAP, int64_t{1}), 0);
    ASSERT_EQ(dfti_commit_descriptor(d), 0);
    const std::vector<cd> x = zeb_test::random_complex(static_cast<size_t>(n * count), 7);
    std::vector<double> out(static_cast<size_t>(2 * n * count + 1));
    double* y = out.data() + 1;
    ASSERT_EQ(dfti_compute_forward(d, const_cast<cd*>(x.data()), y), 0);
    for (int64_t t = 0; t < count; ++t) {
      const auto ref = zeb_test::ref_dft(x.data() + t * n, static_cast<size_t>(n), -1);
      const double err = rel_rms(ref, 1, [&](size_t k) { return cd(y[2 * (t * n + k)], y[2 * (t * n + k) + 1]); });
      ASSERT_LE(err, bound(n)) << "transform " << t;
    }
    EXPECT_EQ(dfti_free_descriptor(&d), 0);
  }
}

// Short powers of two, whose unit-stride batches run a loop around the
// node's kernel: an odd count of transforms with gaps between them, on
// arrays 16-byte aligned and 8 bytes off, in place and out of place, keeps
// the bits of the committed node kernel called once per transform, and the
// reference's accuracy.
TEST(ComplexBatches, ShortPowersOfTwoKeepTheKernelsBits) {
  const int64_t count = 7;
  for (const int64_t n : {2, 4, 8, 16, 32, 128})
    for (const int64_t shift : {0, 1})
      for (const bool in_place : {false, true})
        for (const int sign : {-1, 1}) {
          SCOPED_TRACE(testing::Message() << "N=" << n << " shift " << shift << (in_place ? " in place" : "")
                                          << (sign < 0 ? " forward" : " backward"));
          const int64_t dist = n + 1;
          dfti_descriptor* d = nullptr;
          ASSERT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, n), 0);
          ASSERT_EQ(dfti_set_value(d, DFTI_TRANSFORM_COUNT, count), 0);
          ASSERT_EQ(dfti_set_value(d, DFTI_INPUT_TRANSFORM_DISTANCE, dist), 0);
          ASSERT_EQ(dfti_set_value(d, DFTI_OUTPUT_TRANSFORM_DISTANCE, dist), 0);
          ASSERT_EQ(dfti_set_value(d, DFTI_PLACEMENT, in_place ? DFTI_IN_PLACE_MODE : DFTI_NOT_INPLACE), 0);
          ASSERT_EQ(dfti_commit_descriptor(d), 0);
          const std::vector<cd> x = zeb_test::random_complex(static_cast<size_t>(count * dist), 31 + n);
          // Input and output `shift` doubles into their storage.
          auto fresh = [&](std::vector<double>& in, std::vector<double>& out) {
            in.assign(static_cast<size_t>(2 * count * dist + 2), 0.0);
            out.assign(in.size(), kSentinel);
            std::memcpy(in.data() + shift, x.data(), x.size() * sizeof(cd));
          };
          std::vector<double> in, out, in1, out1;
          fresh(in, out);
          fresh(in1, out1);
          double* y = (in_place ? in.data() : out.data()) + shift;
          double* y1 = (in_place ? in1.data() : out1.data()) + shift;
          auto compute = sign < 0 ? dfti_compute_forward : dfti_compute_backward;
          ASSERT_EQ(in_place ? compute(d, in.data() + shift) : compute(d, in.data() + shift, y), 0);
          const zeb_dft_kernel k = sign < 0 ? d->plan.node_forward : d->plan.node_backward;
          for (int64_t t = 0; t < count; ++t) ASSERT_EQ(k(in1.data() + shift + 2 * t * dist, y1 + 2 * t * dist, d, nullptr), 0);
          EXPECT_EQ(dfti_free_descriptor(&d), 0);
          for (int64_t t = 0; t < count; ++t) {
            const double* v = y + 2 * t * dist;
            EXPECT_EQ(std::memcmp(v, y1 + 2 * t * dist, n * sizeof(cd)), 0) << "transform " << t;
            const auto ref = zeb_test::ref_dft(x.data() + t * dist, static_cast<size_t>(n), sign);
            EXPECT_LE(rel_rms(ref, 1, [&](size_t k) { return cd(v[2 * k], v[2 * k + 1]); }), bound(n));
            // The gap after each vector keeps its value.
            const cd gap = in_place ? x[t * dist + n] : cd(kSentinel, kSentinel);
            EXPECT_EQ(std::memcmp(v + 2 * n, &gap, sizeof(cd)), 0) << "gap after transform " << t;
          }
        }
}
