// The commit pipeline of every descriptor, both domains, and every build's
// method slot 0: normalise the shape, derive the planning fields, fix the
// thread count, ask the candidate list in order until one accepts, and write
// what the commit resolved into the plan.  A generic candidate's step runs
// here: release the previous commit, represent every dimension after the
// first by a 1-D sub-descriptor, then hand the descriptor to the build's plan
// step.
#include <cmath>

#include "dfti/algorithms.h"
#include "dfti/builds.h"
#include "dfti/class_params.h"
#include "dfti/dispatch_rows.h"
#include "service/service.h"
#include "service/team_service.h"

namespace {

int32_t normalise(dfti_descriptor* d) {
  const int32_t mode = zeb_dft_output_is_input(d) ? 1 : 0;
  if (zeb_dft_dims_copy(&d->normalised_dims, &d->dims, mode) != 0 ||
      zeb_dft_dims_copy(&d->normalised_batch, &d->batch, mode) != 0)
    return ZEB_DFT_NO_MEMORY;
  // Real transforms keep the configured order; their layouts depend on it.
  if (d->forward_domain == DFTI_COMPLEX_DOMAIN) {
    zeb_dft_dims_sort_by_input_stride(&d->normalised_dims);
    zeb_dft_dims_drop_unit(&d->normalised_dims);
    zeb_dft_dims_sort_by_input_stride(&d->normalised_batch);
    zeb_dft_dims_drop_unit(&d->normalised_batch);
    zeb_dft_dims_merge(&d->normalised_batch);
  }
  return ZEB_DFT_SUCCESS;
}

// floor(log2 n) by shifting; exact below 2^32.
int64_t floor_log2(int64_t n) {
  if (n < 1) return 0;
  int64_t log = 0;
  if (n >= (int64_t{1} << 16)) { n >>= 16; log += 16; }
  if (n >= (1 << 8)) { n >>= 8; log += 8; }
  if (n >= (1 << 4)) { n >>= 4; log += 4; }
  if (n >= (1 << 2)) { n >>= 2; log += 2; }
  if (n >= 2) log += 1;
  return log;
}

int32_t not_power_of_two(int64_t n) { return n < 1 || (n & (n - 1)) != 0 ? 1 : 0; }

void set_node_scales(zeb_dft_plan& plan, double forward, double backward) {
  plan.forward_scale = forward;
  plan.backward_scale = backward;
  plan.forward_scale_single = static_cast<float>(forward);
  plan.backward_scale_single = static_cast<float>(backward);
}

zeb_dft_plan_team team_of(const dfti_descriptor* d) {
  const int32_t kind = d->user_threads > 1 ? ZEB_DFT_TEAM_USER_SLOTS
                       : d->thread_count > 1 ? ZEB_DFT_TEAM_LIBRARY
                                             : ZEB_DFT_TEAM_CALLER;
  return {d->thread_count, kind};
}

// Steps shared by both domains before the plan step runs.
int32_t prepare(dfti_descriptor* d) {
  d->release(d);
  const int32_t status = zeb_dft_build_dim_chain(d);
  if (status != ZEB_DFT_SUCCESS) return status;
  if (d->user_threads > 1) zeb_dft_commit_team_bound(d, 1);
  zeb_dft_plan_large(&d->plan, nullptr, nullptr, nullptr);
  zeb_serv_free(d->twiddle_buffer);
  d->twiddle_buffer = nullptr;
  return ZEB_DFT_SUCCESS;
}

// Flag bit 4: bytes_per_point * N^2 exceeds the larger of the last-level
// cache and 1 MiB.
void mark_footprint(dfti_descriptor* d, int64_t bytes_per_point) {
  int64_t cache = zeb_serv_cache_size(0);
  if (cache < 1048576) cache = 1048576;
  const int64_t footprint = zeb_dft_mul_wrap(bytes_per_point, zeb_dft_mul_wrap(d->length, d->length));
  if (cache < footprint) d->flags |= ZEB_DFT_FLAG_LARGE_FOOTPRINT;
  else d->flags &= static_cast<uint8_t>(~ZEB_DFT_FLAG_LARGE_FOOTPRINT);
}

// A single large complex transform on several library threads takes the
// parallel four-step drivers when the two-factor planner splits it.  A power
// of two stays with the power-of-two drivers where those do best: on the SSE
// builds, out of place, up to 2^26, on at most 8 threads in a power of two;
// and it takes the blocked team, whose output is the one-thread plan's,
// where that team pays and is no smaller than the four-step's.  Any other
// transform keeps the plan one thread runs where the four-step's team would
// not be faster than that plan (too few points per member, or too few
// members), and otherwise commits the team's size as its thread count,
// which the plan text then names.  Where the planner cannot split the
// length, or runs short of memory, it leaves no plan behind and the count
// stays for the plan step, which plans the transform without the
// four-step; any other failure is the commit's answer.
int32_t choose_large_driver(dfti_descriptor* d) {
  if (d->thread_count <= 1 || d->user_threads != 1 || d->normalised_rank != 1) return ZEB_DFT_SUCCESS;
  const bool eligible = d->complex_storage == DFTI_COMPLEX_COMPLEX && d->transform_count == 1 &&
                        d->output_ordering == DFTI_ORDER_NATURAL && d->input_stride == 1 && d->output_stride == 1 &&
                        d->log2_length >= 11;
  if (!eligible) return ZEB_DFT_SUCCESS;
  const int32_t in_place = d->placement == DFTI_IN_PLACE_MODE;
  const int64_t team = zeb_serv_team_for(ZEB_SERV_TEAM_FOUR_STEP, d->length, in_place, d->thread_count);
  if (!not_power_of_two(d->length)) {
    const int32_t t = d->thread_count;
    const bool pow2_drivers_best = zeb_dft_class_params_in_force().pow2_drivers_first && t <= 8 && (t & (t - 1)) == 0 &&
                                   d->placement == DFTI_NOT_INPLACE && d->length <= (int64_t{1} << 26);
    if (pow2_drivers_best) return ZEB_DFT_SUCCESS;
    const int64_t blocked = zeb_serv_team_for(ZEB_SERV_TEAM_BLOCKED, d->length, in_place, d->thread_count);
    if (blocked >= 2 && blocked >= team && zeb_dft_z1d_blocked_team_commit_dispatch(d) == ZEB_DFT_SUCCESS) {
      d->thread_count = static_cast<int32_t>(blocked);
      return ZEB_DFT_SUCCESS;
    }
  }
  if (team < 2) {
    d->thread_count = 1;
    return ZEB_DFT_SUCCESS;
  }
  const int32_t status = zeb_dft_big2f_four_step_commit_dispatch(d);
  if (status == ZEB_DFT_SUCCESS) d->thread_count = static_cast<int32_t>(team);
  return status == ZEB_DFT_TWO_FACTOR_IMPOSSIBLE || status == ZEB_DFT_NO_MEMORY ? ZEB_DFT_SUCCESS : status;
}

// The commit step of a generic candidate's domain, which its try function
// only forwards to, run here without the round trip; null for any other
// candidate.
int32_t (*generic_step(const zeb_dft_commit_candidate* c))(dfti_descriptor*) {
  if (c->row == nullptr || c->row->slot != ZEB_DFT_SLOT_GENERIC) return nullptr;
  return c->row->domain == DFTI_COMPLEX_DOMAIN ? zeb_dft_commit_par_z : zeb_dft_commit_par_d;
}

// Both domains: release, chain, then the build's plan step; a complex
// descriptor may first receive large-transform drivers.
int32_t commit_with(dfti_descriptor* d, int32_t (*before_plan)(dfti_descriptor*),
                    int32_t (*plan_step)(dfti_descriptor*), int64_t bytes_per_point) {
  int32_t status = prepare(d);
  if (status != ZEB_DFT_SUCCESS) return status;
  if (before_plan && (status = before_plan(d)) != ZEB_DFT_SUCCESS) return status;
  status = plan_step(d);
  if (status != ZEB_DFT_SUCCESS) return status;
  mark_footprint(d, bytes_per_point);
  return ZEB_DFT_SUCCESS;
}

}  // namespace

// Method slot 0 of every build's table: the pipeline itself, which asks the
// build's candidates through the descriptor's list.
#define ZEB_DFT_COMMIT_MEMBER(b) \
  extern "C" int32_t zeb_dft_commit_candidates_##b(dfti_descriptor* d) { return zeb_dft_commit_loop(d); }
ZEB_FOR_EACH_BUILD(ZEB_DFT_COMMIT_MEMBER)

extern "C" int32_t zeb_dft_commit_loop(dfti_descriptor* d) {
  // A layout beyond 64 bits is refused before any candidate computes with it.
  if (const int32_t refused = zeb_dft_layout_check(d)) return refused;
  const int32_t status = normalise(d);
  if (status != ZEB_DFT_SUCCESS) return status;
  if (const int32_t refused = zeb_dft_layout_distinct_check(d)) return refused;
  const int32_t committed = zeb_dft_commit_refresh(d);
  if (committed == ZEB_DFT_SUCCESS) zeb_dft_layout_refuse_directions(d);
  return committed;
}

extern "C" int32_t zeb_dft_commit_refresh(dfti_descriptor* d) {
  const zeb_dft_dim_triple first = d->normalised_dims.entries[0];
  const zeb_dft_dim_triple batch = d->normalised_batch.entries[0];
  d->normalised_rank = d->normalised_dims.count;
  // The drivers and their thread bodies walk at most seven dimensions: no
  // candidate may take more, whichever answers last.
  if (d->normalised_rank > ZEB_DFT_MAX_ARRAY_RANK) return ZEB_DFT_NOT_IMPLEMENTED;
  d->length = first.length;
  d->input_stride = first.input_stride;
  d->output_stride = first.output_stride;
  d->transform_count = batch.length;
  d->input_distance = batch.input_stride;
  d->output_distance = batch.output_stride;
  // A count below one is no transform at all, and the thread estimates
  // divide by it.
  if (d->transform_count < 1) return ZEB_DFT_INCONSISTENT_CONFIGURATION;

  const zeb_serv_threading_record* t = d->threading;
  d->thread_count = d->thread_limit;
  if (d->thread_count == 0) d->thread_count = t && t->fft_max_threads ? t->fft_max_threads() : 1;
  // The team service bounds the count by the processors and the caller's
  // OpenMP state; each driver then plans its team from it.
  d->thread_count = static_cast<int32_t>(zeb_serv_team_for(ZEB_SERV_TEAM_ANY, 0, 0, d->thread_count));
  const int32_t offered = d->thread_count;
  d->dynamic_at_commit = t && t->get_dynamic ? t->get_dynamic() : 0;

  // No list, or an empty one: nothing can plan this descriptor.
  const zeb_dft_commit_candidate* const* list = d->candidate_list;
  if (list == nullptr || list[0] == nullptr) return ZEB_DFT_INCONSISTENT_CONFIGURATION;
  int32_t answer = ZEB_DFT_NOT_APPLICABLE;
  int32_t failure = ZEB_DFT_SUCCESS;  // the first answer that is not a refusal
  for (; *list != nullptr; ++list) {
    const zeb_dft_commit_candidate* c = *list;
    // Each candidate plans from the count offered, whatever one before it
    // lowered that count to and then refused or failed.
    d->thread_count = offered;
    const auto step = generic_step(c);
    answer = step ? step(d) : c->try_commit(c, d);
    if (answer == ZEB_DFT_SUCCESS) {
      d->candidate_row = c->row;
      // The count read back and printed is the team that runs.
      if (c->row && c->row->serial) d->thread_count = 1;
      zeb_dft_plan_write(d);
      return ZEB_DFT_SUCCESS;
    }
    const bool refused = answer == ZEB_DFT_NOT_APPLICABLE || answer == ZEB_DFT_NOT_APPLICABLE_FIXED;
    if (!refused && failure == ZEB_DFT_SUCCESS) failure = answer;
    // A candidate that refused or failed after recording itself (some plan
    // before they can tell) leaves nothing behind for a later release.
    if (d->committed_candidate == c) {
      if (c->release != nullptr) c->release(c, d);
      d->committed_candidate = nullptr;
    }
  }
  // A candidate that applied but failed (out of memory, say) tells the caller
  // more than the refusals of those after it.
  if (failure != ZEB_DFT_SUCCESS) return failure;
  return answer == ZEB_DFT_NOT_APPLICABLE ? ZEB_DFT_INCONSISTENT_CONFIGURATION : answer;
}

extern "C" int32_t zeb_dft_build_dim_chain(dfti_descriptor* r) {
  const zeb_dft_dims& dims = r->normalised_dims;
  const int32_t count = dims.count;
  r->normalised_rank = count;
  if (r->forward_domain == DFTI_REAL && count > ZEB_DFT_MAX_ARRAY_RANK) return ZEB_DFT_NOT_IMPLEMENTED;

  dfti_descriptor* node = r;
  for (int32_t i = 1; i < count; ++i) {
    if (node->next != nullptr) return ZEB_DFT_INTERNAL_ERROR;
    int64_t length = dims.entries[i].length;
    const int32_t status =
        zeb_dft_descriptor_ctor_dispatch(&node->next, r->precision, r->forward_domain, 1, &length);
    if (status != ZEB_DFT_SUCCESS) return status;
    node->next->parent = node;
    node = node->next;
  }

  const zeb_dft_dim_triple& first = dims.entries[0];
  r->node_index = 0;
  r->length = first.length;
  r->half_length = first.length / 2 + 1;
  r->input_product = first.length;
  r->half_product = r->half_length;
  r->input_stride = first.input_stride;
  r->output_stride = first.output_stride;
  r->not_power_of_two = not_power_of_two(first.length);
  r->log2_length = floor_log2(first.length);
  int64_t max_length = first.length > 1 ? first.length : 1;

  node = r->next;
  for (int32_t i = 1; i < count; ++i, node = node->next) {
    const zeb_dft_dim_triple& e = dims.entries[i];
    r->input_product = zeb_dft_mul_wrap(r->input_product, e.length);
    r->half_product = zeb_dft_mul_wrap(r->half_product, e.length);
    node->input_stride = e.input_stride;
    node->output_stride = e.output_stride;
    node->normalised_rank = count;
    node->node_index = i;
    node->length = e.length;
    node->half_length = e.length;
    node->input_product = r->input_product;
    node->half_product = r->half_product;
    node->not_power_of_two = not_power_of_two(e.length);
    node->log2_length = floor_log2(e.length);
    if (e.length > max_length) max_length = e.length;
  }

  for (node = r; node != nullptr; node = node->next) node->max_length = max_length;

  const zeb_dft_dim_triple& batch = r->batch.entries[0];
  for (node = r; node != nullptr; node = node->next) {
    node->output_ordering = r->output_ordering;
    node->user_threads = r->user_threads;
    node->complex_storage = r->complex_storage;
    node->placement = r->placement;
    node->packing_format = r->packing_format;
    node->real_storage = r->real_storage;
    node->conjugate_even_storage = r->conjugate_even_storage;
    node->two_factor_select = r->two_factor_select;
    node->transform_count = batch.length;
    node->input_distance = batch.input_stride;
    node->output_distance = batch.output_stride;
  }
  return ZEB_DFT_SUCCESS;
}


extern "C" void zeb_dft_commit_team_bound(dfti_descriptor* d, int64_t most) {
  // Never a team of no threads, whatever count a step was handed.
  if (d->thread_count < 1) d->thread_count = 1;
  if (most >= 1 && most < d->thread_count) d->thread_count = static_cast<int32_t>(most);
}

extern "C" int32_t zeb_dft_commit_threads(dfti_descriptor* d, int32_t dynamic, const zeb_dft_thread_limiter* limiters,
                                          int32_t one_call, int64_t team_form) {
  // A single transform without large-transform drivers runs on one thread,
  // or on the team its family planned for the team form of that plan; the
  // team service's rule has sized that team, so no limiter lowers it.
  const bool single_call = d->transform_count == 1 && !d->plan.large_forward;
  if (single_call) zeb_dft_commit_team_bound(d, team_form >= 2 ? team_form : 1);
  const bool on_form = single_call && d->thread_count >= 2;
  if (dynamic != 0 && !on_form)
    for (const zeb_dft_thread_limiter* l = limiters; d->thread_count != 1 && *l; ++l)
      zeb_dft_commit_team_bound(d, (*l)(d));
  // Never a team of no threads, whatever count the step was handed.
  if (d->thread_count < 1) d->thread_count = 1;
  // The team form's nodes are planned as the one-thread plan's, with its
  // flags, so that a node which cannot take the form runs that plan.
  const bool single = d->input_stride == 1 && d->output_stride == 1 && d->transform_count == 1 &&
                      (d->thread_count == 1 || on_form) && one_call;
  uint8_t f = d->flags & static_cast<uint8_t>(~(ZEB_DFT_FLAG_SINGLE_UNIT | 2u | ZEB_DFT_FLAG_DIRECT_KERNEL));
  if (single) f |= ZEB_DFT_FLAG_SINGLE_UNIT;
  if (single && d->user_threads == 1) f |= ZEB_DFT_FLAG_DIRECT_KERNEL;
  d->flags = f;
  return ZEB_DFT_SUCCESS;
}

extern "C" int32_t zeb_dft_scale_kind(const dfti_descriptor* d) {
  const double f = d->forward_scale, b = d->backward_scale;
  const uint64_t n = static_cast<uint64_t>(d->dims.entries[0].length);
  const double inv = 1.0 / static_cast<double>(n), inv_sqrt = 1.0 / std::sqrt(static_cast<double>(n));
  if (f == 1.0 && b == 1.0) return ZEB_DFT_SCALES_NONE;
  if (f == inv && b == 1.0) return ZEB_DFT_SCALES_FORWARD;
  if (f == 1.0 && b == inv) return ZEB_DFT_SCALES_BACKWARD;
  if (f == inv_sqrt && b == f) return ZEB_DFT_SCALES_SQRT;
  return ZEB_DFT_SCALES_OTHER;
}

extern "C" void zeb_dft_plan_write(dfti_descriptor* r) {
  // The user's scales are applied once, by the node with the smallest
  // length above 1 (the first such in chain order), or the root.
  const dfti_descriptor* scale_node = r;
  int64_t smallest = 0;
  for (const dfti_descriptor* node = r; node != nullptr; node = node->next) {
    if (node->length > 1 && (smallest == 0 || node->length < smallest)) {
      smallest = node->length;
      scale_node = node;
    }
  }
  for (dfti_descriptor* node = r; node != nullptr; node = node->next) {
    if (node == scale_node) set_node_scales(node->plan, r->forward_scale, r->backward_scale);
    else set_node_scales(node->plan, 1.0, 1.0);
  }
  r->plan.team = team_of(r);
}

extern "C" int32_t zeb_dft_commit_par_z(dfti_descriptor* d) {
  return commit_with(d, choose_large_driver, zeb_dft_plan_par_dispatch, 16);
}

extern "C" int32_t zeb_dft_commit_par_d(dfti_descriptor* d) {
  return commit_with(d, nullptr, zeb_dft_d1d_commit_dispatch, 8);
}
