// The benchmark driver: for each problem string (problem.h; the default set of
// docs/benchmarks.md when none is given) our time per call (minimum and median
// over blocks of calls), FFTW 3's time planned with FFTW_MEASURE in the same
// run when built with it (the two sides' blocks taken in turn), the ratio of
// the minima, our Mflop/s (5 N log2 N per complex transform, 2.5 per real one,
// over our minimum), our commit time and FFTW's plan time, both libraries'
// relative errors against the long-double reference, and our plan.  It asserts
// nothing; the usage text (kUsage) lists its options.  Every problem is checked
// before the first is timed: a malformed or unaddressable one ends the run with
// status 2, one whose arrays cannot be allocated with 1; so does a bad option
// (2), in one line that names it before the usage.
#include <cpuid.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/driver/accuracy.h"
#include "bench/driver/fftw_run.h"
#include "bench/driver/problem.h"
#include "bench/driver/transpose_run.h"
#include "bench/driver/zeb_run.h"
#include "bench/support/timing.h"
#include "service/cpu.h"
#include "service/platform.h"
#include "service/service.h"
#include "tests/support/reference_dft.h"

namespace {

using namespace zeb_bench;

const char kUsage[] =
    "usage: zeb_bench [--threads N[,N...]] [--set NAME] [--all-classes] [--unordered] [--csv] [--no-header] [--help]\n"
    "                 [problem ...]\n"
    "  --threads N[,N...]  both libraries' thread counts (default 1); a list gives one table per count;\n"
    "                      default in the list leaves ours to the library and gives FFTW as many as our\n"
    "                      plan runs on: --threads 1,2,4,8,default\n"
    "  --set NAME          a set of problems, run before any named: default (20 problems, what runs\n"
    "                      without problems; docs/benchmarks.md lists them) or short (42 batches of\n"
    "                      10000 short transforms:\n"
    "                      ocf2*10000 to ocf64*10000, orf8*10000 to orf100*10000)\n"
    "  --all-classes       the table at every processor class this machine has, each in a process of its\n"
    "                      own with ZEB_DEBUG_CPU_TYPE set (the class is fixed once per process)\n"
    "  --unordered         our complex transforms with DFTI_ORDER_UNORDERED output (our error shows -)\n"
    "  --csv               the table as comma-separated values, one header line, for tools\n"
    "                      (bench/plot_ratios.py of the source tree draws it; no install holds it)\n"
    "  --no-header         no header line (how --all-classes runs its children after the first)\n"
    "  --help              this text\n"
    "problems (without any and without --set, the default set):\n"
    "  [i|o][c|r|s][f|b]<length>[x<length>...][*<count>]\n"
    "      in place or out of place; complex, real or complex on split storage; forward or backward;\n"
    "      lengths outermost first; a batch count after *: icf1024 ocb64*10000 orf65536 ocf64x64 osf1000\n"
    "  t[c|r][i|o]<rows>x<cols>\n"
    "      a matrix transposition against memcpy, complex or real, in place (complex only) or out of\n"
    "      place: tci4096x4096 tco1000x3000\n"
    "environment: ZEB_BENCH_FFTW_WISDOM=<file> keeps FFTW's plans between runs,\n"
    "  ZEB_BENCH_FFTW_TIMELIMIT=<seconds> bounds FFTW's planning; ZEB_DEBUG_CPU_TYPE, ZEB_CBWR choose our class\n";

// A --threads entry that leaves our thread count to the library.
constexpr int kLibraryDefault = 0;

struct Options {
  std::vector<int> threads{1};  // counts, or kLibraryDefault
  bool all_classes = false;
  bool unordered = false;
  bool csv = false;
  bool header = true;
  bool help = false;
  std::vector<std::string> set;  // --set's problems
  std::vector<std::string> problems;
};

// The thread counts of --threads: numbers from 1 up, or "default".
bool parse_threads(const char* list, std::vector<int>* threads) {
  threads->clear();
  for (const char* t = list;;) {
    const char* comma = std::strchr(t, ',');
    const std::string item(t, comma ? comma : t + std::strlen(t));
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(item.c_str(), &end, 10);
    if (item == "default") threads->push_back(kLibraryDefault);
    else if (!item.empty() && std::isdigit(static_cast<unsigned char>(item[0])) && *end == '\0' && errno == 0 &&
             n >= 1 && n <= INT_MAX)
      threads->push_back(static_cast<int>(n));
    else
      return false;
    if (!comma) return true;
    t = comma + 1;
  }
}

// False with a line that names the option at fault.
bool parse_options(int argc, char** argv, Options* o, std::string* error) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      o->help = true;
    } else if (a == "--csv") {
      o->csv = true;
    } else if (a == "--no-header") {
      o->header = false;
    } else if (a == "--all-classes") {
      o->all_classes = true;
    } else if (a == "--unordered") {
      o->unordered = true;
    } else if (a == "--threads") {
      if (i + 1 == argc) {
        *error = "--threads needs a list of thread counts, e.g. --threads 1,2,4,8,default";
        return false;
      }
      if (!parse_threads(argv[++i], &o->threads)) {
        *error = "--threads " + std::string(argv[i]) + ": each count is a number from 1 to " +
                 std::to_string(INT_MAX) + " or default, joined by commas";
        return false;
      }
    } else if (a == "--set") {
      if (i + 1 == argc) {
        *error = "--set needs a set's name: default or short";
        return false;
      }
      if (!named_set(argv[++i], &o->set)) {
        *error = "--set " + std::string(argv[i]) + ": not a set of zeb_bench (default or short)";
        return false;
      }
    } else if (a.rfind("-", 0) == 0) {
      *error = a + ": not an option of zeb_bench";
      return false;
    } else {
      o->problems.push_back(a);
    }
  }
  o->problems.insert(o->problems.begin(), o->set.begin(), o->set.end());
  if (o->problems.empty()) o->problems = default_problems();
  return true;
}

// Arrays aligned for every class's vectors, and for FFTW's.
struct Buffer {
  explicit Buffer(int64_t doubles)
      : data(static_cast<double*>(std::aligned_alloc(64, static_cast<size_t>((doubles * 8 + 63) / 64 * 64)))) {
    if (data == nullptr) throw std::bad_alloc();
  }
  ~Buffer() { std::free(data); }
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  double* data;
};

// The arrays of one problem's run: ours (out unused in place) and, for
// FFTW's out-of-place real backward plans, which may use their input as
// scratch, an input of FFTW's own, so that our calls, taken in turn with
// theirs, never read what FFTW left there.
struct Arrays {
  explicit Arrays(const Problem& p)
      : doubles(p.count * (p.in_place ? std::max(p.input_doubles(), p.output_doubles()) : p.input_doubles())),
        fftw_scribbles(p.real && !p.forward && !p.in_place),
        in(doubles),
        out(p.in_place ? 1 : p.count * p.output_doubles()),
        fftw_in(fftw_scribbles ? doubles : 1) {}
  int64_t doubles;
  bool fftw_scribbles;
  Buffer in, out, fftw_in;
};

// Whether a problem's arrays can be had, asked before the table starts; the
// input's copy is a vector of the same size.
bool allocatable(const std::string& text) {
  try {
    if (is_transposition(text)) {
      const int64_t doubles = transposition_doubles(text);
      Buffer a(doubles), b(doubles), input(doubles);
    } else {
      Problem p;
      std::string reason;
      parse_problem(text, &p, &reason);
      Arrays arrays(p);
      Buffer input(p.count * p.input_doubles());
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

double microseconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

// A number of the table, or "-" for one not measured.
std::string shown(const char* format, double value) {
  if (std::isnan(value)) return "-";
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

const char* const kClassNames[] = {"SSE2", "SSE3", "SSSE3", "SSE4.2", "AVX", "AVX2"};

std::string processor_vendor() {
  unsigned r[4] = {};
  __get_cpuid(0, &r[0], &r[1], &r[2], &r[3]);
  char v[13] = {};
  std::memcpy(v, &r[1], 4);
  std::memcpy(v + 4, &r[3], 4);
  std::memcpy(v + 8, &r[2], 4);
  return v;
}

// The processor's brand string (CPUID 0x80000002 to 0x80000004), or its
// vendor where it has none.
std::string processor_name() {
  unsigned r[12] = {};
  if (__get_cpuid_max(0x80000000u, nullptr) < 0x80000004u) return processor_vendor();
  for (unsigned i = 0; i < 3; ++i) __get_cpuid(0x80000002u + i, &r[4 * i], &r[4 * i + 1], &r[4 * i + 2], &r[4 * i + 3]);
  std::string name(reinterpret_cast<const char*>(r), sizeof r);
  name.resize(std::strlen(name.c_str()));
  const size_t first = name.find_first_not_of(' '), last = name.find_last_not_of(' ');
  return first == std::string::npos ? processor_vendor() : name.substr(first, last - first + 1);
}

// The run's start, in UTC.
std::string run_date() {
  static const std::string date = [] {
    const std::time_t now = std::time(nullptr);
    std::tm utc;
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", gmtime_r(&now, &utc));
    return std::string(text);
  }();
  return date;
}

// Why the class in force is the one the library took (service/cpu.cpp).
std::string class_reason(int cls) {
  const char* forced = std::getenv("ZEB_DEBUG_CPU_TYPE");
  if (forced != nullptr && *forced && zeb_serv_parse_cpu_override(forced) == cls)
    return std::string("forced by ZEB_DEBUG_CPU_TYPE=") + forced;
  const std::string vendor = processor_vendor();
  const std::string expected = zeb_serv_platform_expected_vendor();
  if (!zeb_serv_vendor_is_expected())
    return expected.empty() ? "the build expects no vendor (ZEB_EXPECTED_CPU_VENDOR empty), so class 0 on " + vendor
                            : "the vendor " + vendor + " is not the build's " + expected + ", so class 0";
  const int detected = zeb_serv_detect_cpu_class();
  const char* branch = std::getenv("ZEB_CBWR");
  if (cls < detected && branch != nullptr)
    return "detected " + std::string(kClassNames[detected]) + " on " + vendor + ", capped by ZEB_CBWR=" + branch;
  return "detected by CPUID on " + vendor + ", the vendor the build expects";
}

const char kCsvHeader[] =
    "date,processor,fftw,class,threads,zeb_threads,fftw_threads,problem,zeb_min_ns,zeb_median_ns,fftw_min_ns,"
    "fftw_median_ns,"
    "zeb_per_fftw,mflops,zeb_commit_us,fftw_plan_us,fftw_err,zeb_err,plan";

// FFTW's build as the CSV names it.
std::string fftw_build() {
  const std::string fftw = fftw_version_text();
  return fftw.empty() ? "none" : fftw;
}

// A table's thread count: what --threads asked, and the most threads the
// library gives one transform in this process (the cores it may use with
// dynamic adjustment on, or the environment's count), which a commit
// without DFTI_THREAD_CAP starts from and no team outgrows.
struct Threads {
  int asked;
  int library_default;
  int count() const { return asked == kLibraryDefault ? library_default : asked; }
  std::string text() const { return asked == kLibraryDefault ? "default" : std::to_string(asked); }
};

void print_header(const Threads& threads, bool csv) {
  if (csv) {
    std::printf("%s\n", kCsvHeader);
    return;
  }
  const std::string fftw = fftw_version_text();
  const int cls = zeb_serv_cpu_type();
  std::string count = "threads " + threads.text();
  // A count above the library's leaves FFTW with more threads than ours.
  const int most = threads.library_default;
  if (threads.asked == kLibraryDefault)
    count += " (ours as many as each commit without DFTI_THREAD_CAP takes, at most " + std::to_string(most) +
             "; FFTW's as many as our plan runs on)";
  else if (most < threads.asked)
    count += " (ours at most " + std::to_string(most) + ", the library's limit in this process; FFTW's " +
             threads.text() + ")";
  std::printf("%s, %s\n", processor_name().c_str(), run_date().c_str());
  const std::string peer =
      fftw.empty() ? "built without FFTW: its columns show -" : fftw + " with FFTW_MEASURE in the same run";
  std::printf("processor class %d (%s: %s), %s; %s\n", cls, kClassNames[cls], class_reason(cls).c_str(),
              count.c_str(), peer.c_str());
  std::printf("times in ns per call (one call computes the whole batch), minimum and median of blocks of calls;\n"
              "zeb/fftw is the ratio of the minima (the blocks least disturbed by the machine), below 1 when we are "
              "faster;\nthreads: ours/FFTW's, the counts the two run on; "
              "commit and plan: our create, set and commit, FFTW's FFTW_MEASURE planning, in us; errors "
              "relative RMS against the long-double reference\n");
  std::printf("%-14s %7s %11s %11s %11s %11s %8s %9s %10s %10s %9s %9s  %s\n", "problem", "threads", "zeb min",
              "zeb median", "fftw min", "fftw median", "zeb/fftw", "Mflop/s", "commit us", "plan us", "fftw err",
              "rel err", "plan");
}

void run_problem(const std::string& text, const Options& o, const Threads& threads) {
  Problem p;
  std::string reason;
  parse_problem(text, &p, &reason);  // checked before the run
  Arrays arrays(p);
  double *in = arrays.in.data, *out = arrays.out.data, *fftw_in = arrays.fftw_in.data;
  const std::vector<double> input = random_input(p);
  auto load = [&] { std::memcpy(in, input.data(), input.size() * sizeof(double)); };

  const bool unordered = o.unordered && !p.real;
  const auto commit_start = std::chrono::steady_clock::now();
  ZebRun zeb(p, threads.asked, unordered);
  const double commit_us = microseconds_since(commit_start);
  if (zeb.status() != 0) {
    std::printf(o.csv ? "# %s: our set-up or commit answered %lld\n" : "%-14s our set-up or commit answered %lld\n",
                text.c_str(), static_cast<long long>(zeb.status()));
    return;
  }
  // Left to the library, FFTW gets as many threads as our plan runs on.
  const int zeb_threads = zeb.plan_threads();
  const int fftw_threads = threads.asked == kLibraryDefault ? zeb_threads : threads.asked;
  fftw_use_threads(fftw_threads);
  load();
  const int64_t status = zeb.run(in, out);
  const double error = status == 0 && !unordered ? relative_error(p, input, p.in_place ? in : out) : NAN;
  // FFTW plans first (planning overwrites the arrays), so both are timed in turn.
  const auto ours_run = [&] { zeb.run(in, out); };
  CallTimes ours, theirs{NAN, NAN};
  std::unique_ptr<FftwRun> fftw;
  const bool with_fftw = !fftw_version_text().empty();
  const auto plan_start = std::chrono::steady_clock::now();
  if (with_fftw) fftw.reset(new FftwRun(p, arrays.fftw_scribbles ? fftw_in : in, out));
  const double plan_us = fftw && fftw->planned() ? microseconds_since(plan_start) : NAN;
  const auto load_fftw = [&] {
    if (arrays.fftw_scribbles) std::memcpy(fftw_in, input.data(), input.size() * sizeof(double));
    else load();
  };
  // FFTW's error from one call on the same input, before the timing.
  double fftw_error = NAN;
  if (fftw && fftw->planned()) {
    load_fftw();
    fftw->run();
    fftw_error = relative_error(p, input, p.in_place ? in : out);
  }
  load();
  if (arrays.fftw_scribbles) std::memcpy(fftw_in, input.data(), input.size() * sizeof(double));
  if (fftw && fftw->planned())
    ns_per_call_in_turn(ours_run, [&] { fftw->run(); }, &ours, &theirs);
  else
    ours = ns_per_call(ours_run);
  const std::string err = status != 0 ? "status " + std::to_string(status) : shown("%.1e", error);
  // Without FFTW the ratio says why it is missing.
  const std::string ratio = with_fftw ? shown("%.3f", ours.min_ns / theirs.min_ns) : "no FFTW";
  const std::string cells[] = {shown("%.0f", ours.min_ns), shown("%.0f", ours.median_ns), shown("%.0f", theirs.min_ns),
                               shown("%.0f", theirs.median_ns), ratio,
                               shown("%.0f", p.flops() / ours.min_ns * 1e3), shown("%.0f", commit_us),
                               shown("%.0f", plan_us), shown("%.1e", fftw_error), err};
  if (o.csv) {
    std::printf("%s,\"%s\",%s,%d,%s,%d,%d,%s", run_date().c_str(), processor_name().c_str(), fftw_build().c_str(),
                zeb_serv_cpu_type(), threads.text().c_str(), zeb_threads, fftw_threads, text.c_str());
    for (const std::string& c : cells) std::printf(",%s", c.c_str());
    std::printf(",\"%s\"\n", zeb.plan().c_str());
  } else {
    const std::string counts = std::to_string(zeb_threads) + "/" + std::to_string(fftw_threads);
    std::printf("%-14s %7s %11s %11s %11s %11s %8s %9s %10s %10s %9s %9s  %s\n", text.c_str(), counts.c_str(),
                cells[0].c_str(), cells[1].c_str(), cells[2].c_str(), cells[3].c_str(), cells[4].c_str(),
                cells[5].c_str(), cells[6].c_str(), cells[7].c_str(), cells[8].c_str(), cells[9].c_str(),
                zeb.plan().c_str());
  }
  std::fflush(stdout);
}

// This program again, without --all-classes, once per class the machine has.
int run_every_class(int argc, char** argv, bool csv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i)
    if (std::strcmp(argv[i], "--all-classes") != 0) args.push_back(argv[i]);
  static char no_header[] = "--no-header";
  args.push_back(nullptr);
  int worst = 0;
  for (int k = 0; zeb_test::machine_supports_class(k); ++k) {
    // One CSV table: the first child's header only.
    if (csv && k == 1) args.insert(args.end() - 1, no_header);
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
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) worst = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    if (worst != 0) return worst;
    if (!csv) std::printf("\n");
  }
  return worst;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::string error;
  if (!parse_options(argc, argv, &o, &error)) {
    std::fprintf(stderr, "zeb_bench: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  if (o.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // A bad problem ends the run before anything is timed, in one line; so
  // does one whose arrays cannot be had.
  for (const std::string& text : o.problems) {
    Problem p;
    std::string reason = "not a transposition: t[c|r][i|o]<rows>x<cols>, in place complex only, at most 2^40 elements";
    if (!(is_transposition(text) ? transposition_valid(text) : parse_problem(text, &p, &reason))) {
      std::fprintf(stderr, "zeb_bench: %s: %s\n", text.c_str(), reason.c_str());
      return 2;
    }
    if (!allocatable(text)) {
      std::fprintf(stderr, "zeb_bench: %s: its arrays cannot be allocated\n", text.c_str());
      return 1;
    }
  }
  if (o.all_classes) return run_every_class(argc, argv, o.csv);
  // The library's one-time start-up (processor and core probes, thread
  // environment) is left out of the first problem's commit time.
  dfti_descriptor* warm = nullptr;
  if (dfti_create_descriptor_1d_double(&warm, DFTI_COMPLEX_DOMAIN, int64_t{2}) == 0) dfti_commit_descriptor(warm);
  dfti_free_descriptor(&warm);
  const int library_default = zeb_serv_domain_max_threads(ZEB_SERV_DOMAIN_FFT);
  // Freed memory stays with the process: neither library pays for the other's
  // (or its own) returns to the system between calls.
  mallopt(M_TRIM_THRESHOLD, INT_MAX);
  mallopt(M_MMAP_MAX, 0);
  for (size_t i = 0; i < o.threads.size(); ++i) {
    const Threads threads{o.threads[i], library_default};
    if (i > 0 && !o.csv) std::printf("\n");
    if (o.header && (i == 0 || !o.csv)) print_header(threads, o.csv);
    for (const std::string& text : o.problems) {
      try {
        if (is_transposition(text))
          run_transposition(text, threads.count());
        else
          run_problem(text, o, threads);
      } catch (const std::bad_alloc&) {
        std::fflush(stdout);
        std::fprintf(stderr, "zeb_bench: %s: its arrays cannot be allocated\n", text.c_str());
        return 1;
      }
    }
  }
  return 0;
}
