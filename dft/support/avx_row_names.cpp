// The AVX build's split row gather and scatter (groups of four real parts,
// then their four imaginary parts) under the names the split block passes
// call them by.  These names carry no build suffix, so they live in the
// build-independent code and only forward the call.
#include "dft/support/rows.h"

extern "C" void zeb_dft_sup_avx_k34(const double* re, const double* im, double* work, int32_t stride, int32_t n_rows,
                                    int32_t len) {
  zeb_dft_sup_split_gather_rows_avx(re, im, work, stride, n_rows, len);
}
extern "C" void zeb_dft_sup_avx_k35(double* re, double* im, const double* work, int32_t stride, int32_t n_rows,
                                    int32_t len) {
  zeb_dft_sup_split_scatter_rows_avx(re, im, work, stride, n_rows, len);
}
