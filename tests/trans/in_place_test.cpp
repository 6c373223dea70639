// The in-place copy and transposition of the processor's build: the square
// and cycle paths on a padded matrix, rows spreading out and closing up in
// place, bit-exact moves at scale 1 on every path, and the tiled square
// transposition's team and its refusals.
#include <gtest/gtest.h>

#include <complex>
#include <limits>
#include <mutex>
#include <set>

#include "service/service.h"
#include "service/team_service.h"
#include "service/thread_team.h"
#include "tests/service/fake_machine.h"
#include "tests/trans/trans_support.h"

extern "C" void zeb_trans_zeb_zimatcopy_dispatch(char ordering, char op, uint64_t rows, uint64_t cols,
                                                 std::complex<double> alpha, double* ab, uint64_t lda, uint64_t ldb);

namespace {

using namespace zeb_trans_test;

const double kOne[2] = {1.0, 0.0};
const double kAlpha[2] = {0.5, 2.0};

// 'T' of a padded square matrix takes the square path, 'C' (whose square
// case needs lda = n) the cycle path; either leaves the padding alone.
TEST(TransInPlace, PaddedSquare) {
  const uint64_t n = 100, ld = 128;
  for (char op : {'T', 'C', 't', 'c'}) {
    const std::vector<double> a = values(2 * n * ld, 3);
    std::vector<double> got = a, want = a;
    for (uint64_t i = 0; i < n; ++i)
      for (uint64_t j = 0; j < n; ++j)
        expect_element(&want[2 * (j * ld + i)], &a[2 * (i * ld + j)], kAlpha, op == 'C' || op == 'c');
    zeb_trans_zimatcopy_by_address_dispatch('R', op, n, n, kAlpha, got.data(), ld, ld);
    EXPECT_EQ(differences(got, want), std::vector<size_t>{}) << op;
  }
}

// The copy under its by-value name: the scale arrives as (real, imaginary)
// and a non-square transposition lands at the new leading dimension.
TEST(TransInPlace, ScaleByValue) {
  const uint64_t rows = 3, cols = 5;
  const std::vector<double> a = values(2 * rows * cols, 6);
  std::vector<double> got = a, want(a.size());
  for (uint64_t i = 0; i < rows; ++i)
    for (uint64_t j = 0; j < cols; ++j) expect_element(&want[2 * (j * rows + i)], &a[2 * (i * cols + j)], kAlpha, false);
  zeb_trans_zeb_zimatcopy_dispatch('R', 'T', rows, cols, std::complex<double>(kAlpha[0], kAlpha[1]), got.data(), cols,
                                   rows);
  EXPECT_EQ(differences(got, want), std::vector<size_t>{});
}

// Rows of 3 spread to rows of 5 over the same memory, and back.
TEST(TransInPlace, RowsSpreadAndClose) {
  for (const auto& [lda, ldb] : {std::pair<uint64_t, uint64_t>{3, 5}, {5, 3}}) {
    const uint64_t rows = 4, cols = 3;
    const std::vector<double> a = values(2 * rows * 5, 4);
    std::vector<double> got = a, want = a;
    for (uint64_t i = 0; i < rows; ++i)
      for (uint64_t j = 0; j < cols; ++j) expect_element(&want[2 * (i * ldb + j)], &a[2 * (i * lda + j)], kAlpha, false);
    zeb_trans_zimatcopy_by_address_dispatch('r', 'n', rows, cols, kAlpha, got.data(), lda, ldb);
    EXPECT_EQ(differences(got, want), std::vector<size_t>{}) << lda << " to " << ldb;
  }
}

// Infinities, NaN payloads (a signalling one too) and zeros of both signs
// come through scale 1 unchanged, square (serial and tiled), padded and
// general; conjugation gives 0 - im.  A scale with a NaN makes all NaN.
TEST(TransInPlace, SpecialValues) {
  const double snan = std::numeric_limits<double>::signaling_NaN();
  const double specials[] = {std::numeric_limits<double>::infinity(), -0.0, 0.0, snan, -std::nan("0x5a5"), -1.5};
  const struct {
    char op;
    uint64_t rows, cols, lda, ldb;
  } cases[] = {{'T', 60, 60, 60, 60}, {'T', 128, 128, 128, 128}, {'T', 100, 100, 101, 101},
               {'T', 30, 20, 20, 30}, {'N', 30, 20, 20, 30},     {'C', 40, 40, 40, 40},
               {'R', 40, 40, 40, 40}, {'C', 30, 20, 25, 31}};
  for (const auto& c : cases) {
    const bool t = c.op == 'T' || c.op == 'C';
    std::vector<double> a(2 * std::max(c.rows * c.lda, (t ? c.cols : c.rows) * c.ldb));
    for (size_t i = 0; i < a.size(); ++i) a[i] = specials[(i * 7 + i / 5) % 6];
    std::vector<double> got = a, want = a;
    for (uint64_t i = 0; i < c.rows; ++i)
      for (uint64_t j = 0; j < c.cols; ++j) {
        double* d = &want[2 * (t ? j * c.ldb + i : i * c.ldb + j)];
        std::memcpy(d, &a[2 * (i * c.lda + j)], 16);
        if (c.op == 'C' || c.op == 'R') d[1] = 0.0 - d[1];
      }
    zeb_trans_zimatcopy_by_address_dispatch('R', c.op, c.rows, c.cols, kOne, got.data(), c.lda, c.ldb);
    for (size_t i = 0; i < got.size(); ++i)
      if (bits(got[i]) != bits(want[i])) {
        ADD_FAILURE() << "'" << c.op << "' " << c.rows << " x " << c.cols << ": double " << i << " has bits "
                      << std::hex << bits(got[i]) << ", not " << bits(want[i]);
        break;
      }
    for (const double* nan_scale : {(const double[2]){1.0, NAN}, (const double[2]){NAN, 0.0}}) {
      std::vector<double> m(a.size(), 1.0);
      zeb_trans_zimatcopy_by_address_dispatch('R', c.op, c.rows, c.cols, nan_scale, m.data(), c.lda, c.ldb);
      for (uint64_t i = 0; i < c.rows; ++i)
        for (uint64_t j = 0; j < c.cols; ++j) {
          const double* d = &m[2 * (t ? j * c.ldb + i : i * c.ldb + j)];
          ASSERT_TRUE(std::isnan(d[0]) && std::isnan(d[1])) << "'" << c.op << "' (" << nan_scale[0] << ", "
                                                            << nan_scale[1] << ")";
        }
    }
  }
}

// Zero sizes and leading dimensions shorter than their rows: untouched.
TEST(TransInPlace, Refused) {
  const struct {
    char ordering, op;
    uint64_t rows, cols, lda, ldb;
  } cases[] = {{'R', 'T', 0, 5, 5, 0}, {'R', 'N', 5, 0, 0, 0}, {'R', 'T', 5, 5, 3, 3}, {'R', 'T', 4, 6, 5, 4},
               {'R', 'T', 4, 6, 6, 3}, {'C', 'C', 4, 6, 3, 6}, {'R', 'N', 4, 6, 6, 5}, {'R', 'R', 4, 6, 0, 6},
               {'X', 'T', 4, 6, 6, 4}, {'R', 'Q', 4, 4, 4, 4}};
  for (const auto& c : cases) {
    const std::vector<double> a = values(2 * 64, 5);
    std::vector<double> got = a;
    zeb_trans_zimatcopy_by_address_dispatch(c.ordering, c.op, c.rows, c.cols, kAlpha, got.data(), c.lda, c.ldb);
    EXPECT_EQ(differences(got, a), std::vector<size_t>{})
        << c.ordering << c.op << " " << c.rows << " x " << c.cols << ", lda " << c.lda << ", ldb " << c.ldb;
  }
}

// A team of up to 17 members on any machine: where it has fewer processors
// the library's probe is shown 17, and the budget has the caller run the
// members it holds back.
const bool g_seventeen_shown = zeb_test::ensure_processors(17);

// The tile body of this class, watched: which members of the team ran it.
zeb_trans_square_rows_fn rows_body() {
#define ZEB_TRANS_TEST_ROWS(b) zeb_trans_zimatcopy_square_t_rows_##b,
  const zeb_trans_square_rows_fn bodies[] = {ZEB_FOR_EACH_BUILD(ZEB_TRANS_TEST_ROWS)};
  return bodies[class_under_test()];
}
std::mutex seen_lock;
std::set<int> seen;
void watched(double* p, double* q, uint64_t lda, uint64_t count) {
  {
    std::lock_guard<std::mutex> hold(seen_lock);
    seen.insert(static_cast<int>(zeb_serv_team_member()));
  }
  rows_body()(p, q, lda, count);
}

// A 64-byte aligned n x ld matrix with its padding, and its transpose.
struct Square {
  uint64_t n, ld;
  std::vector<double> a, want;
  double* data;
  std::vector<double> storage;
  Square(uint64_t n_, uint64_t ld_, size_t misalign = 0) : n(n_), ld(ld_) {
    a = values(2 * n * ld, n);
    want = a;
    for (uint64_t i = 0; i < n; ++i)
      for (uint64_t j = 0; j < n; ++j) std::memcpy(&want[2 * (j * ld + i)], &a[2 * (i * ld + j)], 16);
    storage.resize(a.size() + 16);
    data = storage.data() + (64 - (uintptr_t)storage.data() % 64) % 64 / 8 + misalign / 8;
    std::copy(a.begin(), a.end(), data);
  }
  std::vector<double> got() const { return std::vector<double>(data, data + a.size()); }
};

// On a planned team the even split transposes when the team's size divides
// the n/4 tile rows, with every member taking part (padding columns
// untouched); otherwise, or when the matrix is not on 64-byte terms, it
// answers 0 and touches nothing.  The any-team entry takes the same tiles
// on a team of any size, so the dispatcher's team entry runs on the
// caller's whole team; only a matrix off 64-byte terms goes to its serial
// swap.
TEST(TransInPlace, SquareTeam) {
  const struct {
    uint64_t n, ld;
    size_t misalign;
    int64_t team;
    int32_t even, any;  // answers of the even split and of the any-team entry
  } cases[] = {{128, 128, 0, 4, 1, 1}, {128, 132, 0, 4, 1, 1}, {68, 68, 0, 4, 0, 1},  {68, 68, 0, 17, 1, 1},
               {68, 72, 0, 1, 1, 1},   {132, 136, 0, 3, 1, 1}, {132, 132, 0, 2, 0, 1}, {100, 100, 0, 8, 0, 1},
               {66, 66, 0, 1, 0, 0},   {128, 130, 0, 1, 0, 0}, {128, 128, 32, 1, 0, 0}};
  typedef int32_t (*Entry)(uint64_t, double*, uint64_t, zeb_trans_square_rows_fn, int64_t);
  const struct {
    Entry entry;
    const char* name;
    bool any;
  } entries[] = {{zeb_trans_square_t_team, "even split", false}, {zeb_trans_square_t_any_team, "any team", true}};
  for (const auto& c : cases) {
    for (const auto& e : entries) {
      const int32_t answer = e.any ? c.any : c.even;
      Square m(c.n, c.ld, c.misalign);
      seen.clear();
      EXPECT_EQ(e.entry(c.n, m.data, c.ld, watched, c.team), answer) << e.name << ": " << c.n << " on " << c.team;
      EXPECT_EQ(differences(m.got(), answer ? m.want : m.a), std::vector<size_t>{})
          << e.name << ": " << c.n << " on " << c.team;
      EXPECT_EQ(seen.size(), answer ? (size_t)c.team : 0u) << e.name << ": " << c.n << " on " << c.team;
    }

    Square through(c.n, c.ld, c.misalign);
    zeb_trans_zimatcopy_dispatch('C', 'T', c.n, c.n, kOne, through.data, c.ld, c.ld, c.team);
    EXPECT_EQ(differences(through.got(), through.want), std::vector<size_t>{}) << c.n << " through the dispatcher";
  }
}

// No commit plans more members than the processors, so a larger count
// runs as their team: every processor takes tile rows (of 256), and no
// member beyond them is run in turn on the caller.
TEST(TransInPlace, TeamAboveTheProcessors) {
  const uint64_t n = 1024;
  const int64_t members = std::min<int64_t>(zeb_serv_team_processors(), n / 4);
  Square m(n, n);
  seen.clear();
  EXPECT_EQ(zeb_trans_square_t_any_team(n, m.data, n, watched, int64_t{1} << 20), 1);
  EXPECT_EQ(differences(m.got(), m.want), std::vector<size_t>{});
  EXPECT_EQ(seen.size(), static_cast<size_t>(members));
}

}  // namespace

// The eight bodies of the processor's build, called by name: each gives the
// plain loop's bits (general: 5 x 3 rows from leading dimension 4 to 6 or
// to 5 for the transpositions; square: 7 x 7 contiguous, and leading
// dimension 9 for the transposition, whose padding stays).
namespace bodies {
typedef void (*general_fn)(uint64_t, uint64_t, const double*, double*, uint64_t, uint64_t);
typedef void (*square_fn)(uint64_t, const double*, double*);
typedef void (*square_ld_fn)(uint64_t, const double*, double*, uint64_t);
struct build {
  general_fn general[4];  // N, R, T, C
  square_fn square[3];    // N, R, C
  square_ld_fn t_square;
};
#define ZEB_T_BODIES(b)                                                                               \
  build{{zeb_trans_zimatcopy_n_general_##b, zeb_trans_zimatcopy_r_general_##b,                        \
         zeb_trans_zimatcopy_t_general_##b, zeb_trans_zimatcopy_c_general_##b},                       \
        {zeb_trans_zimatcopy_n_square_##b, zeb_trans_zimatcopy_r_square_##b, zeb_trans_zimatcopy_c_square_##b}, \
        zeb_trans_zimatcopy_t_square_##b},
const build kBuilds[ZEB_BUILD_COUNT] = {ZEB_FOR_EACH_BUILD(ZEB_T_BODIES)};
}  // namespace bodies

TEST(TransInPlace, BodiesByName) {
  const bodies::build& b = bodies::kBuilds[class_under_test()];
  for (const double* alpha : {kOne, kAlpha}) {
    for (int op = 0; op < 4; ++op) {  // N, R, T, C
      const bool conj = op == 1 || op == 3, transposes = op >= 2;
      const uint64_t rows = 5, cols = 3, lda = 4, ldb = transposes ? 5 : 6;
      const std::vector<double> a = values(2 * 6 * 5, 20 + op);
      std::vector<double> got = a, want = a;
      std::vector<double> moved(2 * rows * cols);
      for (uint64_t i = 0; i < rows; ++i)
        for (uint64_t j = 0; j < cols; ++j) expect_element(&moved[2 * (i * cols + j)], &a[2 * (i * lda + j)], alpha, conj);
      for (uint64_t i = 0; i < rows; ++i)
        for (uint64_t j = 0; j < cols; ++j)
          std::memcpy(&want[2 * (transposes ? j * ldb + i : i * ldb + j)], &moved[2 * (i * cols + j)], 16);
      b.general[op](rows, cols, alpha, got.data(), lda, ldb);
      EXPECT_EQ(differences(got, want), std::vector<size_t>{}) << "general " << op;
    }
    const uint64_t n = 7, ld = 9;
    for (int op = 0; op < 4; ++op) {  // N, R, C contiguous; T at leading dimension 9
      const bool conj = op == 1 || op == 2, transposes = op >= 2, padded = op == 3;
      const uint64_t l = padded ? ld : n;
      const std::vector<double> a = values(2 * n * l, 30 + op);
      std::vector<double> got = a, want = a;
      for (uint64_t i = 0; i < n; ++i)
        for (uint64_t j = 0; j < n; ++j)
          expect_element(&want[2 * (transposes ? j * l + i : i * l + j)], &a[2 * (i * l + j)], alpha, conj);
      if (padded) b.t_square(n, alpha, got.data(), ld);
      else b.square[op](n, alpha, got.data());
      EXPECT_EQ(differences(got, want), std::vector<size_t>{}) << "square " << op;
    }
  }
}
