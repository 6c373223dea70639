// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// Each build's descriptor constructor, create functions, copy method,
// method table and threading record: one source, compiled per build.  The
// table's commit is the descriptor core's pipeline (dfti/commit_steps.cpp).
#include "dft/complex1d/complex1d_params.h"
#include "dfti/builds.h"
#include "dft/complex1d/constructor_core.h"
#include "service/build/build.h"

// Slot members shared between builds are named by the build that defines them.
extern "C" {
int32_t ZEB_MEMBER(zeb_dft_descriptor_get_input_strides, ZEB_DESC_GET_INPUT_STRIDES_BUILDS)(dfti_descriptor*, int64_t*);
int32_t ZEB_MEMBER(zeb_dft_descriptor_get_output_strides, ZEB_DESC_GET_OUTPUT_STRIDES_BUILDS)(dfti_descriptor*, int64_t*);
int32_t ZEB_MEMBER(zeb_dft_descriptor_get_lengths, ZEB_DESC_GET_LENGTHS_BUILDS)(dfti_descriptor*, int64_t*);
int32_t ZEB_MEMBER(zeb_dft_descriptor_get_name, ZEB_DESC_GET_NAME_BUILDS)(dfti_descriptor*, char*, int64_t);
int32_t ZEB_MEMBER(zeb_dft_descriptor_set_name, ZEB_DESC_SET_NAME_BUILDS)(dfti_descriptor*, const char*, int64_t, int32_t);
int32_t ZEB_MEMBER(zeb_dft_descriptor_set_scale, ZEB_DESC_SET_SCALE_BUILDS)(dfti_descriptor*, double, int32_t);
// These names carry no build suffix, so the tables of all builds point at the same functions. The
// names above go through ZEB_MEMBER because builds may share or own their definition.
int32_t zeb_dft_descriptor_set_input_strides(dfti_descriptor*, const int64_t*);
int32_t zeb_dft_descriptor_set_output_strides(dfti_descriptor*, const int64_t*);
int32_t zeb_dft_descriptor_get_scale(dfti_descriptor*, double*, int32_t);
int32_t zeb_dft_descriptor_get_input_distance(dfti_descriptor*, int64_t*);
int32_t zeb_dft_descriptor_get_output_distance(dfti_descriptor*, int64_t*);
int32_t zeb_dft_descriptor_get_transform_count(dfti_descriptor*, int64_t*);
int32_t zeb_dft_descriptor_set_input_distance(dfti_descriptor*, int64_t);
int32_t zeb_dft_descriptor_set_output_distance(dfti_descriptor*, int64_t);
int32_t zeb_dft_descriptor_set_transform_count(dfti_descriptor*, int64_t);
int32_t zeb_dft_descriptor_get_thread_limit(dfti_descriptor*, int64_t*);
int32_t zeb_dft_descriptor_set_thread_limit(dfti_descriptor*, int64_t);
}

// The entries are positional and the member names are only comments, so the order must follow the
// fields of zeb_dft_descriptor_methods. Neighbours such as the input and output distance getters
// have the same signature: swapped, they would still compile and answer for each other.
extern "C" const zeb_dft_descriptor_methods ZEB_SFX(zeb_dft_descriptor_methods) = {
    /* .commit = */ ZEB_SFX(zeb_dft_commit_candidates),
    /* .refresh = */ ZEB_MEMBER(zeb_dft_descriptor_refresh, ZEB_DESC_REFRESH_BUILDS),
    /* .get_input_strides = */ ZEB_MEMBER(zeb_dft_descriptor_get_input_strides, ZEB_DESC_GET_INPUT_STRIDES_BUILDS),
    /* .get_output_strides = */ ZEB_MEMBER(zeb_dft_descriptor_get_output_strides, ZEB_DESC_GET_OUTPUT_STRIDES_BUILDS),
    /* .set_input_strides = */ zeb_dft_descriptor_set_input_strides,
    /* .set_output_strides = */ zeb_dft_descriptor_set_output_strides,
    /* .get_lengths = */ ZEB_MEMBER(zeb_dft_descriptor_get_lengths, ZEB_DESC_GET_LENGTHS_BUILDS),
    /* .get_name = */ ZEB_MEMBER(zeb_dft_descriptor_get_name, ZEB_DESC_GET_NAME_BUILDS),
    /* .set_name = */ ZEB_MEMBER(zeb_dft_descriptor_set_name, ZEB_DESC_SET_NAME_BUILDS),
    /* .get_scale = */ zeb_dft_descriptor_get_scale,
    /* .set_scale = */ ZEB_MEMBER(zeb_dft_descriptor_set_scale, ZEB_DESC_SET_SCALE_BUILDS),
    /* .copy = */ ZEB_SFX(zeb_dft_copy_descriptor),
    /* .get_input_distance = */ zeb_dft_descriptor_get_input_distance,
    /* .get_output_distance = */ zeb_dft_descriptor_get_output_distance,
    /* .get_transform_count = */ zeb_dft_descriptor_get_transform_count,
    /* .set_input_distance = */ zeb_dft_descriptor_set_input_distance,
    /* .set_output_distance = */ zeb_dft_descriptor_set_output_distance,
    /* .set_transform_count = */ zeb_dft_descriptor_set_transform_count,
    /* .get_thread_limit = */ zeb_dft_descriptor_get_thread_limit,
    /* .set_thread_limit = */ zeb_dft_descriptor_set_thread_limit,
};

// Filled on the first successful creation (and its cache-size slot by the
// first constructor); only the record of the class in use is ever filled.
extern "C" {
// Not const, unlike the method table: the constructor core stores cache_size in it, and the commit
// loop tests its function pointers for null before calling them, so an empty record still gives
// one thread.
zeb_serv_threading_record ZEB_SFX(zeb_dft_threading_record) = {};
}

ZEB_BUILD_NS_BEGIN
namespace {
// What the shared constructor body needs from this build, in field order. The body copies the four
// pointers into the descriptor, so what they point at must outlive each descriptor; kParts itself
// is read only during the call.
const zeb_dft_build_parts kParts = {
    &ZEB_SFX(zeb_dft_descriptor_methods),
    &ZEB_SFX(zeb_dft_threading_record),
    ZEB_MEMBER(zeb_dft_release_committed, ZEB_DESC_RELEASE_BUILDS),
    ZEB_MEMBER(zeb_dft_destroy_descriptor, ZEB_DESC_DESTROY_BUILDS),
};

// Common body of the two create functions: a rank-1 double-precision descriptor of the given
// domain, then the candidate list that commit will walk.
int32_t create(dfti_descriptor** handle, int64_t length, int32_t domain,
               const zeb_dft_commit_candidate* const* list) {
  // Tested here as well as in the constructor body, because a null handle and a zero length give
  // different status codes and the null handle has to win.
  if (handle == nullptr) return ZEB_DFT_INCONSISTENT_CONFIGURATION;
  if (length == 0) return ZEB_DFT_INVALID_CONFIGURATION;
  // Passing the address of a parameter is fine: the constructor body copies the length into the
  // descriptor's own dimension list before it returns.
  const int32_t status = ZEB_SFX(zeb_dft_descriptor_ctor)(handle, DFTI_DOUBLE, domain, 1, &length);
  // On failure the body has not written the handle, so this return must come before the handle is
  // dereferenced.
  if (status != ZEB_DFT_SUCCESS) return status;
  (*handle)->candidate_list = list;
  // The list is attached last. Without one the commit loop answers
  // ZEB_DFT_INCONSISTENT_CONFIGURATION, as nothing could plan the descriptor.
  return ZEB_DFT_SUCCESS;
}
}  // namespace
ZEB_BUILD_NS_END

extern "C" int32_t ZEB_SFX(zeb_dft_descriptor_ctor)(dfti_descriptor** handle, int32_t precision,
                                                    int32_t domain, int32_t rank,
                                                    const int64_t* lengths) {
  // Takes any rank, domain and precision but attaches no candidate list; a caller that comes here
  // directly must set one before committing.
  return zeb_dft_construct_descriptor(handle, precision, domain, rank, lengths,
                                      &ZEB_BUILD_NS::kParts);
}

// The complex list pairs with the complex domain; commit sorts and merges dimensions for this
// domain only.
extern "C" int32_t ZEB_SFX(zeb_dft_z1d_create)(dfti_descriptor** handle, int64_t length) {
  return ZEB_BUILD_NS::create(handle, length, DFTI_COMPLEX_DOMAIN, ZEB_SFX(zeb_dft_z1d_candidate_list));
}

// The real domain must go with the real list: normalisation leaves the dimension order of such
// descriptors as configured.
extern "C" int32_t ZEB_SFX(zeb_dft_d1d_create)(dfti_descriptor** handle, int64_t length) {
  return ZEB_BUILD_NS::create(handle, length, DFTI_REAL, ZEB_SFX(zeb_dft_d1d_candidate_list));
}

// Needs no kParts: the body takes methods, release and destroy from the source, so a copy stays
// with the build that made the original.
extern "C" int32_t ZEB_SFX(zeb_dft_copy_descriptor)(dfti_descriptor* d, dfti_descriptor** destination) {
  return zeb_dft_copy_descriptor_body(d, destination);
}
