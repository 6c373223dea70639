// FFTW 3's side of a benchmark problem, planned with FFTW_MEASURE on the
// same layout as ours, when the driver is built with FFTW.
#ifndef ZEB_BENCH_DRIVER_FFTW_RUN_H
#define ZEB_BENCH_DRIVER_FFTW_RUN_H

#include <string>

#include "bench/driver/problem.h"

namespace zeb_bench {

// FFTW's version text, or empty when the driver is built without it.
std::string fftw_version_text();

// Sets the thread count of the plans made after it (1: serial).
void fftw_use_threads(int threads);

class FftwRun {
 public:
  // Plans on the given arrays, which planning overwrites.
  FftwRun(const Problem& p, double* in, double* out);
  ~FftwRun();
  FftwRun(const FftwRun&) = delete;
  FftwRun& operator=(const FftwRun&) = delete;

  bool planned() const { return plan_ != nullptr; }
  void run() const;

 private:
  void* plan_ = nullptr;
};

}  // namespace zeb_bench

#endif
