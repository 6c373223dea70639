// A team's calls on a loaded machine: this process and `--loaders` others,
// all pinned to the same processors, each loader computing the same
// problems on the same thread count without pause (with `--spin`, each
// loader a single thread that only spins: a busy process of any kind).  For each problem the
// time of every call on one thread and on the team, first with the loaders
// stopped, then with them running: the median, the 99th percentile and the
// worst call, and the team's median and worst call against those on one
// thread (a call on one thread, too, waits a time slice when preempted).  A
// member that loses its processor to another process shows here as a team
// median of milliseconds.  The idle row also gives the team's calls with
// every member run by the caller in turn (from inside an OpenMP region of
// the program's own, where the library forks no team): what a call costs
// when the load leaves the team one processor, the bound of its loaded
// median.
// Usage: parallel_loaded_team [--threads N] [--loaders K] [--spin] [--cores A,B,...] [--seconds S] problem ...
//   (problems as zeb_bench writes them; defaults: 4 threads, 2 loaders, the
//   first two processors this process may use, 1 second a side; the
//   processor class as ZEB_DEBUG_CPU_TYPE sets it)
#include <sched.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <omp.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/driver/problem.h"
#include "bench/driver/zeb_run.h"

namespace {

// Set in the process that runs under the pinned mask, so that the OpenMP
// runtime, which reads the mask as it loads, counts the two processors.
const char kPinnedMark[] = "ZEB_BENCH_LOADED_TEAM_PINNED";

struct Options {
  int threads = 4, loaders = 2;
  bool spin = false;
  std::vector<int> cores;
  double seconds = 1.0;
  std::vector<std::string> problems;
};

bool parse(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    const bool has_value = i + 1 < argc;
    if (!strcmp(argv[i], "--threads") && has_value) {
      o->threads = atoi(argv[++i]);
    } else if (!strcmp(argv[i], "--loaders") && has_value) {
      o->loaders = atoi(argv[++i]);
    } else if (!strcmp(argv[i], "--seconds") && has_value) {
      o->seconds = atof(argv[++i]);
    } else if (!strcmp(argv[i], "--spin")) {
      o->spin = true;
    } else if (!strcmp(argv[i], "--cores") && has_value) {
      for (const char* p = argv[++i]; *p;) {
        char* end = nullptr;
        const long c = strtol(p, &end, 10);
        if (end == p || c < 0 || c >= CPU_SETSIZE) return false;
        o->cores.push_back(static_cast<int>(c));
        p = *end == ',' ? end + 1 : end;
      }
    } else if (argv[i][0] == '-') {
      return false;
    } else {
      o->problems.push_back(argv[i]);
    }
  }
  return o->threads >= 1 && o->loaders >= 0 && o->seconds > 0 && !o->problems.empty();
}

// The processors: those asked, else the first two of the mask.
bool pick_cores(Options* o) {
  if (!o->cores.empty()) return true;
  cpu_set_t mask;
  if (sched_getaffinity(0, sizeof mask, &mask) != 0) return false;
  for (int c = 0; c < CPU_SETSIZE && o->cores.size() < 2; ++c)
    if (CPU_ISSET(c, &mask)) o->cores.push_back(c);
  return !o->cores.empty();
}

// Pins the process to the processors and starts the program again under
// that mask; returns only when it cannot.
void pin_and_restart(const Options& o, char** argv) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int c : o.cores) CPU_SET(c, &set);
  if (sched_setaffinity(0, sizeof set, &set) != 0) return;
  setenv(kPinnedMark, "1", 1);
  execv("/proc/self/exe", argv);
}

struct Case {
  zeb_bench::Problem p;
  std::vector<double> in, out;
  std::unique_ptr<zeb_bench::ZebRun> one, team;
};

bool prepare(const std::string& text, int threads, Case* c) {
  std::string reason;
  if (!zeb_bench::parse_problem(text, &c->p, &reason)) {
    printf("%-14s %s\n", text.c_str(), reason.c_str());
    return false;
  }
  const zeb_bench::Problem& p = c->p;
  const int64_t in_doubles = p.in_place ? std::max(p.input_doubles(), p.output_doubles()) : p.input_doubles();
  c->in.assign(static_cast<size_t>(p.count * in_doubles + 8), 0.0);
  c->out.assign(p.in_place ? 1 : static_cast<size_t>(p.count * p.output_doubles() + 8), 0.0);
  for (size_t i = 0; i < c->in.size(); ++i) c->in[i] = static_cast<double>(i % 977) / 977.0;
  c->one.reset(new zeb_bench::ZebRun(p, 1));
  c->team.reset(new zeb_bench::ZebRun(p, threads));
  if (c->one->status() != 0 || c->team->status() != 0) {
    printf("%-14s set-up answered %lld\n", text.c_str(), static_cast<long long>(c->one->status() | c->team->status()));
    return false;
  }
  return true;
}

// A loader: the problems on the team, one after the other, or a spin,
// until killed.
[[noreturn]] void load(const Options& o) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  for (volatile uint64_t spins = 0; o.spin;) spins = spins + 1;
  std::vector<std::unique_ptr<Case>> cases;
  for (const std::string& text : o.problems) {
    std::unique_ptr<Case> c(new Case);
    if (prepare(text, o.threads, c.get())) cases.push_back(std::move(c));
  }
  for (;;)
    for (const auto& c : cases) c->team->run(c->in.data(), c->out.data());
}

struct Spread {
  double median, p99, worst;  // ns
};

Spread spread(std::vector<double> t) {
  std::sort(t.begin(), t.end());
  return {t[t.size() / 2], t[t.size() * 99 / 100], t.back()};
}

// Every call's time, the one-thread and the team's calls in turns of about
// 50 ms, for `seconds` a side.
void time_calls(const Case& c, double seconds, Spread* one, Spread* team) {
  using clock = std::chrono::steady_clock;
  std::vector<double> times[2];
  const zeb_bench::ZebRun* runs[2] = {c.one.get(), c.team.get()};
  double* in = const_cast<double*>(c.in.data());
  double* out = const_cast<double*>(c.out.data());
  for (const zeb_bench::ZebRun* r : runs) r->run(in, out);
  double spent[2] = {0, 0};
  while (spent[0] < seconds * 1e9 || spent[1] < seconds * 1e9) {
    for (int k = 0; k < 2; ++k) {
      for (double turn = 0; turn < 5e7;) {
        const auto t0 = clock::now();
        runs[k]->run(in, out);
        const double ns = std::chrono::duration<double, std::nano>(clock::now() - t0).count();
        times[k].push_back(ns);
        turn += ns;
      }
      spent[k] = 0;
      for (double ns : times[k]) spent[k] += ns;
    }
  }
  *one = spread(times[0]);
  *team = spread(times[1]);
}

// The team's calls run by the caller alone: inside a region of two threads
// (with the library's dynamic adjustment on, its default), the other thread
// waiting at the region's end.
Spread alone(const Case& c, double seconds) {
  std::vector<double> times;
#pragma omp parallel num_threads(2)
  if (omp_get_thread_num() == 0) {
    using clock = std::chrono::steady_clock;
    double* in = const_cast<double*>(c.in.data());
    double* out = const_cast<double*>(c.out.data());
    c.team->run(in, out);
    for (double spent = 0; spent < seconds * 1e9;) {
      const auto t0 = clock::now();
      c.team->run(in, out);
      const double ns = std::chrono::duration<double, std::nano>(clock::now() - t0).count();
      times.push_back(ns);
      spent += ns;
    }
  }
  return spread(times);
}

void signal_all(const std::vector<pid_t>& pids, int sig) {
  for (pid_t pid : pids) kill(pid, sig);
}

void print_row(const char* text, int members, const char* state, const Spread& one, const Spread& team,
               const Spread* by_one) {
  printf("%-14s %4d %-7s %10.1f %10.1f %10.1f %10.1f %10.1f %10.1f %8.2f %8.2f", text, members, state, one.median / 1e3,
         one.p99 / 1e3, one.worst / 1e3, team.median / 1e3, team.p99 / 1e3, team.worst / 1e3,
         team.median / one.median, team.worst / one.worst);
  if (by_one) printf(" %10.1f %8.2f", by_one->median / 1e3, by_one->median / one.median);
  printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, &o) || !pick_cores(&o)) {
    fprintf(stderr,
            "usage: parallel_loaded_team [--threads N] [--loaders K] [--spin] [--cores A,B,...] [--seconds S] "
            "problem ...\n");
    return 2;
  }
  if (!getenv(kPinnedMark)) pin_and_restart(o, argv);
  // The loaders start before this process makes any thread: a fork copies
  // only the thread that calls it.
  std::vector<pid_t> loaders;
  for (int k = 0; k < o.loaders; ++k) {
    const pid_t pid = fork();
    if (pid == 0) load(o);
    if (pid > 0) loaders.push_back(pid);
  }
  signal_all(loaders, SIGSTOP);
  std::string cores;
  for (int c : o.cores) cores += (cores.empty() ? "" : ",") + std::to_string(c);
  printf("processors %s; %d %s; team of %d threads; times in us per call\n", cores.c_str(),
         static_cast<int>(loaders.size()), o.spin ? "spinning loaders" : "loaders", o.threads);
  printf("%-14s %4s %-7s %10s %10s %10s %10s %10s %10s %8s %8s %10s %8s\n", "problem", "team", "load", "1t median", "1t p99",
         "1t worst", "team med", "team p99", "team worst", "med/1t", "worst/1t", "alone med", "alone/1t");
  for (const std::string& text : o.problems) {
    Case c;
    if (!prepare(text, o.threads, &c)) continue;
    Spread idle_one, idle_team, one, team;
    time_calls(c, o.seconds, &idle_one, &idle_team);
    signal_all(loaders, SIGCONT);
    time_calls(c, o.seconds, &one, &team);
    signal_all(loaders, SIGSTOP);
    // Last, so that the region's threads, which spin a while after it,
    // disturb neither side.
    const Spread by_one = alone(c, o.seconds / 2);
    print_row(text.c_str(), c.team->plan_threads(), "idle", idle_one, idle_team, &by_one);
    print_row(text.c_str(), c.team->plan_threads(), "loaded", one, team, nullptr);
    fflush(stdout);
  }
  signal_all(loaders, SIGKILL);
  for (pid_t pid : loaders) waitpid(pid, nullptr, 0);
  return 0;
}
