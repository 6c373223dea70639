// Output bits of benchmark problems, for telling whether a change of loop
// structure, prefetching or temporaries left every result as it was: for each
// problem (problem.h) and thread count, one call on the benchmark's random
// input and a 64-bit FNV-1a hash of the whole output array.  Run it on two
// builds, at each processor class (ZEB_DEBUG_CPU_TYPE), and compare the lines.
//   zeb_bits [--threads N[,N...]] problem ...
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/driver/accuracy.h"
#include "bench/driver/problem.h"
#include "bench/driver/zeb_run.h"
#include "service/service.h"

namespace {

using namespace zeb_bench;

uint64_t fnv1a(const double* data, int64_t doubles) {
  uint64_t h = 14695981039346656037ull;
  const auto* bytes = reinterpret_cast<const unsigned char*>(data);
  for (int64_t i = 0; i < doubles * 8; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  return h;
}

void hash_problem(const std::string& text, int threads) {
  Problem p;
  std::string reason;
  if (!parse_problem(text, &p, &reason)) {
    std::printf("%s t%d %s\n", text.c_str(), threads, reason.c_str());
    return;
  }
  const int64_t in_doubles = p.count * (p.in_place ? std::max(p.input_doubles(), p.output_doubles()) : p.input_doubles());
  const int64_t out_doubles = p.in_place ? in_doubles : p.count * p.output_doubles();
  // Offset by 8 bytes from a 64-byte line when asked, so that unaligned
  // paths are hashed too.
  const int64_t shift = std::getenv("ZEB_BITS_UNALIGNED") ? 1 : 0;
  double* in = static_cast<double*>(std::aligned_alloc(64, static_cast<size_t>((in_doubles + 8) * 8 + 63) / 64 * 64));
  double* out = static_cast<double*>(std::aligned_alloc(64, static_cast<size_t>((out_doubles + 8) * 8 + 63) / 64 * 64));
  const std::vector<double> input = random_input(p);
  std::memset(in, 0, static_cast<size_t>(in_doubles + 8) * 8);
  std::memset(out, 0, static_cast<size_t>(out_doubles + 8) * 8);
  std::memcpy(in + shift, input.data(), input.size() * sizeof(double));
  ZebRun zeb(p, threads);
  int64_t status = zeb.status();
  if (status == 0) status = zeb.run(in + shift, out + shift);
  const double* result = p.in_place ? in + shift : out + shift;
  std::printf("%s t%d c%d status %lld %016llx\n", text.c_str(), threads, zeb_serv_cpu_type(),
              static_cast<long long>(status),
              static_cast<unsigned long long>(status == 0 ? fnv1a(result, out_doubles) : 0));
  std::free(in);
  std::free(out);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> threads{1};
  std::vector<std::string> problems;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc) {
      threads.clear();
      for (const char* t = argv[++i]; *t;) {
        char* end = nullptr;
        const long n = std::strtol(t, &end, 10);
        if (end == t || n < 1 || (*end && *end != ',')) return 2;
        threads.push_back(static_cast<int>(n));
        t = *end ? end + 1 : end;
      }
    } else {
      problems.push_back(argv[i]);
    }
  }
  if (problems.empty()) {
    std::fprintf(stderr, "usage: %s [--threads N[,N...]] problem ...\n", argv[0]);
    return 2;
  }
  for (int t : threads)
    for (const std::string& text : problems) hash_problem(text, t);
  return 0;
}
