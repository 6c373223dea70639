// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// The Bluestein state, its tables and the team bodies both Bluestein
// candidates run (see bluestein_shared.h).
#include "dfti/candidate_slots.h"
#include "dft/complex1d/bluestein_shared.h"
#include "dft/support/twiddles.h"

#include <cstring>

#include "service/service.h"
#include "service/team_service.h"

ZEB_BUILD_NS_BEGIN
namespace {

// The longest power-of-two length the complex plan set-ups take.
constexpr int64_t kLongestPadded = int64_t{1} << 26;

// Chirp exp(+i pi k^2 / N) at exact indices k^2 mod 2N, mirrored and padded;
// the filter is its transform divided by the padded length; the chirp is then
// conjugated.
int32_t build_tables(zeb_dft_bluestein_state* s) {
  const int64_t n = s->length, m = s->padded_length;
  bluestein_cplx* chirp = reinterpret_cast<bluestein_cplx*>(s->chirp);
  bluestein_cplx* filter = reinterpret_cast<bluestein_cplx*>(s->filter);
  chirp[0] = {1.0, 0.0};
  for (int64_t k = 1, l = 1; k < n; ++k) {
    const zeb_tw_root w = zeb_tw_by_fraction_of_pi(static_cast<double>(l), static_cast<double>(n));
    chirp[k] = {w.c, w.s};
    l = (l + 2 * k + 1) % (2 * n);
  }
  for (int64_t k = 1; k < n; ++k) chirp[m - k] = chirp[k];
  for (int64_t k = n; k <= m - n; ++k) chirp[k] = {0.0, 0.0};
  std::memcpy(filter, chirp, static_cast<size_t>(m) * sizeof(bluestein_cplx));
  dfti_descriptor* sub = s->subdescriptor;
  const int32_t st = sub->compute_forward(sub, filter, nullptr, nullptr, nullptr);
  if (st != 0) return st;
  const double dm = static_cast<double>(m);
  for (int64_t k = 0; k < m; ++k) filter[k] = {filter[k].re / dm, filter[k].im / dm};
  for (int64_t k = 0; k < m; ++k) chirp[k].im = -chirp[k].im;
  return 0;
}

template <bool Conj>
int64_t filter_mul(int64_t i, int64_t t, void* arg) {
  const bluestein_args* a = static_cast<const bluestein_args*>(arg);
  const bluestein_cplx* filter = reinterpret_cast<const bluestein_cplx*>(bluestein_state_of(a).filter);
  int64_t lo, hi;
  bluestein_share(bluestein_state_of(a).padded_length, i, t, &lo, &hi);
  for (int64_t k = lo; k < hi; ++k)
    a->work[k] = bluestein_mul(a->work[k], Conj ? bluestein_conj(filter[k]) : filter[k]);
  return 0;
}

}  // namespace

void bluestein_share(int64_t r, int64_t i, int64_t t, int64_t* lo, int64_t* hi) {
  const int64_t blocks = (r + 3) / 4, c = (blocks + t - 1) / t;
  *lo = i * c * 4 < r ? i * c * 4 : r;
  *hi = (i + 1) * c * 4 < r ? (i + 1) * c * 4 : r;
}

ZEB_BUILD_NS_END

extern "C" int64_t ZEB_SFX(zeb_dft_bluestein_zero_tail)(int64_t i, int64_t t, void* arg) {
  using namespace ZEB_BUILD_NS;
  const bluestein_args* a = static_cast<const bluestein_args*>(arg);
  const int64_t n = bluestein_state_of(a).length;
  int64_t lo, hi;
  bluestein_share(bluestein_state_of(a).padded_length - n, i, t, &lo, &hi);
  for (int64_t k = n + lo; k < n + hi; ++k) a->work[k] = {0.0, 0.0};
  return 0;
}

// The complex candidate's names for the two filter products are entries
// over the same loops.
#define ZEB_FILTER_BODY(name, conj)                                      \
  extern "C" int64_t ZEB_SFX(name)(int64_t i, int64_t t, void* arg) {    \
    return ZEB_BUILD_NS::filter_mul<conj>(i, t, arg);                    \
  }
ZEB_FILTER_BODY(zeb_dft_bluestein_mul_filter, false)
ZEB_FILTER_BODY(zeb_dft_bluestein_mul_filter_conj, true)
ZEB_FILTER_BODY(zeb_dft_bluestein_filter_mul_fwd, false)
ZEB_FILTER_BODY(zeb_dft_bluestein_filter_mul_bwd, true)

ZEB_BUILD_NS_BEGIN
namespace {

void drop(dfti_descriptor* d) {
  zeb_dft_bluestein_state* s = static_cast<zeb_dft_bluestein_state*>(d->candidate_state);
  if (!s) return;
  if (s->subdescriptor && s->subdescriptor->destroy) s->subdescriptor->destroy(s->subdescriptor);
  zeb_serv_free(s->chirp);
  zeb_serv_free(s);
  d->candidate_state = nullptr;
}

int32_t build(dfti_descriptor* d, int64_t n) {
  // The padded length exceeds the longest power of two a sub-descriptor can
  // plan: the length is too large.  Testing N itself, before 2N - 1 is formed,
  // keeps the arithmetic inside 64 bits for every length a caller can give.
  if (n > kLongestPadded / 2) return ZEB_DFT_DIMENSION_TOO_LARGE;
  zeb_dft_bluestein_state* s =
      static_cast<zeb_dft_bluestein_state*>(zeb_serv_calloc(1, sizeof(zeb_dft_bluestein_state), 64));
  if (!s) return 1;
  d->candidate_state = s;
  s->length = n;
  int64_t m = 1;
  while (m <= 2 * n - 1) m <<= 1;
  s->padded_length = m;
  int32_t st = ZEB_SFX(zeb_dft_z1d_create)(&s->subdescriptor, m);
  // The sub-descriptor's team is bounded by the one this commit works out,
  // so that a caller's cap holds for the transforms of the padded length.
  if (st == 0) st = s->subdescriptor->methods->set_thread_limit(s->subdescriptor, zeb_dft_commit_team(d));
  if (st == 0) st = s->subdescriptor->methods->commit(s->subdescriptor);
  if (st == 0) {
    s->chirp = static_cast<double*>(zeb_serv_malloc(static_cast<uint64_t>(m) * 32, 4096));
    if (!s->chirp) st = 1;
  }
  if (st == 0) {
    s->filter = s->chirp + 2 * m;
    st = build_tables(s);
  }
  if (st != 0) drop(d);
  return st;
}

}  // namespace

bool bluestein_accepts(const dfti_descriptor* d) {
  if (d->complex_storage != DFTI_COMPLEX_COMPLEX || d->precision != DFTI_DOUBLE) return false;
  if (d->output_ordering != DFTI_ORDER_NATURAL || d->transform_count != 1 || d->user_threads != 1) return false;
  if (!(d->forward_scale == 1.0 && d->backward_scale == 1.0) || d->normalised_rank != 1) return false;
  const zeb_dft_dim_triple& e = d->normalised_dims.entries[0];
  if (e.input_stride != 1 || e.output_stride != 1) return false;
  // Offsets are refused rather than applied: the compute functions work on
  // the arrays as passed.
  if (d->input_offset != 0 || (d->placement != DFTI_IN_PLACE_MODE && d->output_offset != 0)) return false;
  return (e.length & (e.length - 1)) != 0;
}

int32_t bluestein_commit(const zeb_dft_commit_candidate* self, dfti_descriptor* d, zeb_dft_compute_fn fwd,
                         zeb_dft_compute_fn bwd) {
  zeb_dft_candidate_take(self, d, 0);
  const int32_t st = build(d, d->length);
  if (st != 0) return st;
  zeb_dft_candidate_install(d, fwd, bwd, d->placement == DFTI_IN_PLACE_MODE ? 1 : 2);
  return 0;
}

int32_t bluestein_release(const zeb_dft_commit_candidate* self, dfti_descriptor* d) {
  if (const int32_t st = zeb_dft_candidate_uninstall(self, d)) return st;
  drop(d);
  return 0;
}

int32_t bluestein_run(dfti_descriptor* d, const void* in, void* out, ttl_team_fn premul, bool conj_filter,
                      ttl_team_fn postmul) {
  const zeb_dft_bluestein_state* s = static_cast<const zeb_dft_bluestein_state*>(d->candidate_state);
  // The passes run on the team the commit planned, the whole count the
  // commit offered (they are cheap memory sweeps), inside the processor
  // budget.  Each element is one product, so every team gives the same bits.
  const int64_t team = d->plan.team.count;
  dfti_descriptor* sub = s->subdescriptor;
  // The sub-descriptor's calls share its workspace, which the entry points
  // would guard: a call that overlaps another in it is refused.
  const bool claimed = sub->workspace != nullptr;
  if (claimed && !zeb_dft_compute_claim(sub)) return ZEB_DFT_NO_USER_THREAD_SLOT;
  bluestein_cplx* work = static_cast<bluestein_cplx*>(
      zeb_serv_thread_buffer_alloc(static_cast<uint64_t>(s->padded_length) * 16, 4096));
  if (!work) {
    if (claimed) zeb_dft_compute_release(sub);
    return 1;
  }
  bluestein_args a{out, work, in, d};
  zeb_serv_run_planned(team, premul, &a);
  zeb_serv_run_planned(team, ZEB_SFX(zeb_dft_bluestein_zero_tail), &a);
  int32_t st = sub->compute_forward(sub, work, nullptr, nullptr, nullptr);
  if (st == 0) {
    zeb_serv_run_planned(
        team, conj_filter ? ZEB_SFX(zeb_dft_bluestein_mul_filter_conj) : ZEB_SFX(zeb_dft_bluestein_mul_filter), &a);
    st = sub->compute_backward(sub, work, nullptr, nullptr, nullptr);
  }
  if (claimed) zeb_dft_compute_release(sub);
  if (st == 0) zeb_serv_run_planned(team, postmul, &a);
  zeb_serv_thread_buffer_free(work);
  return st;
}

ZEB_BUILD_NS_END
