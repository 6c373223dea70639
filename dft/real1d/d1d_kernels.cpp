// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// The real node kernels: one 1-D real transform of a chain node on
// contiguous data, through the node's pack or unpack wrapper and real plan
// object, then the node's scale.  A power-of-two node in the half-spectrum
// layout whose half-length transform is one kernel call makes that call and
// the split step straight from here; one of at most 16 points calls its
// real codelet.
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

bool complex_pairs(const dfti_descriptor* node) {
  return node->conjugate_even_storage == DFTI_COMPLEX_COMPLEX || node->packing_format == DFTI_PACKING_HALF_SPECTRUM;
}

int32_t finish_fwd(int s, void* out, const dfti_descriptor* node) {
  const double f = node->plan.forward_scale;
  if (!(f == 1.0)) {
    const int64_t n = node->length;
    // The imaginary part of X(N/2) (even N) is an exact zero: left as it is.
    scale(static_cast<double*>(out), complex_pairs(node) ? n + 1 : n, f);
  }
  return answer(s);
}

int32_t finish_bwd(int s, void* out, const dfti_descriptor* node) {
  const double b = node->plan.backward_scale;
  if (!(b == 1.0)) scale(static_cast<double*>(out), node->length, b);
  return answer(s);
}

void* align32(void* p) {
  return reinterpret_cast<void*>((reinterpret_cast<uintptr_t>(p) + 31) & ~static_cast<uintptr_t>(31));
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" int32_t ZEB_SFX(zeb_dft_d1d_generic_fwd)(void* in, void* out, dfti_descriptor* node, void* work) {
  return finish_fwd(node->real_pack(in, out, node->real_plan, work), out, node);
}

extern "C" int32_t ZEB_SFX(zeb_dft_d1d_generic_bwd)(void* in, void* out, dfti_descriptor* node, void* work) {
  int s;
  if (node->normalised_rank >= 2 && node->placement == DFTI_NOT_INPLACE && complex_pairs(node)) {
    // Rows of a multi-dimensional transform arrive in the drivers' own order.
    s = ZEB_REAL_PRIM(zeb_dft_prim_real_bwd)(in, out, node->real_plan, work);
  } else {
    s = node->real_unpack(in, out, node->real_plan, work);
    if (node->packing_format == DFTI_PACKING_HALF_SPECTRUM && node->placement == DFTI_IN_PLACE_MODE)
      static_cast<double*>(out)[node->length] = 0.0;
  }
  return finish_bwd(s, out, node);
}

// The node's half-length kernel call (node_call) around the split step; the
// plan object's checks were made when the call was taken from it.  Without
// a work area the plan object's own dispatch takes one.  The whole forward
// transform on split arrays, where the node has it, needs an output apart
// from the input on a 32-byte boundary: the half-length transform's area.
extern "C" int32_t ZEB_SFX(zeb_dft_d1d_rpow2_fwd)(void* in, void* out, dfti_descriptor* node, void* work) {
  if (!work) return ZEB_SFX(zeb_dft_d1d_generic_fwd)(in, out, node, work);
  const zeb_dft_node_call& c = node->node_call[0];
  double* y = static_cast<double*>(out);
  if (c.codelet && in != out && align32(out) == out) {
    c.codelet(static_cast<const double*>(in), y, node->real_plan->pow2_sub, align32(work));
    return finish_fwd(0, out, node);
  }
  c.kernel(static_cast<const double*>(in), y, c.n, c.plan, c.bitrev, align32(work));
  ZEB_REAL_PRIM(zeb_dft_rdft_pow2_halfspec_post)(y, node->real_plan->pow2_sub);
  return finish_fwd(0, out, node);
}

extern "C" int32_t ZEB_SFX(zeb_dft_d1d_rpow2_bwd)(void* in, void* out, dfti_descriptor* node, void* work) {
  if (!work) return ZEB_SFX(zeb_dft_d1d_generic_bwd)(in, out, node, work);
  const zeb_dft_node_call& c = node->node_call[1];
  double* y = static_cast<double*>(out);
  ZEB_REAL_PRIM(zeb_dft_rdft_pow2_halfspec_pre)(static_cast<const double*>(in), y, node->real_plan->pow2_sub);
  c.kernel(y, y, c.n, c.plan, c.bitrev, align32(work));
  if (node->packing_format == DFTI_PACKING_HALF_SPECTRUM && node->placement == DFTI_IN_PLACE_MODE)
    y[node->length] = 0.0;
  return finish_bwd(0, out, node);
}

// The node's half-length complex codelet (node_call[0] forward, node_call[1]
// backward, with its plan argument) around the split step, as the plan
// object would run them.
extern "C" int32_t ZEB_SFX(zeb_dft_d1d_rpow2_codelet_fwd)(void* in, void* out, dfti_descriptor* node, void* work) {
  const zeb_dft_node_call& c = node->node_call[0];
  double* y = static_cast<double*>(out);
  c.codelet(static_cast<const double*>(in), y, c.plan, work);
  ZEB_REAL_PRIM(zeb_dft_rdft_pow2_halfspec_post)(y, node->real_plan->pow2_sub);
  return finish_fwd(0, out, node);
}

extern "C" int32_t ZEB_SFX(zeb_dft_d1d_rpow2_codelet_bwd)(void* in, void* out, dfti_descriptor* node, void* work) {
  const zeb_dft_node_call& c = node->node_call[1];
  double* y = static_cast<double*>(out);
  ZEB_REAL_PRIM(zeb_dft_rdft_pow2_halfspec_pre)(static_cast<const double*>(in), y, node->real_plan->pow2_sub);
  c.codelet(y, y, c.plan, work);
  if (node->packing_format == DFTI_PACKING_HALF_SPECTRUM && node->placement == DFTI_IN_PLACE_MODE)
    y[node->length] = 0.0;
  return finish_bwd(0, out, node);
}

// The node's codelet on the half-spectrum layout (node_call[0] forward,
// node_call[1] backward) in place of the wrapper and the plan object's
// checks and dispatch, which commit has already settled: a one-dimensional
// node of at most 16 points in that layout, unscaled.
extern "C" int32_t ZEB_SFX(zeb_dft_d1d_rcodelet_fwd)(void* in, void* out, dfti_descriptor* node, void* work) {
  node->node_call[0].codelet(static_cast<const double*>(in), static_cast<double*>(out), node->real_plan, work);
  return finish_fwd(0, out, node);
}

extern "C" int32_t ZEB_SFX(zeb_dft_d1d_rcodelet_bwd)(void* in, void* out, dfti_descriptor* node, void* work) {
  double* y = static_cast<double*>(out);
  node->node_call[1].codelet(static_cast<const double*>(in), y, nullptr, work);
  if (node->packing_format == DFTI_PACKING_HALF_SPECTRUM && node->placement == DFTI_IN_PLACE_MODE)
    y[node->length] = 0.0;
  return finish_bwd(0, out, node);
}
