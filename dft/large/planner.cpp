// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// The two-factor planner: the split N = n1 x n2 near sqrt(N), the chirp table
// and the two committed sub-descriptors.
#include <cmath>
#include <initializer_list>

#include "dfti/algorithms.h"
#include "dfti/builds.h"
#include "dft/large/big2f.h"
#include "dft/support/twiddles.h"
#include "service/build/build.h"
#include "service/service.h"

ZEB_BUILD_NS_BEGIN
namespace {

// ceil(sqrt(n)) from the truncated double root, raised while too small.
int64_t ceil_sqrt(int64_t n) {
  int64_t s = static_cast<int64_t>(std::sqrt(static_cast<double>(n)));
  while (s * s < n) ++s;
  return s;
}

// The factor b of N, 1 when N cannot be split.  Factors are distributed
// greedily from the largest: a factor joins the low side while that side
// stays at most ceil(sqrt(N)) and is not ahead.
int64_t split_factor(int64_t n, int64_t log2n) {
  if ((n & (n - 1)) == 0) return int64_t{1} << (log2n / 2);
  int64_t factors[64];
  int count = 0;
  int64_t f = n;
  for (int64_t p : {2, 3})
    while (f % p == 0) {
      factors[count++] = p;
      f /= p;
    }
  int64_t limit = ceil_sqrt(f);
  for (int64_t k = 1; 6 * k - 1 <= limit; ++k)
    for (int64_t p : {6 * k - 1, 6 * k + 1})
      while (f % p == 0) {
        factors[count++] = p;
        f /= p;
        limit = ceil_sqrt(f);
      }
  if (f > 1) factors[count++] = f;
  const int64_t s = ceil_sqrt(n);
  int64_t l = 1, h = 1;
  for (int i = count - 1; i >= 0; --i) {
    if (h >= l && l * factors[i] <= s)
      l *= factors[i];
    else
      h *= factors[i];
  }
  return l < h ? l : h;
}

// c[i] = (cos t, 0 - sin t), t = 2 pi / 4N * (i^2 mod 4N), with c[-1..-4]
// mirroring c[1..4] so that the block kernels may read c[k - r] down to -3.
void fill_chirp(double* c, int64_t n, int64_t entries) {
  const double step = zeb_tw_step(4.0 * static_cast<double>(n));
  const int64_t four_n = 4 * n;
  for (int64_t i = 0; i < entries; ++i) {
    const zeb_tw_root w = zeb_tw_by_step(static_cast<double>((i * i) % four_n), step);
    const double re = w.c, im = 0.0 - w.s;
    c[2 * i] = re;
    c[2 * i + 1] = im;
    if (i <= 4) {
      c[-2 * i] = re;
      c[-2 * i + 1] = im;
    }
  }
}

// A committed single-threaded sub-descriptor of length n with node kernels
// and no workspace of its own: each calling thread brings one.  Only the
// generic step plans node kernels; a later candidate takes the sub only
// when that step failed, which for a length the split made is memory short.
int32_t make_sub(dfti_descriptor** out, int64_t n) {
  int32_t st = zeb_dft_z1d_create_dispatch(out, n);
  if (st != 0) return st;
  dfti_descriptor* s = *out;
  s->thread_limit = 1;
  s->flags |= ZEB_DFT_FLAG_TWO_FACTOR_SUB;
  st = s->methods->commit(s);
  if (st != 0) return st;
  if (s->candidate_row == nullptr || s->candidate_row->slot != ZEB_DFT_SLOT_GENERIC) return ZEB_DFT_NO_MEMORY;
  zeb_serv_free(s->workspace);
  s->workspace = nullptr;
  if (s->hook_data) s->hook_data->transpose_mode = 0;
  return 0;
}

}  // namespace
ZEB_BUILD_NS_END

extern "C" int32_t ZEB_SFX(zeb_dft_big2f_plan)(dfti_descriptor* node, dfti_descriptor* root) {
  using namespace ZEB_BUILD_NS;
  (void)root;  // an allocation failure is the commit step's to handle
  const int64_t n = node->length;
  if (n < 2) return ZEB_DFT_TWO_FACTOR_IMPOSSIBLE;
  const int64_t b = split_factor(n, node->log2_length);
  if (b == 1) return ZEB_DFT_TWO_FACTOR_IMPOSSIBLE;
  // A plan made for the four-step drivers gives way when the plan step
  // splits the node again for the serial transforms.
  zeb_dft_big2f_plan_free(node);
  auto* p = static_cast<zeb_dft_big2f_plan_record*>(zeb_serv_malloc(sizeof(zeb_dft_big2f_plan_record), 64));
  if (!p) return 1;
  p->n1 = b < n / b ? b : n / b;
  p->n2 = n / p->n1;
  p->column_ld = p->n1;
  p->row_ld = p->n2;
  p->column_desc = p->row_desc = nullptr;
  p->chirp_table = nullptr;
  p->transpose_mode = node->two_factor_select == DFTI_TWO_FACTOR_PREFERRED ? 1 : 0;
  node->hook_data = p;
  node->hook_release = zeb_dft_big2f_plan_free;
  // Every failure frees the plan and empties the hook: no plan outlives a
  // failed planning, whatever its caller installs next.
  auto fail = [node](int32_t st) {
    zeb_dft_big2f_plan_free(node);
    node->hook_release = nullptr;
    return st;
  };
  const int64_t entries = p->n1 + p->n2;
  p->chirp_table = zeb_serv_malloc(static_cast<uint64_t>(entries) * 16 + 64, 64);
  if (!p->chirp_table) return fail(1);
  fill_chirp(static_cast<double*>(p->chirp_table) + 8, n, entries);
  int32_t st = make_sub(&p->column_desc, p->n1);
  if (st != 0) return fail(st);
  if (p->n1 == p->n2)
    p->row_desc = p->column_desc;
  else if ((st = make_sub(&p->row_desc, p->n2)) != 0)
    return fail(st);
  return 0;
}
