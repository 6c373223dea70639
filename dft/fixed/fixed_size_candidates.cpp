// Map FIXED_SIZE, builds sse2 sse3 ssse3 sse42.
// The packed and the scalar fixed-size candidates of the SSE builds and
// their size tables.  Both run one acceptance body over their own table:
// every test reads the descriptor only, so a refusal (101) leaves it exactly
// as it was; an acceptance releases what an earlier commit built and writes
// the row's kernels of the configured placement into the compute slots.
#include "dfti/candidate_slots.h"
#include "dft/fixed/fixed_params.h"
#include "dft/fixed/fixed_size.h"
#include "service/build/build.h"

#define ZEB_N2(name) ZEB_MEMBER(name, ZEB_FIXED_SIZE_N2_BUILDS)
#define ZEB_ROW(family, n)                                                                              \
  {n, ZEB_SFX(zeb_dft_z1d_fixed_##family##_n##n##_oop_fwd), ZEB_SFX(zeb_dft_z1d_fixed_##family##_n##n##_oop_bwd), \
   ZEB_SFX(zeb_dft_z1d_fixed_##family##_n##n##_ip_fwd), ZEB_SFX(zeb_dft_z1d_fixed_##family##_n##n##_ip_bwd)},

#define ZEB_FORWARD(family, n) \
  ZEB_SFX(zeb_dft_z1d_fixed_##family##_n##n##_oop_fwd), ZEB_SFX(zeb_dft_z1d_fixed_##family##_n##n##_ip_fwd),
#define ZEB_PACKED_LENGTHS(X) X(packed, 8) X(packed, 16) X(packed, 32) X(packed, 64) X(packed, 128)
#define ZEB_SCALAR_LENGTHS(X) X(scalar, 8) X(scalar, 16) X(scalar, 32) X(scalar, 64)
#define ZEB_N4_OOP_FWD ZEB_MEMBER(zeb_dft_z1d_fixed_scalar_n4_oop_fwd, ZEB_FIXED_SIZE_N4_OOP_FWD_BUILDS)
#define ZEB_N4_IP_FWD ZEB_MEMBER(zeb_dft_z1d_fixed_scalar_n4_ip_fwd, ZEB_FIXED_SIZE_N4_IP_FWD_BUILDS)

extern "C" const zeb_dft_z1d_fixed_size_row ZEB_SFX(zeb_dft_z1d_fixed_packed_sizes)[] = {
    ZEB_PACKED_LENGTHS(ZEB_ROW){0, nullptr, nullptr, nullptr, nullptr}};

extern "C" const zeb_dft_z1d_fixed_size_row ZEB_SFX(zeb_dft_z1d_fixed_scalar_sizes)[] = {
    {2, ZEB_N2(zeb_dft_z1d_fixed_scalar_n2_oop), ZEB_N2(zeb_dft_z1d_fixed_scalar_n2_oop),
     ZEB_N2(zeb_dft_z1d_fixed_scalar_n2_ip), ZEB_N2(zeb_dft_z1d_fixed_scalar_n2_ip)},
    {4, ZEB_N4_OOP_FWD, ZEB_MEMBER(zeb_dft_z1d_fixed_scalar_n4_oop_bwd, ZEB_FIXED_SIZE_N4_OOP_BWD_BUILDS),
     ZEB_N4_IP_FWD, ZEB_MEMBER(zeb_dft_z1d_fixed_scalar_n4_ip_bwd, ZEB_FIXED_SIZE_N4_IP_BWD_BUILDS)},
    ZEB_SCALAR_LENGTHS(ZEB_ROW){0, nullptr, nullptr, nullptr, nullptr}};

// The forward entries each table installs, both placements, for the plan
// description to find the candidate by (it keeps no state to be found by).
extern "C" const zeb_dft_compute_fn ZEB_SFX(zeb_dft_z1d_fixed_packed_forward)[ZEB_FIXED_PACKED_ENTRIES] = {
    ZEB_PACKED_LENGTHS(ZEB_FORWARD)};
extern "C" const zeb_dft_compute_fn ZEB_SFX(zeb_dft_z1d_fixed_scalar_forward)[ZEB_FIXED_SCALAR_ENTRIES] = {
    ZEB_N2(zeb_dft_z1d_fixed_scalar_n2_oop), ZEB_N2(zeb_dft_z1d_fixed_scalar_n2_ip), ZEB_N4_OOP_FWD, ZEB_N4_IP_FWD,
    ZEB_SCALAR_LENGTHS(ZEB_FORWARD)};

ZEB_BUILD_NS_BEGIN
namespace {

const zeb_dft_z1d_fixed_size_row* row_of(const zeb_dft_z1d_fixed_size_row* table, int64_t n) {
  for (; table->n != 0; ++table)
    if (static_cast<int64_t>(table->n) == n) return table;
  return nullptr;
}

// One unit-stride, unscaled, interleaved double complex transform, not the
// half of a two-factor split, whose length the table holds.
const zeb_dft_z1d_fixed_size_row* qualifying_row(const dfti_descriptor* d, const zeb_dft_z1d_fixed_size_row* table) {
  const bool in_place = d->placement == DFTI_IN_PLACE_MODE;
  if (d->precision != DFTI_DOUBLE || d->forward_domain != DFTI_COMPLEX_DOMAIN) return nullptr;
  if (d->normalised_dims.count != 1 || d->complex_storage != DFTI_COMPLEX_COMPLEX) return nullptr;
  if (d->input_offset != 0 || (d->flags & ZEB_DFT_FLAG_TWO_FACTOR_SUB)) return nullptr;
  if (!in_place && d->output_offset != 0) return nullptr;
  if (!(d->forward_scale == 1.0 && d->backward_scale == 1.0)) return nullptr;
  if (d->normalised_batch.count > 1 || (d->normalised_batch.count == 1 && d->normalised_batch.entries[0].length != 1))
    return nullptr;
  const zeb_dft_dim_triple& dim = d->normalised_dims.entries[0];
  if (dim.input_stride != 1 || (!in_place && dim.output_stride != 1)) return nullptr;
  return row_of(table, dim.length);
}

int32_t try_commit(dfti_descriptor* d, const zeb_dft_z1d_fixed_size_row* table) {
  if (qualifying_row(d, table) == nullptr) return ZEB_DFT_NOT_APPLICABLE_FIXED;
  d->release(d);
  // The release leaves the normalised records alone: the same row again.
  const zeb_dft_z1d_fixed_size_row* row = row_of(table, d->normalised_dims.entries[0].length);
  const bool in_place = d->placement == DFTI_IN_PLACE_MODE;
  zeb_dft_candidate_install(d, in_place ? row->ip_fwd : row->oop_fwd, in_place ? row->ip_bwd : row->oop_bwd,
                            in_place ? 1 : 2);
  return 0;
}

}  // namespace
ZEB_BUILD_NS_END

extern "C" int32_t ZEB_SFX(zeb_dft_z1d_fixed_packed_commit)(const zeb_dft_commit_candidate*, dfti_descriptor* d) {
  return ZEB_BUILD_NS::try_commit(d, ZEB_SFX(zeb_dft_z1d_fixed_packed_sizes));
}
extern "C" int32_t ZEB_SFX(zeb_dft_z1d_fixed_scalar_commit)(const zeb_dft_commit_candidate*, dfti_descriptor* d) {
  return ZEB_BUILD_NS::try_commit(d, ZEB_SFX(zeb_dft_z1d_fixed_scalar_sizes));
}
// Nothing to free: the candidates record no state of their own.
extern "C" int32_t ZEB_SFX(zeb_dft_z1d_fixed_size_release)(const zeb_dft_commit_candidate*, dfti_descriptor*) {
  return 0;
}
extern "C" const zeb_dft_commit_candidate ZEB_SFX(zeb_dft_z1d_fixed_packed_candidate) = {
    ZEB_SFX(zeb_dft_z1d_fixed_packed_commit), ZEB_SFX(zeb_dft_z1d_fixed_size_release), &zeb_dft_z1d_row_fixed_packed};
extern "C" const zeb_dft_commit_candidate ZEB_SFX(zeb_dft_z1d_fixed_scalar_candidate) = {
    ZEB_SFX(zeb_dft_z1d_fixed_scalar_commit), ZEB_SFX(zeb_dft_z1d_fixed_size_release), &zeb_dft_z1d_row_fixed_scalar};
