// Map REAL_PRIM, builds sse2 sse3 ssse3 sse42 avx.
// The odd-length real mixed-radix driver: decimation in time over the plan's
// factor records.  Forward, a first pass gathers the input through the
// digit-reversal list into half-complex blocks of the last factor and the
// twiddle passes merge them from the deepest record up to record 0;
// backward runs the mirror.  Intermediate results alternate between two
// buffers, so no pass runs in place.  Sub-transforms of at most 500 points
// run all their records in one stage loop; a longer one is split depth
// first into columns, each finished before the pass that merges them.
//
// Work (doubles): W = work[0, N) and V = work[N, 2N); the generic passes'
// scratch after the buffers in use.  A column at depth d uses m_(d-1)
// doubles from its buffer Q, its children and scratch the area after it.
#include <cstdint>

#include "dft/passes/passes_params.h"
#include "dft/real1d/real1d_params.h"
#include "dft/real1d/real1d.h"
#include "dft/realkernels/rodd_passes.h"

using spec_t = zeb_dft_prim_spec;

ZEB_BUILD_NS_BEGIN
namespace {

constexpr long kBlockPoints = zeb_passes_block_points;

// The build's own passes of the fixed radices, forward then backward; the
// planner gives the other radices root tables and rows from n = 0.
struct Fixed {
  int32_t radix;
  zeb_dft_rkern_first_fn first[2];
  zeb_dft_rkern_twiddle_fn twiddle[2];
};
#define ZEB_RODD_ENTRY(r)                                                                     \
  {r,                                                                                         \
   {ZEB_SFX(zeb_dft_rkern_first_r##r##_fwd), ZEB_SFX(zeb_dft_rkern_first_r##r##_bwd)},       \
   {ZEB_SFX(zeb_dft_rkern_twiddle_r##r##_fwd), ZEB_SFX(zeb_dft_rkern_twiddle_r##r##_bwd)}},
constexpr Fixed kFixed[] = {ZEB_RODD_RADICES(ZEB_RODD_ENTRY)};
static_assert(kFixed[sizeof kFixed / sizeof kFixed[0] - 1].radix == kPasses.generic_above,
              "the fixed passes are the radices the planner gives short rows");

bool fixed(int32_t r) { return r <= kPasses.generic_above; }
const Fixed& fixed_pass(int32_t r) {
  const Fixed* f = kFixed;
  while (f->radix != r) ++f;
  return *f;
}

constexpr auto kFirstGenFwd = ZEB_MEMBER(zeb_dft_rkern_first_gen_fwd, ZEB_RODD_GEN_FIRST_FWD_BUILDS);
constexpr auto kTwiddleGenFwd = ZEB_MEMBER(zeb_dft_rkern_twiddle_gen_fwd, ZEB_RODD_GEN_TWIDDLE_FWD_BUILDS);
constexpr auto kFirstGenBwd = ZEB_MEMBER(zeb_dft_rkern_first_gen_bwd, ZEB_RODD_GEN_BWD_BUILDS);
constexpr auto kTwiddleGenBwd = ZEB_MEMBER(zeb_dft_rkern_twiddle_gen_bwd, ZEB_RODD_GEN_BWD_BUILDS);

struct Driver {
  const spec_t* p;
  int32_t F;  // the deepest twiddle record

  const zeb_dft_factor_record& rec(int i) const { return p->stages[i]; }
  // m_(d-1): the length a column at depth d transforms.
  int64_t length_above(int d) const { return d == 0 ? p->length : rec(d - 1).remaining; }

  // The first pass (forward) or last pass (backward) of count list entries.
  void first(bool fwd, const double* in, double* out, int32_t count, double* scratch) const {
    const zeb_dft_factor_record& r = rec(F);
    const int32_t R = r.remaining, a = r.stride, b = r.radix;
    const int32_t* list = p->digit_reversal;
    if (fixed(R)) {
      fixed_pass(R).first[fwd ? 0 : 1](in, a, out, b, count, list);
      return;
    }
    const double* roots = static_cast<const double*>(rec(F + 1).odd_table);
    for (int32_t i = 0; i < count; ++i) {
      const int64_t run = (int64_t)i * b * R;
      if (fwd)
        kFirstGenFwd(in + list[i], a, out + run, R, b, roots, scratch);
      else
        kFirstGenBwd(in + run, a, out + list[i], R, b, roots, scratch);
    }
  }

  void twiddle(bool fwd, int i, const double* in, double* out, int32_t count, double* scratch) const {
    const zeb_dft_factor_record& r = rec(i);
    const double* tw = static_cast<const double*>(r.twiddles);
    if (fixed(r.radix)) {
      fixed_pass(r.radix).twiddle[fwd ? 0 : 1](in, out, r.remaining, count, tw);
      return;
    }
    const double* roots = static_cast<const double*>(r.odd_table);
    const int64_t block = (int64_t)r.radix * r.remaining;
    for (int32_t g = 0; g < count; ++g)
      (fwd ? kTwiddleGenFwd : kTwiddleGenBwd)(
          in + g * block, out + g * block, r.radix, r.remaining, roots, tw, scratch);
  }

  // Records F down to s on the blocks of input P: X takes the first pass,
  // and the buffers alternate so that record s writes X when F - s is odd
  // and Y when it is even.
  void forward_stages(const double* P, int s, double* X, double* Y, double* scratch) const {
    first(true, P, X, rec(F).groups, scratch);
    for (int i = F; i >= s; --i) {
      twiddle(true, i, X, Y, rec(i).groups, scratch);
      double* t = X;
      X = Y, Y = t;
    }
  }

  // Records s to F from the block S into X and Y alternately (record s
  // writes X), then the last pass into the output O.
  void backward_stages(const double* S, int s, double* X, double* Y, double* O, double* scratch) const {
    const double* src = S;
    for (int i = s; i <= F; ++i) {
      twiddle(false, i, src, X, rec(i).groups, scratch);
      src = X;
      double* t = X;
      X = Y, Y = t;
    }
    first(false, src, O, rec(F).groups, scratch);
  }

  // The packed block of the column P[n l_d], n < m_(d-1), into O; Q is the
  // column's buffer.
  void forward_column(int d, const double* P, double* O, double* Q) const {
    const int64_t len = length_above(d);
    double* E = Q + len;
    if (d < F && len <= kBlockPoints) {
      const bool odd = (F - d) % 2 == 1;
      forward_stages(P, d, odd ? O : Q, odd ? Q : O, E);
      return;
    }
    if (d == F) {
      first(true, P, Q, 1, E);
    } else {
      const zeb_dft_factor_record& r = rec(d);
      for (int32_t i = 0; i < r.radix; ++i) forward_column(d + 1, P + (int64_t)i * r.stride, Q + (int64_t)i * r.remaining, E);
    }
    twiddle(true, d, Q, O, 1, E);
  }

  // From the packed block S (which it may overwrite) the column O[n l_d],
  // n < m_(d-1), times its length.
  void backward_column(int d, double* S, double* O, double* Q) const {
    const int64_t len = length_above(d);
    double* E = Q + len;
    if (d < F && len <= kBlockPoints) {
      backward_stages(S, d, Q, S, O, E);
      return;
    }
    twiddle(false, d, S, Q, 1, E);
    if (d == F) {
      first(false, Q, O, 1, E);
      return;
    }
    const zeb_dft_factor_record& r = rec(d);
    for (int32_t i = 0; i < r.radix; ++i) backward_column(d + 1, Q + (int64_t)i * r.remaining, O + (int64_t)i * r.stride, E);
  }

  // Forward: the r_0 blocks of length m_0 in W, then record 0 into out.
  void forward(const double* in, double* out, double* W) const {
    const int64_t n = p->length;
    double* V = W + n;
    if (F == 0) {
      first(true, in, W, 1, V);
    } else if (n <= kBlockPoints) {
      // records F .. 1 end in W; in may be out, which only record 0 writes
      const bool odd = F % 2 == 1;
      forward_stages(in, 1, odd ? V : W, odd ? W : V, W + 2 * n);
    } else {
      const zeb_dft_factor_record& r = rec(0);
      for (int32_t c = 0; c < r.radix; ++c) forward_column(1, in + c, W + (int64_t)c * r.remaining, V);
    }
    twiddle(true, 0, W, out, 1, V);
  }

  // Backward: record 0 from in into W (in may be out), then the rest.
  void backward(const double* in, double* out, double* W) const {
    const int64_t n = p->length;
    double* V = W + n;
    twiddle(false, 0, in, W, 1, V);
    if (F == 0) {
      first(false, W, out, 1, V);
    } else if (n <= kBlockPoints) {
      backward_stages(W, 1, V, W, out, W + 2 * n);
    } else {
      const zeb_dft_factor_record& r = rec(0);
      for (int32_t c = 0; c < r.radix; ++c) backward_column(1, W + (int64_t)c * r.remaining, out + c, V);
    }
  }
};

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" void ZEB_SFX(zeb_dft_rdft_mixed_fwd)(const spec_t* p, const double* in, double* out, void* work) {
  Driver{p, p->last_stage}.forward(in, out, static_cast<double*>(work));
}

extern "C" void ZEB_SFX(zeb_dft_rdft_mixed_bwd)(const spec_t* p, const double* in, double* out, void* work) {
  Driver{p, p->last_stage}.backward(in, out, static_cast<double*>(work));
}

// One column at depth d >= 2 (depth 1 is the entries' own): forward, the
// packed block of in[n l_d], n < m_(d-1), into out; backward, from the
// packed block at in (which it may overwrite) into out[n l_d].  The
// buffer holds m_(d-1) doubles, the column's children and scratch after.
extern "C" void ZEB_SFX(zeb_dft_rdft_mixed_columns_fwd)(const spec_t* p, const double* in, double* out, int32_t depth,
                                                         double* buffer) {
  Driver{p, p->last_stage}.forward_column(depth, in, out, buffer);
}

extern "C" void ZEB_SFX(zeb_dft_rdft_mixed_columns_bwd)(const spec_t* p, double* in, double* out, int32_t depth,
                                                         double* buffer) {
  Driver{p, p->last_stage}.backward_column(depth, in, out, buffer);
}
