// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// Node kernels: one 1-D transform of a chain node's length through its plan
// object, then the node's scale when that is not exactly 1.0.  Plans are made
// unscaled, so one plan serves every scale and only the scale node multiplies.
#include <assert.h>

#include "dft/complex1d/kamc.h"
#include "service/build/build.h"
#include "dft/complex1d/complex1d_params.h"
#include "dft/complex1d/strided_copy.h"
#include "dft/complex1d/z1d.h"
#include "dft/support/block_copy.h"

ZEB_BUILD_NS_BEGIN
namespace {


// The descriptor holds the general plan under its own type; it is the
// primitive's plan record tagged "KAMC".
const zeb_dft_prim_spec* general(const dfti_descriptor* node) {
  return reinterpret_cast<const zeb_dft_prim_spec*>(node->general_plan);
}

// The general plan uses the caller's work area without asking its size; the
// descriptor hands every call a slice of its root's workspace, sized at
// commit by the plan's work-size query.  Debug builds hold it to that.
#ifndef NDEBUG
bool general_work_fits(const dfti_descriptor* node, const void* work) {
  if (!work) return true;  // the plan then takes its own
  int32_t bytes = 0;
  if (ZEB_KAMC_WORK_SIZE(general(node), &bytes) != 0) return false;
  const dfti_descriptor* root = node;
  while (root->parent) root = root->parent;
  return bytes <= root->plan.thread_work_size;
}
#endif

void* align32(void* p) {
  return reinterpret_cast<void*>((reinterpret_cast<uintptr_t>(p) + 31) & ~static_cast<uintptr_t>(31));
}

int finish(int status, void* out, dfti_descriptor* node, double scale) {
  // A NaN scale is not 1.0 and is applied; the output is scaled whatever the status.
  if (!(scale == 1.0)) {
    const int64_t n = node->length, one = 1;
    ZEB_SCALE(zeb_dft_scale_z_strided)(&n, &scale, out, &one);
  }
  return status == 0 ? 0 : zeb_dft_prim_status_to_dfti(status);
}

int finish_split(int status, const zeb_dft_split_pair* out, dfti_descriptor* node, double scale) {
  if (!(scale == 1.0)) {
    const int64_t n = node->length, one = 1;
    ZEB_SCALE(zeb_dft_dscale_strided)(&n, &scale, out->re, &one);
    ZEB_SCALE(zeb_dft_dscale_strided)(&n, &scale, out->im, &one);
  }
  return status == 0 ? 0 : zeb_dft_prim_status_to_dfti(status);
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" int ZEB_SFX(zeb_dft_z1d_generic_fwd)(void* in, void* out, dfti_descriptor* node, void* work) {
  return finish(ZEB_PRIM(zeb_dft_prim_cplx_fwd)(in, out, node->cplx_plan, work), out, node, node->plan.forward_scale);
}

extern "C" int ZEB_SFX(zeb_dft_z1d_generic_bwd)(void* in, void* out, dfti_descriptor* node, void* work) {
  return finish(ZEB_PRIM(zeb_dft_prim_cplx_bwd)(in, out, node->cplx_plan, work), out, node, node->plan.backward_scale);
}

// A node whose transform is one codelet or kernel call makes it straight
// from here: the plan object's checks were made when the call was taken
// from it.  A kernel without a work area goes through the plan, which then
// takes an area of its own.
extern "C" int ZEB_SFX(zeb_dft_z1d_codelet_fwd)(void* in, void* out, dfti_descriptor* node, void*) {
  const zeb_dft_node_call& c = node->node_call[0];
  c.codelet(static_cast<const double*>(in), static_cast<double*>(out), c.plan, nullptr);
  return finish(0, out, node, node->plan.forward_scale);
}

extern "C" int ZEB_SFX(zeb_dft_z1d_codelet_bwd)(void* in, void* out, dfti_descriptor* node, void*) {
  const zeb_dft_node_call& c = node->node_call[1];
  c.codelet(static_cast<const double*>(in), static_cast<double*>(out), c.plan, nullptr);
  return finish(0, out, node, node->plan.backward_scale);
}

extern "C" int ZEB_SFX(zeb_dft_z1d_kernel_fwd)(void* in, void* out, dfti_descriptor* node, void* work) {
  if (!work) return ZEB_SFX(zeb_dft_z1d_generic_fwd)(in, out, node, work);
  const zeb_dft_node_call& c = node->node_call[0];
  c.kernel(static_cast<const double*>(in), static_cast<double*>(out), c.n, c.plan, c.bitrev, align32(work));
  return finish(0, out, node, node->plan.forward_scale);
}

extern "C" int ZEB_SFX(zeb_dft_z1d_kernel_bwd)(void* in, void* out, dfti_descriptor* node, void* work) {
  if (!work) return ZEB_SFX(zeb_dft_z1d_generic_bwd)(in, out, node, work);
  const zeb_dft_node_call& c = node->node_call[1];
  c.kernel(static_cast<const double*>(in), static_cast<double*>(out), c.n, c.plan, c.bitrev, align32(work));
  return finish(0, out, node, node->plan.backward_scale);
}

extern "C" int ZEB_SFX(zeb_dft_z1d_generic_fwd_unordered)(void* in, void* out, dfti_descriptor* node, void* work) {
  assert(general_work_fits(node, work));
  return finish(ZEB_KAMC(zeb_dft_kamc_compute_fwd)(in, out, general(node), work), out, node,
                node->plan.forward_scale);
}

extern "C" int ZEB_SFX(zeb_dft_z1d_generic_bwd_unordered)(void* in, void* out, dfti_descriptor* node, void* work) {
  assert(general_work_fits(node, work));
  return finish(ZEB_KAMC(zeb_dft_kamc_compute_bwd)(in, out, general(node), work), out, node,
                node->plan.backward_scale);
}

extern "C" int ZEB_SFX(zeb_dft_z1d_split_fwd)(void* in, void* out, dfti_descriptor* node, void* work) {
  const zeb_dft_split_pair* x = static_cast<const zeb_dft_split_pair*>(in);
  const zeb_dft_split_pair* y = static_cast<const zeb_dft_split_pair*>(out);
  return finish_split(ZEB_PRIM(zeb_dft_prim_split_fwd)(x->re, x->im, y->re, y->im, node->split_plan, work), y, node,
                      node->plan.forward_scale);
}

extern "C" int ZEB_SFX(zeb_dft_z1d_split_bwd)(void* in, void* out, dfti_descriptor* node, void* work) {
  const zeb_dft_split_pair* x = static_cast<const zeb_dft_split_pair*>(in);
  const zeb_dft_split_pair* y = static_cast<const zeb_dft_split_pair*>(out);
  return finish_split(ZEB_PRIM(zeb_dft_prim_split_bwd)(x->re, x->im, y->re, y->im, node->split_plan, work), y, node,
                      node->plan.backward_scale);
}
