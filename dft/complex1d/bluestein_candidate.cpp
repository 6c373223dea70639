// The Bluestein candidate: a single unscaled transform of a length N that is
// not a power of two, as a circular convolution of length n (the smallest
// power of two not below 2N) computed by a complex sub-descriptor of length n
// with two transforms.  The elementwise steps run on a thread team.
#include "dft/complex1d/bluestein_shared.h"
#include "service/service.h"

ZEB_BUILD_NS_BEGIN
namespace {

using cplx = bluestein_cplx;

template <bool Conj>
int64_t premul(int64_t i, int64_t t, void* arg) {
  const bluestein_args* c = static_cast<const bluestein_args*>(arg);
  const cplx* chirp = reinterpret_cast<const cplx*>(bluestein_state_of(c).chirp);
  const cplx* in = static_cast<const cplx*>(c->in);
  int64_t lo, hi;
  bluestein_share(bluestein_state_of(c).length, i, t, &lo, &hi);
  for (int64_t k = lo; k < hi; ++k) c->work[k] = bluestein_mul(in[k], Conj ? bluestein_conj(chirp[k]) : chirp[k]);
  return 0;
}

template <bool Conj>
int64_t postmul(int64_t i, int64_t t, void* arg) {
  const bluestein_args* c = static_cast<const bluestein_args*>(arg);
  const cplx* chirp = reinterpret_cast<const cplx*>(bluestein_state_of(c).chirp);
  cplx* out = static_cast<cplx*>(c->out);
  int64_t lo, hi;
  bluestein_share(bluestein_state_of(c).length, i, t, &lo, &hi);
  for (int64_t k = lo; k < hi; ++k) out[k] = bluestein_mul(c->work[k], Conj ? bluestein_conj(chirp[k]) : chirp[k]);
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

template <bool Forward>
int compute(dfti_descriptor* d, void* in, void* out) {
  if (d->placement == DFTI_IN_PLACE_MODE) out = in;
  return bluestein_run(d, in, out, premul<!Forward>, !Forward, postmul<!Forward>);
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
  const int32_t st = bluestein_build(d, d->length);
  if (st != 0) return st;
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
  ZEB_BUILD_NS::bluestein_drop(d);
  return 0;
}

extern "C" const zeb_dft_commit_candidate ZEB_SFX(zeb_dft_z1d_bluestein_candidate) = {
    ZEB_SFX(zeb_dft_z1d_bluestein_commit), ZEB_SFX(zeb_dft_z1d_bluestein_release)};
