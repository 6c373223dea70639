// The randomized test of the public interface.
//
//   fuzz_interface [--seed X] [--calls N] [--seconds S] [--threads T]
//                  [--big] [--max-mib M]
//
// Runs a seeded stream of calls (--calls, default 20000 or ZEB_FUZZ_CALLS;
// --seconds bounds the time as well, and alone runs until it ends) and
// prints the calls made by entry point.  With --threads T, T streams run at once on their own
// descriptors for half of the budget, then rounds of T callers share one
// committed descriptor.  --big adds lengths whose commit takes gigabytes;
// layouts whose arrays exceed --max-mib (default 16) are not computed.
// The process exits 0 when every check passed (no team member's thread
// buffer request went past its lent slice among them), 1 on the first
// failure, 77 when the processor class forced by ZEB_DEBUG_CPU_TYPE is not
// available.
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "service/lent_slice.h"
#include "tests/fuzz/flight.h"
#include "tests/fuzz/session.h"
#include "tests/fuzz/shared_round.h"
#include "tests/support/reference_dft.h"

// Hooks read by the sanitizer runtimes when the test is built with them
// (exported: the runtimes are shared libraries that look them up).
// Huge lengths make the library ask for more memory than exists; it must
// answer 1, which needs the allocator to return null instead of aborting.
#define ZEB_FUZZ_HOOK extern "C" __attribute__((visibility("default"))) const char*
ZEB_FUZZ_HOOK __asan_default_options() { return "allocator_may_return_null=1"; }
// An undefined-behaviour report ends in abort(), whose handler prints the
// calls that led to it (the runtime's own exit calls no hook).
ZEB_FUZZ_HOOK __ubsan_default_options() { return "abort_on_error=1:print_stacktrace=1"; }

namespace {

using Clock = std::chrono::steady_clock;

bool parse(int argc, char** argv, zeb_fuzz::Options& o) {
  bool calls_given = false;
  if (const char* budget = std::getenv("ZEB_FUZZ_CALLS")) o.calls = std::strtoull(budget, nullptr, 0);
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    if (a == "--big") {
      o.big = true;
      continue;
    }
    if (!v) return false;
    ++i;
    if (a == "--seed") o.seed = std::strtoull(v, nullptr, 0);
    else if (a == "--calls") o.calls = std::strtoull(v, nullptr, 0), calls_given = true;
    else if (a == "--seconds") o.seconds = std::strtod(v, nullptr);
    else if (a == "--threads") o.threads = std::atoi(v);
    else if (a == "--max-mib") o.max_array_bytes = std::strtoll(v, nullptr, 0) << 20;
    else return false;
  }
  if (o.seconds > 0 && !calls_given) o.calls = UINT64_MAX;
  return o.threads >= 0;
}

// Budget of one phase: calls and time.
struct Budget {
  uint64_t calls;
  Clock::time_point end;
  bool open(uint64_t done) const { return done < calls && Clock::now() < end; }
};

uint64_t stream_seed(uint64_t seed, int k) { return seed + 0x9e3779b97f4a7c15ull * (uint64_t)(k + 1); }

bool run_stream(const zeb_fuzz::Options& o, uint64_t seed, const std::string& name, const Budget& b,
                std::atomic<uint64_t>& done, zeb_fuzz::Counts& counts) {
  zeb_fuzz::Session s(o, seed, name, counts);
  uint64_t mine = 0;
  while (b.open(done.load()) && !zeb_fuzz::failed()) {
    if (!s.step()) return false;
    done += counts.total() - mine;
    mine = counts.total();
  }
  return !zeb_fuzz::failed();
}

}  // namespace

int main(int argc, char** argv) {
  const int cls = zeb_test::forced_class();
  if (cls >= 0 && cls <= 5 && !zeb_test::machine_supports_class(cls)) {
    std::printf("processor class %d is not supported on this machine: skipped\n", cls);
    return 77;
  }
  zeb_fuzz::Options o;
  if (!parse(argc, argv, o)) {
    std::fprintf(stderr, "usage: %s [--seed X] [--calls N] [--seconds S] [--threads T] "
                 "[--big] [--max-mib M]\n", argv[0]);
    return 2;
  }
  zeb_fuzz::install_crash_report(120);
  std::printf("fuzz_interface: seed 0x%" PRIx64 ", %d threads\n", o.seed, o.threads);
  std::fflush(stdout);
  const Clock::time_point start = Clock::now();
  const Clock::duration limit = o.seconds > 0 ? std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(o.seconds))
                                              : Clock::duration::max() / 2;
  zeb_fuzz::Counts total;
  std::atomic<uint64_t> done{0};
  if (o.threads == 0) {
    run_stream(o, o.seed, "one stream", {o.calls, start + limit}, done, total);
  } else {
    // Half of the budget: independent streams at once.
    const Budget half{o.calls / 2, start + limit / 2};
    std::vector<zeb_fuzz::Counts> counts(o.threads);
    std::vector<std::thread> team;
    for (int k = 0; k < o.threads; ++k)
      team.emplace_back([&, k] {
        const uint64_t seed = stream_seed(o.seed, k);
        char name[64];
        std::snprintf(name, sizeof name, "stream %d of %d", k, o.threads);
        run_stream(o, seed, name, half, done, counts[k]);
      });
    for (std::thread& t : team) t.join();
    for (const zeb_fuzz::Counts& c : counts) total.add(c);
    // The rest: callers sharing one descriptor.
    const Budget rest{o.calls, start + limit};
    zeb_fuzz::Rng rng(o.seed ^ 0x5ba7ed);
    while (rest.open(total.total()) && !zeb_fuzz::failed()) zeb_fuzz::shared_round(rng, o.threads, total);
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // The shared rounds' computes too: no request may pass a lent slice.
  if (const uint64_t misses = zeb_serv_lent_misses())
    zeb_fuzz::report_failure("the whole run", {}, std::to_string(misses) + " thread buffer request(s) a lent slice "
                                                  "could not hold went to the allocator");
  std::printf("%s\n%.1f s\n", total.text().c_str(), seconds);
  const bool ok = !zeb_fuzz::failed();
  std::printf("fuzz_interface: %s\n", ok ? "passed" : "FAILED");
  return ok ? 0 : 1;
}
