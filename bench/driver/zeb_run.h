// Our side of a benchmark problem: the descriptor through the public
// interface (a multi-dimensional one through the library's constructor,
// which the public create does not reach), its plan description and one call.
#ifndef ZEB_BENCH_DRIVER_ZEB_RUN_H
#define ZEB_BENCH_DRIVER_ZEB_RUN_H

#include <string>

#include "bench/driver/problem.h"
#include "dfti/dfti.h"

namespace zeb_bench {

class ZebRun {
 public:
  // threads 0 leaves the count to the library; unordered sets
  // DFTI_ORDER_UNORDERED output.
  ZebRun(const Problem& p, int threads, bool unordered = false);
  ~ZebRun();
  ZebRun(const ZebRun&) = delete;
  ZebRun& operator=(const ZebRun&) = delete;

  int64_t status() const { return status_; }  // of the set-up and commit
  std::string plan() const;
  // The threads the plan runs on, as its description ends (", threads N").
  int plan_threads() const;
  // One call of the problem's direction, or of the one given; out is
  // unused in place.
  int64_t run(double* in, double* out) const { return run(in, out, forward_); }
  int64_t run(double* in, double* out, bool forward) const;
  // The committed descriptor, for tests that look into its plan.
  dfti_descriptor* descriptor() const { return d_; }

 private:
  int64_t configure(const Problem& p, int threads, bool unordered);
  bool in_place_;
  bool forward_;
  int64_t split_points_;  // of one transform on split storage, else 0
  dfti_descriptor* d_ = nullptr;
  int64_t status_;
};

}  // namespace zeb_bench

#endif
