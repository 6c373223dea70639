// FFTW 3's side of a benchmark problem: the same lengths, batch, placement
// and array layout as ours, through fftw_plan_many_*.
#include "bench/driver/fftw_run.h"

#ifdef ZEB_BENCH_WITH_FFTW
#include <dlfcn.h>
#include <fftw3.h>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace zeb_bench {

// The loaded library's fftw_version, looked up in that library: named
// here, the program would keep a copy the size of the library it was
// linked with, and another build's longer text (chosen by LD_LIBRARY_PATH)
// would arrive cut short.
std::string fftw_version_text() {
  const char* const unknown = "fftw-3 (version not found)";
  Dl_info info;
  if (!dladdr(reinterpret_cast<void*>(&fftw_execute), &info) || !info.dli_fname) return unknown;
  void* lib = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
  if (!lib) return unknown;
  const char* own = static_cast<const char*>(dlsym(lib, "fftw_version"));
  const std::string text = own ? own : unknown;
  dlclose(lib);
  return text;
}

void fftw_use_threads(int threads) {
#ifdef ZEB_BENCH_FFTW_THREADS
  static const bool ready = fftw_init_threads() != 0;
  if (ready) fftw_plan_with_nthreads(threads);
#else
  static bool told = false;
  if (threads > 1 && !told) std::fprintf(stderr, "FFTW's threads are not installed: FFTW runs on one thread\n");
  told = told || threads > 1;
#endif
}

// FFTW_MEASURE plans some lengths (10^7 and up) for hours on a busy
// machine. When ZEB_BENCH_FFTW_WISDOM names a file, its wisdom is read
// before the first plan and every new plan is added to it, so a later run
// plans at once and times the same plans (FFTW_MEASURE alone can settle on
// other plans in other runs, up to a quarter apart at 100 points);
// ZEB_BENCH_FFTW_TIMELIMIT (seconds) bounds each plan's search, which then
// keeps the best plan found so far.
static const char* wisdom_file() {
  static const char* const file = [] {
    const char* limit = std::getenv("ZEB_BENCH_FFTW_TIMELIMIT");
    if (limit != nullptr && *limit != '\0') fftw_set_timelimit(std::atof(limit));
    const char* f = std::getenv("ZEB_BENCH_FFTW_WISDOM");
    if (f != nullptr && *f != '\0') fftw_import_wisdom_from_filename(f);
    return f;
  }();
  return file;
}

FftwRun::FftwRun(const Problem& p, double* in, double* out) {
  const char* wisdom = wisdom_file();
  std::vector<int> n(p.lengths.begin(), p.lengths.end());
  const int rank = static_cast<int>(n.size()), count = static_cast<int>(p.count);
  double* y = p.in_place ? in : out;
  fftw_plan plan;
  if (p.split) {
    // Forward on (re, im); backward is the forward transform with the parts
    // exchanged on both sides.
    const int points = static_cast<int>(p.points()), dist = 2 * points;
    std::vector<fftw_iodim> dims(n.size());
    int stride = 1;
    for (size_t i = n.size(); i-- > 0;) {
      dims[i] = {n[i], stride, stride};
      stride *= n[i];
    }
    const fftw_iodim batch = {count, dist, dist};
    double *ri = in, *ii = in + points, *ro = y, *io = y + points;
    if (!p.forward) std::swap(ri, ii), std::swap(ro, io);
    plan = fftw_plan_guru_split_dft(rank, dims.data(), 1, &batch, ri, ii, ro, io, FFTW_MEASURE);
  } else if (!p.real) {
    const int dist = static_cast<int>(p.points());
    plan = fftw_plan_many_dft(rank, n.data(), count, reinterpret_cast<fftw_complex*>(in), nullptr, 1, dist,
                              reinterpret_cast<fftw_complex*>(y), nullptr, 1, dist,
                              p.forward ? FFTW_FORWARD : FFTW_BACKWARD, FFTW_MEASURE);
  } else {
    const int real_dist = static_cast<int>(p.real_doubles()), complex_dist = static_cast<int>(p.complex_doubles() / 2);
    if (p.forward)
      plan = fftw_plan_many_dft_r2c(rank, n.data(), count, in, nullptr, 1, real_dist, reinterpret_cast<fftw_complex*>(y),
                                    nullptr, 1, complex_dist, FFTW_MEASURE);
    else
      plan = fftw_plan_many_dft_c2r(rank, n.data(), count, reinterpret_cast<fftw_complex*>(in), nullptr, 1,
                                    complex_dist, y, nullptr, 1, real_dist, FFTW_MEASURE);
  }
  plan_ = plan;
  if (plan != nullptr && wisdom != nullptr && *wisdom != '\0') fftw_export_wisdom_to_filename(wisdom);
}

FftwRun::~FftwRun() {
  if (plan_ != nullptr) fftw_destroy_plan(static_cast<fftw_plan>(plan_));
}

void FftwRun::run() const { fftw_execute(static_cast<fftw_plan>(plan_)); }

}  // namespace zeb_bench

#else

namespace zeb_bench {

std::string fftw_version_text() { return ""; }
void fftw_use_threads(int) {}
FftwRun::FftwRun(const Problem&, double*, double*) {}
FftwRun::~FftwRun() = default;
void FftwRun::run() const {}

}  // namespace zeb_bench

#endif
