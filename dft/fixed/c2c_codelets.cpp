// The codelet tables of lengths 2 to 64.  Until the straight-line codelets
// exist, every entry is the build's generic node kernel, which computes the
// same transform through the node's plan object.
#include "dft/fixed/c2c_codelets.h"

#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
namespace {
template <bool Forward>
constexpr zeb_dft_c2c_codelet_table generic_table() {
  zeb_dft_c2c_codelet_table t{};
  for (zeb_dft_kernel& e : t.entry) e = Forward ? ZEB_SFX(zeb_dft_z1d_generic_fwd) : ZEB_SFX(zeb_dft_z1d_generic_bwd);
  return t;
}
}  // namespace
ZEB_BUILD_NS_END

extern "C" const zeb_dft_c2c_codelet_table ZEB_SFX(zeb_dft_c2c_codelet_table_fwd) = ZEB_BUILD_NS::generic_table<true>();
extern "C" const zeb_dft_c2c_codelet_table ZEB_SFX(zeb_dft_c2c_codelet_table_bwd) = ZEB_BUILD_NS::generic_table<false>();
