// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// The split-storage multi-dimensional candidate: one rank-1 sub-descriptor
// per normalised dimension, whose batch holds the other dimensions and the
// descriptor's batch, committed through the same list and run in dimension
// order (the first from input to output, the others in place on the output).
#include <cstring>

#include "dft/complex1d/algorithm_list.h"
#include "dfti/candidate_slots.h"
#include "dft/complex1d/candidates.h"
#include "service/build/build.h"
#include "dft/complex1d/split_compose.h"
#include "dft/primitive/dims_ops.h"
#include "dft/primitive/prim_params.h"
#include "service/service.h"

ZEB_BUILD_NS_BEGIN
namespace {

// The dimension-record operations that serve this build.
constexpr auto kConcat = ZEB_MEMBER(zeb_dft_dims_concat, ZEB_DIMS_CONCAT_BUILDS);
constexpr auto kDropUnit = ZEB_MEMBER(zeb_dft_dims_drop_unit, ZEB_DIMS_DROP_UNIT_BUILDS);

int32_t prepare(dfti_descriptor* d, dfti_descriptor* sub, int32_t i) {
  sub->candidate_list = d->candidate_list;
  sub->thread_limit = d->thread_limit;
  sub->user_threads = d->user_threads;
  sub->complex_storage = DFTI_REAL_REAL_SPLIT;
  sub->forward_scale = i == 0 ? d->forward_scale : 1.0;
  sub->backward_scale = i == 0 ? d->backward_scale : 1.0;
  sub->normalised_dims.entries[0] = d->normalised_dims.entries[i];
  zeb_dft_dims& batch = sub->normalised_batch;
  if (kConcat(&batch, &d->normalised_dims, &d->normalised_batch) != 0) return 1;
  batch.entries[i].length = 1;
  kDropUnit(&batch);
  if (d->placement == DFTI_NOT_INPLACE && i == 0) {
    sub->placement = DFTI_NOT_INPLACE;
  } else {
    sub->placement = DFTI_IN_PLACE_MODE;
    zeb_dft_dim_triple& dim = sub->normalised_dims.entries[0];
    dim.input_stride = dim.output_stride;
    for (int32_t k = 0; k < batch.count; ++k) batch.entries[k].input_stride = batch.entries[k].output_stride;
  }
  zeb_dft_dims_sort_by_input_stride(&batch);
  zeb_dft_dims_merge(&batch);
  return sub->methods->refresh(sub);
}

}  // namespace
ZEB_BUILD_NS_END

extern "C" int32_t ZEB_SFX(zeb_dft_z_split_multidim_commit)(const zeb_dft_commit_candidate* self, dfti_descriptor* d) {
  if (d->forward_domain != DFTI_COMPLEX_DOMAIN || d->complex_storage != DFTI_REAL_REAL_SPLIT ||
      (d->flags & ZEB_DFT_FLAG_TWO_FACTOR_SUB) || d->normalised_rank == 1)
    return ZEB_DFT_NOT_APPLICABLE;
  zeb_dft_candidate_take(self, d, 1);
  auto* s = zeb_dft_candidate_state<zeb_dft_z_split_multidim_state>(d, 16);
  if (!s) return 1;
  const int32_t r = d->normalised_rank;
  if (!s->subdescriptors || s->dimension_count < r) {
    dfti_descriptor** a = static_cast<dfti_descriptor**>(zeb_serv_calloc(static_cast<uint64_t>(r), sizeof *a, 16));
    if (!a) return 1;
    if (s->subdescriptors) {
      std::memcpy(a, s->subdescriptors, sizeof *a * s->dimension_count);
      zeb_serv_free(s->subdescriptors);
    }
    s->subdescriptors = a;
    if (s->dimension_count == 0) s->dimension_count = r;
  }
  for (int32_t i = r; i < s->dimension_count; ++i) {
    if (s->subdescriptors[i]) s->subdescriptors[i]->destroy(s->subdescriptors[i]);
    s->subdescriptors[i] = nullptr;
  }
  s->dimension_count = r;
  for (int32_t i = 0; i < r; ++i) {
    if (!s->subdescriptors[i]) {
      const int64_t n = d->normalised_dims.entries[i].length;
      const int32_t st = ZEB_SFX(zeb_dft_descriptor_ctor)(&s->subdescriptors[i], d->precision, d->forward_domain, 1, &n);
      if (st != 0) return st;
    }
    const int32_t st = ZEB_BUILD_NS::prepare(d, s->subdescriptors[i], i);
    if (st != 0) return st;
  }
  const bool in_place = d->placement == DFTI_IN_PLACE_MODE;
  zeb_dft_candidate_install(d, in_place ? zeb_dft_z_split_multidim_fwd_ip_sse42 : zeb_dft_z_split_multidim_fwd_oop_sse2,
                            in_place ? zeb_dft_z_split_multidim_bwd_ip_sse42 : zeb_dft_z_split_multidim_bwd_oop_ssse3,
                            in_place ? 2 : 4);
  return 0;
}

extern "C" int32_t ZEB_SFX(zeb_dft_z_split_multidim_release)(const zeb_dft_commit_candidate* self, dfti_descriptor* d) {
  if (const int32_t st = zeb_dft_candidate_uninstall(self, d)) return st;
  zeb_dft_z_split_multidim_state* s = static_cast<zeb_dft_z_split_multidim_state*>(d->candidate_state);
  if (s) {
    if (s->subdescriptors) {
      for (int32_t i = 0; i < s->dimension_count; ++i)
        if (s->subdescriptors[i]) s->subdescriptors[i]->destroy(s->subdescriptors[i]);
      zeb_serv_free(s->subdescriptors);
    }
    zeb_serv_free(s);
    d->candidate_state = nullptr;
  }
  return 0;
}

extern "C" const zeb_dft_commit_candidate ZEB_SFX(zeb_dft_z_split_multidim_candidate) = {
    ZEB_SFX(zeb_dft_z_split_multidim_commit), ZEB_SFX(zeb_dft_z_split_multidim_release),
    &zeb_dft_z1d_row_split_multidim};
