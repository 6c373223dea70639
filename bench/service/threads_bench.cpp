// Cost of the service layer's work buffers and thread teams: a thread
// buffer taken and given back in steady state against a header block and the
// C library's malloc, and a team of each size running an empty body.
// Usage: service_threads_bench
#include <stdio.h>
#include <stdlib.h>

#include <chrono>
#include <functional>

#include "service/service.h"

namespace {

double nanoseconds_per_call(const std::function<void()>& call, int reps) {
  call();  // warm up
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < reps; ++i) call();
  const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
  return elapsed.count() / reps;
}

int64_t empty_body(int64_t, int64_t, void*) { return 0; }

}  // namespace

int main() {
  const uint64_t bytes = 1 << 18;
  const int reps = 1000000;
  printf("buffer of %llu bytes, aligned to 256 (ns per take and give back)\n", (unsigned long long)bytes);
  printf("  thread buffer  %8.1f\n", nanoseconds_per_call([&] {
           zeb_serv_thread_buffer_free(zeb_serv_thread_buffer_alloc(bytes, 256));
         }, reps));
  printf("  header block   %8.1f\n", nanoseconds_per_call([&] {
           zeb_serv_free(zeb_serv_malloc(bytes, 256));
         }, reps));
  printf("  C malloc       %8.1f\n", nanoseconds_per_call([&] {
           void* volatile p = malloc(bytes);
           free(p);
         }, reps));

  const int32_t policy = zeb_serv_domain_max_threads(2);
  printf("team of n threads, empty body (us per call; policy allows %d)\n", policy);
  for (int64_t n = 1; n <= policy; n *= 2)
    printf("  n = %-3lld      %8.2f\n", (long long)n,
           nanoseconds_per_call([&] { ttl_parallel_team(n, empty_body, nullptr); }, 2000) / 1000.0);
  return 0;
}
