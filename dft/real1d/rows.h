/* The real family's registration rows (algorithms.cpp here) that its code
 * records in a descriptor: each candidate record names its row, and the code
 * that installs a real node kernel writes the kernel's row beside it. */
#ifndef ZEB_DFT_REAL1D_ROWS_H
#define ZEB_DFT_REAL1D_ROWS_H

#ifdef __cplusplus
extern "C" {
#endif

struct zeb_dft_algorithm;

extern const struct zeb_dft_algorithm zeb_dft_d1d_row_parallel, zeb_dft_d1d_row_generic, zeb_dft_d1d_row_bluestein,
    zeb_dft_d1d_row_plan_object, zeb_dft_d1d_row_plan_kernel_call, zeb_dft_d1d_row_codelet_call,
    zeb_dft_d1d_row_kernel;

#ifdef __cplusplus
}
#endif

#endif
