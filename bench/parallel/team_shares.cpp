// Where a team's time on a batch goes: the library's call on N threads
// against the same shares run by one-thread descriptors, first all at once
// on a team of N, then one share alone on the calling thread.  When the
// shares at once take as long as the team's call, the cost is in the
// threads' sharing of caches and memory, not in the team or the split;
// when one share alone is much faster, the shares slow each other down.
// FFTW's rows do the same with its threaded plan and one-thread plans.
// Usage: parallel_team_shares [--threads N[,N...]] problem ...
//   (problems as zeb_bench writes them; the count a multiple of N)
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/driver/fftw_run.h"
#include "bench/driver/problem.h"
#include "bench/driver/zeb_run.h"
#include "bench/parallel/thread_list.h"
#include "bench/support/timing.h"
#include "service/service.h"

namespace {

using zeb_bench::CallTimes;

struct Team {
  std::vector<std::unique_ptr<zeb_bench::ZebRun>> shares;  // one descriptor per thread: no shared workspace
  double *in, *out;
  int64_t in_step, out_step;  // doubles between the shares' first transforms
};

int64_t share_body(void*, int64_t h, int64_t, void* arg) {
  const Team* t = static_cast<const Team*>(arg);
  return t->shares[h]->run(t->in + h * t->in_step, t->out + h * t->out_step);
}

// FFTW's one-thread plans, each planned on its own share.
int64_t fftw_share_body(void*, int64_t h, int64_t, void* arg) {
  static_cast<const std::vector<std::unique_ptr<zeb_bench::FftwRun>>*>(arg)->at(h)->run();
  return 0;
}

void row(const char* what, const std::string& text, int threads, CallTimes t) {
  printf("%-14s %2d threads %-16s min %10.0f ns  median %10.0f ns\n", text.c_str(), threads, what, t.min_ns,
         t.median_ns);
}

void run(const std::string& text, int threads) {
  zeb_bench::Problem p, s;
  std::string reason;
  if (!zeb_bench::parse_problem(text, &p, &reason) || p.count % threads != 0) {
    printf("%-14s not a batch whose count %d threads divide\n", text.c_str(), threads);
    return;
  }
  s = p;
  s.count = p.count / threads;
  const int64_t in_doubles = p.in_place ? std::max(p.input_doubles(), p.output_doubles()) : p.input_doubles();
  std::vector<double> in(p.count * in_doubles + 8), out(p.in_place ? 1 : p.count * p.output_doubles() + 8);
  for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<double>(i % 977) / 977.0;
  zeb_bench::ZebRun whole(p, threads);
  Team team{{}, in.data(), out.data(), s.count * in_doubles, p.in_place ? 0 : s.count * p.output_doubles()};
  int64_t status = whole.status();
  for (int h = 0; h < threads; ++h) {
    team.shares.emplace_back(new zeb_bench::ZebRun(s, 1));
    status |= team.shares.back()->status();
  }
  if (status != 0) {
    printf("%-14s set-up answered %lld\n", text.c_str(), static_cast<long long>(status));
    return;
  }
  const zeb_bench::ZebRun& share = *team.shares[0];
  CallTimes library, shares;
  zeb_bench::ns_per_call_in_turn([&] { whole.run(in.data(), out.data()); },
                                 [&] { ttl_parallel_syncable_dynamic_team(threads, share_body, &team); }, &library,
                                 &shares);
  row("library", text, threads, library);
  row("shares at once", text, threads, shares);
  row("one share alone", text, threads, zeb_bench::ns_per_call([&] { share.run(in.data(), out.data()); }));
  if (zeb_bench::fftw_version_text().empty()) return;
  zeb_bench::fftw_use_threads(threads);
  zeb_bench::FftwRun fftw_whole(p, in.data(), out.data());
  zeb_bench::fftw_use_threads(1);
  std::vector<std::unique_ptr<zeb_bench::FftwRun>> fftw_shares;
  for (int h = 0; h < threads; ++h)
    fftw_shares.emplace_back(new zeb_bench::FftwRun(s, team.in + h * team.in_step, team.out + h * team.out_step));
  zeb_bench::ns_per_call_in_turn([&] { fftw_whole.run(); },
                                 [&] { ttl_parallel_syncable_dynamic_team(threads, fftw_share_body, &fftw_shares); },
                                 &library, &shares);
  row("fftw library", text, threads, library);
  row("fftw at once", text, threads, shares);
  row("fftw one alone", text, threads, zeb_bench::ns_per_call([&] { fftw_shares[0]->run(); }));
}

}  // namespace

int main(int argc, char** argv) {
  int a = 1;
  const std::vector<int> threads = thread_list(argc, argv, &a);
  for (int t : threads)
    for (int i = a; i < argc; ++i) run(argv[i], t);
  return 0;
}
