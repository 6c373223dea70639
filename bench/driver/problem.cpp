// Problem strings: parsing, array sizes and operation counts.
#include "bench/driver/problem.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace zeb_bench {

int64_t Problem::points() const {
  int64_t n = 1;
  for (int64_t len : lengths) n *= len;
  return n;
}

// A real transform keeps half (plus one) of its innermost dimension.
int64_t Problem::complex_doubles() const {
  if (!real) return 2 * points();
  const int64_t inner = lengths.back();
  return 2 * (inner / 2 + 1) * (points() / inner);
}

int64_t Problem::real_doubles() const { return in_place ? complex_doubles() : points(); }

int64_t Problem::input_doubles() const { return real && forward ? real_doubles() : complex_doubles(); }

int64_t Problem::output_doubles() const { return real && !forward ? real_doubles() : complex_doubles(); }

double Problem::flops() const {
  const double n = static_cast<double>(points());
  return (real ? 2.5 : 5.0) * n * std::log2(n) * static_cast<double>(count);
}

namespace {

// A positive decimal number at *p, which moves past it.
bool number(const char*& p, int64_t* value) {
  if (*p < '0' || *p > '9') return false;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(p, &end, 10);
  if (errno != 0 || v < 1) return false;
  *value = v;
  p = end;
  return true;
}

}  // namespace

bool parse_problem(const std::string& text, Problem* out, std::string* reason) {
  Problem p;
  p.text = text;
  if (text.size() < 4 || (text[0] != 'i' && text[0] != 'o') ||
      (text[1] != 'c' && text[1] != 'r' && text[1] != 's') || (text[2] != 'f' && text[2] != 'b')) {
    *reason = "expected [i|o][c|r|s][f|b] then the lengths";
    return false;
  }
  p.in_place = text[0] == 'i';
  p.real = text[1] == 'r';
  p.split = text[1] == 's';
  p.forward = text[2] == 'f';
  const char* at = text.c_str() + 3;
  for (;;) {
    int64_t len = 0;
    if (!number(at, &len)) {
      *reason = "a length must be a positive number";
      return false;
    }
    p.lengths.push_back(len);
    if (*at != 'x') break;
    ++at;
  }
  if (*at == '*') {
    ++at;
    if (!number(at, &p.count)) {
      *reason = "the batch count after * must be a positive number";
      return false;
    }
  }
  if (*at != '\0') {
    *reason = "unexpected text after the lengths";
    return false;
  }
  // Every array size below counts doubles: two per point of the batch, and
  // some room for the real side's padding.
  int64_t doubles = 4 * p.count;
  for (int64_t len : p.lengths)
    if (__builtin_mul_overflow(doubles, len, &doubles) || doubles > INT64_MAX / 8) {
      *reason = "too large: its arrays cannot be counted in 64-bit bytes";
      return false;
    }
  *out = p;
  return true;
}

std::vector<std::string> default_problems() {
  return {// complex powers of two, in and out of place, both directions
          "icf64", "icf1024", "ocf1024", "ocb1024", "ocf16384", "icf1048576",
          // mixed radix
          "ocf1000", "icf3000", "ocf5040",
          // primes
          "ocf1009", "ocf10007",
          // a batch of small transforms, and one of two dimensions
          "ocf64*10000", "ocf64x64",
          // real, power of two and not
          "orf1024", "orb1024", "orf65536", "orf1000",
          // split storage, to set beside the interleaved times above
          "osf1024", "osf65536", "osf1000"};
}

// Every complex length to 25 and a choice of composite and prime ones up to
// 64; real powers of two and 100.
std::vector<std::string> short_problems() {
  std::vector<std::string> set;
  for (int n : {2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                21, 22, 23, 24, 25, 27, 28, 30, 32, 36, 40, 45, 47, 48, 50, 56, 60, 64})
    set.push_back("ocf" + std::to_string(n) + "*10000");
  for (int n : {8, 16, 32, 64, 100}) set.push_back("orf" + std::to_string(n) + "*10000");
  return set;
}

bool named_set(const std::string& name, std::vector<std::string>* problems) {
  if (name == "default") *problems = default_problems();
  else if (name == "short") *problems = short_problems();
  else return false;
  return true;
}

}  // namespace zeb_bench
