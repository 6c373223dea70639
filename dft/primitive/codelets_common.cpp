// The build-independent part of the small-length codelets: the length-1
// copy that every interleaved table shares, and the tables by processor class.
#include <string.h>

#include "dft/primitive/codelets.h"

// Both directions: the value's 16 bytes unchanged (signed zeros and NaN
// payloads kept); read completely before the write, so out may equal in.
extern "C" void zeb_dft_small_cplx_n1(const double* in, double* out, const void*, void*) {
  unsigned char value[16];
  memcpy(value, in, sizeof value);
  memcpy(out, value, sizeof value);
}

// Class 5 (AVX2) is served by the AVX build's tables.
extern "C" const zeb_dft_small_codelet_table* const zeb_dft_small_cplx_tables[6] = {
    &zeb_dft_small_cplx_table_sse2,  &zeb_dft_small_cplx_table_sse3, &zeb_dft_small_cplx_table_ssse3,
    &zeb_dft_small_cplx_table_sse42, &zeb_dft_small_cplx_table_avx,  &zeb_dft_small_cplx_table_avx};
extern "C" const zeb_dft_small_codelet_table* const zeb_dft_small_split_tables[6] = {
    &zeb_dft_small_split_table_sse2,  &zeb_dft_small_split_table_sse3, &zeb_dft_small_split_table_ssse3,
    &zeb_dft_small_split_table_sse42, &zeb_dft_small_split_table_avx,  &zeb_dft_small_split_table_avx};
