// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// Backward conjugate-even-to-real transform of one plane, columns first.
// Column 0 and (even N) the Nyquist column are conjugate-even along
// dimension 1 and go through the next node's real backward kernel; the
// complex columns 1 ... (N-1)/2 through its complex kernel, up to eight at a
// time.  Every column leaves its results in its own slots of an
// intermediate plane, whose rows are then half spectra of length N for the
// head's real backward kernel.  Out of place the intermediate plane is the
// output in the order the row kernel reads there (R0, R(N/2), Re X1, Im X1,
// ...); in place it is the caller's array only when each result slot is the
// input element it came from (unit strides, output rows twice the input
// rows, one address), and otherwise a zeroed temporary plane.
#include <cstdint>

#include "dft/realmd/md_buffer.h"
#include "dft/realmd/realmd.h"
#include "dft/support/block_copy.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
#include "dft/realmd/plane_steps.h"
namespace {

using plane::copy_pairs;
using plane::gather_reals;
using plane::scatter_reals;

// Where the column results go: row j starts at d + j * s1 (doubles), its
// values s0 apart; o places the complex columns for the column worker and
// the Nyquist column's value lies at nyq.
struct Plane {
  double* d;
  int64_t s0, s1, o, nyq;
};

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" int32_t ZEB_SFX(zeb_dft_rmd_bwd_zd_plane)(double* in, double* out, const int64_t* is0_, const int64_t* is1_,
                                                     const int64_t* os0_, const int64_t* os1_, dfti_descriptor* d,
                                                     void* work) {
  dfti_descriptor* next = d->next;
  const int64_t n = d->length, m = next->length, h = n / 2, c = (n - 1) / 2, l = d->max_length;
  const int64_t is0 = *is0_, is1 = *is1_, os0 = *os0_, os1 = *os1_;
  const bool in_place = d->placement == DFTI_IN_PLACE_MODE;
  const int64_t wide = m * (n < 8 ? n : 8);
  double* w = zeb_rmd_take(wide > l + 2 ? wide : l + 2, 0);
  if (!w) return 1;
  double* t = nullptr;
  Plane p = {out, os0, os1, 0, 0};
  if (!in_place) {
    p = {out, os0, os1, n % 2 == 0 ? 2 : 1, os0};
  } else if (os0 == 1 && is0 == 1 && os1 == 2 * is1 && in == out) {
    p = {out, 1, os1, 2, 2 * h};
  } else if (n > 1 && m > 1) {
    t = zeb_rmd_take((h + 1) * m, 1);
    if (!t) {
      zeb_rmd_give(w);
      return 1;
    }
    p = {t, 2, 2 * h + 2, 1, 2 * h};
  }
  int32_t s = 0;
  if (m > 1) {
    s = plane::backward_real_column(in, is1, p.d, p.s1, next, w, in_place, work);
    if (s == 0)
      s = ZEB_SFX(zeb_dft_rmd_bwd_zd_cols)(in, p.d, &is0, &is1, &p.s0, &p.s1, d, next->plan.node_backward, w, work, 1,
                                           p.o, c);
    if (s == 0 && n % 2 == 0)
      s = plane::backward_real_column(in + 2 * h * is0, is1, p.d + p.nyq, p.s1, next, w, in_place, work);
    const bool direct = os0 == 1 && p.d == out;
    for (int64_t j = 0; j < m && s == 0 && n > 1; ++j) {
      double* row = p.d + j * p.s1;
      if (direct) {
        s = d->plan.real_node_backward(row, out + j * os1, d, work);
        continue;
      }
      if (in_place) copy_pairs(w, row, h + 1, 2);
      else gather_reals(w, row, n, os0);
      s = d->plan.real_node_backward(w, w, d, work);
      if (s == 0) scatter_reals(out + j * os1, w, n, os0);
    }
  } else {
    double* r = os0 == 1 ? out : w;
    plane::conjugate_even_row(r, in, n, is0, in_place);
    s = d->plan.real_node_backward(r, r, d, work);
    if (s == 0 && r != out) scatter_reals(out, w, n, os0);
  }
  zeb_rmd_give(t);
  zeb_rmd_give(w);
  return s;
}
