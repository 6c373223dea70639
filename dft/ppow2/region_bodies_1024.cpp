// The two region bodies of the eight-part 1024-point forward driver, for
// callers that run them inside an OpenMP team of their own: the eight
// parts are shared among the calling team by the static schedule (a caller
// outside a team runs all eight).  Region 1: part p takes the columns
// c = 4p ... 4p + 3, each a 32-point DFT of input[c + 32m] into
// output[32c ...].  Region 2: part p takes q = 4p ... 4p + 3, each the
// twiddled 32-point DFT in place at output + q, stride 32, with the
// twiddle row tw + 32q (complex entries).  The first two arguments (the
// runtime's thread numbers) and the requested team size are not read.
#include <cstdint>

#include "dft/ppow2/pass_kernel_entries.h"

extern "C" void zeb_dft_dft_1024_8p_fwd_par_body(int32_t*, int32_t*, const int32_t*, double** output,
                                                 const double** input) {
#pragma omp for schedule(static)
  for (int p = 0; p < 8; ++p)
    for (int j = 0; j < 4; ++j) {
      const int c = 4 * p + j;
      zeb_dft_pow2par_r32_in32_out1_fwd(*output + 2 * 32 * c, *input + 2 * c);
    }
}

extern "C" void zeb_dft_dft_1024_8p_fwd_par_body2(int32_t*, int32_t*, const int32_t*, double** output,
                                                  const double** tw) {
#pragma omp for schedule(static)
  for (int p = 0; p < 8; ++p)
    for (int j = 0; j < 4; ++j) {
      const int q = 4 * p + j;
      zeb_dft_pow2par_r32tw_in32_out32_fwd(*output + 2 * q, *output + 2 * q, *tw + 2 * 32 * q);
    }
}
