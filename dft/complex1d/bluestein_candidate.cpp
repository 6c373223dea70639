// The Bluestein candidate: a single unscaled transform of a length N that is
// not a power of two, as a circular convolution of length n (the smallest
// power of two not below 2N) computed by a complex sub-descriptor of length n
// with two transforms.  The elementwise steps run on a thread team.
#include <cmath>
#include <cstring>

#include "dft/complex1d/candidates.h"
#include "service/build/build.h"
#include "service/service.h"

ZEB_BUILD_NS_BEGIN
namespace {

// The longest power-of-two length the complex plan set-ups take.
constexpr int64_t kLongestPadded = int64_t{1} << 26;

struct cplx {
  double re, im;
};

// Context of every team step: output, work buffer, input, descriptor.
struct Context {
  cplx* out;
  cplx* work;
  const cplx* in;
  dfti_descriptor* d;
};

const zeb_dft_bluestein_state& state(const Context* c) {
  return *static_cast<const zeb_dft_bluestein_state*>(c->d->candidate_state);
}

// Thread i of t takes ceil(B / t) consecutive blocks of 4 of the range [0, r).
void share(int64_t r, int64_t i, int64_t t, int64_t* lo, int64_t* hi) {
  const int64_t blocks = (r + 3) / 4, c = (blocks + t - 1) / t;
  *lo = i * c * 4 < r ? i * c * 4 : r;
  *hi = (i + 1) * c * 4 < r ? (i + 1) * c * 4 : r;
}

cplx mul(cplx a, cplx b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
cplx conj(cplx a) { return {a.re, -a.im}; }

template <bool Conj>
int64_t premul(int64_t i, int64_t t, void* arg) {
  const Context* c = static_cast<const Context*>(arg);
  const cplx* chirp = reinterpret_cast<const cplx*>(state(c).chirp);
  int64_t lo, hi;
  share(state(c).length, i, t, &lo, &hi);
  for (int64_t k = lo; k < hi; ++k) c->work[k] = mul(c->in[k], Conj ? conj(chirp[k]) : chirp[k]);
  return 0;
}

template <bool Conj>
int64_t postmul(int64_t i, int64_t t, void* arg) {
  const Context* c = static_cast<const Context*>(arg);
  const cplx* chirp = reinterpret_cast<const cplx*>(state(c).chirp);
  int64_t lo, hi;
  share(state(c).length, i, t, &lo, &hi);
  for (int64_t k = lo; k < hi; ++k) c->out[k] = mul(c->work[k], Conj ? conj(chirp[k]) : chirp[k]);
  return 0;
}

template <bool Conj>
int64_t filter_mul(int64_t i, int64_t t, void* arg) {
  const Context* c = static_cast<const Context*>(arg);
  const cplx* filter = reinterpret_cast<const cplx*>(state(c).filter);
  int64_t lo, hi;
  share(state(c).padded_length, i, t, &lo, &hi);
  for (int64_t k = lo; k < hi; ++k) c->work[k] = mul(c->work[k], Conj ? conj(filter[k]) : filter[k]);
  return 0;
}

int64_t zero_tail(int64_t i, int64_t t, void* arg) {
  const Context* c = static_cast<const Context*>(arg);
  const int64_t n = state(c).length;
  int64_t lo, hi;
  share(state(c).padded_length - n, i, t, &lo, &hi);
  for (int64_t k = n + lo; k < n + hi; ++k) c->work[k] = {0.0, 0.0};
  return 0;
}

bool accepts(const dfti_descriptor* d) {
  if (d->complex_storage != DFTI_COMPLEX_COMPLEX || d->precision != DFTI_DOUBLE) return false;
  if (d->output_ordering != DFTI_ORDER_NATURAL || d->transform_count != 1 || d->user_threads != 1) return false;
  if (d->forward_scale != 1.0 || d->backward_scale != 1.0 || d->normalised_rank != 1) return false;
  const zeb_dft_dim_triple& e = d->normalised_dims.entries[0];
  if (e.input_stride != 1 || e.output_stride != 1) return false;
  if (d->input_offset != 0 || (d->placement != DFTI_IN_PLACE_MODE && d->output_offset != 0)) return false;
  return (e.length & (e.length - 1)) != 0;
}

void drop(dfti_descriptor* d) {
  zeb_dft_bluestein_state* s = static_cast<zeb_dft_bluestein_state*>(d->candidate_state);
  if (!s) return;
  if (s->subdescriptor && s->subdescriptor->destroy) s->subdescriptor->destroy(s->subdescriptor);
  zeb_serv_free(s->chirp);
  zeb_serv_free(s);
  d->candidate_state = nullptr;
}

// Chirp exp(+i pi k^2 / N) at exact indices k^2 mod 2N, mirrored and padded;
// the filter is its transform divided by n; the chirp is then conjugated.
int build_tables(zeb_dft_bluestein_state* s) {
  const int64_t n = s->length, m = s->padded_length;
  cplx* chirp = reinterpret_cast<cplx*>(s->chirp);
  cplx* filter = reinterpret_cast<cplx*>(s->filter);
  chirp[0] = {1.0, 0.0};
  for (int64_t k = 1, l = 1; k < n; ++k) {
    const double a = (static_cast<double>(l) / static_cast<double>(n)) * 3.141592653589793;
    sincos(a, &chirp[k].im, &chirp[k].re);
    l = (l + 2 * k + 1) % (2 * n);
  }
  for (int64_t k = 1; k < n; ++k) chirp[m - k] = chirp[k];
  for (int64_t k = n; k <= m - n; ++k) chirp[k] = {0.0, 0.0};
  std::memcpy(filter, chirp, static_cast<size_t>(m) * sizeof(cplx));
  dfti_descriptor* sub = s->subdescriptor;
  const int st = sub->compute_forward(sub, filter, nullptr, nullptr, nullptr);
  if (st != 0) return st;
  const double dm = static_cast<double>(m);
  for (int64_t k = 0; k < m; ++k) filter[k] = {filter[k].re / dm, filter[k].im / dm};
  for (int64_t k = 0; k < m; ++k) chirp[k].im = -chirp[k].im;
  return 0;
}

template <bool Forward>
int compute(dfti_descriptor* d, void* in, void* out) {
  const zeb_dft_bluestein_state* s = static_cast<const zeb_dft_bluestein_state*>(d->candidate_state);
  const int64_t team = d->threading->fft_max_threads();
  if (d->placement == DFTI_IN_PLACE_MODE) out = in;
  cplx* work = static_cast<cplx*>(zeb_serv_thread_buffer_alloc(static_cast<uint64_t>(s->padded_length) * 16, 4096));
  if (!work) return 1;
  Context c{static_cast<cplx*>(out), work, static_cast<const cplx*>(in), d};
  auto run = d->threading->parallel_team;
  dfti_descriptor* sub = s->subdescriptor;
  run(team, premul<!Forward>, &c);
  run(team, zero_tail, &c);
  int st = sub->compute_forward(sub, work, nullptr, nullptr, nullptr);
  if (st == 0) {
    run(team, filter_mul<!Forward>, &c);
    st = sub->compute_backward(sub, work, nullptr, nullptr, nullptr);
  }
  if (st == 0) run(team, postmul<!Forward>, &c);
  zeb_serv_thread_buffer_free(work);
  return st;
}

}  // namespace
ZEB_BUILD_NS_END

extern "C" int ZEB_SFX(zeb_dft_z1d_bluestein_compute_fwd)(dfti_descriptor* d, void* in, void* out, void*, void*) {
  return ZEB_BUILD_NS::compute<true>(d, in, out);
}

extern "C" int ZEB_SFX(zeb_dft_z1d_bluestein_compute_bwd)(dfti_descriptor* d, void* in, void* out, void*, void*) {
  return ZEB_BUILD_NS::compute<false>(d, in, out);
}

extern "C" int32_t ZEB_SFX(zeb_dft_z1d_bluestein_commit)(const zeb_dft_commit_candidate* self, dfti_descriptor* d) {
  using namespace ZEB_BUILD_NS;
  if (!accepts(d)) return ZEB_DFT_NOT_APPLICABLE;
  if (!(d->committed_candidate == self && !d->candidate_state)) d->release(d);
  d->committed_candidate = self;
  // The padded length exceeds the longest power of two a sub-descriptor can
  // plan: the length is too large.  Testing N itself, before 2N - 1 is formed,
  // keeps the arithmetic inside 64 bits for every length a caller can give.
  if (d->length > kLongestPadded / 2) return ZEB_DFT_DIMENSION_TOO_LARGE;
  zeb_dft_bluestein_state* s = static_cast<zeb_dft_bluestein_state*>(zeb_serv_calloc(1, sizeof(zeb_dft_bluestein_state), 64));
  if (!s) return 1;
  d->candidate_state = s;
  s->length = d->length;
  int64_t m = 1;
  while (m <= 2 * s->length - 1) m <<= 1;
  s->padded_length = m;
  int32_t st = ZEB_SFX(zeb_dft_z1d_create)(&s->subdescriptor, m);
  if (st == 0) st = s->subdescriptor->methods->commit(s->subdescriptor);
  if (st == 0) {
    s->chirp = static_cast<double*>(zeb_serv_malloc(static_cast<uint64_t>(m) * 32, 4096));
    if (!s->chirp) st = 1;
  }
  if (st == 0) {
    s->filter = s->chirp + 2 * m;
    st = build_tables(s);
  }
  if (st != 0) {
    drop(d);
    return st;
  }
  const bool in_place = d->placement == DFTI_IN_PLACE_MODE;
  d->compute_forward = ZEB_SFX(zeb_dft_z1d_bluestein_compute_fwd);
  d->compute_backward = ZEB_SFX(zeb_dft_z1d_bluestein_compute_bwd);
  d->commit_state = DFTI_STATE_COMMITTED;
  d->data_argument_count = in_place ? 1 : 2;
  return 0;
}

extern "C" int32_t ZEB_SFX(zeb_dft_z1d_bluestein_release)(const zeb_dft_commit_candidate* self, dfti_descriptor* d) {
  if (d->committed_candidate != self) return 7;
  d->compute_forward = nullptr;
  d->compute_backward = nullptr;
  d->commit_state = DFTI_STATE_UNCOMMITTED;
  ZEB_BUILD_NS::drop(d);
  return 0;
}

extern "C" const zeb_dft_commit_candidate ZEB_SFX(zeb_dft_z1d_bluestein_candidate) = {
    ZEB_SFX(zeb_dft_z1d_bluestein_commit), ZEB_SFX(zeb_dft_z1d_bluestein_release)};
