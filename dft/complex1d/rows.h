/* The complex family's registration rows (algorithms.cpp here) that its code
 * records in a descriptor: each candidate record names its row, and the code
 * that installs a node kernel writes the kernel's row beside it. */
#ifndef ZEB_DFT_COMPLEX1D_ROWS_H
#define ZEB_DFT_COMPLEX1D_ROWS_H

#ifdef __cplusplus
extern "C" {
#endif

struct zeb_dft_algorithm;

/* (The rows of the fixed-size candidates are declared with them, in
 * dft/fixed/fixed_size.h.) */
extern const struct zeb_dft_algorithm zeb_dft_z1d_row_fixed96, zeb_dft_z1d_row_fixed168,
    zeb_dft_z1d_row_split_multidim, zeb_dft_z1d_row_split_subdesc, zeb_dft_z1d_row_split_batch,
    zeb_dft_z1d_row_single, zeb_dft_z1d_row_generic,
    zeb_dft_z1d_row_bluestein, zeb_dft_z1d_row_plan_object, zeb_dft_z1d_row_plan_kernel_call,
    zeb_dft_z1d_row_general_plan_object, zeb_dft_z1d_row_split_plan_object, zeb_dft_z1d_row_codelet,
    zeb_dft_z1d_row_pow2_kernel;

#ifdef __cplusplus
}
#endif

#endif
