// A null data pointer given to a committed descriptor answers 3 and leaves
// every array untouched, whichever family, storage, placement, direction,
// stride and batch the descriptor has and whichever of its pointers is null.
#include <gtest/gtest.h>

#include <vector>

#include "dfti/dfti.h"

namespace {

constexpr int64_t kN = 16;
constexpr int64_t kDoubles = 4096;  // room for every layout below
constexpr double kSentinel = 1.25;

struct Layout {
  const char* name;
  int32_t domain;
  int32_t storage;  // complex: DFTI_COMPLEX_LAYOUT; real: DFTI_CONJUGATE_EVEN_STORAGE
  int pointers_in, pointers_out;
};

const Layout kLayouts[] = {
    {"complex interleaved", DFTI_COMPLEX_DOMAIN, DFTI_COMPLEX_COMPLEX, 1, 2},
    {"complex split", DFTI_COMPLEX_DOMAIN, DFTI_REAL_REAL_SPLIT, 2, 4},
    {"real conjugate-even complex", DFTI_REAL, DFTI_COMPLEX_COMPLEX, 1, 2},
    {"real packed", DFTI_REAL, DFTI_COMPLEX_AS_REAL, 1, 2},
};

// Strides and distances in each side's own unit: complex elements or
// doubles; real in place with complex storage steps the real side in doubles
// over the same bytes as the complex side.  A real output distance holds a
// row of either kind: the backward call writes N real values there.
struct Sides {
  int64_t in_stride, out_stride, in_distance, out_distance;
};

Sides sides(const Layout& l, bool in_place, int64_t s) {
  if (l.domain == DFTI_COMPLEX_DOMAIN) return {s, s, kN * s, kN * s};
  const int64_t h = kN / 2 + 1;
  if (l.storage == DFTI_COMPLEX_AS_REAL) {
    const int64_t row = 2 * h * s;
    return {s, s, in_place ? row : kN * s, row};
  }
  if (in_place) return {2 * s, s, 2 * h * s, kN * s};
  return {s, s, kN * s, kN * s};
}

int64_t configure(dfti_descriptor* d, const Layout& l, bool in_place, int64_t stride, int64_t batch) {
  const Sides v = sides(l, in_place, stride);
  const int64_t in[2] = {0, v.in_stride}, out[2] = {0, v.out_stride};
  const int32_t param = l.domain == DFTI_COMPLEX_DOMAIN ? DFTI_COMPLEX_LAYOUT : DFTI_CONJUGATE_EVEN_STORAGE;
  int64_t s;
  if ((s = dfti_set_value(d, param, l.storage))) return s;
  if (l.storage == DFTI_COMPLEX_AS_REAL && (s = dfti_set_value(d, DFTI_PACKING_FORMAT, DFTI_PACKING_HALF_SPECTRUM)))
    return s;
  if ((s = dfti_set_value(d, DFTI_PLACEMENT, in_place ? DFTI_IN_PLACE_MODE : DFTI_NOT_INPLACE))) return s;
  if ((s = dfti_set_value(d, DFTI_TRANSFORM_COUNT, batch))) return s;
  if ((s = dfti_set_value(d, DFTI_INPUT_STRIDE_ARRAY, in))) return s;
  if ((s = dfti_set_value(d, DFTI_OUTPUT_STRIDE_ARRAY, out))) return s;
  if ((s = dfti_set_value(d, DFTI_INPUT_TRANSFORM_DISTANCE, v.in_distance))) return s;
  if ((s = dfti_set_value(d, DFTI_OUTPUT_TRANSFORM_DISTANCE, v.out_distance))) return s;
  return dfti_commit_descriptor(d);
}

int64_t compute(dfti_descriptor* d, bool forward, void* const p[4]) {
  return forward ? dfti_compute_forward(d, p[0], p[1], p[2], p[3]) : dfti_compute_backward(d, p[0], p[1], p[2], p[3]);
}

TEST(Compute, ANullDataPointerAnswersThreeBeforeAnythingIsTouched) {
  std::vector<std::vector<double>> arrays(4, std::vector<double>(kDoubles, kSentinel));
  const std::vector<double> untouched(kDoubles, kSentinel);
  for (const Layout& l : kLayouts)
    for (bool in_place : {true, false})
      for (int64_t stride : {int64_t{1}, int64_t{3}})
        for (int64_t batch : {int64_t{1}, int64_t{3}}) {
          SCOPED_TRACE(testing::Message() << l.name << (in_place ? " in place" : " out of place") << " stride "
                                          << stride << " batch " << batch);
          dfti_descriptor* d = nullptr;
          ASSERT_EQ(dfti_create_descriptor_1d_double(&d, l.domain, kN), 0);
          ASSERT_EQ(configure(d, l, in_place, stride, batch), 0);
          const int count = in_place ? l.pointers_in : l.pointers_out;
          for (bool forward : {true, false}) {
            for (int null_at = 0; null_at < count; ++null_at) {
              void* p[4] = {nullptr, nullptr, nullptr, nullptr};
              for (int i = 0; i < count; ++i) p[i] = i == null_at ? nullptr : arrays[i].data();
              EXPECT_EQ(compute(d, forward, p), 3) << (forward ? "forward" : "backward") << ", pointer " << null_at;
              for (int i = 0; i < 4; ++i) EXPECT_EQ(arrays[i], untouched) << "array " << i;
            }
            // The same call with every pointer given computes: the 3 was the null's.
            void* p[4] = {arrays[0].data(), arrays[1].data(), arrays[2].data(), arrays[3].data()};
            EXPECT_EQ(compute(d, forward, p), 0) << (forward ? "forward" : "backward");
            for (auto& a : arrays) a.assign(kDoubles, kSentinel);
          }
          EXPECT_EQ(dfti_free_descriptor(&d), 0);
        }
}

}  // namespace
