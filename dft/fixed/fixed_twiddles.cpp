// The twiddle table of the two-pass transforms, built once at commit and
// shared by both directions.  The quotient e / N is rounded before it is
// scaled, so each entry depends on e / N alone, as the table's users expect
// for factors such as the exact 1 and 0 of exponent 0.
#include "dft/fixed/fixed_kernels.h"
#include "dft/support/twiddles.h"

extern "C" void zeb_dft_fixed_twiddles_fill(double* table, int64_t n1, int64_t n2) {
  const double n = static_cast<double>(n1 * n2);
  double* row = table;
  for (int64_t j = 0; j < n1 / 2; ++j)
    for (int64_t s = 1; s < n2; ++s, row += 8) {
      const double qa = static_cast<double>(2 * j * s) / n;
      const double qb = static_cast<double>((2 * j + 1) * s) / n;
      const zeb_tw_root a = zeb_tw_by_quotient(qa), b = zeb_tw_by_quotient(qb);
      const double sa = a.s, sb = b.s;
      row[0] = row[1] = a.c;
      row[2] = row[3] = b.c;
      row[4] = sa;
      row[5] = 0.0 - sa;
      row[6] = sb;
      row[7] = 0.0 - sb;
    }
}
