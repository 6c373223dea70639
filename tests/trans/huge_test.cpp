// A 4096 x 4096 complex matrix (256 MiB) through every operation, out of
// place and in place, against the plain element loop.
#include <gtest/gtest.h>

#include "tests/trans/trans_support.h"

namespace {

using namespace zeb_trans_test;

TEST(TransHuge, EveryOperation) {
  const uint64_t n = 4096;
  const double scales[][2] = {{1.0, 0.0}, {0.75, -1.25}};
  const std::vector<double> a = values(2 * n * n, 21);
  std::vector<double> got(a.size()), want(a.size());
  for (const double* alpha : scales)
    for (char op : {'N', 'T', 'R', 'C'}) {
      const bool t = op == 'T' || op == 'C', conj = op == 'R' || op == 'C';
      for (uint64_t i = 0; i < n; ++i)
        for (uint64_t j = 0; j < n; ++j) expect_element(&want[2 * (t ? j * n + i : i * n + j)], &a[2 * (i * n + j)], alpha, conj);
      zeb_trans_matcopy_z_dispatch('R', op, n, n, alpha, a.data(), n, got.data(), n);
      EXPECT_EQ(differences(got, want), std::vector<size_t>{}) << "out of place '" << op << "'";
      got = a;
      zeb_trans_zimatcopy_by_address_dispatch('R', op, n, n, alpha, got.data(), n, n);
      EXPECT_EQ(differences(got, want), std::vector<size_t>{}) << "in place '" << op << "'";
      if (op == 'N' || op == 'T') {
        std::vector<double> r(n * n), rwant(n * n);
        for (uint64_t i = 0; i < n; ++i)
          for (uint64_t j = 0; j < n; ++j) expect_real(&rwant[t ? j * n + i : i * n + j], &a[i * n + j], alpha[0]);
        zeb_trans_matcopy_d_dispatch('R', op, n, n, alpha[0], a.data(), n, r.data(), n);
        EXPECT_EQ(differences(r, rwant), std::vector<size_t>{}) << "real '" << op << "'";
      }
    }
}

}  // namespace
