/* The pieces both Bluestein candidates (complex and real) share: the state
 * record's set-up and release, the team bodies over the padded work buffer,
 * and the compute skeleton that runs a candidate's own pre- and
 * post-multiply around the two sub-descriptor transforms.  Per-build: the
 * names live in the build namespace of the file that includes this. */
#ifndef ZEB_DFT_COMPLEX1D_BLUESTEIN_SHARED_H
#define ZEB_DFT_COMPLEX1D_BLUESTEIN_SHARED_H

#include "dft/complex1d/bluestein_bodies.h"
#include "dft/complex1d/candidates.h"
#include "service/service.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN

struct bluestein_cplx {
  double re, im;
};

// What every team body receives: output, work buffer (padded length complex
// values), input, descriptor (whose candidate state is the Bluestein state).
struct bluestein_args {
  void* out;
  bluestein_cplx* work;
  const void* in;
  dfti_descriptor* d;
};

inline const zeb_dft_bluestein_state& bluestein_state_of(const bluestein_args* a) {
  return *static_cast<const zeb_dft_bluestein_state*>(a->d->candidate_state);
}

inline bluestein_cplx bluestein_mul(bluestein_cplx a, bluestein_cplx b) {
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
inline bluestein_cplx bluestein_conj(bluestein_cplx a) { return {a.re, -a.im}; }

// Member i of a team of t takes ceil(G / t) consecutive groups of four items
// of the G groups of [0, r): the items [lo, hi).
void bluestein_share(int64_t r, int64_t i, int64_t t, int64_t* lo, int64_t* hi);

// The tests both candidates make: one unscaled double transform in natural
// order, unit strides, no offsets, a length that is not a power of two.
bool bluestein_accepts(const dfti_descriptor* d);

// Clears an earlier commit, records `self`, builds the state (padded
// length, committed sub-descriptor, chirp, filter) and installs the compute
// functions.  On failure nothing of the state stays allocated, `self` stays
// recorded and the status is returned.
int32_t bluestein_commit(const zeb_dft_commit_candidate* self, dfti_descriptor* d, zeb_dft_compute_fn fwd,
                         zeb_dft_compute_fn bwd);

// 7 when another candidate is recorded (nothing changed); otherwise clears
// the compute slots, frees the state and answers 0.
int32_t bluestein_release(const zeb_dft_commit_candidate* self, dfti_descriptor* d);

// One transform: pre-multiply, zero tail, forward sub-transform, filter
// (conjugated when `conj_filter`), backward sub-transform, post-multiply.
// 1 when the work buffer cannot be had, else the sub-descriptor's status.
int32_t bluestein_run(dfti_descriptor* d, const void* in, void* out, ttl_team_fn premul, bool conj_filter,
                      ttl_team_fn postmul);

ZEB_BUILD_NS_END

#endif
