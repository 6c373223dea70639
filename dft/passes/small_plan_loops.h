// Whole plans of small lengths: every level of a plan that runs in one sweep
// as one routine, its radices, counts, strides and first-pass list known at
// compile time.  The passes are the ones the drivers call level by level
// (same butterflies on the same positions, same pairing of positions), so
// the bits are theirs; knowing the counts lets the compiler unroll the
// short loops, fold the list's offsets into the loads and keep twiddles in
// registers.  Included by small_plans.cpp and quad_passes.cpp inside the
// namespace of the passes, after mixed_loops.h.

// The plan whose radices, first pass first, are R...: stage i (0 the last
// level) has radix r_i, stride l_i = r_0 .. r_(i-1), m_i = N / (l_i r_i)
// points per sub-transform and l_i groups in the sweep; the first pass is
// of radix r_(u+1), u the deepest twiddle stage.
template <int... R>
struct small_shape {
  static constexpr int levels = sizeof...(R);
  static constexpr int last = levels - 2;
  static constexpr long n = (1L * ... * R);
  static constexpr int radix(int i) {
    const int r[] = {R...};
    return r[levels - 1 - i];
  }
  static constexpr long stride(int i) {
    long l = 1;
    for (int j = 0; j < i; ++j) l *= radix(j);
    return l;
  }
  static constexpr long remaining(int i) { return n / (stride(i) * radix(i)); }
  static_assert(levels >= 2, "a first pass and a twiddle level at least");
  // The last level of an even length stores plain values (no lane swap
  // after it) only from sub-transforms of even length.
  static_assert(!kPaired || n % 2 || remaining(0) % 2 == 0, "no lane swap after a small plan");
};

// The first pass's list: entry g, with digits q_0 .. q_(u-1) (q_0 most
// significant, the depth-first order of the sub-transforms), starts at input
// point q_0 l_0 + .. + q_(u-1) l_(u-1).
template <class S>
struct small_list {
  static constexpr long entries = S::stride(S::last);
  int32_t at[entries];
  constexpr small_list() : at() {
    for (long g = 0; g < entries; ++g) {
      long rest = g, e = 0;
      for (int i = S::last - 1; i >= 0; --i) {
        e += rest % S::radix(i) * S::stride(i);
        rest /= S::radix(i);
      }
      at[g] = (int32_t)e;
    }
  }
};

// Whether a plan's first-pass list is the one of S.
template <class S>
bool small_list_is(const int32_t* list) {
  static constexpr small_list<S> want{};
  if (!list) return false;
  for (long g = 0; g < want.entries; ++g)
    if (list[g] != want.at[g]) return false;
  return true;
}

// The twiddle levels i .. 1 in place.
template <bool fwd, class S, int i, class Tables>
ZEB_LANE_INLINE void small_levels(double* w, Tables tw) {
  if constexpr (i >= 1) {
    twiddle_pass<S::radix(i), fwd>(w, work_sink{w}, S::remaining(i), S::stride(i), tw(i));
    small_levels<fwd, S, i - 1>(w, tw);
  }
}

// Quad blocks (mixed_loops.h) in a small plan of the AVX build whose
// sub-transforms all have lengths divisible by four.  Unlike the driver's,
// a small plan's blocks keep their lanes in swapped order (quad_lane), and
// its levels read twiddles of their own in that order.
template <class S>
constexpr bool small_quads() {
  for (int i = 0; i <= S::last; ++i)
    if (S::remaining(i) % 4) return false;
  return S::radix(S::last + 1) % 4 == 0;
}

// The twiddles of the levels in the quad layout: level i (stage i), column
// block b, power q = 1 .. r_i - 1 as four real parts and four imaginary
// parts in lane order, whole loads where the planner's pair rows would take
// two lane permutes per power and block.  The values are those of the
// planner's tables, which depend on the plan's length and radices alone, so
// one copy serves every plan of the recipe; it is made at the first call.
template <class S>
struct quad_twiddles {
  static constexpr long offset(int i) {
    long o = 0;
    for (int j = 0; j < i; ++j) o += 2 * (S::radix(j) - 1) * S::remaining(j);
    return o;
  }
  alignas(32) double at[offset(S::last + 1)];
  quad_twiddles(const void* tables, long step) {
    for (int i = 0; i <= S::last; ++i) {
      const double* tw = *(const double* const*)((const char*)tables + i * step);
      const int r = S::radix(i);
      const int from = zeb_passes_stage_layout(kPasses, r, 2, false) == zeb_passes_layout::pair_from0 ? 0 : 1;
      double* d = at + offset(i);
      for (long k = 0; k < S::remaining(i); k += 4)
        for (int q = 1; q < r; ++q, d += 8)
          for (int c = 0; c < 4; ++c) {
            const long col = k + quad_lane(c);
            const double* t = tw + 4 * (r - from) * (col / 2) + 4 * (q - from) + col % 2;
            d[c] = t[0];
            d[4 + c] = t[2];
          }
    }
  }
};

template <class S>
const double* small_quad_twiddles(const void* tables, long step) {
  return made_once<quad_twiddles<S>>(tables, step).at;
}

// The first pass's positions in input order: position x < s count (entry
// g, x = list[g] + k s) writes its results at out + 2 R to[x].
template <class S>
struct small_positions {
  static constexpr long s = S::stride(S::last), total = s * S::radix(S::last);
  int32_t to[total] = {};
  constexpr small_positions() {
    constexpr small_list<S> list{};
    for (long g = 0; g < list.entries; ++g)
      for (long k = 0; k < S::radix(S::last); ++k) to[list.at[g] + k * s] = (int32_t)(g * S::radix(S::last) + k);
  }
};

// The radix-5 levels of a plan in one sweep run in two phases (twiddle_quads)
// over the plan's own work array, and where the first twiddle level (level u)
// has radix 5 the first pass takes its products, and a radix-5 level takes
// those of a radix-5 level after it, so the butterflies of a level start from
// its loads; at radix 3 either costs more than it saves, and so does the
// extra pass over the data past one sweep (the quad plans).
template <class S, int R>
constexpr bool small_phases = R == 5 && S::n <= zeb_passes_block_points;
template <class S>
constexpr bool small_first_products = small_phases<S, S::radix(S::last)>;
template <class S, int i>
constexpr bool small_next_products = i >= 1 && small_phases<S, S::radix(i)> && small_phases<S, S::radix(i - 1)>;
// Whether the rows of twiddle level i come multiplied.
template <class S, int i>
constexpr bool small_products_taken = i == S::last ? small_first_products<S> : small_next_products<S, i + 1>;

// The first pass into quad blocks, its positions in input order, two
// neighbours per 256-bit step with one whole load a leg; each position gets
// the butterfly of first_pass's narrow form (the lone one for the last
// position of an odd count at radices 8 and 16, whose positions lie from
// point (count - 1) s on), so the bits are its.  Four positions as the columns
// of a step took two shuffles a leg to load and two more a value to store,
// and the shuffle pipes bound the pass; visiting the list's entries left
// those outside runs of four one position per step.  Four neighbours as
// quad-split columns from duplicating loads and blends (no -i rotations), or
// each pair's halves left crossed for level u to join from half loads and a
// blend (no lane-crossing permutes), saved shuffles but cost more in blends,
// which take the multiply pipes the twiddle products use.
template <int R, bool fwd, class S>
ZEB_LANE_INLINE void small_first_quads(const double* in, double* out, const double* tw) {
  constexpr int u = S::last;
  constexpr long s = S::stride(u), count = S::radix(u), cs = count * s;
  static constexpr small_positions<S> pos{};
  // Position x's results are row k of its group of level u; with
  // small_first_products, rows k > 0 leave multiplied by that level's
  // twiddles (tw, its quad layout), the products the level would take.
  auto put = [&](long x, int p, P4 v) __attribute__((always_inline)) {
    const long k = pos.to[x] % count;
    if (small_first_products<S> && k > 0) {
      const double* t = tw + 2 * (count - 1) * p + 8 * (k - 1);
      v = ps_twiddle<fwd>(v, vec4::ld(t), vec4::ld(t + 4));
    }
    double* o = out + 2 * (R * pos.to[x] + p);
    vec4::stu(o, v.re);
    vec4::stu(o + 4, v.im);
  };
  // Positions x < x_end from x on, all with the butterfly is_lone.
  auto run = [&](long x, long x_end, auto is_lone) __attribute__((always_inline)) {
    // Unrolled, so every output address is a constant of the table.
#pragma GCC unroll 64
    for (; x + 2 <= x_end; x += 2) {
      C2 a[R], y[R];
      for (int j = 0; j < R; ++j) a[j] = C2{vec4::ldu(in + 2 * (x + j * cs))};
      butterfly<R, fwd, false, decltype(is_lone)::value>(a, y);
      quad_rows_each<R, true>(y, [&](int h, int p, P4 v) __attribute__((always_inline)) { put(x + h, p, v); });
    }
    if (x < x_end) {
      C1 a[R], y[R];
      for (int j = 0; j < R; ++j) a[j] = cplx_source{in}.c1(x + j * cs);
      butterfly<R, fwd, false, decltype(is_lone)::value>(a, y);
      quad_row_each<R, true>(y, [&](int p, P4 v) __attribute__((always_inline)) { put(x, p, v); });
    }
  };
  constexpr long paired_end = (count - count % 2) * s;
  run(0, paired_end, std::false_type{});
  run(paired_end, cs, std::true_type{});
}

// Between levels: the next level reads every value from memory.  Seeing
// the stores, the compiler would keep the values it stored for the next
// level's loads, which a whole plan's levels apart spills (a stack store
// per value beside its store to the work array).
ZEB_LANE_INLINE void level_boundary() { asm volatile("" ::: "memory"); }

template <bool fwd, class S, int i>
ZEB_LANE_INLINE void small_quad_levels(double* w, const double* tw) {
  if constexpr (i >= 1) {
    level_boundary();
    twiddle_quads<S::radix(i), fwd, false, false, true, small_phases<S, S::radix(i)>, !small_products_taken<S, i>,
                  small_next_products<S, i> ? S::radix(i - 1) : 0>(w, w, S::remaining(i), S::stride(i),
                                                                   tw + quad_twiddles<S>::offset(i),
                                                                   tw + quad_twiddles<S>::offset(i - 1));
    small_quad_levels<fwd, S, i - 1>(w, tw);
  }
}

// A plan of quad blocks past one sweep (ZEB_CMIX_QUAD_PLANS): the driver's
// steps for a transform within the second-level cache (the first pass in
// input order, then each level over all its groups; mixed_last.h), with
// the small plans' swapped lanes and twiddles of their own, where the
// driver joins the planner's pair rows at every step of its top level and
// moves register halves in every plain store.
template <bool fwd, int... R>
__attribute__((flatten)) void quad_plan(const double* in, double* out, const void* tables, int64_t step, void* work) {
  using S = small_shape<R...>;
  static_assert(small_quads<S>() && S::n > zeb_passes_block_points, "quad blocks past one sweep");
  constexpr int u = S::last;
  int32_t radix[u], span[u];
  for (int i = 0; i < u; ++i) radix[i] = S::radix(i), span[i] = (int32_t)S::remaining(i);
  const double* qt = small_quad_twiddles<S>(tables, step);
  double* w = in == out ? (double*)work : out;
  first_quads_in_order<S::radix(u + 1), fwd, false, true>(cplx_source{in}, S::stride(u), w, S::radix(u), u, radix,
                                                          span);
  small_quad_levels<fwd, S, u>(w, qt);
  level_boundary();
  twiddle_quads<S::radix(0), fwd, true, false, true>(w, out, S::remaining(0), 1, qt);
}

// The whole transform.  Stage i's twiddle table is the pointer i step
// bytes after tables (the plan's records hold them, read where each level
// starts); the work area holds the transform when it runs in place.
template <bool fwd, int... R>
__attribute__((flatten)) void small_plan(const double* in, double* out, const void* tables, long step, void* work) {
  using S = small_shape<R...>;
  static_assert(S::n <= zeb_passes_block_points, "a small plan runs in one sweep");
  auto tw = [&](int i) __attribute__((always_inline)) {
    return *(const double* const*)((const char*)tables + i * step);
  };
  static constexpr small_list<S> list{};
  constexpr int u = S::last;
  double* w = in == out ? (double*)work : out;
  if constexpr (kWide && small_quads<S>()) {
    const double* qt = small_quad_twiddles<S>(tables, step);
    small_first_quads<S::radix(u + 1), fwd, S>(in, w, qt + quad_twiddles<S>::offset(u));
    small_quad_levels<fwd, S, u>(w, qt);
    level_boundary();
    twiddle_quads<S::radix(0), fwd, true, false, true, small_phases<S, S::radix(0)>, !small_products_taken<S, 0>>(
        w, out, S::remaining(0), 1, qt);
    return;
  }
  first_pass<S::radix(u + 1), fwd, true>(cplx_source{in}, S::stride(u), w, S::radix(u), list.entries, list.at);
  small_levels<fwd, S, u>(w, tw);
  if constexpr (kPaired && S::n % 2 == 0)
    twiddle_pass<S::radix(0), fwd>(w, plain_sink{{out}}, S::remaining(0), 1, tw(0));
  else
    twiddle_pass<S::radix(0), fwd>(w, work_sink{out}, S::remaining(0), 1, tw(0));
}
