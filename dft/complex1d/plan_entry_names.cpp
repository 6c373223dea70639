// The plan object's compute entries of the AVX2 class under their AVX2
// names.  The AVX build's entries serve classes 4 and 5 (nothing in them
// gains from AVX2); these names forward to them.
#include "dfti/descriptor.h"

extern "C" {
int zeb_dft_z1d_plan_compute_fwd_avx(dfti_descriptor*, void*, void*, void*, void*);
int zeb_dft_z1d_plan_compute_bwd_avx(dfti_descriptor*, void*, void*, void*, void*);
int zeb_dft_z1d_plan_compute_bwd_out_avx(dfti_descriptor*, void*, void*, void*, void*);

int zeb_dft_z1d_plan_compute_fwd_avx2(dfti_descriptor* d, void* x, void* y, void* a, void* b) {
  return zeb_dft_z1d_plan_compute_fwd_avx(d, x, y, a, b);
}
int zeb_dft_z1d_plan_compute_bwd_avx2(dfti_descriptor* d, void* x, void* y, void* a, void* b) {
  return zeb_dft_z1d_plan_compute_bwd_avx(d, x, y, a, b);
}
int zeb_dft_z1d_plan_compute_bwd_out_avx2(dfti_descriptor* d, void* x, void* y, void* a, void* b) {
  return zeb_dft_z1d_plan_compute_bwd_out_avx(d, x, y, a, b);
}
}
