// Our side of a benchmark problem.
#include "bench/driver/zeb_run.h"

#include <cstdlib>
#include <vector>

#include "dfti/plan_describe.h"
#include "dfti/builds.h"

namespace zeb_bench {

namespace {

// A multi-dimensional descriptor of the class in force: lengths innermost
// first, with the candidate list the public create installs.
int64_t create_multidimensional(const Problem& p, dfti_descriptor** d) {
  const int32_t domain = p.real ? DFTI_REAL : DFTI_COMPLEX_DOMAIN;
  dfti_descriptor* one = nullptr;
  int64_t s = dfti_create_descriptor_1d_double(&one, domain, int64_t{4});
  if (s != 0) return s;
  std::vector<int64_t> lengths(p.lengths.rbegin(), p.lengths.rend());
  s = zeb_dft_descriptor_ctor_dispatch(d, DFTI_DOUBLE, domain, static_cast<int32_t>(lengths.size()), lengths.data());
  if (s == 0) (*d)->candidate_list = one->candidate_list;
  dfti_free_descriptor(&one);
  return s;
}

// Dense real layouts (rows padded to the complex side's doubles in place)
// and dense conjugate-even ones, stride arrays outermost first.
int64_t set_real_strides(const Problem& p, dfti_descriptor* d) {
  const size_t r = p.lengths.size();
  const int64_t h = p.lengths[r - 1] / 2 + 1;
  std::vector<int64_t> reals(r + 1, 0), values(r + 1, 0);
  int64_t rs = 1, cs = 1;
  for (size_t k = r; k >= 1; --k) {
    reals[k] = rs;
    values[k] = cs;
    rs *= k == r ? (p.in_place ? 2 * h : p.lengths[k - 1]) : p.lengths[k - 1];
    cs *= k == r ? h : p.lengths[k - 1];
  }
  int64_t s = dfti_set_value(d, DFTI_INPUT_STRIDE_ARRAY, p.forward ? reals.data() : values.data());
  if (s == 0) s = dfti_set_value(d, DFTI_OUTPUT_STRIDE_ARRAY, p.forward ? values.data() : reals.data());
  return s;
}

}  // namespace

ZebRun::ZebRun(const Problem& p, int threads, bool unordered)
    : in_place_(p.in_place), forward_(p.forward), split_points_(p.split ? p.points() : 0) {
  status_ = configure(p, threads, unordered);
}

ZebRun::~ZebRun() {
  if (d_ != nullptr) dfti_free_descriptor(&d_);
}

int64_t ZebRun::configure(const Problem& p, int threads, bool unordered) {
  int64_t s = p.lengths.size() > 1 ? create_multidimensional(p, &d_)
                                   : dfti_create_descriptor_1d_double(&d_, p.real ? DFTI_REAL : DFTI_COMPLEX_DOMAIN,
                                                                      p.lengths[0]);
  if (s != 0) return s;
  // Distances in elements of each side: doubles on the real side, complex
  // values on the complex side.
  // Split storage: each transform's real parts, then its imaginary parts.
  const int64_t complex_distance = p.split ? p.complex_doubles() : p.complex_doubles() / 2;
  const int64_t real_distance = p.real ? p.real_doubles() : complex_distance;
  const int64_t in_distance = p.forward ? real_distance : complex_distance;
  const int64_t out_distance = p.forward ? complex_distance : real_distance;
  if ((s = dfti_set_value(d_, DFTI_PLACEMENT, p.in_place ? DFTI_IN_PLACE_MODE : DFTI_NOT_INPLACE))) return s;
  if (p.real && (s = dfti_set_value(d_, DFTI_CONJUGATE_EVEN_STORAGE, DFTI_COMPLEX_COMPLEX))) return s;
  if (p.real && p.lengths.size() > 1 && (s = set_real_strides(p, d_))) return s;
  if (p.split && (s = dfti_set_value(d_, DFTI_COMPLEX_LAYOUT, DFTI_REAL_REAL_SPLIT))) return s;
  if ((s = dfti_set_value(d_, DFTI_TRANSFORM_COUNT, p.count))) return s;
  if ((s = dfti_set_value(d_, DFTI_INPUT_TRANSFORM_DISTANCE, in_distance))) return s;
  if ((s = dfti_set_value(d_, DFTI_OUTPUT_TRANSFORM_DISTANCE, out_distance))) return s;
  if (threads > 0 && (s = dfti_set_value(d_, DFTI_THREAD_CAP, int64_t{threads}))) return s;
  if (unordered && (s = dfti_set_value(d_, DFTI_OUTPUT_ORDERING, DFTI_ORDER_UNORDERED))) return s;
  return dfti_commit_descriptor(d_);
}

std::string ZebRun::plan() const {
  char text[4096];  // far beyond any plan's line; a longer one is cut
  zeb_dft_describe_plan(d_, text, sizeof text);
  return text;
}

int ZebRun::plan_threads() const {
  const std::string text = plan();
  const size_t at = text.rfind(", threads ");
  return at == std::string::npos ? 1 : std::atoi(text.c_str() + at + 10);
}

int64_t ZebRun::run(double* in, double* out, bool forward) const {
  if (split_points_ > 0) {
    const int64_t n = split_points_;
    if (in_place_) return forward ? dfti_compute_forward(d_, in, in + n) : dfti_compute_backward(d_, in, in + n);
    return forward ? dfti_compute_forward(d_, in, in + n, out, out + n)
                    : dfti_compute_backward(d_, in, in + n, out, out + n);
  }
  if (in_place_) return forward ? dfti_compute_forward(d_, in) : dfti_compute_backward(d_, in);
  return forward ? dfti_compute_forward(d_, in, out) : dfti_compute_backward(d_, in, out);
}

}  // namespace zeb_bench
