// The descriptor core's dispatch points, one or more per row of
// dispatch_rows.h, and the in-place complex matrix copy with its scale by
// value, on the library's thread count as the class's build runs it.
#include <complex>

#include "dfti/dispatch_rows.h"

ZEB_DFTI_DISPATCH(ZEB_DISPATCH_ROW_POINTS)

extern "C" void zeb_trans_zeb_zimatcopy_dispatch(char ordering, char op, uint64_t rows, uint64_t cols,
                                                 std::complex<double> alpha, double* ab, uint64_t lda, uint64_t ldb) {
  const double scale[2] = {alpha.real(), alpha.imag()};
  zeb_trans_zimatcopy_by_address_dispatch(ordering, op, rows, cols, scale, ab, lda, ldb);
}
