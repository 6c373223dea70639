// Map POW2_WHOLE, builds sse2 sse3 ssse3 sse42.
// Power-of-two selectors of the SSE builds.
#include "dft/complex1d/pow2_select.h"

#include "dft/complex1d/algorithm_list.h"
#include "dft/pow2/unrolled.h"
#include "service/build/build.h"
#include "service/service.h"

ZEB_BUILD_NS_BEGIN
namespace {

struct Row {
  zeb_dft_kernel fwd, bwd;
  int (*table)(dfti_descriptor*);
};

#define ZEB_ROW(n) {ZEB_SFX(zeb_dft_z1d_pow2_n##n##_fwd), ZEB_SFX(zeb_dft_z1d_pow2_n##n##_bwd), nullptr}
#define ZEB_ROW_T(n) \
  {ZEB_SFX(zeb_dft_z1d_pow2_n##n##_fwd), ZEB_SFX(zeb_dft_z1d_pow2_n##n##_bwd), ZEB_SFX(zeb_dft_z1d_pow2_twiddles_n##n)}
// Row k serves length 2^k.
const Row kRows[11] = {{nullptr, nullptr, nullptr}, ZEB_ROW(2), ZEB_ROW(4), ZEB_ROW(8), ZEB_ROW(16), ZEB_ROW(32),
                       ZEB_ROW(64), ZEB_ROW(128), ZEB_ROW_T(256), ZEB_ROW_T(512), ZEB_ROW_T(1024)};

const Row& row(const dfti_descriptor* node) {
  int k = 0;
  while ((int64_t{1} << k) < node->length) ++k;
  return kRows[k];
}

}  // namespace
ZEB_BUILD_NS_END

// The forward kernels by order, for the family's registration table.
extern "C" const zeb_dft_kernel ZEB_SFX(zeb_dft_z1d_pow2_whole_fwd)[11] = {
    nullptr, ZEB_SFX(zeb_dft_z1d_pow2_n2_fwd), ZEB_SFX(zeb_dft_z1d_pow2_n4_fwd), ZEB_SFX(zeb_dft_z1d_pow2_n8_fwd),
    ZEB_SFX(zeb_dft_z1d_pow2_n16_fwd), ZEB_SFX(zeb_dft_z1d_pow2_n32_fwd), ZEB_SFX(zeb_dft_z1d_pow2_n64_fwd),
    ZEB_SFX(zeb_dft_z1d_pow2_n128_fwd), ZEB_SFX(zeb_dft_z1d_pow2_n256_fwd), ZEB_SFX(zeb_dft_z1d_pow2_n512_fwd),
    ZEB_SFX(zeb_dft_z1d_pow2_n1024_fwd)};

extern "C" int ZEB_SFX(zeb_dft_z1d_pow2_fwd_select)(dfti_descriptor* node) {
  const ZEB_BUILD_NS::Row& r = ZEB_BUILD_NS::row(node);
  node->not_power_of_two = 0;
  int status = 0;
  // The builder gives back a table the node still holds (the parallel
  // drivers' buffer of a root whose large drivers were dropped).
  if (r.table) status = r.table(node);
  zeb_dft_plan_node(&node->plan, &zeb_dft_z1d_row_pow2_kernel, r.fwd, node->plan.node_backward);
  return status;
}

extern "C" int ZEB_SFX(zeb_dft_z1d_pow2_bwd_select)(dfti_descriptor* node) {
  node->not_power_of_two = 0;
  zeb_dft_plan_node(&node->plan, node->plan.node_row, node->plan.node_forward, ZEB_BUILD_NS::row(node).bwd);
  return 0;
}
