// The real node kernels: one 1-D real transform of a chain node on
// contiguous data, through the node's pack or unpack wrapper and real plan
// object, then the node's scale.
#include <cstdint>

#include "dft/real1d/real1d_params.h"
#include "dft/real1d/d1d.h"
#include "dft/real1d/real1d.h"

ZEB_BUILD_NS_BEGIN
namespace {

void scale(double* y, int64_t n, double s) {
  for (int64_t j = 0; j < n; ++j) y[j] *= s;
}

int32_t answer(int s) { return s == 0 ? 0 : zeb_dft_prim_status_to_dfti(s); }

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" int32_t ZEB_SFX(zeb_dft_d1d_generic_fwd)(void* in, void* out, dfti_descriptor* node, void* work) {
  int s = node->real_pack(in, out, node->real_plan, work);
  const double f = node->node_forward_scale;
  if (!(f == 1.0)) {
    const int64_t n = node->length;
    const bool complex_pairs = node->conjugate_even_storage == DFTI_COMPLEX_COMPLEX ||
                               node->packing_format == DFTI_PACKING_HALF_SPECTRUM;
    // The imaginary part of X(N/2) (even N) is an exact zero: left as it is.
    scale(static_cast<double*>(out), complex_pairs ? n + 1 : n, f);
  }
  return answer(s);
}

extern "C" int32_t ZEB_SFX(zeb_dft_d1d_generic_bwd)(void* in, void* out, dfti_descriptor* node, void* work) {
  const int64_t n = node->length;
  const bool complex_pairs = node->conjugate_even_storage == DFTI_COMPLEX_COMPLEX ||
                             node->packing_format == DFTI_PACKING_HALF_SPECTRUM;
  int s;
  if (node->normalised_rank >= 2 && node->placement == DFTI_NOT_INPLACE && complex_pairs) {
    // Rows of a multi-dimensional transform arrive in the drivers' own order.
    s = ZEB_REAL_PRIM(zeb_dft_prim_real_bwd)(in, out, node->real_plan, work);
  } else {
    s = node->real_unpack(in, out, node->real_plan, work);
    if (node->packing_format == DFTI_PACKING_HALF_SPECTRUM && node->placement == DFTI_IN_PLACE_MODE)
      static_cast<double*>(out)[n] = 0.0;
  }
  const double b = node->node_backward_scale;
  if (!(b == 1.0)) scale(static_cast<double*>(out), n, b);
  return answer(s);
}
