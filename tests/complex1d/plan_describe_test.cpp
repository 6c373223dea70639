// Plan descriptions of committed descriptors: for a table of problems, the
// candidate, plan objects and build the description names, its factor lists
// checked against the length, the uncommitted answer, and a buffer that is
// never overrun.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "dfti/plan_describe.h"
#include "tests/complex1d/internals.h"
#include "tests/complex1d/support.h"
#include "tests/service/fake_machine.h"

using namespace z1d_test;

namespace {

const zeb_dft_commit_candidate* g_bluestein_only[2];

void unit_offset(dfti_descriptor* d) {
  const int64_t s[2] = {1, 1};
  ASSERT_EQ(dfti_set_value(d, DFTI_INPUT_STRIDE_ARRAY, s), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_OUTPUT_STRIDE_ARRAY, s), 0);
}
void out_of_place(dfti_descriptor* d) { ASSERT_EQ(dfti_set_value(d, DFTI_PLACEMENT, DFTI_NOT_INPLACE), 0); }
// One library thread: on several, a single long transform takes the
// four-step drivers instead of the plan step's own plan.
void out_of_place_serial(dfti_descriptor* d) {
  out_of_place(d);
  ASSERT_EQ(dfti_set_value(d, DFTI_THREAD_CAP, int64_t{1}), 0);
}
void four_threads(dfti_descriptor* d) { ASSERT_EQ(dfti_set_value(d, DFTI_THREAD_CAP, int64_t{4}), 0); }
void out_of_place_four_threads(dfti_descriptor* d) {
  out_of_place(d);
  four_threads(d);
}
void split(dfti_descriptor* d) { ASSERT_EQ(dfti_set_value(d, DFTI_COMPLEX_LAYOUT, DFTI_REAL_REAL_SPLIT), 0); }
void unordered(dfti_descriptor* d) { ASSERT_EQ(dfti_set_value(d, DFTI_OUTPUT_ORDERING, DFTI_ORDER_UNORDERED), 0); }
void batch_of_10000(dfti_descriptor* d) {
  out_of_place(d);
  ASSERT_EQ(dfti_set_value(d, DFTI_TRANSFORM_COUNT, int64_t{10000}), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_INPUT_TRANSFORM_DISTANCE, int64_t{64}), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_OUTPUT_TRANSFORM_DISTANCE, int64_t{64}), 0);
}
void bluestein_only(dfti_descriptor* d) {
  g_bluestein_only[0] = build().bluestein;
  d->candidate_list = g_bluestein_only;
}
void complex_pairs(dfti_descriptor* d) {
  out_of_place(d);
  ASSERT_EQ(dfti_set_value(d, DFTI_CONJUGATE_EVEN_STORAGE, DFTI_COMPLEX_COMPLEX), 0);
}

// Substrings the description must hold on every class, on the SSE classes
// (0 to 3) and on the AVX classes (4 and 5), null for none; and the length
// whose mixed-radix factors it lists (0 for none).
struct Case {
  int32_t domain;
  int64_t n;
  void (*configure)(dfti_descriptor*);
  const char* every;
  const char* sse;
  const char* avx;
  int64_t factored = 0;
};

// The rows of four threads plan their teams on any machine: where it has
// fewer processors the library's probe is shown four, and the budget has
// the caller run the members it holds back.
const bool g_four_shown = zeb_test::ensure_processors(4);

const Case kCases[] = {
    // An offset keeps the single-transform candidate out: the plan step's
    // own choice, whole-transform kernels on the SSE builds.
    {DFTI_COMPLEX_DOMAIN, 1024, unit_offset, "generic -> ", "pow2 kernel(1024)", "prim16(1024) -> pow2 k=10 -> one-call 8*8*4*4"},
    {DFTI_COMPLEX_DOMAIN, 1000, nullptr, "generic -> prim16(1000) -> mixed ", nullptr, nullptr, 1000},
    {DFTI_COMPLEX_DOMAIN, 5040, out_of_place_serial, "generic -> prim16(5040) -> mixed ", nullptr, nullptr, 5040},
    // On four threads: the four-step once the team has its points, the
    // one-thread plan before.
    {DFTI_COMPLEX_DOMAIN, 393216, four_threads, "generic -> four-step(393216 = ", nullptr, nullptr},
    {DFTI_COMPLEX_DOMAIN, 3000, four_threads, "generic -> prim16(3000) -> mixed ", nullptr, nullptr, 3000},
    // A power of two out of place on four threads: the two-factor split is
    // not tried on the SSE builds, and where it succeeds it is kept.
    {DFTI_COMPLEX_DOMAIN, 131072, out_of_place_four_threads, "generic -> ", "parallel pow2(131072) 4 parts",
     "four-step(131072 = "},
    {DFTI_COMPLEX_DOMAIN, 1009, nullptr, "prim16(1009) -> bluestein m=2048 -> prim16(2048) -> pow2 k=11", nullptr, nullptr},
    {DFTI_COMPLEX_DOMAIN, 61, nullptr, "single -> prim16(61) -> direct", nullptr, nullptr},
    // (Whether the length-12 node names its codelet or its plan object is checked below.)
    {DFTI_COMPLEX_DOMAIN, 12, unit_offset, "generic -> ", nullptr, nullptr},
    {DFTI_COMPLEX_DOMAIN, 64, batch_of_10000, ", batch 10000", "pow2 kernel(64)", "codelet(64)"},
    {DFTI_COMPLEX_DOMAIN, 1024, split, "split-batch -> prim17(1024) -> pow2-split k=10", nullptr, nullptr},
    {DFTI_COMPLEX_DOMAIN, 6000, unordered, "generic -> kamc(6000) -> mixed ", nullptr, nullptr, 6000},
    {DFTI_COMPLEX_DOMAIN, 5000, bluestein_only, "bluestein(5000) m=16384 -> {generic -> ", nullptr, nullptr},
    {DFTI_REAL, 1024, complex_pairs, "generic -> prim18(1024) -> rpow2 k=10 -> pow2 k=9", nullptr, nullptr},
    {DFTI_REAL, 32, complex_pairs, "generic -> ", "real kernel(32)", "prim18(32) -> rpow2 k=5 -> pow2 k=4 -> codelet"},
    {DFTI_REAL, 1000, complex_pairs, "generic -> prim18(1000) -> half(500) -> mixed ", nullptr, nullptr, 500},
    {DFTI_REAL, 1001, complex_pairs, "generic -> prim18(1001) -> mixed ", nullptr, nullptr, 1001},
    {DFTI_REAL, 1009, complex_pairs, "generic -> prim18(1009) -> bluestein m=2048 -> prim16(2048)", nullptr, nullptr},
};

const char* const kBuildNames[6] = {"sse2", "sse3", "ssse3", "sse42", "avx", "avx2"};

// The product of the radices after `key` ("-> mixed " or "-> passes "), 0 if absent.
int64_t radix_product(const std::string& text, const char* key) {
  const size_t at = text.find(key);
  if (at == std::string::npos) return 0;
  int64_t product = 1;
  const char* p = text.c_str() + at + std::strlen(key);
  for (;;) {
    char* end = nullptr;
    product *= std::strtol(p, &end, 10);
    if (*end != '*') return product;
    p = end + 1;
  }
}

}  // namespace

TEST(PlanDescribe, NamesCandidatePlanObjectsAndBuild) {
  const int cls = zeb_serv_cpu_type();
  // Kernels of the build in force; plan objects of the primitive build that
  // serves it, which for AVX2 descriptors is the AVX build.
  const std::string kernel_tag = std::string("[") + kBuildNames[cls] + "]";
  const std::string primitive_tag = std::string("[") + kBuildNames[cls == 5 ? 4 : cls] + "]";
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << (c.domain == DFTI_REAL ? "real " : "complex ") << c.n);
    dfti_descriptor* d = nullptr;
    ASSERT_EQ(dfti_create_descriptor_1d_double(&d, c.domain, c.n), 0);
    if (c.configure) c.configure(d);
    ASSERT_EQ(dfti_commit_descriptor(d), 0);
    const std::string text = plan_of(d);
    EXPECT_NE(text.find(c.every), std::string::npos) << text;
    const char* by_class = cls <= 3 ? c.sse : c.avx;
    if (by_class) {
      EXPECT_NE(text.find(by_class), std::string::npos) << text;
    }
    // The parallel power-of-two drivers are compiled once, for every class.
    const bool one_build = text.find("parallel pow2(") != std::string::npos;
    EXPECT_TRUE(one_build || text.find(kernel_tag) != std::string::npos ||
                text.find(primitive_tag) != std::string::npos)
        << text;
    EXPECT_NE(text.find(", threads "), std::string::npos) << text;
    // Factor lists multiply out to the length they transform; power-of-two
    // passes (on the classes whose plans show them) to 2^k.
    if (c.factored != 0) {
      EXPECT_EQ(radix_product(text, "-> mixed "), c.factored) << text;
    }
    const size_t passes_at = text.find("-> passes ");
    if (passes_at != std::string::npos) {
      const size_t k_at = text.rfind(" k=", passes_at);
      ASSERT_NE(k_at, std::string::npos) << text;
      EXPECT_EQ(radix_product(text, "-> passes "), int64_t{1} << std::atoi(text.c_str() + k_at + 3)) << text;
    }
    EXPECT_EQ(zeb_test::live_plans().back(), text) << "the plan recorded at commit";
    EXPECT_EQ(dfti_free_descriptor(&d), 0);
  }
}

// Which candidate takes a single unit-stride transform, by class, length,
// scales and count.  On the SSE classes the fixed-size candidates take
// unscaled 2 to 128 points ahead of the single-transform candidate, which
// takes every length up to 4096 whose plan works in 2048 bytes, powers of
// two among them, whenever the classifier knows the scales: at class 0
// 256 to 4096 points, whose radix-4 passes fit; at classes 1 to 3 the
// larger plans do not, and the generic candidate gives them to the
// whole-transform kernels.  A batch and scales the classifier does not take
// go to the generic candidate too.  Each plan computes both directions
// within the bound of the reference.
TEST(PlanDescribe, SingleTransformsGoToTheCandidateTheirShapeSelects) {
  struct Single {
    int64_t n;
    double forward_scale, backward_scale;
    int64_t count;
    const char* start[3];  // the description's start at class 0, classes 1 to 3, classes 4 and 5
  };
  const Single cases[] = {
      {8, 1, 1, 1, {"fixed packed(8) [", "fixed packed(8) [", "single -> prim16(8)"}},
      {64, 1, 1, 1, {"fixed packed(64) [", "fixed packed(64) [", "single -> prim16(64)"}},
      {128, 1, 1, 1, {"fixed packed(128) [", "fixed packed(128) [", "generic -> prim16(128)"}},
      {4, 1, 1, 1, {"fixed scalar(4) [", "fixed scalar(4) [", "single -> prim16(4)"}},
      {2, 1, 1, 1, {"fixed scalar(2) [", "fixed scalar(2) [", "single -> prim16(2)"}},
      {256, 1, 1, 1, {"single -> prim16(256)", "generic -> pow2 kernel(256)", "generic -> prim16(256)"}},
      {1024, 1, 1, 1, {"single -> prim16(1024)", "generic -> pow2 kernel(1024)", "generic -> prim16(1024)"}},
      {4096, 1, 1, 1, {"single -> prim16(4096)", "generic -> ", "generic -> "}},
      {2, 0.5, 1, 1, {"single -> prim16(2)", "single -> prim16(2)", "single -> prim16(2)"}},
      {64, 1, 1.0 / 64, 1, {"single -> prim16(64)", "single -> prim16(64)", "single -> prim16(64)"}},
      {16, 0.25, 0.25, 1, {"single -> prim16(16)", "single -> prim16(16)", "single -> prim16(16)"}},
      {1024, 1.0 / 1024, 1, 1, {"single -> prim16(1024)", "generic -> pow2 kernel(1024)", "generic -> prim16(1024)"}},
      {256, 0.5, 1, 1, {"generic -> pow2 kernel(256)", "generic -> pow2 kernel(256)", "generic -> prim16(256)"}},
      {256, 1, 1, 2, {"generic -> ", "generic -> ", "generic -> "}},
  };
  const int cls = zeb_serv_cpu_type();
  const int group = cls == 0 ? 0 : cls <= 3 ? 1 : 2;
  for (const Single& c : cases)
    for (const int32_t placement : {DFTI_IN_PLACE_MODE, DFTI_NOT_INPLACE}) {
      SCOPED_TRACE(testing::Message() << "n " << c.n << " scales " << c.forward_scale << ", " << c.backward_scale
                                      << " count " << c.count << " placement " << placement);
      dfti_descriptor* d = nullptr;
      ASSERT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, c.n), 0);
      ASSERT_EQ(dfti_set_value(d, DFTI_PLACEMENT, placement), 0);
      ASSERT_EQ(dfti_set_value(d, DFTI_FORWARD_SCALE_FACTOR, c.forward_scale), 0);
      ASSERT_EQ(dfti_set_value(d, DFTI_BACKWARD_SCALE_FACTOR, c.backward_scale), 0);
      ASSERT_EQ(dfti_set_value(d, DFTI_TRANSFORM_COUNT, c.count), 0);
      ASSERT_EQ(dfti_set_value(d, DFTI_INPUT_TRANSFORM_DISTANCE, c.n), 0);
      ASSERT_EQ(dfti_set_value(d, DFTI_OUTPUT_TRANSFORM_DISTANCE, c.n), 0);
      ASSERT_EQ(dfti_commit_descriptor(d), 0);
      const std::string text = plan_of(d);
      EXPECT_EQ(text.rfind(c.start[group], 0), 0u) << text;
      // The fixed-size and single-transform kernels run on the calling thread.
      if (text.rfind("generic", 0) != 0) {
        EXPECT_NE(text.find(", threads 1"), std::string::npos) << text;
      }
      const size_t total = static_cast<size_t>(c.n * c.count);
      for (const int sign : {-1, 1}) {
        const auto x = zeb_test::random_complex(total, 5 + sign);
        auto data = x;
        std::vector<std::complex<double>> y(total);
        ASSERT_EQ(sign < 0 ? dfti_compute_forward(d, data.data(), y.data())
                           : dfti_compute_backward(d, data.data(), y.data()),
                  0);
        const auto* out = placement == DFTI_IN_PLACE_MODE ? data.data() : y.data();
        const long double scale = sign < 0 ? c.forward_scale : c.backward_scale;
        for (int64_t t = 0; t < c.count; ++t) {
          const auto first = x.begin() + t * c.n;
          const auto ref = zeb_test::ref_dft(std::vector<std::complex<double>>(first, first + c.n), sign);
          EXPECT_LE(rel_rms(ref, scale, [&](size_t k) { return out[static_cast<size_t>(t * c.n) + k]; }),
                    bound(static_cast<size_t>(c.n)))
              << "transform " << t << " sign " << sign;
        }
      }
      EXPECT_EQ(dfti_free_descriptor(&d), 0);
    }
}

TEST(PlanDescribe, MultiDimensionalAndSplitChains) {
  const int64_t n[2] = {12, 5};
  for (bool split_storage : {false, true}) {
    dfti_descriptor* d = nullptr;
    ASSERT_EQ(build().ctor(&d, DFTI_DOUBLE, DFTI_COMPLEX_DOMAIN, 2, n), 0);
    d->candidate_list = build().list;
    if (split_storage) d->complex_storage = DFTI_REAL_REAL_SPLIT;
    ASSERT_EQ(d->methods->commit(d), 0);
    const std::string text = plan_of(d);
    if (split_storage) {
      EXPECT_EQ(text.rfind("split-multidim -> {", 0), 0u) << text;
      EXPECT_NE(text.find("prim17(12)"), std::string::npos) << text;
      EXPECT_NE(text.find("} x {"), std::string::npos) << text;
    } else {
      // A node names its codelet where its length has one, else its plan object.
      auto node = [](int64_t n) {
        return has_codelet(n) ? "codelet(" + std::to_string(n) + ") " : "prim16(" + std::to_string(n) + ")";
      };
      EXPECT_EQ(text.rfind("generic -> (" + node(12), 0), 0u) << text;
      EXPECT_NE(text.find(") x (" + node(5)), std::string::npos) << text;
    }
    d->destroy(d);
  }
}

// A candidate that stepped aside or was released leaves its record behind;
// the description follows the candidate that holds the descriptor now.
TEST(PlanDescribe, RecommitFollowsTheAcceptingCandidate) {
  dfti_descriptor* d = nullptr;
  ASSERT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, int64_t{61}), 0);
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  EXPECT_EQ(plan_of(d).rfind("single -> ", 0), 0u) << plan_of(d);
  ASSERT_EQ(dfti_set_value(d, DFTI_TRANSFORM_COUNT, int64_t{2}), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_INPUT_TRANSFORM_DISTANCE, int64_t{61}), 0);
  ASSERT_EQ(dfti_set_value(d, DFTI_OUTPUT_TRANSFORM_DISTANCE, int64_t{61}), 0);
  EXPECT_EQ(plan_of(d), "uncommitted");
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  EXPECT_EQ(plan_of(d).rfind("generic -> ", 0), 0u) << plan_of(d);
  EXPECT_NE(plan_of(d).find(", batch 2, "), std::string::npos) << plan_of(d);
  EXPECT_EQ(dfti_free_descriptor(&d), 0);
  EXPECT_TRUE(zeb_test::live_plans().empty());
}

// A family's row of the given name.
const zeb_dft_algorithm* row_named(const char* family, const char* name) {
  int32_t count = 0;
  const zeb_dft_family* const* families = zeb_dft_families(&count);
  for (int32_t f = 0; f < count; ++f)
    for (int32_t i = 0; std::strcmp(families[f]->name, family) == 0 && i < families[f]->row_count; ++i)
      if (std::strcmp(families[f]->rows[i]->name, name) == 0) return families[f]->rows[i];
  return nullptr;
}

// The description is read from the rows the commit recorded: a candidate or
// a kernel that no family registered is named as such, and so is a kernel
// that another row holds, since the slot's recorded row does not.
TEST(PlanDescribe, UnregisteredPointersAreNamed) {
  static const zeb_dft_commit_candidate stranger = {nullptr, nullptr, nullptr};
  struct Restore {
    dfti_descriptor* d;
    zeb_dft_kernel kernel;
    ~Restore() { d->plan.node_forward = kernel; }
  };
  dfti_descriptor* d = nullptr;
  ASSERT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, int64_t{1000}), 0);
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  ASSERT_EQ(plan_of(d).rfind("generic -> prim16(1000) -> mixed ", 0), 0u) << plan_of(d);
  {
    Restore keep{d, d->plan.node_forward};
    d->plan.node_forward = [](void*, void*, dfti_descriptor*, void*) { return int32_t{0}; };
    EXPECT_EQ(plan_of(d).rfind("generic -> unregistered kernel(1000), threads ", 0), 0u) << plan_of(d);
    const zeb_dft_algorithm* codelet = row_named("complex1d", "codelet");
    ASSERT_NE(codelet, nullptr);
    d->plan.node_forward = codelet->kernel[zeb_serv_cpu_type()];
    ASSERT_NE(d->plan.node_forward, nullptr);
    EXPECT_EQ(plan_of(d).rfind("generic -> unregistered kernel(1000), threads ", 0), 0u) << plan_of(d);
  }
  const zeb_dft_commit_candidate* recorded = d->committed_candidate;
  void* state = d->candidate_state;
  int32_t here = 0;
  d->committed_candidate = &stranger;
  d->candidate_state = &here;
  EXPECT_EQ(plan_of(d).rfind("unregistered candidate, threads ", 0), 0u) << plan_of(d);
  d->committed_candidate = recorded;
  d->candidate_state = state;
  EXPECT_EQ(dfti_free_descriptor(&d), 0);
}

// Each kernel and candidate belongs to one row: two rows holding the same
// pointer would make the description depend on which is looked at first
// (a codelet slot holding the generic kernel would show here).
TEST(PlanDescribe, EveryRegisteredPointerHasOneOwner) {
  int32_t count = 0;
  const zeb_dft_family* const* families = zeb_dft_families(&count);
  std::map<const void*, std::string> owner;
  for (int32_t f = 0; f < count; ++f)
    for (int32_t i = 0; i < families[f]->row_count; ++i) {
      const zeb_dft_algorithm& row = *families[f]->rows[i];
      const std::string name = std::string(families[f]->name) + "/" + row.name;
      ASSERT_NE(row.describe, nullptr) << name;
      std::set<const void*> mine;
      for (int k = 0; k < ZEB_BUILD_COUNT; ++k) {
        if (row.candidate[k]) mine.insert(row.candidate[k]);
        if (row.kernel[k]) mine.insert(reinterpret_cast<const void*>(row.kernel[k]));
        for (int32_t j = 0; row.table[k] && j < row.table_length; ++j)
          if (row.table[k][j]) mine.insert(reinterpret_cast<const void*>(row.table[k][j]));
        for (int32_t j = 0; row.entries[k] && j < row.entry_count; ++j)
          if (row.entries[k][j]) mine.insert(reinterpret_cast<const void*>(row.entries[k][j]));
      }
      for (const void* p : mine) {
        const auto [at, fresh] = owner.emplace(p, name);
        EXPECT_TRUE(fresh) << name << " holds a pointer of " << at->second;
      }
    }
}

TEST(PlanDescribe, UncommittedAndNullDescriptors) {
  dfti_descriptor* d = nullptr;
  ASSERT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_REAL, int64_t{100}), 0);
  EXPECT_EQ(plan_of(d), "uncommitted");
  EXPECT_EQ(plan_of(static_cast<const dfti_descriptor*>(nullptr)), "no descriptor");
  EXPECT_EQ(dfti_free_descriptor(&d), 0);
}

TEST(PlanDescribe, BufferIsCutToFitAndTerminated) {
  dfti_descriptor* d = nullptr;
  ASSERT_EQ(dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, int64_t{1009}), 0);
  ASSERT_EQ(dfti_commit_descriptor(d), 0);
  const std::string whole = plan_of(d);
  const int64_t length = static_cast<int64_t>(whole.size());
  EXPECT_EQ(zeb_dft_describe_plan(d, nullptr, 0), length);
  for (int64_t size : {int64_t{1}, int64_t{8}, length, length + 1}) {
    SCOPED_TRACE(testing::Message() << "size " << size);
    std::string buffer(static_cast<size_t>(size) + 16, '#');
    EXPECT_EQ(zeb_dft_describe_plan(d, &buffer[0], size), length);
    const size_t kept = static_cast<size_t>(size - 1 < length ? size - 1 : length);
    EXPECT_EQ(buffer.substr(0, kept), whole.substr(0, kept));
    EXPECT_EQ(buffer[kept], '\0');
    EXPECT_EQ(buffer.find_first_not_of('#', static_cast<size_t>(size)), std::string::npos) << "written past the buffer";
  }
  EXPECT_EQ(dfti_free_descriptor(&d), 0);
}
