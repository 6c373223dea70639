// Benchmark problems as the field's benchmark suites write them:
//   [i|o][c|r|s][f|b]<lengths>[*<count>]
// i in place, o out of place; c complex, r real, s complex on split storage
// (each transform's N real parts, then its N imaginary parts); f forward, b
// backward;
// lengths one or more joined by x, outermost first (64x32: 64 rows of 32);
// *count a batch of that many transforms, one after the other.
// Examples: icf1024, ocb64*10000, orf65536, ocf64x64, osf1000.
#ifndef ZEB_BENCH_DRIVER_PROBLEM_H
#define ZEB_BENCH_DRIVER_PROBLEM_H

#include <cstdint>
#include <string>
#include <vector>

namespace zeb_bench {

struct Problem {
  std::string text;
  bool in_place = false;
  bool real = false;
  bool split = false;
  bool forward = true;
  std::vector<int64_t> lengths;  // outermost first
  int64_t count = 1;

  int64_t points() const;  // of one transform
  // Doubles one transform takes on its real side (real data, padded to the
  // complex side in place) and on its complex side.
  int64_t real_doubles() const;
  int64_t complex_doubles() const;
  // Doubles of one transform's input and output arrays.
  int64_t input_doubles() const;
  int64_t output_doubles() const;
  // 5 N log2 N per complex transform, half of that per real one.
  double flops() const;
};

// Parses one problem string; false with a reason for a malformed one.
bool parse_problem(const std::string& text, Problem* problem, std::string* reason);

// The default set: the table of docs/benchmarks.md.
std::vector<std::string> default_problems();

// The short set: batches of 10000 short transforms, complex and real.
std::vector<std::string> short_problems();

// A set by its --set name (default or short); false for another name.
bool named_set(const std::string& name, std::vector<std::string>* problems);

}  // namespace zeb_bench

#endif
