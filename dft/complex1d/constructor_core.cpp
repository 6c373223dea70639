// The build-independent body of the descriptor constructors, the copy
// method, the release and destroy functions.  The per-build members pass
// their build's parts.
#include "dft/complex1d/constructor_core.h"

namespace {

// Touches neither the dimension lists nor precision, domain and rank, which the constructor sets
// itself.
void set_defaults(dfti_descriptor* d) {
  d->output_ordering = DFTI_ORDER_NATURAL;
  d->complex_storage = DFTI_COMPLEX_COMPLEX;
  d->real_storage = DFTI_REAL_REAL_SPLIT;
  d->conjugate_even_storage = DFTI_COMPLEX_AS_REAL;
  d->packing_format = DFTI_PACKING_HALF_SPECTRUM;
  d->placement = DFTI_IN_PLACE_MODE;
  d->reserved_19 = DFTI_RESERVED_VALUE_53;
  d->input_offset = 0;
  d->output_offset = 0;
  // Count 1 and distances 0 repeat the batch entry {1, 0, 0} that the constructor writes; the two
  // descriptions must agree.
  d->transform_count = 1;
  d->input_distance = 0;
  d->output_distance = 0;
  d->two_factor_select = DFTI_TWO_FACTOR_BY_SIZE;
  d->data_argument_count = 0;
  d->commit_state = DFTI_STATE_UNCOMMITTED;
  d->magic = ZEB_DFT_MAGIC;
  // Zero means no limit was chosen: commit then asks the threading record for its maximum, or
  // takes 1 if it has none.
  d->thread_limit = 0;
  // Above 1, the compute entries would acquire a thread slot for each call.
  d->user_threads = 1;
  d->forward_scale = 1.0;
  d->backward_scale = 1.0;
}

// Unset strides become running products: 1 in the first entry, then the
// previous entry's length times its (already filled) stride.
void fill_unset_strides(zeb_dft_dims* dims) {
  zeb_dft_dim_triple* e = dims->entries;
  // Ascending order matters, as each entry reads the one before it. Lengths 4, 3, 5 with all
  // strides unset give 1, 4 * 1 = 4 and 3 * 4 = 12. A stride already set is kept, and the next
  // unset one builds on it.
  for (int32_t i = 0; i < dims->count; ++i) {
    if (e[i].input_stride == ZEB_DFT_STRIDE_UNSET)
      e[i].input_stride = i == 0 ? 1 : zeb_dft_mul_wrap(e[i - 1].length, e[i - 1].input_stride);
    if (e[i].output_stride == ZEB_DFT_STRIDE_UNSET)
      e[i].output_stride = i == 0 ? 1 : zeb_dft_mul_wrap(e[i - 1].length, e[i - 1].output_stride);
  }
}

dfti_descriptor* allocate_record() {
  // The record must start zeroed: destroy may run on a half-built descriptor, and release decides
  // by null pointers what there is to free.
  return static_cast<dfti_descriptor*>(zeb_serv_calloc(1, sizeof(dfti_descriptor), 16));
}

// Takes the slot's address so that it can clear it, which makes a second release skip the plan.
void free_plan(zeb_dft_prim_spec** slot, int (*free_fn)(zeb_dft_prim_spec*)) {
  if (*slot == nullptr) return;
  free_fn(*slot);
  *slot = nullptr;
}

}  // namespace

// The handle is written only once everything has succeeded, so a failed call leaves the caller's
// variable as it was.
extern "C" int32_t zeb_dft_construct_descriptor(dfti_descriptor** handle, int32_t precision,
                                                int32_t domain, int32_t rank, const int64_t* lengths,
                                                const zeb_dft_build_parts* parts) {
  if (handle == nullptr) return ZEB_DFT_INCONSISTENT_CONFIGURATION;
  if (lengths == nullptr || rank < 1) return ZEB_DFT_INVALID_CONFIGURATION;
  for (int32_t i = 0; i < rank; ++i)
    if (lengths[i] == 0) return ZEB_DFT_INVALID_CONFIGURATION;

  dfti_descriptor* d = allocate_record();
  if (d == nullptr) return ZEB_DFT_NO_MEMORY;
  d->precision = precision;
  // Set before anything else can fail, because the error paths below clean up through d->destroy,
  // which in turn calls d->release.
  d->destroy = parts->destroy;
  d->forward_domain = domain;
  d->release = parts->release;
  d->methods = parts->methods;
  d->threading = parts->threading;
  d->rank = rank;

  // If the first list fails the second is never set up, yet destroy releases all four lists; it
  // relies on the zeroed record for the untouched ones.
  if (zeb_dft_dims_init(&d->dims, rank) != 0 || zeb_dft_dims_init(&d->batch, 1) != 0) {
    d->destroy(d);
    return ZEB_DFT_NO_MEMORY;
  }
  for (int32_t i = 0; i < rank; ++i)
    d->dims.entries[i] = {lengths[i], ZEB_DFT_STRIDE_UNSET, ZEB_DFT_STRIDE_UNSET};
  d->batch.entries[0] = {1, 0, 0};
  set_defaults(d);
  // Must come before the copies below, or the normalised lists would hold the unset marker instead
  // of strides.
  fill_unset_strides(&d->dims);
  if (zeb_dft_dims_copy(&d->normalised_dims, &d->dims, 0) != 0 ||
      zeb_dft_dims_copy(&d->normalised_batch, &d->batch, 0) != 0) {
    d->destroy(d);
    return ZEB_DFT_NO_MEMORY;
  }
  *handle = d;
  // The threading record is shared by every descriptor: threads that make
  // descriptors at once all store the same entry, so the store is atomic.
  if (d->threading != nullptr && __atomic_load_n(&d->threading->cache_size, __ATOMIC_RELAXED) == nullptr)
    __atomic_store_n(&d->threading->cache_size, &zeb_serv_slot_cache_size, __ATOMIC_RELAXED);
  return ZEB_DFT_SUCCESS;
}

// Copies the configuration but not the outcome of a commit: workspace, twiddles, plans and compute
// pointers stay null, so the two descriptors share no owned buffer and the copy must be committed
// itself.
extern "C" int32_t zeb_dft_copy_descriptor_body(dfti_descriptor* s, dfti_descriptor** handle) {
  if (handle == nullptr) return ZEB_DFT_INCONSISTENT_CONFIGURATION;
  dfti_descriptor* d = allocate_record();
  if (d == nullptr) return ZEB_DFT_NO_MEMORY;
  d->precision = s->precision;
  d->destroy = s->destroy;
  d->threading = s->threading;
  d->rank = s->rank;
  d->forward_domain = s->forward_domain;
  d->release = s->release;
  d->methods = s->methods;
  // Only the pointer is taken; both descriptors walk the same list.
  d->candidate_list = s->candidate_list;
  if (zeb_dft_dims_copy(&d->dims, &s->dims, 0) != 0 ||
      zeb_dft_dims_copy(&d->batch, &s->batch, 0) != 0) {
    d->destroy(d);
    return ZEB_DFT_NO_MEMORY;
  }
  d->normalised_rank = s->normalised_rank;
  if (zeb_dft_dims_copy(&d->normalised_dims, &s->normalised_dims, 0) != 0 ||
      zeb_dft_dims_copy(&d->normalised_batch, &s->normalised_batch, 0) != 0) {
    d->destroy(d);
    return ZEB_DFT_NO_MEMORY;
  }
  zeb_dft_copy_layout(d, s);
  d->data_argument_count = s->data_argument_count;
  d->magic = s->magic;
  d->thread_limit = s->thread_limit;
  d->user_threads = s->user_threads;
  d->forward_scale = s->forward_scale;
  d->backward_scale = s->backward_scale;
  // Set whatever the state of the source, since the copy has no plan of its own.
  d->commit_state = DFTI_STATE_UNCOMMITTED;
  *handle = d;
  return ZEB_DFT_SUCCESS;
}

// Undoes a commit and keeps the configuration, so the descriptor can be committed again. Pointers
// are cleared as they are freed, which lets destroy follow an earlier release.
extern "C" void zeb_dft_release_committed_body(dfti_descriptor* d, const zeb_dft_plan_freers* freers) {
  zeb_serv_free(d->user_thread_slots);
  d->user_thread_slots = nullptr;
  zeb_serv_free(d->workspace);
  d->workspace = nullptr;
  zeb_serv_free(d->twiddle_buffer);
  d->twiddle_buffer = nullptr;
  if (d->next != nullptr) {
    // Unlinked before it is destroyed, so the descriptor never points at a freed one. A longer
    // chain unwinds by recursion, as destroy releases the next one's own successor.
    dfti_descriptor* next = d->next;
    d->next = nullptr;
    next->destroy(next);
  }
  // Once its state is freed the candidate no longer holds the descriptor.
  const zeb_dft_commit_candidate* c = d->committed_candidate;
  // Runs before the plans below are freed, so the candidate still sees them in the descriptor.
  if (c != nullptr && c->release != nullptr) c->release(c, d);
  d->committed_candidate = nullptr;
  // The hook needs both its data and its function, and is called while hook_data is still set.
  if (d->hook_data != nullptr && d->hook_release != nullptr) {
    d->hook_release(d);
    d->hook_data = nullptr;
    d->hook_release = nullptr;
  }
  d->plan.thread_work_size = 0;
  d->plan.work_size = 0;
  d->real_direct_packed = 0;
  free_plan(&d->cplx_plan, freers->cplx);
  free_plan(&d->split_plan, freers->split);
  if (d->general_plan != nullptr) {
    // The general plan leads with the primitive's plan layout.
    freers->general(reinterpret_cast<zeb_dft_prim_spec*>(d->general_plan));
    d->general_plan = nullptr;
  }
  free_plan(&d->real_plan, freers->real);
  d->commit_state = DFTI_STATE_UNCOMMITTED;
  // With the plans and workspace gone, the entries that use them must not stay reachable.
  d->compute_forward = nullptr;
  d->compute_backward = nullptr;
  // Clears this one bit and keeps the others. The complement is computed as int, hence the cast
  // back to the width of the flags.
  d->flags &= static_cast<uint8_t>(~ZEB_DFT_FLAG_SINGLE_UNIT);
}

extern "C" void zeb_dft_destroy_descriptor_body(dfti_descriptor* d) {
  if (d == nullptr) return;
  // Release goes first, while the dimension lists still exist, because candidate and hook receive
  // the whole descriptor. The record itself is freed last.
  if (d->release != nullptr) d->release(d);
  zeb_dft_dims_release(&d->dims);
  zeb_dft_dims_release(&d->batch);
  zeb_dft_dims_release(&d->normalised_dims);
  zeb_dft_dims_release(&d->normalised_batch);
  zeb_serv_free(d);
}
