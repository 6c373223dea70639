// The benchmark driver: for each problem string (problem.h; the README's set
// when none is given) our time per call (minimum and median over blocks of
// calls), FFTW 3's time planned with FFTW_MEASURE in the same run when built
// with it (the two sides' blocks taken in turn), their ratio, our Mflop/s
// (5 N log2 N per complex transform, 2.5 per real one, over our minimum),
// our relative error against the long-double reference, and our plan.  It
// asserts nothing.
//   zeb_bench [--threads N[,N...]] [--all-classes] [--unordered] [problem ...]
// --threads N   both libraries' thread counts (default 1); a list gives one
//               table per count
// --unordered   our complex transforms with DFTI_ORDER_UNORDERED output (the
//               error column then shows "-": the output is permuted)
// --all-classes the table at every processor class this machine has, each in
//               a process of its own: the class is fixed once per process
// Problems t[c|r][i|o]<rows>x<cols> time a transposition against memcpy
// (transpose_run.h).  ZEB_BENCH_FFTW_WISDOM=<file> keeps FFTW's plans between
// runs and ZEB_BENCH_FFTW_TIMELIMIT=<seconds> bounds FFTW's planning
// (fftw_run.cpp).
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/driver/accuracy.h"
#include "bench/driver/fftw_run.h"
#include "bench/driver/problem.h"
#include "bench/driver/transpose_run.h"
#include "bench/driver/zeb_run.h"
#include "bench/support/timing.h"
#include "service/service.h"
#include "tests/support/reference_dft.h"

namespace {

using namespace zeb_bench;

struct Options {
  std::vector<int> threads{1};
  bool all_classes = false;
  bool unordered = false;
  std::vector<std::string> problems;
};

bool parse_options(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--all-classes") {
      o->all_classes = true;
    } else if (a == "--unordered") {
      o->unordered = true;
    } else if (a == "--threads" && i + 1 < argc) {
      o->threads.clear();
      for (const char* t = argv[++i]; *t;) {
        char* end = nullptr;
        const long n = std::strtol(t, &end, 10);
        if (end == t || n < 1 || n > INT_MAX || (*end && *end != ',')) return false;
        o->threads.push_back(static_cast<int>(n));
        t = *end ? end + 1 : end;
      }
      if (o->threads.empty()) return false;
    } else if (a.rfind("--", 0) == 0) {
      return false;
    } else {
      o->problems.push_back(a);
    }
  }
  if (o->problems.empty()) o->problems = default_problems();
  return true;
}

// Arrays aligned for every class's vectors, and for FFTW's.
struct Buffer {
  explicit Buffer(int64_t doubles)
      : data(static_cast<double*>(std::aligned_alloc(64, static_cast<size_t>((doubles * 8 + 63) / 64 * 64)))) {}
  ~Buffer() { std::free(data); }
  double* data;
};

// A number of the table, or "-" for one not measured.
std::string shown(const char* format, double value) {
  if (std::isnan(value)) return "-";
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

void print_header(int threads) {
  const std::string fftw = fftw_version_text();
  std::printf("processor class %d, threads %d; %s\n", zeb_serv_cpu_type(), threads,
              fftw.empty() ? "built without FFTW" : (fftw + " with FFTW_MEASURE in the same run").c_str());
  std::printf("times in ns per call (one call computes the whole batch), minimum and median of blocks of calls\n");
  std::printf("%-14s %11s %11s %11s %11s %8s %9s %9s  %s\n", "problem", "zeb min", "zeb median", "fftw min",
              "fftw median", "zeb/fftw", "Mflop/s", "rel err", "plan");
}

void run_problem(const std::string& text, const Options& o, int threads) {
  Problem p;
  std::string reason;
  if (!parse_problem(text, &p, &reason)) {
    std::printf("%-14s %s\n", text.c_str(), reason.c_str());
    return;
  }
  const int64_t in_doubles = p.count * (p.in_place ? std::max(p.input_doubles(), p.output_doubles()) : p.input_doubles());
  Buffer in(in_doubles), out(p.in_place ? 1 : p.count * p.output_doubles());
  const std::vector<double> input = random_input(p);
  auto load = [&] { std::memcpy(in.data, input.data(), input.size() * sizeof(double)); };

  const bool unordered = o.unordered && !p.real;
  ZebRun zeb(p, threads, unordered);
  if (zeb.status() != 0) {
    std::printf("%-14s our set-up or commit answered %lld\n", text.c_str(), static_cast<long long>(zeb.status()));
    return;
  }
  load();
  const int64_t status = zeb.run(in.data, out.data);
  const double error = status == 0 && !unordered ? relative_error(p, input, p.in_place ? in.data : out.data) : NAN;
  // FFTW plans first (planning overwrites the arrays), so both are timed in turn.
  const auto ours_run = [&] { zeb.run(in.data, out.data); };
  CallTimes ours, theirs{NAN, NAN};
  std::unique_ptr<FftwRun> fftw;
  // FFTW's out-of-place real backward plans may use their input as scratch:
  // they get an input of their own, so that our calls, taken in turn with
  // theirs, never read what FFTW left there.
  const bool fftw_scribbles = p.real && !p.forward && !p.in_place;
  Buffer fftw_in(fftw_scribbles ? in_doubles : 1);
  if (!fftw_version_text().empty()) fftw.reset(new FftwRun(p, fftw_scribbles ? fftw_in.data : in.data, out.data));
  load();
  if (fftw_scribbles) std::memcpy(fftw_in.data, input.data(), input.size() * sizeof(double));
  if (fftw && fftw->planned())
    ns_per_call_in_turn(ours_run, [&] { fftw->run(); }, &ours, &theirs);
  else
    ours = ns_per_call(ours_run);
  const std::string err = status != 0 ? "status " + std::to_string(status) : shown("%.1e", error);
  std::printf("%-14s %11s %11s %11s %11s %8s %9s %9s  %s\n", text.c_str(), shown("%.0f", ours.min_ns).c_str(),
              shown("%.0f", ours.median_ns).c_str(), shown("%.0f", theirs.min_ns).c_str(),
              shown("%.0f", theirs.median_ns).c_str(), shown("%.2f", ours.min_ns / theirs.min_ns).c_str(),
              shown("%.0f", p.flops() / ours.min_ns * 1e3).c_str(), err.c_str(),
              zeb.plan().c_str());
  std::fflush(stdout);
}

// This program again, without --all-classes, once per class the machine has.
int run_every_class(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i)
    if (std::strcmp(argv[i], "--all-classes") != 0) args.push_back(argv[i]);
  args.push_back(nullptr);
  int worst = 0;
  for (int k = 0; zeb_test::machine_supports_class(k); ++k) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0) return 1;
    if (child == 0) {
      setenv("ZEB_DEBUG_CPU_TYPE", std::to_string(k).c_str(), 1);
      execv("/proc/self/exe", args.data());
      std::perror("zeb_bench: exec");
      _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) worst = 1;
    std::printf("\n");
  }
  return worst;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse_options(argc, argv, &o)) {
    std::fprintf(stderr, "usage: %s [--threads N[,N...]] [--all-classes] [--unordered] [problem ...]\n"
                         "  problem: [i|o][c|r][f|b]<length>[x<length>...][*<count>], e.g. icf1024 ocb64*10000 orf65536\n"
                         "           or a transposition t[c|r][i|o]<rows>x<cols>, e.g. tci4096x4096 tco1000x3000\n",
                 argv[0]);
    return 2;
  }
  if (o.all_classes) return run_every_class(argc, argv);
  // Freed memory stays with the process: neither library pays for the other's
  // (or its own) returns to the system between calls.
  mallopt(M_TRIM_THRESHOLD, INT_MAX);
  mallopt(M_MMAP_MAX, 0);
  for (size_t i = 0; i < o.threads.size(); ++i) {
    if (i > 0) std::printf("\n");
    fftw_use_threads(o.threads[i]);
    print_header(o.threads[i]);
    for (const std::string& text : o.problems) {
      if (is_transposition(text))
        run_transposition(text, o.threads[i]);
      else
        run_problem(text, o, o.threads[i]);
    }
  }
  return 0;
}
