// Map FIXED, builds avx avx2.
// The length-96 and length-168 candidates of the 256-bit builds: unit-stride,
// unscaled interleaved transforms with at most one batch, computed by the
// two-pass kernels and, for a length-96 batch of an even count, by the pair
// kernels.  The batch goes in the contiguous shares of the committed team,
// which the members that run take as units; the shares of a batch the pair
// kernels take hold whole pairs, so every transform gets the one-thread
// plan's bits on every team.
#include <immintrin.h>

#include "dft/complex1d/algorithm_list.h"
#include "dfti/candidate_slots.h"
#include "dft/complex1d/candidates.h"
#include "dft/fixed/fixed_kernels.h"
#include "dft/support/stream_out.h"
#include "service/build/build.h"
#include "service/service.h"
#include "service/team_phase.h"
#include "service/team_service.h"

ZEB_BUILD_NS_BEGIN
namespace {

using pass1_fn = void (*)(const double*, double*, int64_t, int64_t, int64_t);
using pass2_fn = void (*)(const double*, double*, const double*, int64_t, int64_t, int64_t);
using pairs_fn = void (*)(double*, int64_t, int64_t);
using pairs_out_fn = void (*)(const double*, double*, int64_t, int64_t, int64_t);

// The kernels of one length and direction; no pair kernels for 168.
struct Kernels {
  pass1_fn pass1;
  pass2_fn pass2;
  pairs_fn pairs;
  pairs_out_fn pairs_out;
};

template <int N>
struct Fixed;
template <>
struct Fixed<96> {
  static constexpr int64_t kN1 = 8, kN2 = 12;
  static constexpr Kernels kFwd = {ZEB_SFX(zeb_dft_fixed_n96_pass1_fwd), ZEB_SFX(zeb_dft_fixed_n96_pass2_fwd),
                                   ZEB_SFX(zeb_dft_fixed_n96_pairs_fwd), ZEB_SFX(zeb_dft_fixed_n96_pairs_out_fwd)};
  static constexpr Kernels kBwd = {ZEB_SFX(zeb_dft_fixed_n96_pass1_bwd), ZEB_SFX(zeb_dft_fixed_n96_pass2_bwd),
                                   ZEB_SFX(zeb_dft_fixed_n96_pairs_bwd), ZEB_SFX(zeb_dft_fixed_n96_pairs_out_bwd)};
};
template <>
struct Fixed<168> {
  static constexpr int64_t kN1 = 12, kN2 = 14;
  static constexpr Kernels kFwd = {ZEB_SFX(zeb_dft_fixed_n168_pass1_fwd), ZEB_SFX(zeb_dft_fixed_n168_pass2_fwd),
                                   nullptr, nullptr};
  static constexpr Kernels kBwd = {ZEB_SFX(zeb_dft_fixed_n168_pass1_bwd), ZEB_SFX(zeb_dft_fixed_n168_pass2_bwd),
                                   nullptr, nullptr};
};

struct Args {
  const zeb_dft_z1d_fixed_state* state;
  double* in;    // first transform, input offset applied; null when the caller passed none
  double* out;   // the same for the output (the input in place)
  int64_t team;  // the committed team: threads beyond it take no share
};

// The transforms a share holds a whole number of: pairs in a batch that the
// pair kernels take (an even count of a length that has them), single
// transforms otherwise.  The kernels thus follow the count alone, and every
// transform gets the one-thread plan's bits whatever the team.
template <int N>
int64_t grain_of(int64_t batch_count) {
  return Fixed<N>::kFwd.pairs && batch_count % 2 == 0 ? 2 : 1;
}

// Thread t's contiguous share [first, first + count) of c transforms over T
// threads, in whole grains of g transforms.  A team of one takes everything
// without the divisions, which would hold up a lone transform's first loads.
void share_of(int64_t c, int64_t g, int64_t t, int64_t T, int64_t* first, int64_t* count) {
  if (T == 1) {
    *first = 0;
    *count = t == 0 ? c : 0;
    return;
  }
  const int64_t grains = c / g, base = grains / T, rest = grains % T;
  *count = g * (t < rest ? base + 1 : (t < T ? base : 0));
  *first = g * (t < rest ? t * (base + 1) : t * base + rest);
}

// Inlined into the compute entries as well as into the named bodies: a lone
// transform then goes from the entry straight to its two passes.
template <int N, bool Fwd>
__attribute__((always_inline)) inline int64_t body(int64_t t, int64_t nt, void* arg) {
  using F = Fixed<N>;
  constexpr Kernels k = Fwd ? F::kFwd : F::kBwd;
  const Args* a = static_cast<const Args*>(arg);
  if (a->in == nullptr || a->out == nullptr) return 3;
  const zeb_dft_z1d_fixed_state* s = a->state;
  const int64_t grain = grain_of<N>(s->batch_count);
  int64_t first, count;
  share_of(s->batch_count, grain, t, nt < a->team ? nt : a->team, &first, &count);
  const double* in = a->in + 2 * first * s->batch_input_distance;
  double* out = a->out + 2 * first * s->batch_output_distance;
  const bool in_place = s->placement_at_commit != DFTI_NOT_INPLACE;
  if (grain == 2) {
    if (in_place)
      k.pairs(out, count, 2 * s->batch_input_distance);
    else
      k.pairs_out(in, out, count, 2 * s->batch_input_distance, 2 * s->batch_output_distance);
    return 0;
  }
  // The next transform's input is fetched into the cache while this one's
  // second pass runs: a batch that streams from memory would otherwise wait
  // for it.  Asked for before the first pass, the fetches would hold up that
  // pass's own loads.  A share of output larger than the caches is made in the
  // scratch (pass 2 reads each step's columns before it writes them) and
  // leaves by streaming stores, so that no output line is read from memory
  // before it is written.
  alignas(64) double scratch[2 * N];
  const bool stream = !in_place && count * s->batch_output_distance * 16 >= zeb_stream_share_bytes() &&
                      reinterpret_cast<uintptr_t>(out) % 16 == 0;
  for (int64_t i = 0; i < count; ++i) {
    k.pass1(in, scratch, 2 * F::kN2, F::kN2, 2 * F::kN1);
    if (i + 1 < count) {
      const char* next = reinterpret_cast<const char*>(in + 2 * s->batch_input_distance);
      for (int64_t b = 0; b < 16 * N; b += 64) _mm_prefetch(next + b, _MM_HINT_T0);
    }
    if (stream) {
      k.pass2(scratch, scratch, s->twiddles, 2 * F::kN1, 0, F::kN1);
      zeb_stream_lines(out, scratch, 16 * N);
    } else {
      k.pass2(scratch, out, s->twiddles, 2 * F::kN1, 0, F::kN1);
    }
    in += 2 * s->batch_input_distance;
    out += 2 * s->batch_output_distance;
  }
  if (stream) _mm_sfence();
  return 0;
}

// The shares of a call, one unit each, and what the body reads.
struct Dealt {
  Args* args;
  const zeb_serv_team_phase* shares;
};

// A member takes shares until none is left: its own, then the others'.
template <ttl_team_fn Body>
int64_t member(int64_t t, int64_t, void* arg) {
  const Dealt* dealt = static_cast<const Dealt*>(arg);
  int64_t status = 0;
  for (int64_t u; zeb_serv_team_phase_take(dealt->shares, t, &u);)
    if (const int64_t st = Body(u, dealt->args->team, dealt->args)) status = st;
  return status;
}

// Teams up to this size deal their shares on the stack.
constexpr int64_t kStackTeam = 64;

// The batch runs on the committed team.
template <int N, bool Fwd, ttl_team_fn Body>
int32_t compute(dfti_descriptor* d, void* p1, void* p2) {
  const zeb_dft_z1d_fixed_state* s = static_cast<const zeb_dft_z1d_fixed_state*>(d->candidate_state);
  double* in = p1 ? static_cast<double*>(p1) + 2 * d->input_offset : nullptr;
  double* out = in;
  if (s->placement_at_commit == DFTI_NOT_INPLACE) out = p2 ? static_cast<double*>(p2) + 2 * d->output_offset : nullptr;
  int64_t team = d->plan.team.count;
  Args args{s, in, out, team};
  // One thread computes here: a single transform takes about as long as the
  // way through the threading layer.
  if (team == 1) return static_cast<int32_t>(body<N, Fwd>(0, 1, &args));
  alignas(64) unsigned char local[kStackTeam * 64 + 64];
  void* area = local;
  if (team > kStackTeam &&
      !(area = zeb_serv_thread_buffer_alloc(static_cast<uint64_t>(zeb_serv_team_phases_bytes(1, team)), 64)))
    return 1;  // not enough memory
  zeb_serv_team_phase shares;
  zeb_serv_team_phases_deal(&shares, 1, &team, team, area);
  Dealt dealt{&args, &shares};
  const int64_t st = zeb_serv_run_planned(team, member<Body>, &dealt);
  if (area != local) zeb_serv_thread_buffer_free(area);
  return static_cast<int32_t>(st);
}

// A lone transform goes from its entry straight to the two passes: none of
// the team's choices (shares, pairs, streaming) applies to it, and the way
// through them is a visible share of so short a transform.
template <int N, bool Fwd>
int32_t single(dfti_descriptor* d, void* p1, void* p2) {
  using F = Fixed<N>;
  constexpr Kernels k = Fwd ? F::kFwd : F::kBwd;
  const zeb_dft_z1d_fixed_state* s = static_cast<const zeb_dft_z1d_fixed_state*>(d->candidate_state);
  if (!p1) return 3;
  const double* in = static_cast<const double*>(p1) + 2 * d->input_offset;
  double* out = static_cast<double*>(p1) + 2 * d->input_offset;
  if (s->placement_at_commit == DFTI_NOT_INPLACE) {
    if (!p2) return 3;
    out = static_cast<double*>(p2) + 2 * d->output_offset;
  }
  alignas(64) double scratch[2 * N];
  k.pass1(in, scratch, 2 * F::kN2, F::kN2, 2 * F::kN1);
  k.pass2(scratch, out, s->twiddles, 2 * F::kN1, 0, F::kN1);
  return 0;
}

void drop(dfti_descriptor* d) {
  zeb_dft_z1d_fixed_state* s = static_cast<zeb_dft_z1d_fixed_state*>(d->candidate_state);
  if (s) {
    zeb_serv_free(s->twiddles);
    zeb_serv_free(s);
  }
  d->candidate_state = nullptr;
}

template <int N>
bool applicable(const dfti_descriptor* d) {
  if (d->precision != DFTI_DOUBLE || d->forward_domain != DFTI_COMPLEX_DOMAIN ||
      d->complex_storage != DFTI_COMPLEX_COMPLEX || (d->flags & ZEB_DFT_FLAG_TWO_FACTOR_SUB))
    return false;
  if (!(d->forward_scale == 1.0 && d->backward_scale == 1.0)) return false;
  if (d->normalised_dims.count != 1) return false;
  const zeb_dft_dim_triple& dim = d->normalised_dims.entries[0];
  if (dim.length != N || dim.input_stride != 1 || dim.output_stride != 1) return false;
  if (d->normalised_batch.count > 1) return false;
  if (d->normalised_batch.count == 1) {
    const zeb_dft_dim_triple& b = d->normalised_batch.entries[0];
    if (b.length > 1 && (b.input_stride < N || b.output_stride < N)) return false;
  }
  return true;
}

// The entries of one length: for batches and for a lone transform.
struct Entries {
  zeb_dft_compute_fn fwd, bwd, single_fwd, single_bwd;
};

template <int N>
int32_t try_commit(const zeb_dft_commit_candidate* self, dfti_descriptor* d, const Entries& e) {
  using F = Fixed<N>;
  if (!applicable<N>(d)) return ZEB_DFT_NOT_APPLICABLE;
  // Whatever an earlier commit left, ours or another candidate's, goes
  // before this candidate records itself: every accepted try builds anew.
  zeb_dft_candidate_take(self, d, 0);
  zeb_dft_z1d_fixed_state* s = static_cast<zeb_dft_z1d_fixed_state*>(zeb_serv_malloc(sizeof *s, 64));
  if (!s) return 1;
  s->batch_input_distance = s->batch_output_distance = 0;
  s->batch_count = 1;
  if (d->normalised_batch.count == 1) {
    const zeb_dft_dim_triple& b = d->normalised_batch.entries[0];
    s->batch_input_distance = b.input_stride;
    s->batch_output_distance = b.output_stride;
    s->batch_count = b.length;
  }
  s->placement_at_commit = d->placement;
  s->twiddles = static_cast<double*>(zeb_serv_malloc(F::kN1 / 2 * (F::kN2 - 1) * 64, 64));
  if (!s->twiddles) {
    zeb_serv_free(s);
    return 1;
  }
  zeb_dft_fixed_twiddles_fill(s->twiddles, F::kN1, F::kN2);
  d->candidate_state = s;
  // The team never outgrows the batch's grains (a thread without a share
  // would only wait), so a lone transform or a single pair runs on the
  // caller.  The plan keeps that team: the count read back and the plan
  // text name the team that runs.
  zeb_dft_commit_team_bound(d, s->batch_count / grain_of<N>(s->batch_count));
  const bool lone = s->batch_count == 1;
  zeb_dft_candidate_install(d, lone ? e.single_fwd : e.fwd, lone ? e.single_bwd : e.bwd,
                            d->placement == DFTI_NOT_INPLACE ? 2 : 1);
  return 0;
}

int32_t release(const zeb_dft_commit_candidate* self, dfti_descriptor* d) {
  if (const int32_t st = zeb_dft_candidate_uninstall(self, d)) return st;
  drop(d);
  return 0;
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

#define ZEB_FIXED_ENTRIES(n, len, dir, fwd)                                                                            \
  extern "C" int64_t ZEB_SFX(zeb_dft_z1d_##n##_body_##dir)(int64_t t, int64_t nt, void* arg) {                         \
    return body<len, fwd>(t, nt, arg);                                                                                 \
  }                                                                                                                    \
  extern "C" int32_t ZEB_SFX(zeb_dft_z1d_##n##_compute_##dir)(dfti_descriptor * d, void* p1, void* p2, void*, void*) { \
    return compute<len, fwd, ZEB_SFX(zeb_dft_z1d_##n##_body_##dir)>(d, p1, p2);                                     \
  }                                                                                                                    \
  extern "C" int32_t ZEB_SFX(zeb_dft_z1d_##n##_single_##dir)(dfti_descriptor * d, void* p1, void* p2, void*, void*) {  \
    return single<len, fwd>(d, p1, p2);                                                                                \
  }
ZEB_FIXED_ENTRIES(n96, 96, fwd, true)
ZEB_FIXED_ENTRIES(n96, 96, bwd, false)
ZEB_FIXED_ENTRIES(n168, 168, fwd, true)
ZEB_FIXED_ENTRIES(n168, 168, bwd, false)

extern "C" int32_t ZEB_SFX(zeb_dft_z1d_n96_commit)(const zeb_dft_commit_candidate* self, dfti_descriptor* d) {
  static constexpr Entries e = {ZEB_SFX(zeb_dft_z1d_n96_compute_fwd), ZEB_SFX(zeb_dft_z1d_n96_compute_bwd),
                                ZEB_SFX(zeb_dft_z1d_n96_single_fwd), ZEB_SFX(zeb_dft_z1d_n96_single_bwd)};
  return try_commit<96>(self, d, e);
}
extern "C" int32_t ZEB_SFX(zeb_dft_z1d_n168_commit)(const zeb_dft_commit_candidate* self, dfti_descriptor* d) {
  static constexpr Entries e = {ZEB_SFX(zeb_dft_z1d_n168_compute_fwd), ZEB_SFX(zeb_dft_z1d_n168_compute_bwd),
                                ZEB_SFX(zeb_dft_z1d_n168_single_fwd), ZEB_SFX(zeb_dft_z1d_n168_single_bwd)};
  return try_commit<168>(self, d, e);
}
extern "C" int32_t ZEB_SFX(zeb_dft_z1d_n96_release)(const zeb_dft_commit_candidate* self, dfti_descriptor* d) {
  return release(self, d);
}
extern "C" int32_t ZEB_SFX(zeb_dft_z1d_n168_release)(const zeb_dft_commit_candidate* self, dfti_descriptor* d) {
  return release(self, d);
}
extern "C" const zeb_dft_commit_candidate ZEB_SFX(zeb_dft_z1d_n96_candidate) = {
    ZEB_SFX(zeb_dft_z1d_n96_commit), ZEB_SFX(zeb_dft_z1d_n96_release), &zeb_dft_z1d_row_fixed96};
extern "C" const zeb_dft_commit_candidate ZEB_SFX(zeb_dft_z1d_n168_candidate) = {
    ZEB_SFX(zeb_dft_z1d_n168_commit), ZEB_SFX(zeb_dft_z1d_n168_release), &zeb_dft_z1d_row_fixed168};
