// Arrays need no alignment: the same transform on arrays that start on a
// 64-byte line and on arrays 8 bytes past one computes in every storage,
// placement, direction and batch below, and gives the same result bits but
// in a batch of interleaved complex transforms of 2 to 64 points, where each
// transform on arrays off a 16-byte boundary takes the general kernel in
// place of the whole-transform codelet.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "dfti/dfti.h"

namespace {

struct Case {
  int32_t domain;
  int32_t storage;  // complex: DFTI_COMPLEX_LAYOUT; real: DFTI_CONJUGATE_EVEN_STORAGE
  bool in_place;
  int64_t n, count;
  // Whether the offset arrays get the aligned arrays' bits.
  bool keeps_bits() const {
    return !(domain == DFTI_COMPLEX_DOMAIN && storage == DFTI_COMPLEX_COMPLEX && count > 1 && n <= 64);
  }
};

// The arrays of a case, each its own block of `doubles` values starting
// `shift` doubles past a 64-byte boundary, filled with the same input.
class Arrays {
 public:
  Arrays(const Case& c, int64_t shift) {
    const bool complex = c.domain == DFTI_COMPLEX_DOMAIN, split = c.storage == DFTI_REAL_REAL_SPLIT;
    const int64_t in = c.n * c.count * (complex && !split ? 2 : 1);
    const int64_t out = complex ? in : c.storage == DFTI_COMPLEX_COMPLEX ? 2 * (c.n / 2 + 1) : c.n + 2;
    const int per_side = split ? 2 : 1;
    for (int i = 0; i < per_side; ++i) sizes_.push_back(c.in_place ? std::max(in, out) : in);
    if (!c.in_place)
      for (int i = 0; i < per_side; ++i) sizes_.push_back(out);
    for (size_t a = 0; a < sizes_.size(); ++a) {
      blocks_.push_back(static_cast<double*>(std::aligned_alloc(64, (static_cast<size_t>(sizes_[a] + 8) * 8 + 63) / 64 * 64)));
      double* p = blocks_.back() + shift;
      for (int64_t i = 0; i < sizes_[a]; ++i) p[i] = a < static_cast<size_t>(per_side) ? ((i * 7919 + a * 31) % 1009) / 504.5 - 1.0 : 0.0;
      pointers_[a] = p;
    }
  }
  ~Arrays() {
    for (double* b : blocks_) std::free(b);
  }
  void* const* pointers() const { return pointers_; }
  size_t count() const { return sizes_.size(); }
  bool same_bits(const Arrays& o) const {
    for (size_t a = 0; a < sizes_.size(); ++a)
      if (std::memcmp(pointers_[a], o.pointers_[a], static_cast<size_t>(sizes_[a]) * sizeof(double)) != 0) return false;
    return true;
  }

 private:
  std::vector<int64_t> sizes_;
  std::vector<double*> blocks_;
  void* pointers_[4] = {nullptr, nullptr, nullptr, nullptr};
};

int64_t commit(dfti_descriptor** d, const Case& c) {
  int64_t s = dfti_create_descriptor_1d_double(d, c.domain, c.n);
  const int32_t param = c.domain == DFTI_COMPLEX_DOMAIN ? DFTI_COMPLEX_LAYOUT : DFTI_CONJUGATE_EVEN_STORAGE;
  if (s == 0) s = dfti_set_value(*d, param, c.storage);
  if (s == 0) s = dfti_set_value(*d, DFTI_PLACEMENT, c.in_place ? DFTI_IN_PLACE_MODE : DFTI_NOT_INPLACE);
  if (s == 0 && c.count > 1) {
    s = dfti_set_value(*d, DFTI_TRANSFORM_COUNT, c.count);
    if (s == 0) s = dfti_set_value(*d, DFTI_INPUT_TRANSFORM_DISTANCE, c.n);
    if (s == 0) s = dfti_set_value(*d, DFTI_OUTPUT_TRANSFORM_DISTANCE, c.n);
  }
  if (s == 0) s = dfti_set_value(*d, DFTI_BACKWARD_SCALE_FACTOR, 1.0 / static_cast<double>(c.n));
  return s == 0 ? dfti_commit_descriptor(*d) : s;
}

// Forward from the input arrays, then backward from the forward's output
// (in place in the one array or pair, out of place back into the input).
int64_t forward_then_backward(dfti_descriptor* d, const Case& c, void* const* p, bool forward) {
  const bool split = c.storage == DFTI_REAL_REAL_SPLIT;
  if (forward) return dfti_compute_forward(d, p[0], p[1], p[2], p[3]);
  if (c.in_place) return dfti_compute_backward(d, p[0], p[1]);
  return split ? dfti_compute_backward(d, p[2], p[3], p[0], p[1]) : dfti_compute_backward(d, p[1], p[0]);
}

TEST(Alignment, ArraysEightBytesOffALineGiveTheAlignedBits) {
  std::vector<Case> cases;
  for (bool in_place : {true, false}) {
    for (int64_t n : {12, 16, 60, 97, 1000, 1024, 4096})
      cases.push_back({DFTI_COMPLEX_DOMAIN, DFTI_COMPLEX_COMPLEX, in_place, n, 1});
    for (int64_t n : {12, 64, 100}) cases.push_back({DFTI_COMPLEX_DOMAIN, DFTI_COMPLEX_COMPLEX, in_place, n, 5});
    for (int64_t n : {12, 1000, 1024})
      for (int64_t count : {1, 3}) cases.push_back({DFTI_COMPLEX_DOMAIN, DFTI_REAL_REAL_SPLIT, in_place, n, count});
    for (int64_t n : {12, 16, 1000, 1024})
      cases.push_back({DFTI_REAL, in_place ? DFTI_COMPLEX_AS_REAL : DFTI_COMPLEX_COMPLEX, in_place, n, 1});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.domain == DFTI_REAL ? "real" : "complex") << " storage " << c.storage
                                    << (c.in_place ? " in place " : " out of place ") << c.n << " x " << c.count);
    dfti_descriptor* d = nullptr;
    ASSERT_EQ(commit(&d, c), 0);
    Arrays aligned(c, 0), offset(c, 1);
    for (bool forward : {true, false}) {
      ASSERT_EQ(forward_then_backward(d, c, aligned.pointers(), forward), 0);
      ASSERT_EQ(forward_then_backward(d, c, offset.pointers(), forward), 0);
      if (c.keeps_bits()) {
        EXPECT_TRUE(aligned.same_bits(offset)) << (forward ? "forward" : "backward");
      }
    }
    dfti_free_descriptor(&d);
  }
}

}  // namespace
