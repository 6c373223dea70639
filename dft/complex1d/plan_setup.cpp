// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// Plan set-ups of a chain node: an unscaled plan object of the node's length
// (interleaved in natural order, the general plan object for unordered
// output, or split) and its work size.  A failure releases the root's
// committed state, with the chain cut after the failing node.
#include "dft/complex1d/kamc.h"
#include "service/build/build.h"
#include "dft/complex1d/complex1d_params.h"
#include "dft/complex1d/z1d.h"

ZEB_BUILD_NS_BEGIN
namespace {


bool too_long(int64_t n) {
  const bool pow2 = n > 0 && (n & (n - 1)) == 0;
  return n > (pow2 ? (int64_t{1} << 26) : (int64_t{1} << 24));
}

// The nodes after the failing one are destroyed here: cutting the link alone
// would leave them with no owner.
int fail(dfti_descriptor* node, dfti_descriptor* root, int status) {
  dfti_descriptor* rest = node->next;
  node->next = nullptr;
  if (rest && rest->destroy) rest->destroy(rest);
  root->release(root);
  return zeb_dft_prim_status_to_dfti(status);
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" int ZEB_SFX(zeb_dft_z1d_generic_plan)(dfti_descriptor* node, dfti_descriptor* root) {
  const int64_t n = node->length;
  if (too_long(n)) return 9;
  int32_t bytes = 0;
  int status;
  if (node->output_ordering == DFTI_ORDER_NATURAL) {
    status = ZEB_PRIM(zeb_dft_prim_cplx_create)(&node->cplx_plan, static_cast<int32_t>(n), ZEB_SCALE_NONE, 0);
    if (status == 0) status = ZEB_PRIM_SHARED(zeb_dft_prim_cplx_work_size)(node->cplx_plan, &bytes);
  } else {
    zeb_dft_prim_spec* plan = nullptr;
    status = ZEB_KAMC(zeb_dft_kamc_create)(&plan, static_cast<int32_t>(n), ZEB_SCALE_NONE, 0);
    node->general_plan = reinterpret_cast<zeb_dft_kamc_plan*>(plan);
    if (status == 0) status = ZEB_KAMC_WORK_SIZE(plan, &bytes);
  }
  node->plan.work_size = bytes;
  return status == 0 ? 0 : fail(node, root, status);
}

extern "C" int ZEB_SFX(zeb_dft_z1d_split_plan)(dfti_descriptor* node, dfti_descriptor* root) {
  const int64_t n = node->length;
  if (too_long(n)) return 9;
  int32_t bytes = 0;
  int status = ZEB_PRIM(zeb_dft_prim_split_create)(&node->split_plan, static_cast<int32_t>(n), ZEB_SCALE_NONE, 0);
  if (status == 0) status = ZEB_PRIM_SHARED(zeb_dft_prim_split_work_size)(node->split_plan, &bytes);
  node->plan.work_size = bytes;
  return status == 0 ? 0 : fail(node, root, status);
}
