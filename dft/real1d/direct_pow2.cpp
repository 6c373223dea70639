// Map REAL_DIRECT_POW2, builds sse2 sse3 ssse3 sse42.
// Direct node kernels of the SSE builds for the power-of-two lengths 2 to 64:
// one straight-line transform per direction that reads its input, writes the
// node's packed format directly and applies the node's scale.  No workspace,
// no tables; input and output may be the same array.  The transforms are
// generated (pow2_small.h, from tools/codegen/real_pow2_small.py).
#include <cstdint>

#include "dft/real1d/d1d.h"
#include "dft/real1d/algorithm_list.h"
#include "service/build/build.h"
#include "service/build/vec128.h"

ZEB_BUILD_NS_BEGIN
#include "dft/real1d/pow2_small.h"
namespace {

// Positions of R_N/2 and of the first pair (R_1, I_1) in a packed format.
struct Layout {
  int nyquist, pairs;
  bool complex_pairs;  // 54 and 57: N/2 + 1 complex values with zero imaginary ends
};
Layout layout_of(int32_t format, int N) {
  switch (format) {
    case DFTI_PACKING_REAL_PAIRS: return {N - 1, 1, false};
    case DFTI_PACKING_NYQUIST_SECOND: return {1, 2, false};
    default: return {N, 2, true};
  }
}

// With complex storage the spectrum is N/2 + 1 complex values whatever
// packing format was set: the format orders packed real storage only.
int32_t format_of(const dfti_descriptor* node) {
  return node->conjugate_even_storage == DFTI_COMPLEX_COMPLEX ? DFTI_PACKING_HALF_SPECTRUM : node->packing_format;
}

template <int N>
int32_t forward(void* in, void* out, dfti_descriptor* node) {
  const double* x = static_cast<const double*>(in);
  double* y = static_cast<double*>(out);
  Layout l = layout_of(format_of(node), N);
  if (l.pairs == 1)
    Pow2Small<N>::template forward<1>(x, y, l.nyquist);
  else
    Pow2Small<N>::template forward<2>(x, y, l.nyquist);
  int count = N;
  if (l.complex_pairs) {
    y[1] = 0.0;
    y[N + 1] = 0.0;
    count = N + 2;
  }
  double s = node->plan.forward_scale;
  if (!(s == 1.0))
    for (int j = 0; j < count; ++j) y[j] *= s;
  return 0;
}

template <int N>
int32_t backward(void* in, void* out, dfti_descriptor* node) {
  double* x = static_cast<double*>(in);
  int32_t format = node->real_direct_packed ? DFTI_PACKING_NYQUIST_SECOND : format_of(node);
  Layout l = layout_of(format, N);
  double* y = static_cast<double*>(out);
  if (l.pairs == 1)
    Pow2Small<N>::template backward<1>(x, y, l.nyquist);
  else
    Pow2Small<N>::template backward<2>(x, y, l.nyquist);
  // In place with a complex-pairs format the two doubles behind the result
  // belong to the row and are scaled with it.
  int count = (l.complex_pairs && node->placement == DFTI_IN_PLACE_MODE) ? N + 2 : N;
  double s = node->plan.backward_scale;
  if (!(s == 1.0))
    for (int j = 0; j < count; ++j) y[j] *= s;
  return 0;
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

#define ZEB_DIRECT_KERNELS(n)                                                                           \
  extern "C" int32_t ZEB_SFX(zeb_dft_d_fwd_n##n)(void* in, void* out, dfti_descriptor* node, void*) { \
    return forward<n>(in, out, node);                                                                 \
  }                                                                                                   \
  extern "C" int32_t ZEB_SFX(zeb_dft_d_bwd_n##n)(void* in, void* out, dfti_descriptor* node, void*) { \
    return backward<n>(in, out, node);                                                                \
  }
ZEB_DIRECT_KERNELS(2)
ZEB_DIRECT_KERNELS(4)
ZEB_DIRECT_KERNELS(8)
ZEB_DIRECT_KERNELS(16)
ZEB_DIRECT_KERNELS(32)
ZEB_DIRECT_KERNELS(64)

ZEB_BUILD_NS_BEGIN
namespace {
struct DirectPair {
  int32_t n;
  zeb_dft_kernel fwd, bwd;
};
#define ZEB_DIRECT_ROW(n) {n, ZEB_SFX(zeb_dft_d_fwd_n##n), ZEB_SFX(zeb_dft_d_bwd_n##n)}
const DirectPair kDirect[] = {ZEB_DIRECT_ROW(2),  ZEB_DIRECT_ROW(4),  ZEB_DIRECT_ROW(8),
                              ZEB_DIRECT_ROW(16), ZEB_DIRECT_ROW(32), ZEB_DIRECT_ROW(64)};
const DirectPair* find(int64_t n) {
  for (const DirectPair& p : kDirect)
    if (p.n == n) return &p;
  return nullptr;
}
}  // namespace
ZEB_BUILD_NS_END

extern "C" const zeb_dft_kernel ZEB_SFX(zeb_dft_d1d_direct_fwd)[6] = {
    ZEB_SFX(zeb_dft_d_fwd_n2),  ZEB_SFX(zeb_dft_d_fwd_n4),  ZEB_SFX(zeb_dft_d_fwd_n8),
    ZEB_SFX(zeb_dft_d_fwd_n16), ZEB_SFX(zeb_dft_d_fwd_n32), ZEB_SFX(zeb_dft_d_fwd_n64)};

extern "C" int32_t ZEB_SFX(zeb_dft_d1d_pow2_fwd_select)(dfti_descriptor* node) {
  if (const DirectPair* p = find(node->length)) {
    node->not_power_of_two = 0;
    zeb_dft_plan_real_node(&node->plan, &zeb_dft_d1d_row_kernel, p->fwd, node->plan.real_node_backward);
  }
  return 0;
}

extern "C" int32_t ZEB_SFX(zeb_dft_d1d_pow2_bwd_select)(dfti_descriptor* node) {
  if (const DirectPair* p = find(node->length)) {
    node->not_power_of_two = 0;
    int32_t f = format_of(node);
    node->real_direct_packed = node->placement != DFTI_IN_PLACE_MODE && node->normalised_rank > 1 &&
                               (f == DFTI_PACKING_CONJUGATE_EVEN || f == DFTI_PACKING_HALF_SPECTRUM);
    zeb_dft_plan_real_node(&node->plan, node->plan.real_row, node->plan.real_node_forward, p->bwd);
  }
  return 0;
}
