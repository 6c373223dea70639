// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// The large parallel real candidate: acceptance, the plan (split, twiddle
// and chirp tables, shared work matrix, sub-plans), release and the compute
// functions that hand the transform to a syncable team.
#include "dft/real1d/algorithm_list.h"
#include "dfti/candidate_slots.h"
#include "dft/real1d/d1d.h"
#include "dft/real1d/large_real.h"
#include "dft/real1d/real1d.h"
#include "dft/real1d/real1d_params.h"
#include "dft/support/twiddles.h"
#include "service/service.h"
#include "service/team_service.h"
#include "service/team_slices.h"

ZEB_BUILD_NS_BEGIN
namespace {

constexpr uint64_t kShortest = 16384;
// Both factors reach the primitives as 32-bit lengths; below this they fit.
constexpr uint64_t kLongest = uint64_t{1} << 32;
// The real primitive plans lengths below 2^26 that are not powers of two: a
// split whose real factor is longer has no plan for its rows.
constexpr uint64_t kLongestRealRow = (uint64_t{1} << 26) - 1;

// The layout of the half spectrum: in complex storage N/2 + 1 complex
// values whatever packing format is set; the conjugate-even format exists
// only in complex storage (0: a layout this candidate does not serve).
int32_t spectrum_layout(const dfti_descriptor* d) {
  if (d->conjugate_even_storage == DFTI_COMPLEX_COMPLEX) return DFTI_PACKING_CONJUGATE_EVEN;
  const int32_t f = d->packing_format;
  return f == DFTI_PACKING_NYQUIST_SECOND || f == DFTI_PACKING_HALF_SPECTRUM ? f : 0;
}

// The members of one call's team, as the team service plans them.
int64_t team_size(const dfti_descriptor* d, uint64_t length) {
  return zeb_serv_team_for(ZEB_SERV_TEAM_LARGE_REAL, static_cast<int64_t>(length),
                           d->placement == DFTI_IN_PLACE_MODE, zeb_dft_commit_team(d));
}

// Where the team would have one member the generic candidate's one-thread
// plan serves the transform, with that thread's bits.  Lengths beyond the
// generic plan step's have no other candidate: those are taken on any
// team, one member included.
bool accepts(const dfti_descriptor* d) {
  if (d->forward_domain != DFTI_REAL || spectrum_layout(d) == 0) return false;
  if (d->transform_count != 1 || d->user_threads != 1) return false;
  if (d->normalised_dims.count != 1) return false;
  const zeb_dft_dim_triple& e = d->normalised_dims.entries[0];
  const bool only_here = e.length > zeb_dft_d1d_generic_longest(e.length);
  if (e.input_stride != 1 || e.output_stride != 1) return false;
  const uint64_t n = static_cast<uint64_t>(e.length);
  if (n % 2 != 0 || n < kShortest || n >= kLongest) return false;
  if (!only_here && team_size(d, n) < 2) return false;
  // Where the plan object's team form has a team as large, the generic
  // candidate runs it, with one thread's bits.
  if (!only_here && ZEB_SFX(zeb_dft_d1d_blocked_team_size)(d) >= 2) return false;
  uint64_t count = 0, row = 0;
  zeb_dft_d1d_parallel_split(n, &count, &row);
  if (row > kLongestRealRow && (row & (row - 1)) != 0) return false;
  // The team bodies work on the arrays as passed, in double precision: both
  // sides start at the array's first element.  In place, complex values
  // start at the output offset as out of place (which the one-thread plan
  // holds to a ratio of two to the input offset); only a packed spectrum
  // lies where its real values were, whatever output offset is set.
  return d->precision == DFTI_DOUBLE && d->input_offset == 0 && (zeb_dft_output_is_input(d) || d->output_offset == 0);
}

// (cos a, -sin a) of an angle formed in extended precision.
void store_root(double* entry, long double angle) {
  const zeb_tw_root w = zeb_tw_by_long(angle);
  entry[0] = w.c;
  entry[1] = 0.0 - w.s;
}

void fill_twiddles(double* t, uint64_t count) {
  for (uint64_t j = 0; j < count; ++j)
    store_root(t + 2 * j, static_cast<long double>(j) * zeb_tw_two_pi / static_cast<long double>(2 * count));
}

// Entry n + m = exp(-i pi m^2 / (2N)), mirrored about the centre for |m| < n.
void fill_chirp(double* c, uint64_t count, uint64_t n) {
  const long double big_n = static_cast<long double>(count * n);
  double* z = c + 2 * n;
  z[0] = 1.0;
  z[1] = 0.0;
  for (uint64_t m = 1; m < n + count; ++m) {
    store_root(z + 2 * m, (static_cast<long double>(m * m) * zeb_tw_two_pi / big_n) * 0.25L);
    if (m < n) {
      z[-2 * static_cast<int64_t>(m)] = z[2 * m];
      z[-2 * static_cast<int64_t>(m) + 1] = z[2 * m + 1];
    }
  }
}

void free_plan(dfti_descriptor* d) {
  zeb_dft_d1d_parallel_plan* p = static_cast<zeb_dft_d1d_parallel_plan*>(d->candidate_state);
  if (!p) return;
  zeb_serv_free(p->twiddles);
  zeb_serv_free(p->chirp);
  zeb_serv_free(p->work_matrix);
  if (p->real_plan_fwd) ZEB_PRIM_SHARED(zeb_dft_prim_real_free)(p->real_plan_fwd);
  if (p->real_plan_bwd) ZEB_PRIM_SHARED(zeb_dft_prim_real_free)(p->real_plan_bwd);
  if (p->cplx_plan) ZEB_PRIM_SHARED(zeb_dft_prim_cplx_free)(p->cplx_plan);
  zeb_serv_free(p);
  d->candidate_state = nullptr;
}

double* table(uint64_t complex_values) {
  return static_cast<double*>(zeb_serv_malloc(complex_values * 16, 256));
}

// A real plan of length n and its work size; a primitive status.
int real_plan(zeb_dft_prim_spec** plan, int32_t* work, uint64_t n) {
  *work = 0;
  const int st = ZEB_REAL_PRIM(zeb_dft_prim_real_create)(plan, static_cast<int32_t>(n), 8, 0);
  return st != 0 ? st : ZEB_REAL_SHARED(zeb_dft_prim_real_work_size)(*plan, work);
}

int32_t build(zeb_dft_d1d_parallel_plan* p, uint64_t length) {
  zeb_dft_d1d_parallel_split(length, &p->count, &p->n);
  const uint64_t d = p->count, n = p->n;
  if (!(p->twiddles = table(d))) return 1;
  fill_twiddles(p->twiddles, d);
  if (!(p->chirp = table(d + 2 * n + 1))) return 1;
  fill_chirp(p->chirp, d, n);
  // Forward C (f rows, a block row apart), backward V (d rows of n + 8).
  const uint64_t c_values = n / 2 * zeb_dft_d1d_parallel_block_row(d), v_values = zeb_dft_d1d_parallel_v_row(n) / 2 * d;
  if (!(p->work_matrix = table(c_values > v_values ? c_values : v_values))) return 1;
  int st = real_plan(&p->real_plan_fwd, &p->real_work_fwd, n);
  if (st == 0) st = real_plan(&p->real_plan_bwd, &p->real_work_bwd, n);
  if (st == 0) {
    p->cplx_work = 0;
    st = ZEB_PRIM(zeb_dft_prim_cplx_create)(&p->cplx_plan, static_cast<int32_t>(d), 8, 0);
    if (st == 0) st = ZEB_PRIM_SHARED(zeb_dft_prim_cplx_work_size)(p->cplx_plan, &p->cplx_work);
  }
  return zeb_dft_prim_status_to_dfti(st);
}

// The members' thread buffers, taken by the caller before the team starts
// and lent to each member's thread while its body runs: a member's work
// area, the kernel's two rows of d complex values and its chunk's block,
// each on 128 bytes.
struct Lending {
  zeb_dft_d1d_parallel_args args;
  ttl_syncable_team_fn body;
  const zeb_serv_slices* slices;
};

// The bodies meet only where a phase's units are done (team_phase), never
// at a barrier: they need no cells.
int64_t lending_body(int64_t t, int64_t team, void* arg) {
  Lending* l = static_cast<Lending*>(arg);
  return zeb_serv_with_slice(l->slices, t, [&] { return l->body(nullptr, t, team, &l->args); });
}

int64_t member_bytes(const zeb_dft_d1d_parallel_plan* p) {
  const int64_t w = p->cplx_work > p->real_work_fwd ? p->cplx_work : p->real_work_fwd;
  const int64_t page = 4096, row = 16 * static_cast<int64_t>(p->count);
  const int64_t block = 16 * static_cast<int64_t>(zeb_dft_d1d_parallel_block_row(p->count)) * ZEB_D1D_PARALLEL_BLOCK_ROWS;
  const int64_t group = 8 * static_cast<int64_t>(zeb_dft_d1d_parallel_group(p->n) * zeb_dft_d1d_parallel_v_row(p->n));
  const int64_t rows = 2 * ((row + 127) / 128 * 128) + (block + 127) / 128 * 128 + (group + 127) / 128 * 128;
  return ((w + 127) / 128 * 128 + rows + page - 1) / page * page;
}

// The work matrix is shared by the team of one call: an overlapping call
// is refused.  A call short of memory answers 1 before any member writes.
int32_t compute(dfti_descriptor* d, void* in, void* out, ttl_syncable_team_fn body, bool forward) {
  if (!zeb_dft_compute_claim(d)) return ZEB_DFT_NO_USER_THREAD_SLOT;
  const zeb_dft_d1d_parallel_plan* p = static_cast<const zeb_dft_d1d_parallel_plan*>(d->candidate_state);
  // The team the block and the phases were made for, never more.
  const int64_t team = d->plan.team.count;
  void* dealt = zeb_serv_thread_buffer_alloc(static_cast<uint64_t>(zeb_serv_team_phases_bytes(2, team)), 64);
  int32_t status = 1;
  if (dealt) {
    zeb_serv_team_phase phases[2];
    int64_t units[2];
    zeb_dft_d1d_parallel_phase_units(p, forward, units);
    zeb_serv_team_phases_deal(phases, 2, units, team, dealt);
    status = zeb_serv_with_slices(member_bytes(p), team, [&](const zeb_serv_slices* slices) {
      Lending l{{d, static_cast<double*>(in), static_cast<double*>(out), phases}, body, slices};
      return static_cast<int32_t>(zeb_serv_run_planned(team, lending_body, &l));
    });
    zeb_serv_thread_buffer_free(dealt);
  }
  zeb_dft_compute_release(d);
  return status;
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" int32_t ZEB_SFX(zeb_dft_d1d_parallel_compute_fwd)(dfti_descriptor* d, void* in, void* out, void*, void*) {
  return compute(d, in, out, ZEB_SFX(zeb_dft_d1d_parallel_body_fwd), true);
}

extern "C" int32_t ZEB_SFX(zeb_dft_d1d_parallel_compute_bwd)(dfti_descriptor* d, void* in, void* out, void*, void*) {
  return compute(d, in, out, ZEB_SFX(zeb_dft_d1d_parallel_body_bwd), false);
}

extern "C" int32_t ZEB_SFX(zeb_dft_d1d_parallel_commit)(const zeb_dft_commit_candidate* self, dfti_descriptor* d) {
  if (!accepts(d)) return ZEB_DFT_NOT_APPLICABLE;
  // Another candidate's commit goes first, or a plan this candidate left at
  // an earlier commit, through its own release.
  zeb_dft_candidate_take(self, d, 0);
  zeb_dft_d1d_parallel_plan* p =
      static_cast<zeb_dft_d1d_parallel_plan*>(zeb_serv_calloc(1, sizeof(zeb_dft_d1d_parallel_plan), 256));
  if (!p) return 1;
  p->format = spectrum_layout(d);
  p->placement = d->placement;
  p->team = team_size(d, static_cast<uint64_t>(d->normalised_dims.entries[0].length));
  // The commit's team becomes this one: the plan holds it, compute runs it
  // and the count read back and the plan text give it.
  zeb_dft_commit_team_bound(d, p->team);
  d->candidate_state = p;
  const int32_t st = build(p, static_cast<uint64_t>(d->normalised_dims.entries[0].length));
  if (st != 0) {
    free_plan(d);
    return st;
  }
  zeb_dft_candidate_install(d, ZEB_SFX(zeb_dft_d1d_parallel_compute_fwd), ZEB_SFX(zeb_dft_d1d_parallel_compute_bwd),
                            p->placement == DFTI_IN_PLACE_MODE ? 1 : 2);
  return 0;
}

extern "C" int32_t ZEB_SFX(zeb_dft_d1d_parallel_release)(const zeb_dft_commit_candidate* self, dfti_descriptor* d) {
  if (const int32_t st = zeb_dft_candidate_uninstall(self, d)) return st;
  free_plan(d);
  return 0;
}

extern "C" const zeb_dft_commit_candidate ZEB_SFX(zeb_dft_d1d_parallel_candidate) = {
    ZEB_SFX(zeb_dft_d1d_parallel_commit), ZEB_SFX(zeb_dft_d1d_parallel_release), &zeb_dft_d1d_row_parallel};
