// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// The real Bluestein candidate.  A real input of length N, not a power of
// two, is pre-multiplied by the chirp into the padded complex work buffer and
// convolved with the filter through the shared Bluestein skeleton; the
// post-multiply writes the independent half X_0 .. X_floor(N/2) straight into
// the caller's layout, so the candidate serves complex-complex storage and
// the half-spectrum, real-pairs and Nyquist-second packings without a copy.
// The backward road reads the same layouts and rebuilds the conjugate-even
// extension on the fly.
#include "dft/real1d/bluestein_real.h"

#include "dft/complex1d/bluestein_shared.h"
#include "dft/real1d/algorithm_list.h"
#include "service/service.h"

ZEB_BUILD_NS_BEGIN
namespace {

using cplx = bluestein_cplx;

// Where X_k lives in the caller's array, in doubles; im < 0 where the layout
// stores no imaginary part (it is zero by symmetry).
struct Slot {
  int64_t re, im;
};

Slot slot(int32_t format, int64_t n, int64_t k) {
  if (format == DFTI_PACKING_HALF_SPECTRUM) return {2 * k, 2 * k + 1};
  if (k == 0) return {0, -1};
  if (2 * k == n) return {format == DFTI_PACKING_REAL_PAIRS ? n - 1 : 1, -1};
  // Odd N: the Nyquist-second order is the real-pairs order.
  const int64_t re = (format == DFTI_PACKING_REAL_PAIRS || n % 2 == 1) ? 2 * k - 1 : 2 * k;
  return {re, re + 1};
}

// Complex-complex storage is the half spectrum's layout.
int32_t layout_of(const dfti_descriptor* d) {
  return d->conjugate_even_storage == DFTI_COMPLEX_COMPLEX ? DFTI_PACKING_HALF_SPECTRUM : d->packing_format;
}

const cplx* chirp_of(const bluestein_args* a) {
  return reinterpret_cast<const cplx*>(bluestein_state_of(a).chirp);
}

int64_t premul_fwd(int64_t i, int64_t t, void* arg) {
  const bluestein_args* a = static_cast<const bluestein_args*>(arg);
  const cplx* chirp = chirp_of(a);
  const double* x = static_cast<const double*>(a->in);
  int64_t lo, hi;
  bluestein_share(bluestein_state_of(a).length, i, t, &lo, &hi);
  for (int64_t k = lo; k < hi; ++k) a->work[k] = {x[k] * chirp[k].re, x[k] * chirp[k].im};
  return 0;
}

int64_t postmul_fwd(int64_t i, int64_t t, void* arg) {
  const bluestein_args* a = static_cast<const bluestein_args*>(arg);
  const cplx* chirp = chirp_of(a);
  const int64_t n = bluestein_state_of(a).length;
  const int32_t format = layout_of(a->d);
  double* out = static_cast<double*>(a->out);
  int64_t lo, hi;
  bluestein_share(n / 2 + 1, i, t, &lo, &hi);
  for (int64_t k = lo; k < hi; ++k) {
    const cplx v = bluestein_mul(a->work[k], chirp[k]);
    const Slot s = slot(format, n, k);
    out[s.re] = v.re;
    if (s.im >= 0) out[s.im] = v.im;
  }
  return 0;
}

int64_t premul_bwd(int64_t i, int64_t t, void* arg) {
  const bluestein_args* a = static_cast<const bluestein_args*>(arg);
  const cplx* chirp = chirp_of(a);
  const int64_t n = bluestein_state_of(a).length;
  const int32_t format = layout_of(a->d);
  const double* in = static_cast<const double*>(a->in);
  int64_t lo, hi;
  bluestein_share(n, i, t, &lo, &hi);
  for (int64_t k = lo; k < hi; ++k) {
    const bool upper = 2 * k > n;
    const Slot s = slot(format, n, upper ? n - k : k);
    cplx e = {in[s.re], s.im >= 0 ? in[s.im] : 0.0};
    if (upper) e = bluestein_conj(e);
    a->work[k] = bluestein_mul(e, bluestein_conj(chirp[k]));
  }
  return 0;
}

int64_t postmul_bwd(int64_t i, int64_t t, void* arg) {
  const bluestein_args* a = static_cast<const bluestein_args*>(arg);
  const cplx* chirp = chirp_of(a);
  double* out = static_cast<double*>(a->out);
  int64_t lo, hi;
  bluestein_share(bluestein_state_of(a).length, i, t, &lo, &hi);
  // The real part of work * conj(chirp); the imaginary part is rounding noise.
  for (int64_t k = lo; k < hi; ++k) out[k] = a->work[k].re * chirp[k].re + a->work[k].im * chirp[k].im;
  return 0;
}

// Storage 40 with packing 57 is no layout of the real family (the generic
// commit refuses it too).  The compute functions read and write the arrays
// as passed, so an output that starts past its array's first element is not
// served: out of place, and in place with complex values (the generic
// commit refuses those offsets unless they keep the complex values' ratio).
// In place a packed spectrum lies where the real values were, whatever
// output offset is set.
bool layout_served(const dfti_descriptor* d) {
  if (d->output_offset != 0 && !zeb_dft_output_is_input(d)) return false;
  if (d->conjugate_even_storage == DFTI_COMPLEX_COMPLEX) return true;
  const int32_t f = d->packing_format;
  return d->conjugate_even_storage == DFTI_COMPLEX_AS_REAL &&
         (f == DFTI_PACKING_HALF_SPECTRUM || f == DFTI_PACKING_REAL_PAIRS || f == DFTI_PACKING_NYQUIST_SECOND);
}

}  // namespace
ZEB_BUILD_NS_END

#define ZEB_REAL_CHIRP_BODY(name, body)                               \
  extern "C" int64_t ZEB_SFX(name)(int64_t i, int64_t t, void* arg) { \
    return ZEB_BUILD_NS::body(i, t, arg);                             \
  }
ZEB_REAL_CHIRP_BODY(zeb_dft_d1d_bluestein_premul_fwd, premul_fwd)
ZEB_REAL_CHIRP_BODY(zeb_dft_d1d_bluestein_postmul_fwd, postmul_fwd)
ZEB_REAL_CHIRP_BODY(zeb_dft_d1d_bluestein_premul_bwd, premul_bwd)
ZEB_REAL_CHIRP_BODY(zeb_dft_d1d_bluestein_postmul_bwd, postmul_bwd)

extern "C" int32_t ZEB_SFX(zeb_dft_d1d_bluestein_compute_fwd)(dfti_descriptor* d, void* a0, void* a1, void*, void*) {
  using namespace ZEB_BUILD_NS;
  return bluestein_run(d, a0, d->placement == DFTI_IN_PLACE_MODE ? a0 : a1, ZEB_SFX(zeb_dft_d1d_bluestein_premul_fwd), false,
                       ZEB_SFX(zeb_dft_d1d_bluestein_postmul_fwd));
}

extern "C" int32_t ZEB_SFX(zeb_dft_d1d_bluestein_compute_bwd)(dfti_descriptor* d, void* a0, void* a1, void*, void*) {
  using namespace ZEB_BUILD_NS;
  return bluestein_run(d, a0, d->placement == DFTI_IN_PLACE_MODE ? a0 : a1, ZEB_SFX(zeb_dft_d1d_bluestein_premul_bwd), true,
                       ZEB_SFX(zeb_dft_d1d_bluestein_postmul_bwd));
}

extern "C" int32_t ZEB_SFX(zeb_dft_d1d_bluestein_commit)(const zeb_dft_commit_candidate* self, dfti_descriptor* d) {
  using namespace ZEB_BUILD_NS;
  if (!bluestein_accepts(d) || !layout_served(d)) return ZEB_DFT_NOT_APPLICABLE;
  return bluestein_commit(self, d, ZEB_SFX(zeb_dft_d1d_bluestein_compute_fwd),
                          ZEB_SFX(zeb_dft_d1d_bluestein_compute_bwd));
}

extern "C" int32_t ZEB_SFX(zeb_dft_d1d_bluestein_release)(const zeb_dft_commit_candidate* self, dfti_descriptor* d) {
  return ZEB_BUILD_NS::bluestein_release(self, d);
}

extern "C" const zeb_dft_commit_candidate ZEB_SFX(zeb_dft_d1d_bluestein_candidate) = {
    ZEB_SFX(zeb_dft_d1d_bluestein_commit), ZEB_SFX(zeb_dft_d1d_bluestein_release), &zeb_dft_d1d_row_bluestein};
