// The example programs beside the first one: each must run to "TEST PASSED"
// and print, for every array it names, values that agree with the
// long-double reference transform of the input its head comment defines.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "tests/support/reference_dft.h"

namespace {

using zeb_test::cd;
using zeb_test::cld;

// Every "name[i] = re im", "name[i][j] = re im" or "name[i] = value" line,
// in the order printed, under its name; the last line; the exit code.
struct Printed {
  std::map<std::string, std::vector<cd>> arrays;
  std::string last_line;
  int exit_code = -1;
};

Printed run(const char* program) {
  Printed p;
  FILE* f = popen(program, "r");
  if (!f) return p;
  char line[512];
  while (fgets(line, sizeof line, f)) {
    std::string s(line);
    if (!s.empty() && s.back() == '\n') s.pop_back();
    p.last_line = s;
    const size_t bracket = s.find('['), equals = s.find(" = ");
    if (bracket == std::string::npos || equals == std::string::npos) continue;
    std::istringstream values(s.substr(equals + 3));
    double re = 0, im = 0;
    values >> re;
    if (!(values >> im)) im = 0;
    p.arrays[s.substr(0, bracket)].push_back(cd(re, im));
  }
  const int status = pclose(f);
  p.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return p;
}

// The examples' input: exact binary fractions, value m of a complex array.
cd input(int m) { return cd(((7 * m) % 11 - 5) / 4.0, ((3 * m) % 5 - 2) / 2.0); }

std::vector<cld> widened(const std::vector<cd>& x) { return std::vector<cld>(x.begin(), x.end()); }

void expect_close(const Printed& p, const std::string& name, const std::vector<cld>& want, size_t n) {
  const auto it = p.arrays.find(name);
  ASSERT_NE(it, p.arrays.end()) << name << " not printed";
  ASSERT_EQ(it->second.size(), want.size()) << name;
  EXPECT_LE(zeb_test::rel_rms_error(it->second.data(), want), zeb_test::log2_bound(n, 4.0)) << name;
}

// A forward transform of input(0 .. n - 1) printed as `forward`, and the
// backward transform of that, scaled by 1/n, as `back`: the input again.
void check_round_trip(const Printed& p, int n, const std::string& forward, const std::string& back) {
  std::vector<cd> x(n);
  for (int j = 0; j < n; ++j) x[j] = input(j);
  expect_close(p, forward, zeb_test::ref_dft(x, -1), n);
  expect_close(p, back, widened(x), n);
}

void check_complex(const Printed& p) { check_round_trip(p, 12, "forward", "backward"); }

// The forward transforms of count inputs of n values, value j of input t
// being input(n t + j), one after the other.
std::vector<cld> batch_reference(int n, int count) {
  std::vector<cld> want;
  for (int t = 0; t < count; ++t) {
    std::vector<cd> x(n);
    for (int j = 0; j < n; ++j) x[j] = input(n * t + j);
    const std::vector<cld> y = zeb_test::ref_dft(x, -1);
    want.insert(want.end(), y.begin(), y.end());
  }
  return want;
}

void check_batch(const Printed& p) { expect_close(p, "batch", batch_reference(8, 3), 8); }

void check_strided(const Printed& p) {
  const int n = 6;
  std::vector<cd> x(n);
  for (int j = 0; j < n; ++j) x[j] = input(2 + 3 * j);
  expect_close(p, "strided", zeb_test::ref_dft(x, -1), n);
}

void check_real_formats(const Printed& p) {
  const int n = 8;
  std::vector<double> x(n);
  for (int j = 0; j < n; ++j) x[j] = input(j).real();
  const std::vector<cld> X = zeb_test::ref_dft_real(x.data(), n, -1);
  std::vector<cld> half, pairs{X[0].real()}, nyquist{X[0].real(), X[n / 2].real()};
  for (int k = 0; k <= n / 2; ++k) {
    half.push_back(X[k].real());
    half.push_back(k == 0 || k == n / 2 ? 0.0L : X[k].imag());
  }
  for (int k = 1; k < n / 2; ++k)
    for (std::vector<cld>* v : {&pairs, &nyquist}) {
      v->push_back(X[k].real());
      v->push_back(X[k].imag());
    }
  pairs.push_back(X[n / 2].real());
  const std::vector<cld> back = widened(std::vector<cd>(x.begin(), x.end()));
  for (const auto& [name, want] : std::map<std::string, std::vector<cld>>{
           {"complex", half}, {"half_spectrum", half}, {"real_pairs", pairs}, {"nyquist_second", nyquist}}) {
    expect_close(p, name, want, n);
    expect_close(p, name + "_back", back, n);
  }
  // The imaginary parts of X_0 and X_4 are written as exact zeros.
  for (const char* name : {"complex", "half_spectrum"}) {
    const std::vector<cd>& y = p.arrays.at(name);
    ASSERT_EQ(y.size(), static_cast<size_t>(n + 2));
    EXPECT_EQ(y[1].real(), 0.0) << name;
    EXPECT_EQ(y[n + 1].real(), 0.0) << name;
  }
}

void check_2d(const Printed& p) {
  const int rows = 4, cols = 6;
  std::vector<cd> x(rows * cols);
  for (int m = 0; m < rows * cols; ++m) x[m] = input(m);
  expect_close(p, "y", zeb_test::ref_dft_nd(x, {cols, rows}, -1), rows * cols);
}

void check_split(const Printed& p) { check_round_trip(p, 10, "split", "split_back"); }

void check_user_threads(const Printed& p) { expect_close(p, "thread", batch_reference(100, 4), 100); }

struct Example {
  const char* program;
  std::function<void(const Printed&)> check;
  size_t arrays;
};

TEST(Examples, RunAndPrintTheReferenceTransforms) {
  const Example examples[] = {
      {ZEB_EXAMPLE_DIR "/example_dft_complex", check_complex, 2},
      {ZEB_EXAMPLE_DIR "/example_dft_batch", check_batch, 1},
      {ZEB_EXAMPLE_DIR "/example_dft_strided", check_strided, 1},
      {ZEB_EXAMPLE_DIR "/example_dft_real_formats", check_real_formats, 8},
      {ZEB_EXAMPLE_DIR "/example_dft_2d", check_2d, 1},
      {ZEB_EXAMPLE_DIR "/example_dft_split", check_split, 2},
      {ZEB_EXAMPLE_DIR "/example_dft_user_threads", check_user_threads, 1},
  };
  for (const Example& e : examples) {
    SCOPED_TRACE(e.program);
    const Printed p = run(e.program);
    EXPECT_EQ(p.exit_code, 0);
    EXPECT_EQ(p.last_line, "TEST PASSED");
    EXPECT_EQ(p.arrays.size(), e.arrays);
    e.check(p);
  }
}

}  // namespace
