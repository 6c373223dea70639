// Map PASSES_SMALL_PAIRS, builds avx.
// Whole small plans run on two transforms at once (ZEB_CMIX_SMALL_PAIR_PLANS):
// transform a in the low 128-bit half of every register, transform b in the
// high half, each point of both as one C2 value.  Every point meets the
// butterfly, the twiddle and the operand order the plan's own passes give it
// (small_plan_loops.h: the lone butterfly of an odd first-pass count, column
// 0 left unmultiplied where a level stores plain values), and every
// operation acts on each half as on one value, so both transforms get the
// plan's bits with half the arithmetic instructions and none of the pair
// blocks' shuffles.  Compiled in the builds of four-double registers
// (ZEB_PASSES_SMALL_PAIRS_BUILDS).
#include "dft/passes/mixed_loops.h"
#include "dft/support/lazy_table.h"

ZEB_BUILD_NS_BEGIN
namespace {

#include "dft/passes/small_plan_loops.h"

static_assert(kWide, "two transforms a register need the four-double registers");

// Whether the plan's passes store level i's values in pair blocks, where
// every column is multiplied by its table's twiddles (column 0 by one).
template <class S, int i>
constexpr bool pair_level = kPaired && S::remaining(i) % 2 == 0;

// Every level's twiddles as both transforms' multipliers (W2, the same
// twiddle in both halves), level i's column k and power q at offset(i) + k
// (r_i - 1) + q - 1; read where the plan's passes read them, so made once
// for every plan of the recipe (the values depend on its radices alone).
template <class S, bool fwd>
struct pair_twiddles {
  static constexpr long offset(int i) {
    long o = 0;
    for (int j = 0; j < i; ++j) o += (S::radix(j) - 1) * S::remaining(j);
    return o;
  }
  W2 at[offset(S::last + 1)];
  pair_twiddles(const void* tables, long step) { fill<0>(tables, step); }
  template <int i>
  void fill(const void* tables, long step) {
    if constexpr (i <= S::last) {
      constexpr int r = S::radix(i), from = kFrom<r>;
      const double* tw = *(const double* const*)((const char*)tables + i * step);
      const vec4::pd sign = fwd ? vec4::set(-0.0, 0.0, -0.0, 0.0) : vec4::set(0.0, -0.0, 0.0, -0.0);
      for (long k = pair_level<S, i> ? 0 : 1; k < S::remaining(i); ++k)
        for (int q = 1; q < r; ++q) {
          // Pair rows (Re w(k), Re w(k+1), Im w(k), Im w(k+1)) per column
          // pair, or (re, im) per column.
          const double* t = pair_level<S, i> ? tw + 4 * (r - from) * (k / 2) + 4 * (q - from) + k % 2
                                             : tw + 2 * (r - from) * k + 2 * (q - from);
          const double im = pair_level<S, i> ? t[2] : t[1];
          at[offset(i) + k * (r - 1) + q - 1] = W2{vec4::dup(t[0]), vec4::flip(vec4::dup(im), sign)};
        }
      fill<i + 1>(tables, step);
    }
  }
};

// Level i of the plan on the work array w (point e of both transforms at w
// + 4 e), into w or, for level 0, point e of each into ya + 2 e and yb + 2 e.
template <bool fwd, class S, int i>
ZEB_LANE_INLINE void pair_level_pass(double* w, double* ya, double* yb, const W2* tw) {
  constexpr int r = S::radix(i);
  constexpr long m = S::remaining(i), groups = S::stride(i);
  auto column = [&](long g, long k, auto multiplied, auto x0_first) __attribute__((always_inline)) {
    const long e = g * r * m + k;
    C2 a[r], y[r];
    a[0] = C2{vec4::ld(w + 4 * e)};
    for (int q = 1; q < r; ++q) {
      a[q] = C2{vec4::ld(w + 4 * (e + q * m))};
      if constexpr (decltype(multiplied)::value) a[q] = c2_twiddle(a[q], tw[k * (r - 1) + q - 1]);
    }
    butterfly<r, fwd, decltype(x0_first)::value>(a, y);
    for (int p = 0; p < r; ++p) {
      if constexpr (i == 0)
        v4_part(ya + 2 * (e + p * m), yb + 2 * (e + p * m), y[p].v);
      else
        vec4::st(w + 4 * (e + p * m), y[p].v);
    }
  };
  for (long g = 0; g < groups; ++g) {
    long k = 0;
    if constexpr (!pair_level<S, i>) {
      column(g, 0, std::false_type{}, std::bool_constant<!kWide>{});
      k = 1;
    }
    for (; k < m; ++k) column(g, k, std::true_type{}, std::bool_constant<pair_level<S, i> ? false : !kPaired>{});
  }
}

template <bool fwd, class S, int i>
ZEB_LANE_INLINE void pair_levels(double* w, double* ya, double* yb, const W2* tw) {
  level_boundary();
  pair_level_pass<fwd, S, i>(w, ya, yb, tw + pair_twiddles<S, fwd>::offset(i));
  if constexpr (i > 0) pair_levels<fwd, S, i - 1>(w, ya, yb, tw);
}

// Both whole transforms, a to ya and b to yb, through the work array w of
// 4 N doubles (32-byte aligned).
template <bool fwd, int... R>
__attribute__((flatten)) void small_pair_plan(const double* a, const double* b, double* ya, double* yb,
                                              const W2* tw, double* w) {
  using S = small_shape<R...>;
  static_assert(!small_quads<S>() && S::n <= zeb_passes_block_points, "a plan whose passes store no quad blocks");
  static constexpr small_list<S> list{};
  constexpr int u = S::last, r = S::radix(u + 1);
  constexpr long s = S::stride(u), count = S::radix(u), cs = count * s;
  auto position = [&](long g, long k, auto lone) __attribute__((always_inline)) {
    const long x = list.at[g] + k * s;
    C2 v[r], y[r];
    for (int j = 0; j < r; ++j) v[j] = c2_load(a + 2 * (x + j * cs), b + 2 * (x + j * cs));
    butterfly<r, fwd, !kWide, decltype(lone)::value>(v, y);
    for (int p = 0; p < r; ++p) vec4::st(w + 4 * ((g * count + k) * r + p), y[p].v);
  };
  for (long g = 0; g < list.entries; ++g) {
    long k = 0;
    for (; k < count - count % 2; ++k) position(g, k, std::false_type{});
    if (k < count) position(g, k, std::true_type{});
  }
  pair_levels<fwd, S, u>(w, ya, yb, tw);
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

#define ZEB_SMALL_PAIR_DIR(name, dir, fwd, ...)                                                                \
  extern "C" void ZEB_SFX(zeb_dft_cmix_small_pair_##name##_##dir)(const double* a, const double* b, double* ya, \
                                                                  double* yb, const void* tables, int64_t step) { \
    using S = small_shape<__VA_ARGS__>;                                                                        \
    alignas(32) double w[4 * S::n];                                                                            \
    small_pair_plan<fwd, __VA_ARGS__>(a, b, ya, yb, made_once<pair_twiddles<S, fwd>>(tables, step).at, w);   \
  }
#define ZEB_SMALL_PAIR_PLAN(unused, name, ...) \
  ZEB_SMALL_PAIR_DIR(name, fwd, true, __VA_ARGS__) ZEB_SMALL_PAIR_DIR(name, bwd, false, __VA_ARGS__)
ZEB_CMIX_SMALL_PAIR_PLANS(ZEB_SMALL_PAIR_PLAN, _)
#undef ZEB_SMALL_PAIR_PLAN
#undef ZEB_SMALL_PAIR_DIR
