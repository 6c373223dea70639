/*
 * Times a matrix transposition against a memcpy of the same bytes and prints one row for it. Each
 * entry point parses the problem text again, so the calls share no state. Sizes are bounded only
 * by transposition_valid, which has to accept a text before its element count is used. The run
 * fills two arrays with the same random values, times the library's call for the kind of matrix,
 * then times the copy between the same arrays.
 */
#include "bench/driver/transpose_run.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "bench/support/timing.h"
#include "tests/support/reference_dft.h"
#include "trans/trans.h"

namespace zeb_bench {

namespace {

struct Transposition {
  bool complex, in_place;
  uint64_t rows, cols;
};

bool parse(const std::string& text, Transposition* t) {
  unsigned long long rows = 0, cols = 0;
  char kind = 0, place = 0;
  int used = 0;
  // %n stores the characters consumed and is not among the four conversions counted; comparing it
  // with the length rejects trailing text, as in tco8x4z.
  if (std::sscanf(text.c_str(), "t%c%c%llux%llu%n", &kind, &place, &rows, &cols, &used) != 4 ||
      used != (int)text.size())
    return false;
  if ((kind != 'c' && kind != 'r') || (place != 'i' && place != 'o') || rows == 0 || cols == 0) return false;
  *t = {kind == 'c', place == 'i', rows, cols};
  return !(t->in_place && !t->complex);
}

double gb_per_s(double bytes, double ns) { return bytes / ns; }

}  // namespace

bool is_transposition(const std::string& text) { return !text.empty() && text[0] == 't'; }

bool transposition_valid(const std::string& text) {
  Transposition t;
  // Dividing avoids a product that could wrap in 64 bits; parse has already refused cols = 0.
  return parse(text, &t) && t.rows <= (uint64_t{1} << 40) / t.cols;
}

int64_t transposition_doubles(const std::string& text) {
  Transposition t{};
  parse(text, &t);
  return static_cast<int64_t>((t.complex ? 2 : 1) * t.rows * t.cols);
}

void run_transposition(const std::string& text, int threads) {
  Transposition t;
  if (!parse(text, &t)) {
    std::printf("%-14s not a transposition: t[c|r][i|o]<rows>x<cols>, in place complex only\n", text.c_str());
    return;
  }
  const uint64_t doubles = static_cast<uint64_t>(transposition_doubles(text));
  const size_t bytes = doubles * 8;
  // The size is rounded up to a multiple of the alignment: a 3x3 real matrix takes 72 bytes and
  // gets 128.
  double* a = static_cast<double*>(std::aligned_alloc(64, (bytes + 63) / 64 * 64));
  double* b = static_cast<double*>(std::aligned_alloc(64, (bytes + 63) / 64 * 64));
  if (a == nullptr || b == nullptr) {
    std::free(a);
    std::free(b);
    throw std::bad_alloc();
  }
  const std::vector<double> input = zeb_test::random_real(doubles, 7);
  std::memcpy(a, input.data(), bytes);
  std::memcpy(b, input.data(), bytes);
  const double one[2] = {1.0, 0.0};
  // In place the matrix goes back and forth between its two shapes.
  bool flipped = false;
  const CallTimes ours = ns_per_call([&] {
    if (t.in_place) {
      // For 2x3 the first call has strides 3 and 2, the next takes the 3x2 result with strides 2
      // and 3. The flag turns on each call, so the shape is right however many calls the timer
      // makes.
      zeb_trans_zimatcopy_dispatch('R', 'T', flipped ? t.cols : t.rows, flipped ? t.rows : t.cols, one, a,
                                   flipped ? t.rows : t.cols, flipped ? t.cols : t.rows, threads);
      flipped = !flipped;
    } else if (t.complex) {
      zeb_trans_matcopy_z_dispatch('R', 'T', t.rows, t.cols, one, a, t.cols, b, t.rows);
    } else {
      zeb_trans_matcopy_d_dispatch('R', 'T', t.rows, t.cols, 1.0, a, t.cols, b, t.rows);
    }
  });
  const CallTimes copy = ns_per_call([&] { std::memcpy(b, a, bytes); });
  // Bytes count twice, once read and once written; bytes per ns are already GB/s.
  std::printf("%-14s zeb %11.0f ns %6.2f GB/s   memcpy %11.0f ns %6.2f GB/s   zeb/memcpy %5.2f  (%s, %d thread%s)\n",
              text.c_str(), ours.min_ns, gb_per_s(2.0 * bytes, ours.min_ns), copy.min_ns,
              gb_per_s(2.0 * bytes, copy.min_ns), ours.min_ns / copy.min_ns, t.in_place ? "in place" : "out of place",
              threads, threads == 1 ? "" : "s");
  std::fflush(stdout);
  std::free(a);
  std::free(b);
}

}  // namespace zeb_bench
