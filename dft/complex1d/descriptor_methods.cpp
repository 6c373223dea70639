// Method-table members that several builds share: each is defined only in
// the build whose suffix it bears (the family's algorithm list says which
// build serves which class), plus each serving build's release and destroy.
#include <cstring>

#include "dft/complex1d/complex1d_params.h"
#include "dfti/builds.h"
#include "dft/complex1d/commit_loop_core.h"
#include "dft/complex1d/constructor_core.h"
#include "dft/primitive/prim.h"
#include "dft/primitive/prim_params.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
// Offset, then one stride per configured dimension, innermost first.
template <int64_t dfti_descriptor::*offset, int64_t zeb_dft_dim_triple::*stride>
int32_t read_strides(const dfti_descriptor* d, int64_t* out) {
  out[0] = d->*offset;
  for (int32_t i = 0; i < d->dims.count; ++i) out[i + 1] = d->dims.entries[i].*stride;
  return ZEB_DFT_SUCCESS;
}
ZEB_BUILD_NS_END

#if ZEB_DEFINES_DESC_REFRESH
extern "C" int32_t ZEB_SFX(zeb_dft_descriptor_refresh)(dfti_descriptor* d) {
  return zeb_dft_commit_refresh(d);
}
#endif

#if ZEB_DEFINES_DESC_GET_INPUT_STRIDES
extern "C" int32_t ZEB_SFX(zeb_dft_descriptor_get_input_strides)(dfti_descriptor* d, int64_t* out) {
  return ZEB_BUILD_NS::read_strides<&dfti_descriptor::input_offset, &zeb_dft_dim_triple::input_stride>(d, out);
}
#endif

#if ZEB_DEFINES_DESC_GET_OUTPUT_STRIDES
extern "C" int32_t ZEB_SFX(zeb_dft_descriptor_get_output_strides)(dfti_descriptor* d, int64_t* out) {
  return ZEB_BUILD_NS::read_strides<&dfti_descriptor::output_offset, &zeb_dft_dim_triple::output_stride>(d, out);
}
#endif

#if ZEB_DEFINES_DESC_GET_LENGTHS
extern "C" int32_t ZEB_SFX(zeb_dft_descriptor_get_lengths)(dfti_descriptor* d, int64_t* out) {
  for (int32_t i = 0; i < d->dims.count; ++i) out[i] = d->dims.entries[i].length;
  return ZEB_DFT_SUCCESS;
}
#endif

#if ZEB_DEFINES_DESC_GET_NAME
extern "C" int32_t ZEB_SFX(zeb_dft_descriptor_get_name)(dfti_descriptor* d, char* out, int64_t n) {
  if (n > 0) std::memcpy(out, d->name, n < ZEB_DFT_NAME_LENGTH ? n : ZEB_DFT_NAME_LENGTH);
  return ZEB_DFT_SUCCESS;
}
#endif

#if ZEB_DEFINES_DESC_SET_NAME
extern "C" int32_t ZEB_SFX(zeb_dft_descriptor_set_name)(dfti_descriptor* d, const char* source,
                                                        int64_t n, int32_t fill) {
  const int64_t kept = n < 0 ? 0 : (n < ZEB_DFT_NAME_LENGTH ? n : ZEB_DFT_NAME_LENGTH);
  if (kept > 0) std::memcpy(d->name, source, kept);
  std::memset(d->name + kept, fill, ZEB_DFT_NAME_LENGTH - kept);
  return ZEB_DFT_SUCCESS;
}
#endif

#if ZEB_DEFINES_DESC_SET_SCALE
extern "C" int32_t ZEB_SFX(zeb_dft_descriptor_set_scale)(dfti_descriptor* d, double value,
                                                         int32_t which) {
  double* stored = which == DFTI_FORWARD_SCALE_FACTOR    ? &d->forward_scale
                   : which == DFTI_BACKWARD_SCALE_FACTOR ? &d->backward_scale
                                                         : nullptr;
  if (stored == nullptr) return ZEB_DFT_INCONSISTENT_CONFIGURATION;
  // The same value keeps a committed plan; another one (or a NaN, which
  // equals nothing) invalidates it.
  if (!(value == *stored)) d->release(d);
  *stored = value;
  return ZEB_DFT_SUCCESS;
}
#endif

#if ZEB_DEFINES_DESC_RELEASE
ZEB_BUILD_NS_BEGIN
namespace {
// Plan objects go back through the primitive's shared instance serving this build.
const zeb_dft_plan_freers kFreers = {ZEB_PRIM_SHARED(zeb_dft_prim_cplx_free), ZEB_PRIM_SHARED(zeb_dft_prim_split_free),
                                     ZEB_PRIM_SHARED(zeb_dft_prim_real_free), ZEB_PRIM_SHARED(zeb_dft_prim_free_kamc)};
}  // namespace
ZEB_BUILD_NS_END

extern "C" void ZEB_SFX(zeb_dft_release_committed)(dfti_descriptor* d) {
  zeb_dft_release_committed_body(d, &ZEB_BUILD_NS::kFreers);
}
#endif

#if ZEB_DEFINES_DESC_DESTROY
extern "C" void ZEB_SFX(zeb_dft_destroy_descriptor)(dfti_descriptor* d) {
  zeb_dft_destroy_descriptor_body(d);
}
#endif
