/*
 * Keeps one record per thread of the call it is making, and prints the recorded traces when the
 * process dies or a call hangs. note publishes a trace in the calling thread's Flight and landed
 * withdraws it; the signal handler, the sanitizer callback and the watchdog thread read the same
 * list through print_all. Changes to the list, to taken and to where happen under the mutex, while
 * trace, since and lines are atomics that note writes without it.
 */
#include "tests/fuzz/flight.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
#define ZEB_FUZZ_SANITIZED 1
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define ZEB_FUZZ_SANITIZED 1
#endif
#endif
#include <sanitizer/common_interface_defs.h>

namespace zeb_fuzz {
namespace {

using Clock = std::chrono::steady_clock;

struct Flight {
  std::atomic<const std::vector<std::string>*> trace{nullptr};
  std::atomic<int64_t> since{0};  // steady-clock nanoseconds
  std::atomic<size_t> lines{0};   // lines of the trace up to the call in flight
  std::string where;
  bool taken = false;
};

// The flights of all threads, reused as threads come and go.  Never
// destroyed: the watchdog runs until the process ends.
std::mutex& flights_lock() {
  static std::mutex* m = new std::mutex;
  return *m;
}
std::vector<Flight*>& flights() {
  static std::vector<Flight*>* v = new std::vector<Flight*>;
  return *v;
}
std::atomic<bool> g_printed{false};

// This thread's flight, given back when the thread ends.
struct Owner {
  Flight* f = nullptr;
  Owner() {
    std::lock_guard<std::mutex> lock(flights_lock());
    for (Flight* x : flights())
      if (!x->taken) f = x;
    if (!f) {
      f = new Flight;
      flights().push_back(f);
    }
    f->taken = true;
  }
  ~Owner() {
    std::lock_guard<std::mutex> lock(flights_lock());
    f->trace = nullptr;
    f->where.clear();
    f->taken = false;
  }
};

Flight& mine() {
  thread_local Owner owner;
  return *owner.f;
}

int64_t now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

void print_flight(const Flight& f, const char* why) {
  const std::vector<std::string>* t = f.trace.load();
  if (!t) return;
  std::fprintf(stderr, "\nFUZZ FAILURE (%s): %s in the last call below\nThe calls on this descriptor from its create:\n",
               f.where.c_str(), why);
  for (size_t i = 0; i < f.lines.load() && i < t->size(); ++i) std::fprintf(stderr, "  %s\n", (*t)[i].c_str());
  std::fflush(stderr);
}

// Prints every stream with a call in flight, once.
void print_all(const char* why) {
  // The first caller wins, so a death that reaches both on_death and on_signal gives one report.
  // No lock is taken here because the watchdog calls this while it holds the mutex.
  if (g_printed.exchange(true)) return;
  for (Flight* f : flights()) print_flight(*f, why);
}

void on_death() { print_all("the process died"); }

void on_signal(int sig) {
  print_all(sig == SIGSEGV ? "segmentation fault" : sig == SIGABRT ? "abort" : "fatal signal");
  // With the default action back, raising the signal again ends the process with that signal's own
  // status.
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

}  // namespace

void note(std::vector<std::string>& trace, const std::string& line) {
  trace.push_back(line);
  Flight& f = mine();
  // trace is stored last, so a reader that sees an idle thread turn busy also sees the new start
  // time and line count.
  f.since = now_ns();
  f.lines = trace.size();
  f.trace = &trace;
}

void landed() { mine().trace = nullptr; }

void name_stream(const std::string& where) {
  // mine() must come before the lock: on a thread's first use it builds an Owner, which takes the
  // same mutex.
  Flight& f = mine();
  std::lock_guard<std::mutex> lock(flights_lock());
  f.where = where;
}

void install_crash_report(double limit_seconds) {
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(sig, on_signal);
#ifdef ZEB_FUZZ_SANITIZED
  __sanitizer_set_death_callback(on_death);
#endif
  (void)on_death;
  std::thread([limit_seconds] {
    const int64_t limit = (int64_t)(limit_seconds * 1e9);
    for (;;) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      std::lock_guard<std::mutex> lock(flights_lock());
      for (Flight* f : flights())
        if (f->trace.load() && now_ns() - f->since.load() > limit) {
          print_all("a call did not return within the time limit");
          // _Exit runs no destructors or exit handlers, which could block on the call that hangs.
          std::_Exit(1);
        }
    }
  }).detach();
}

}  // namespace zeb_fuzz
