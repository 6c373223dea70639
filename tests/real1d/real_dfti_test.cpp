// Real transforms through the public interface: every conjugate-even layout,
// in and out of place, with offsets, strides, distances and batches, against
// the long-double reference, with guard values wherever the layout puts
// nothing; and the commit's refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "dft/support/stream_rows.h"
#include "dfti/dfti.h"
#include "service/service.h"
#include "tests/support/reference_dft.h"
#include "tests/support/self_check.h"

namespace {

using zeb_test::cd;
using zeb_test::cld;

constexpr double kGuard = -12345.678;

// Where one side of a batch lives: offset, stride, distance, in the side's
// unit (doubles, or complex values for complex-complex storage).
struct Side {
  int64_t offset, stride, distance;
};

struct Config {
  const char* name;
  int storage, format;  // storage 39 takes any format and ignores it
  bool in_place;
  int64_t count;
  // Real and conjugate-even layouts as functions of N, h = N/2 + 1 and the
  // packed row length L.
  Side (*real)(int64_t n, int64_t h, int64_t l);
  Side (*spectral)(int64_t n, int64_t h, int64_t l);
  double forward_scale;
  int64_t thread_cap = 0;  // 0: the library decides
};

const Config kConfigs[] = {
    {"cce out", 39, 57, false, 1, [](int64_t n, int64_t, int64_t) { return Side{0, 1, n}; },
     [](int64_t, int64_t h, int64_t) { return Side{0, 1, h}; }, 1.0},
    {"cce out strided", 39, 57, false, 3, [](int64_t n, int64_t, int64_t) { return Side{5, 2, 2 * n + 3}; },
     [](int64_t, int64_t h, int64_t) { return Side{3, 3, 3 * h + 2}; }, 0.5},
    {"cce in padded", 39, 57, true, 3, [](int64_t, int64_t h, int64_t) { return Side{6, 1, 2 * h + 4}; },
     [](int64_t, int64_t h, int64_t) { return Side{3, 1, h + 2}; }, 1.0},
    {"cce in strided", 39, 57, true, 2, [](int64_t n, int64_t, int64_t) { return Side{0, 2, 2 * n + 4}; },
     [](int64_t n, int64_t, int64_t) { return Side{0, 1, n + 2}; }, 1.0},
    {"cce in interleaved", 39, 57, true, 3, [](int64_t, int64_t, int64_t) { return Side{0, 3, 1}; },
     [](int64_t, int64_t, int64_t) { return Side{0, 3, 1}; }, 1.0},
    {"half out", 40, 54, false, 1, [](int64_t n, int64_t, int64_t) { return Side{0, 1, n}; },
     [](int64_t, int64_t, int64_t l) { return Side{0, 1, l}; }, 1.0},
    {"half out strided", 40, 54, false, 2, [](int64_t n, int64_t, int64_t) { return Side{1, 3, 3 * n + 1}; },
     [](int64_t, int64_t, int64_t l) { return Side{2, 2, 2 * l + 3}; }, 1.0},
    {"half in", 40, 54, true, 2, [](int64_t, int64_t, int64_t l) { return Side{0, 1, l + 1}; },
     [](int64_t, int64_t, int64_t l) { return Side{0, 1, l + 1}; }, 1.0},
    {"half in strided", 40, 54, true, 2, [](int64_t, int64_t, int64_t l) { return Side{3, 2, 2 * l + 1}; },
     [](int64_t, int64_t, int64_t l) { return Side{3, 2, 2 * l + 1}; }, 1.0},
    {"pairs out", 40, 55, false, 1, [](int64_t n, int64_t, int64_t) { return Side{0, 1, n}; },
     [](int64_t, int64_t, int64_t l) { return Side{0, 1, l}; }, 0.5},
    {"pairs out strided", 40, 55, false, 2, [](int64_t n, int64_t, int64_t) { return Side{2, 2, 2 * n + 1}; },
     [](int64_t, int64_t, int64_t l) { return Side{1, 3, 3 * l + 2}; }, 1.0},
    {"pairs in strided", 40, 55, true, 2, [](int64_t, int64_t, int64_t l) { return Side{1, 3, 3 * l}; },
     [](int64_t, int64_t, int64_t l) { return Side{1, 3, 3 * l}; }, 1.0},
    {"nyquist out", 40, 56, false, 2, [](int64_t n, int64_t, int64_t) { return Side{0, 1, n}; },
     [](int64_t, int64_t, int64_t l) { return Side{0, 1, l}; }, 1.0},
    {"nyquist in", 40, 56, true, 2, [](int64_t, int64_t, int64_t l) { return Side{2, 1, l + 2}; },
     [](int64_t, int64_t, int64_t l) { return Side{2, 1, l + 2}; }, 1.0},
    {"nyquist out strided", 40, 56, false, 3, [](int64_t n, int64_t, int64_t) { return Side{0, 2, 2 * n}; },
     [](int64_t, int64_t, int64_t l) { return Side{4, 2, 2 * l + 1}; }, 1.0},
};

int64_t packed_length(int format, int64_t n) { return format == 54 ? 2 * (n / 2 + 1) : n; }

// Doubles of the spectral layout holding R_k (and I_k next to it, or at +1
// stride for the packed formats); -1 where a format stores nothing.
struct SpectralPos {
  int64_t re, im;
};
SpectralPos spectral_pos(const Config& c, const Side& s, int64_t n, int64_t t, int64_t k) {
  if (c.storage == 39) {
    int64_t base = 2 * (s.offset + t * s.distance + k * s.stride);
    return {base, base + 1};
  }
  auto at = [&](int64_t j) { return s.offset + t * s.distance + j * s.stride; };
  int64_t r, i = -1;
  if (k == 0) {
    r = 0;
    if (c.format == 54) i = 1;
  } else if (2 * k == n) {
    r = c.format == 55 ? n - 1 : c.format == 56 ? 1 : n;
    if (c.format == 54) i = n + 1;
  } else {
    // Odd N: the Nyquist-second order is the real-pairs order.
    const bool pairs = c.format == 55 || (c.format == 56 && n % 2 == 1);
    r = pairs ? 2 * k - 1 : 2 * k;
    i = r + 1;
  }
  return {at(r), i < 0 ? -1 : at(i)};
}

struct Descriptor {
  dfti_descriptor* d = nullptr;
  ~Descriptor() {
    if (d) dfti_free_descriptor(&d);
  }
};

int64_t configure(Descriptor& h, const Config& c, int64_t n, const Side& in, const Side& out, bool forward) {
  int64_t s = dfti_create_descriptor_1d_double(&h.d, DFTI_REAL, n);
  if (s) return s;
  const int64_t in_strides[2] = {in.offset, in.stride}, out_strides[2] = {out.offset, out.stride};
  if ((s = dfti_set_value(h.d, DFTI_PLACEMENT, c.in_place ? DFTI_IN_PLACE_MODE : DFTI_NOT_INPLACE))) return s;
  if ((s = dfti_set_value(h.d, DFTI_CONJUGATE_EVEN_STORAGE, c.storage))) return s;
  if ((s = dfti_set_value(h.d, DFTI_PACKING_FORMAT, c.format))) return s;
  if ((s = dfti_set_value(h.d, DFTI_TRANSFORM_COUNT, (int64_t)c.count))) return s;
  if (c.thread_cap && (s = dfti_set_value(h.d, DFTI_THREAD_CAP, c.thread_cap))) return s;
  if ((s = dfti_set_value(h.d, DFTI_INPUT_STRIDE_ARRAY, in_strides))) return s;
  if ((s = dfti_set_value(h.d, DFTI_OUTPUT_STRIDE_ARRAY, out_strides))) return s;
  if ((s = dfti_set_value(h.d, DFTI_INPUT_TRANSFORM_DISTANCE, (int64_t)in.distance))) return s;
  if ((s = dfti_set_value(h.d, DFTI_OUTPUT_TRANSFORM_DISTANCE, (int64_t)out.distance))) return s;
  if (forward && (s = dfti_set_value(h.d, DFTI_FORWARD_SCALE_FACTOR, c.forward_scale))) return s;
  if (!forward && (s = dfti_set_value(h.d, DFTI_BACKWARD_SCALE_FACTOR, 1.0 / n))) return s;
  return dfti_commit_descriptor(h.d);
}

// Doubles an array must hold for a side of the batch (strides and distances
// of either sign).
int64_t extent(const Side& s, int64_t count, int64_t elements, int unit) {
  const int64_t rows = std::max<int64_t>(0, (count - 1) * s.distance);
  return unit * (s.offset + rows + std::max<int64_t>(0, (elements - 1) * s.stride) + 1) + 1;
}

void run_config(const Config& c, int64_t n) {
  SCOPED_TRACE(testing::Message() << c.name << " N=" << n);
  const int64_t h = n / 2 + 1, l = packed_length(c.storage == 39 ? 54 : c.format, n);
  const Side rs = c.real(n, h, l), ss = c.spectral(n, h, l);
  const int unit = c.storage == 39 ? 2 : 1;
  const int64_t spectral_elements = c.storage == 39 ? h : l;
  const int64_t size = std::max(extent(rs, c.count, n, 1), extent(ss, c.count, spectral_elements, unit)) + 2;

  // Inputs, and the set of positions the forward transform may write.
  std::vector<double> x = zeb_test::random_real(n * c.count, 77 + n);
  std::vector<double> in(size, kGuard), out(size, kGuard);
  for (int64_t t = 0; t < c.count; ++t)
    for (int64_t i = 0; i < n; ++i) in[rs.offset + t * rs.distance + i * rs.stride] = x[t * n + i];
  std::vector<char> spectral_slot(size, 0);
  for (int64_t t = 0; t < c.count; ++t)
    for (int64_t k = 0; k <= n / 2; ++k) {
      SpectralPos p = spectral_pos(c, ss, n, t, k);
      spectral_slot[p.re] = 1;
      if (p.im >= 0) spectral_slot[p.im] = 1;
    }

  Descriptor fwd, bwd;
  ASSERT_EQ(configure(fwd, c, n, rs, ss, true), 0);
  ASSERT_EQ(configure(bwd, c, n, ss, rs, false), 0);
  std::vector<double> before(in);
  if (c.in_place) {
    ASSERT_EQ(dfti_compute_forward(fwd.d, in.data()), 0);
    out = in;
  } else {
    ASSERT_EQ(dfti_compute_forward(fwd.d, in.data(), out.data()), 0);
    EXPECT_EQ(in, before) << "forward changed its input";
  }
  for (int64_t t = 0; t < c.count; ++t) {
    auto ref = zeb_test::ref_dft_real(x.data() + t * n, n, -1);
    std::vector<cd> got(h);
    std::vector<cld> want(h);
    for (int64_t k = 0; k < h; ++k) {
      SpectralPos p = spectral_pos(c, ss, n, t, k);
      got[k] = {out[p.re], p.im >= 0 ? out[p.im] : 0.0};
      want[k] = ref[k] * (long double)c.forward_scale;
      if (p.im >= 0 && (k == 0 || 2 * k == n)) {
        EXPECT_EQ(out[p.im], 0.0) << "imaginary part of X_" << k;
      }
    }
    EXPECT_LE(zeb_test::rel_rms_error(got.data(), want), zeb_test::log2_bound(n, 4.0)) << "transform " << t;
  }
  for (int64_t j = 0; j < size; ++j)
    if (!spectral_slot[j]) {
      if (c.in_place) {
        EXPECT_EQ(out[j], before[j]) << "forward wrote position " << j;
      } else {
        EXPECT_EQ(out[j], kGuard) << "forward wrote position " << j;
      }
    }

  // Backward from the forward result, scaled by 1/N: the input again (times
  // the forward scale).
  std::vector<double> spectrum(out), result(size, kGuard);
  if (c.in_place) {
    ASSERT_EQ(dfti_compute_backward(bwd.d, out.data()), 0);
    result = out;
  } else {
    ASSERT_EQ(dfti_compute_backward(bwd.d, out.data(), result.data()), 0);
    EXPECT_EQ(out, spectrum) << "backward changed its input";
  }
  std::vector<char> real_slot(size, 0);
  for (int64_t t = 0; t < c.count; ++t) {
    long double num = 0, den = 0;
    for (int64_t i = 0; i < n; ++i) {
      int64_t j = rs.offset + t * rs.distance + i * rs.stride;
      real_slot[j] = 1;
      long double e = x[t * n + i] * c.forward_scale;
      num += (result[j] - e) * (result[j] - e);
      den += e * e;
    }
    EXPECT_LE((double)std::sqrt(num / den), zeb_test::log2_bound(n, 4.0)) << "transform " << t;
  }
  for (int64_t j = 0; j < size; ++j) {
    if (real_slot[j]) continue;
    if (!c.in_place) {
      EXPECT_EQ(result[j], kGuard) << "backward wrote position " << j;
    } else if (!spectral_slot[j]) {
      EXPECT_EQ(result[j], spectrum[j]) << "backward wrote position " << j;
    }
  }
}

// Odd lengths with every radix of the odd-length passes (3 to 19) and the
// blocking above 500 points (1001: radices 7, 11 and 13, fixed or, on SSE2,
// general, in one plan), and every power of two of the codelets, the split
// step's single-level tables and the half-length record's ranges.
const int64_t kLengths[] = {1,   2,   3,   4,   5,   6,    7,    8,    9,    12,   15,   16,   17,   18,
                            20,  21,  31,  32,  33,  34,   36,   45,   63,   64,   77,   97,   128,  158,
                            256, 323, 405, 495, 507, 512,  600,  1001, 1024, 1155, 2048, 2187, 4096, 7921};

}  // namespace

TEST(RealDescriptor, EveryLayoutMatchesTheReference) {
  for (const Config& c : kConfigs)
    for (int64_t n : kLengths) {
      run_config(c, n);
      if (HasFailure()) return;
    }
}

// Forward out of place into complex storage, with the output on a 32-byte
// boundary (where lengths up to 1024 points take the split step on split
// arrays) and one to three doubles past it (where they do not): every
// placement gives the same bits and matches the reference, the input and
// the doubles around the spectrum keep their values.
// In place with storage 40 the one array holds both sides at the input
// offset, strides and distance; the output values set are not used.  Both
// directions write what a descriptor whose output side is its input side
// writes, bit for bit, and nothing outside the input layout's reach.
TEST(RealDescriptor, InPlacePackedFormatsKeepTheInputLayout) {
  for (const int format : {54, 55, 56})
    for (const int64_t n : {8, 9}) {
      SCOPED_TRACE(testing::Message() << "format " << format << " N=" << n);
      const int64_t l = packed_length(format, n);
      const Config c{"packed in place", 40, format, true, 2, nullptr, nullptr, 1.0};
      const Side in{3, 2, 2 * l + 1}, other{1, 1, l + 4};
      const int64_t reach = extent(in, c.count, l, 1);
      const int64_t size = reach + 8;
      std::vector<double> data = zeb_test::random_real(static_cast<size_t>(size), 5 + n);
      for (const bool forward : {true, false}) {
        Descriptor same, set;
        ASSERT_EQ(configure(same, c, n, in, in, forward), 0);
        ASSERT_EQ(configure(set, c, n, in, other, forward), 0);
        std::vector<double> want = data, got = data;
        auto f = forward ? dfti_compute_forward : dfti_compute_backward;
        ASSERT_EQ(f(same.d, want.data()), 0);
        ASSERT_EQ(f(set.d, got.data()), 0);
        EXPECT_EQ(std::memcmp(got.data(), want.data(), sizeof(double) * got.size()), 0)
            << (forward ? "forward" : "backward");
        for (int64_t j = 0; j < size; ++j) {
          if (j < in.offset || j >= reach - 1) {
            EXPECT_EQ(got[j], data[j]) << "position " << j;
          }
        }
      }
    }
}

TEST(RealDescriptor, ForwardOutputAtEveryAlignment) {
  for (int64_t n : {256, 1024, 2048}) {
    SCOPED_TRACE(testing::Message() << "N=" << n);
    const int64_t h = n / 2 + 1;
    Descriptor fwd;
    const Config cce = kConfigs[0];
    ASSERT_EQ(configure(fwd, cce, n, cce.real(n, h, n), cce.spectral(n, h, n), true), 0);
    const std::vector<double> x = zeb_test::random_real(n, 5 + n);
    std::vector<double> in(x), area(2 * h + 16, kGuard), first;
    double* base = reinterpret_cast<double*>((reinterpret_cast<uintptr_t>(area.data() + 1) + 31) & ~uintptr_t{31});
    for (int shift = 0; shift < 4; ++shift) {
      double* y = base + shift;
      ASSERT_EQ(dfti_compute_forward(fwd.d, in.data(), y), 0);
      EXPECT_EQ(in, x) << "forward changed its input";
      EXPECT_EQ(y[-1], kGuard);
      EXPECT_EQ(y[2 * h], kGuard);
      const std::vector<double> got(y, y + 2 * h);
      if (shift == 0) {
        first = got;
        std::vector<cld> want = zeb_test::ref_dft_real(x.data(), n, -1);
        want.resize(h);
        EXPECT_LE(zeb_test::rel_rms_error(reinterpret_cast<const cd*>(got.data()), want),
                  zeb_test::log2_bound(n, 4.0));
      } else {
        EXPECT_TRUE(got == first) << "output " << shift << " doubles past a 32-byte boundary";
      }
      std::fill(area.begin(), area.end(), kGuard);
    }
  }
}

// Large batches run on a team of threads: each transform still matches.
TEST(RealDescriptor, LargeBatchesMatchTheReference) {
  const Config batch[] = {
      {"cce out batch", 39, 57, false, 40, [](int64_t n, int64_t, int64_t) { return Side{0, 1, n}; },
       [](int64_t, int64_t h, int64_t) { return Side{0, 1, h}; }, 1.0},
      {"pairs in batch", 40, 55, true, 40, [](int64_t, int64_t, int64_t l) { return Side{0, 1, l}; },
       [](int64_t, int64_t, int64_t l) { return Side{0, 1, l}; }, 1.0},
      {"cce in padded batch", 39, 57, true, 40, [](int64_t, int64_t h, int64_t) { return Side{0, 1, 2 * h}; },
       [](int64_t, int64_t h, int64_t) { return Side{0, 1, h}; }, 1.0},
  };
  for (const Config& c : batch) run_config(c, 1000);
}

// Out-of-place batches whose rows touch more than one and a half times the
// last-level cache (at least 1 MiB) fetch their rows ahead, and a thread
// whose rows reach the streaming share streams its output rows: rows of
// whole 16-byte units, an odd length whose real rows end inside one (its
// backward rows take the ordinary stores), and gaps between rows that keep
// their values.
TEST(RealDescriptor, BatchesLargerThanTheCaches) {
  const int64_t cache = std::max<int64_t>(zeb_serv_cache_size(0), int64_t{1} << 20);
  struct Case {
    const char* name;
    int64_t n;
    Side (*real)(int64_t n, int64_t h, int64_t l);
    Side (*spectral)(int64_t n, int64_t h, int64_t l);
  };
  const Case cases[] = {
      {"packed rows", 64, [](int64_t n, int64_t, int64_t) { return Side{0, 1, n}; },
       [](int64_t, int64_t h, int64_t) { return Side{0, 1, h}; }},
      {"odd length", 63, [](int64_t n, int64_t, int64_t) { return Side{0, 1, n}; },
       [](int64_t, int64_t h, int64_t) { return Side{0, 1, h}; }},
      {"rows apart", 64, [](int64_t n, int64_t, int64_t) { return Side{2, 1, n + 4}; },
       [](int64_t, int64_t h, int64_t) { return Side{1, 1, h + 1}; }},
  };
  for (const Case& k : cases) {
    const int64_t row_bytes = 8 * k.n + 16 * (k.n / 2 + 1);
    for (const int64_t count : {cache * 3 / 2 / row_bytes + 1, kStreamShareBytes / row_bytes + 1}) {
      Config c = {k.name, 39, 57, false, count, k.real, k.spectral, 1.0};
      c.thread_cap = 1;  // one thread takes the whole batch, so that the larger one streams
      run_config(c, k.n);
      if (HasFailure()) return;
    }
  }
}

// Long single transforms in conjugate-even storage, out of place, even and
// odd: each direction through the self-check.
TEST(RealDescriptor, LongLengthsPassTheSelfCheck) {
  for (int64_t n : {8192, 16384, 32768, 65536, 100000, 65537, 1 << 17, 1 << 18, 1 << 19, 1 << 20, 1 << 21, 1 << 22}) {
    SCOPED_TRACE(testing::Message() << "N=" << n);
    Descriptor h;
    ASSERT_EQ(dfti_create_descriptor_1d_double(&h.d, DFTI_REAL, n), 0);
    ASSERT_EQ(dfti_set_value(h.d, DFTI_PLACEMENT, DFTI_NOT_INPLACE), 0);
    ASSERT_EQ(dfti_set_value(h.d, DFTI_CONJUGATE_EVEN_STORAGE, DFTI_COMPLEX_COMPLEX), 0);
    ASSERT_EQ(dfti_commit_descriptor(h.d), 0);
    const size_t un = static_cast<size_t>(n);
    const double bound = zeb_test::log2_bound(un, 4.0);
    const auto forward = zeb_test::self_check_real_forward({un, -1, 1.0, bound}, [&](double* in, cd* out) {
      return dfti_compute_forward(h.d, in, reinterpret_cast<double*>(out));
    });
    EXPECT_TRUE(forward.ok()) << "forward: " << forward;
    const auto backward = zeb_test::self_check_real_backward({un, +1, 1.0, bound}, [&](cd* in, double* out) {
      return dfti_compute_backward(h.d, reinterpret_cast<double*>(in), out);
    });
    EXPECT_TRUE(backward.ok()) << "backward: " << backward;
  }
}

// With complex storage every packing format gives N/2 + 1 complex values.
// The small powers of two, which the SSE classes compute with direct
// kernels, once followed the format instead; 12 is the contrast.
TEST(RealDescriptor, ComplexStorageIgnoresThePackingFormat) {
  for (int format : {54, 55, 56, 57})
    for (bool in_place : {false, true}) {
      const Config c = {"cce any format", 39, format, in_place, 2,
                        in_place ? +[](int64_t, int64_t h, int64_t) { return Side{0, 1, 2 * h}; }
                                 : +[](int64_t n, int64_t, int64_t) { return Side{0, 1, n}; },
                        [](int64_t, int64_t h, int64_t) { return Side{0, 1, h}; }, 1.0};
      SCOPED_TRACE(testing::Message() << "format " << format << (in_place ? " in place" : " out of place"));
      for (int64_t n : {2, 4, 8, 12, 16, 32, 64}) {
        run_config(c, n);
        if (HasFailure()) return;
      }
    }
}

// In place, a row's output that reaches the input of a later row, through
// strides or distances of either sign, or its own input from another start,
// must not be read as that input.
TEST(RealDescriptor, InPlaceOutputsReachingUnreadInputs) {
  struct Case {
    int64_t n, count;
    Side real, spectral;
  } cases[] = {
      {20, 3, {0, 3, 61}, {0, 3, 25}},    // row 0's last value lands on row 1's first
      {8, 5, {14, -1, 12}, {7, 1, 6}},    // reversed input rows
      {12, 3, {0, 1, 14}, {0, 2, 7}},     // rows over their own input, strided output
      {16, 4, {54, 1, -18}, {27, 1, -9}}, // the padded layout stored backwards
      {10, 4, {60, 2, -11}, {30, 1, -7}}, // backwards, each output over the next input
      {10, 4, {0, 2, 11}, {0, 1, 6}},     // interleaved real rows
      {72, 1, {1, 1, 80}, {2, 1, 40}},    // one transform, output past its input
      {72, 1, {2, 1, 80}, {1, 1, 40}},    // one transform, backward output before its input
  };
  for (const Case& k : cases) {
    static const Case* current;
    current = &k;
    const Config c = {"in place reaching", 39, 57, true, k.count,
                      [](int64_t, int64_t, int64_t) { return current->real; },
                      [](int64_t, int64_t, int64_t) { return current->spectral; }, 1.0};
    run_config(c, k.n);
  }
}

TEST(RealDescriptor, CommitRefusesLayoutsItCannotServe) {
  struct Case {
    const char* name;
    int storage, format, placement;
    int64_t in_offset, out_offset;
    int64_t expected;
  } cases[] = {
      // The generic candidate's 6 is the answer, not the Bluestein
      // candidate's refusal after it.
      {"packed conjugate-even format", 40, 57, DFTI_NOT_INPLACE, 0, 0, 6},
      {"in place offsets 3 and 6", 39, 57, DFTI_IN_PLACE_MODE, 3, 6, 0},
      {"in place offsets 3 and 5", 39, 57, DFTI_IN_PLACE_MODE, 3, 5, 3},
      {"in place offsets 0 and 0", 39, 57, DFTI_IN_PLACE_MODE, 0, 0, 0},
      {"packed in place ignores offsets", 40, 55, DFTI_IN_PLACE_MODE, 3, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Descriptor h;
    ASSERT_EQ(dfti_create_descriptor_1d_double(&h.d, DFTI_REAL, (int64_t)12), 0);
    const int64_t in_strides[2] = {c.in_offset, 1}, out_strides[2] = {c.out_offset, 1};
    ASSERT_EQ(dfti_set_value(h.d, DFTI_PLACEMENT, c.placement), 0);
    ASSERT_EQ(dfti_set_value(h.d, DFTI_CONJUGATE_EVEN_STORAGE, c.storage), 0);
    ASSERT_EQ(dfti_set_value(h.d, DFTI_PACKING_FORMAT, c.format), 0);
    ASSERT_EQ(dfti_set_value(h.d, DFTI_INPUT_STRIDE_ARRAY, in_strides), 0);
    ASSERT_EQ(dfti_set_value(h.d, DFTI_OUTPUT_STRIDE_ARRAY, out_strides), 0);
    EXPECT_EQ(dfti_commit_descriptor(h.d), c.expected);
    int32_t state = 0;
    ASSERT_EQ(dfti_get_value(h.d, DFTI_COMMIT_STATE, &state), 0);
    EXPECT_EQ(state, c.expected == 0 ? DFTI_STATE_COMMITTED : DFTI_STATE_UNCOMMITTED);
  }
}

// Caller-given values whose doubling leaves 64 bits: in place with complex
// values, offsets of magnitude 2^62 are refused (their extent does not fit);
// the output distance of a single transform is never used, so INT64_MAX
// commits and computes.
TEST(RealDescriptor, ExtremeInPlaceValues) {
  const int64_t k62 = int64_t{1} << 62;
  const int64_t offsets[][2] = {{k62, k62 / 2}, {k62 / 2, k62}, {-k62, -k62 / 2}, {INT64_MIN, INT64_MIN / 2}};
  for (const auto& o : offsets) {
    Descriptor h;
    ASSERT_EQ(dfti_create_descriptor_1d_double(&h.d, DFTI_REAL, (int64_t)12), 0);
    const int64_t in_strides[2] = {o[0], 1}, out_strides[2] = {o[1], 1};
    ASSERT_EQ(dfti_set_value(h.d, DFTI_CONJUGATE_EVEN_STORAGE, DFTI_COMPLEX_COMPLEX), 0);
    ASSERT_EQ(dfti_set_value(h.d, DFTI_INPUT_STRIDE_ARRAY, in_strides), 0);
    ASSERT_EQ(dfti_set_value(h.d, DFTI_OUTPUT_STRIDE_ARRAY, out_strides), 0);
    EXPECT_EQ(dfti_commit_descriptor(h.d), 3) << o[0] << " " << o[1];
  }
  for (int64_t n : {8, 12}) {
    const Config c = {"single transform, any distance", 39, 57, true, 1,
                      [](int64_t, int64_t, int64_t) { return Side{0, 1, INT64_MAX}; },
                      [](int64_t, int64_t, int64_t) { return Side{0, 1, INT64_MAX}; }, 1.0};
    run_config(c, n);
  }
}

// The generic candidate refuses a length above its planner's limit; the
// Bluestein candidate, last in the list, has no such limit and takes it.
TEST(RealDescriptor, LengthsAboveThePlannerLimitGoToBluestein) {
  Descriptor h;
  ASSERT_EQ(dfti_create_descriptor_1d_double(&h.d, DFTI_REAL, (int64_t)(1 << 24) + 1), 0);
  EXPECT_EQ(dfti_commit_descriptor(h.d), 0);
}

// Several caller threads share one descriptor through its user-thread slots;
// with more callers than slots, calls wait for a free slot.  Every result
// equals the one computed alone.
TEST(RealDescriptor, UserThreadsShareOneDescriptor) {
  for (int64_t slots : {2, 4}) {
    SCOPED_TRACE(testing::Message() << slots << " slots");
    const int64_t n = 1000, h = n / 2 + 1;
    Descriptor d;
    ASSERT_EQ(dfti_create_descriptor_1d_double(&d.d, DFTI_REAL, n), 0);
    ASSERT_EQ(dfti_set_value(d.d, DFTI_PLACEMENT, DFTI_NOT_INPLACE), 0);
    ASSERT_EQ(dfti_set_value(d.d, DFTI_CONJUGATE_EVEN_STORAGE, DFTI_COMPLEX_COMPLEX), 0);
    ASSERT_EQ(dfti_set_value(d.d, DFTI_NUMBER_OF_USER_THREADS, slots), 0);
    ASSERT_EQ(dfti_commit_descriptor(d.d), 0);
    std::vector<double> x = zeb_test::random_real(n, 9);
    std::vector<double> alone(2 * h);
    ASSERT_EQ(dfti_compute_forward(d.d, x.data(), alone.data()), 0);
    std::vector<std::thread> callers;
    std::vector<int> mismatches(4, 0);
    for (int c = 0; c < 4; ++c)
      callers.emplace_back([&, c] {
        std::vector<double> y(2 * h);
        for (int r = 0; r < 50; ++r) {
          if (dfti_compute_forward(d.d, x.data(), y.data()) != 0 || y != alone) ++mismatches[c];
        }
      });
    for (std::thread& t : callers) t.join();
    for (int c = 0; c < 4; ++c) EXPECT_EQ(mismatches[c], 0) << "caller " << c;
  }
}

TEST(RealDescriptor, NullArraysAreRefused) {
  for (int placement : {DFTI_NOT_INPLACE, DFTI_IN_PLACE_MODE}) {
    Descriptor h;
    ASSERT_EQ(dfti_create_descriptor_1d_double(&h.d, DFTI_REAL, (int64_t)8), 0);
    ASSERT_EQ(dfti_set_value(h.d, DFTI_PLACEMENT, placement), 0);
    ASSERT_EQ(dfti_commit_descriptor(h.d), 0);
    double x[10] = {0};
    if (placement == DFTI_NOT_INPLACE) {
      EXPECT_EQ(dfti_compute_forward(h.d, x, nullptr), 3);
      EXPECT_EQ(dfti_compute_backward(h.d, nullptr, x), 3);
    } else {
      EXPECT_EQ(dfti_compute_forward(h.d, nullptr), 3);
      EXPECT_EQ(dfti_compute_backward(h.d, nullptr), 3);
    }
  }
}
