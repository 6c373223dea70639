// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// The Bluestein candidate: a single unscaled transform of a length N that is
// not a power of two, as a circular convolution of length n (the smallest
// power of two not below 2N) computed by a complex sub-descriptor of length n
// with two transforms.  The elementwise steps run on a thread team.
#include "dft/complex1d/bluestein_shared.h"
#include "dft/complex1d/algorithm_list.h"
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

}  // namespace
ZEB_BUILD_NS_END

// Forward multiplies by the chirp as stored, backward by its conjugate.
#define ZEB_CHIRP_BODY(name, body, conj)                              \
  extern "C" int64_t ZEB_SFX(name)(int64_t i, int64_t t, void* arg) { \
    return ZEB_BUILD_NS::body<conj>(i, t, arg);                       \
  }
ZEB_CHIRP_BODY(zeb_dft_z1d_bluestein_premul_fwd, premul, false)
ZEB_CHIRP_BODY(zeb_dft_z1d_bluestein_postmul_fwd, postmul, false)
ZEB_CHIRP_BODY(zeb_dft_z1d_bluestein_premul_bwd, premul, true)
ZEB_CHIRP_BODY(zeb_dft_z1d_bluestein_postmul_bwd, postmul, true)

ZEB_BUILD_NS_BEGIN
namespace {

template <bool Forward>
int compute(dfti_descriptor* d, void* in, void* out) {
  if (d->placement == DFTI_IN_PLACE_MODE) out = in;
  return Forward ? bluestein_run(d, in, out, ZEB_SFX(zeb_dft_z1d_bluestein_premul_fwd), false,
                                 ZEB_SFX(zeb_dft_z1d_bluestein_postmul_fwd))
                 : bluestein_run(d, in, out, ZEB_SFX(zeb_dft_z1d_bluestein_premul_bwd), true,
                                 ZEB_SFX(zeb_dft_z1d_bluestein_postmul_bwd));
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
  if (!ZEB_BUILD_NS::bluestein_accepts(d)) return ZEB_DFT_NOT_APPLICABLE;
  return ZEB_BUILD_NS::bluestein_commit(self, d, ZEB_SFX(zeb_dft_z1d_bluestein_compute_fwd),
                                        ZEB_SFX(zeb_dft_z1d_bluestein_compute_bwd));
}

extern "C" int32_t ZEB_SFX(zeb_dft_z1d_bluestein_release)(const zeb_dft_commit_candidate* self, dfti_descriptor* d) {
  return ZEB_BUILD_NS::bluestein_release(self, d);
}

extern "C" const zeb_dft_commit_candidate ZEB_SFX(zeb_dft_z1d_bluestein_candidate) = {
    ZEB_SFX(zeb_dft_z1d_bluestein_commit), ZEB_SFX(zeb_dft_z1d_bluestein_release), &zeb_dft_z1d_row_bluestein};
