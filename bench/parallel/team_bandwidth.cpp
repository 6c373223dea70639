// The bandwidth a thread team gets from the caches and memory for the
// traffic of a batch of transforms, without their arithmetic, and the
// arithmetic it gets without memory: each thread works through its block of
// the array, vector by vector, as the parallel batch drivers split it.  A
// memory row's time is the floor under any transform batch that moves the
// same bytes on the same team.
// Usage: parallel_team_bandwidth [--threads N[,N...]] [MiB [vector KiB]]
//   in place    each vector read and written where it lies, first to last
//   turn        the same, each call walking its vectors the other way
//   out         read from one array, written to another (cached stores)
//   arithmetic  no memory at all: each thread the same count of independent
//               multiplies and adds per vector, in registers (GB/s then
//               counts the bytes the vectors would have moved); N threads
//               taking more than a 1/N of one thread's time here share
//               their cores' arithmetic units or clock
#include <emmintrin.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "bench/parallel/thread_list.h"
#include "bench/support/timing.h"
#include "service/service.h"

namespace {

struct Job {
  double* in;
  double* out;
  int64_t vectors, vector_doubles;
  bool backward;
  bool arithmetic;
};

// As many independent multiply-adds in registers as touch() moves doubles,
// eight chains wide.
double arithmetic(int64_t n) {
  __m128d a[8];
  const __m128d m = _mm_set1_pd(0.999999), c = _mm_set1_pd(1e-7);
  for (int i = 0; i < 8; ++i) a[i] = _mm_set1_pd(i);
  for (int64_t i = 0; i < n; i += 16)
    for (int k = 0; k < 8; ++k) a[k] = _mm_add_pd(_mm_mul_pd(a[k], m), c);
  __m128d s = a[0];
  for (int i = 1; i < 8; ++i) s = _mm_add_pd(s, a[i]);
  return _mm_cvtsd_f64(s);
}

// One vector's doubles scaled by one: every line read and written.
void touch(const double* in, double* out, int64_t n) {
  const __m128d one = _mm_set1_pd(1.0);
  for (int64_t i = 0; i < n; i += 8) {
    _mm_store_pd(out + i, _mm_mul_pd(_mm_load_pd(in + i), one));
    _mm_store_pd(out + i + 2, _mm_mul_pd(_mm_load_pd(in + i + 2), one));
    _mm_store_pd(out + i + 4, _mm_mul_pd(_mm_load_pd(in + i + 4), one));
    _mm_store_pd(out + i + 6, _mm_mul_pd(_mm_load_pd(in + i + 6), one));
  }
}

int64_t body(void*, int64_t h, int64_t n, void* arg) {
  const Job* j = static_cast<const Job*>(arg);
  const int64_t c = (j->vectors - 1) / n + 1;
  const int64_t first = h * c, last = first + c < j->vectors ? first + c : j->vectors;
  for (int64_t k = first; k < last; ++k) {
    const int64_t v = j->backward ? last - 1 - (k - first) : k;
    if (j->arithmetic) {
      j->out[v * j->vector_doubles] = arithmetic(j->vector_doubles);
      continue;
    }
    touch(j->in + v * j->vector_doubles, j->out + v * j->vector_doubles, j->vector_doubles);
  }
  return 0;
}

void row(const char* name, Job job, int threads, bool turn, double bytes) {
  const zeb_bench::CallTimes t = zeb_bench::ns_per_call([&] {
    ttl_parallel_syncable_dynamic_team(threads, body, &job);
    if (turn) job.backward = !job.backward;
  });
  printf("%-10s %2d threads %10.0f ns %7.1f GB/s   median %10.0f ns %7.1f GB/s\n", name, threads, t.min_ns,
         bytes / t.min_ns, t.median_ns, bytes / t.median_ns);
}

}  // namespace

int main(int argc, char** argv) {
  int a = 1;
  const std::vector<int> threads = thread_list(argc, argv, &a);
  const double mib = a < argc ? atof(argv[a]) : 16.0;
  const double kib = a + 1 < argc ? atof(argv[a + 1]) : 16.0;
  const int64_t vector_doubles = static_cast<int64_t>(kib * 128) / 8 * 8;
  const int64_t vectors = static_cast<int64_t>(mib * 1024 * 1024 / 8) / vector_doubles;
  const size_t bytes = static_cast<size_t>(vectors * vector_doubles * 8);
  double* x = static_cast<double*>(aligned_alloc(64, bytes));
  double* y = static_cast<double*>(aligned_alloc(64, bytes));
  for (size_t i = 0; i < bytes / 8; ++i) x[i] = y[i] = static_cast<double>(i % 1000);
  printf("%lld vectors of %lld bytes (%.1f MiB); GB/s count bytes read plus written\n",
         static_cast<long long>(vectors), static_cast<long long>(vector_doubles * 8), bytes / 1048576.0);
  for (int t : threads) {
    row("in place", {x, x, vectors, vector_doubles, false, false}, t, false, 2.0 * bytes);
    row("turn", {x, x, vectors, vector_doubles, false, false}, t, true, 2.0 * bytes);
    row("out", {x, y, vectors, vector_doubles, false, false}, t, false, 2.0 * bytes);
    row("arithmetic", {x, y, vectors, vector_doubles, false, true}, t, false, 2.0 * bytes);
  }
  free(x);
  free(y);
  return 0;
}
