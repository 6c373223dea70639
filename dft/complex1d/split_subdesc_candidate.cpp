// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// The split-storage batch candidate over a sub-descriptor: a rank-1 split
// descriptor whose normalised batch has two or more entries peels off the
// outermost entry and loops over it, handing the rest to a sub-descriptor
// committed through the same candidate list.
#include "dft/complex1d/algorithm_list.h"
#include "dfti/candidate_slots.h"
#include "dft/complex1d/candidates.h"
#include "service/build/build.h"
#include "dft/complex1d/complex1d_params.h"
#include "dft/complex1d/split_compose.h"
#include "dft/primitive/dims_ops.h"
#include "service/service.h"

extern "C" int32_t ZEB_SFX(zeb_dft_z_split_batch_subdesc_commit)(const zeb_dft_commit_candidate* self,
                                                                  dfti_descriptor* d) {
  if (d->forward_domain != DFTI_COMPLEX_DOMAIN || d->complex_storage != DFTI_REAL_REAL_SPLIT ||
      d->normalised_rank != 1 || d->normalised_batch.count < 2 || (d->flags & ZEB_DFT_FLAG_TWO_FACTOR_SUB))
    return ZEB_DFT_NOT_APPLICABLE;
  zeb_dft_candidate_take(self, d, 1);
  auto* s = zeb_dft_candidate_state<zeb_dft_z_split_batch_subdesc_state>(d, 16);
  if (!s) return 1;
  if (!s->subdescriptor) {
    const int64_t n = d->normalised_dims.entries[0].length;
    const int32_t st = ZEB_SFX(zeb_dft_descriptor_ctor)(&s->subdescriptor, d->precision, d->forward_domain, 1, &n);
    if (st != 0) return st;
  }
  dfti_descriptor* sub = s->subdescriptor;
  sub->complex_storage = DFTI_REAL_REAL_SPLIT;
  sub->placement = d->placement;
  sub->candidate_list = d->candidate_list;
  sub->forward_scale = d->forward_scale;
  sub->backward_scale = d->backward_scale;
  sub->thread_limit = d->thread_limit;
  sub->user_threads = d->user_threads;
  if (ZEB_DIMS_COPY(&sub->normalised_batch, &d->normalised_batch, 0) != 0) return 1;
  if (ZEB_DIMS_COPY(&sub->normalised_dims, &d->normalised_dims, 0) != 0) return 1;
  // The outermost entry (the largest input distance: the batch is sorted).
  zeb_dft_dims& batch = sub->normalised_batch;
  const zeb_dft_dim_triple& outer = batch.entries[batch.count - 1];
  s->outer_count = outer.length;
  s->outer_input_distance = outer.input_stride;
  s->outer_output_distance = outer.output_stride;
  batch.count -= 1;
  const int32_t st = sub->methods->refresh(sub);
  if (st != 0) return st;
  const bool in_place = d->placement == DFTI_IN_PLACE_MODE;
  zeb_dft_candidate_install(
      d, in_place ? zeb_dft_z_split_batch_subdesc_fwd_ip_sse2 : zeb_dft_z_split_batch_subdesc_fwd_oop_avx,
      in_place ? zeb_dft_z_split_batch_subdesc_bwd_ip_sse42 : zeb_dft_z_split_batch_subdesc_bwd_oop_avx, in_place ? 2 : 4);
  return 0;
}

extern "C" int32_t ZEB_SFX(zeb_dft_z_split_batch_subdesc_release)(const zeb_dft_commit_candidate* self,
                                                                   dfti_descriptor* d) {
  if (const int32_t st = zeb_dft_candidate_uninstall(self, d)) return st;
  zeb_dft_z_split_batch_subdesc_state* s = static_cast<zeb_dft_z_split_batch_subdesc_state*>(d->candidate_state);
  if (s) {
    if (s->subdescriptor) s->subdescriptor->destroy(s->subdescriptor);
    zeb_serv_free(s);
    d->candidate_state = nullptr;
  }
  return 0;
}

extern "C" const zeb_dft_commit_candidate ZEB_SFX(zeb_dft_z_split_batch_subdesc_candidate) = {
    ZEB_SFX(zeb_dft_z_split_batch_subdesc_commit), ZEB_SFX(zeb_dft_z_split_batch_subdesc_release),
    &zeb_dft_z1d_row_split_subdesc};
