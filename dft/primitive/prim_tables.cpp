// Map PRIM, builds sse2 sse3 ssse3 sse42 avx.
// Plan-time tables: the N-point twiddle table, and the factor planner that
// turns the planner's radices into stage records, stage twiddles in the
// layout the passes of this build read, and the digit-reversal list.
#include <stdint.h>
#include <string.h>

#include "dft/passes/passes_params.h"
#include "dft/primitive/prim_build.h"
#include "dft/support/twiddles.h"

using namespace ZEB_BUILD_NS::prim;

// e_k = exp(-2 pi i k / n): cos and sin over the first octant (quarter or
// half for other residues of n), every other entry an exact symmetric copy.
extern "C" void ZEB_SFX(zeb_dft_prim_twiddles_fill)(double* e, int32_t n) {
  const double x = zeb_tw_step(n);
  long last = (n % 2) ? n / 2 : (n % 4 == 2) ? n / 4 : n / 8;
  for (long k = 0; k <= last; ++k) {
    const zeb_tw_root w = zeb_tw_by_step((double)k, x);
    e[2 * k] = w.c;
    e[2 * k + 1] = 0.0 - w.s;
  }
  if (n % 4 == 0)
    for (long k = n / 8 + 1; k <= n / 4; ++k) {
      e[2 * k] = 0.0 - e[2 * (n / 4 - k) + 1];
      e[2 * k + 1] = 0.0 - e[2 * (n / 4 - k)];
    }
  if (n % 2 == 0)
    for (long k = n / 4 + 1; k <= n / 2; ++k) {
      e[2 * k] = 0.0 - e[2 * (n / 2 - k)];
      e[2 * k + 1] = e[2 * (n / 2 - k) + 1];
    }
  for (long k = n / 2 + 1; k < n; ++k) {
    e[2 * k] = e[2 * (n - k)];
    e[2 * k + 1] = 0.0 - e[2 * (n - k) + 1];
  }
}

extern "C" void* ZEB_SFX(zeb_dft_prim_twiddles)(int32_t n) {
  if (n <= 0) return nullptr;
  double* e = (double*)alloc(16L * n);
  if (e) ZEB_SFX(zeb_dft_prim_twiddles_fill)(e, n);
  return e;
}

ZEB_BUILD_NS_BEGIN
namespace {

using layout = zeb_passes_layout;

// Fills r m complex slots with the powers w(k j) = table[k j l e] of the
// stage's columns j < m in the given layout.
void fill_stage(double* out, layout lay, int r, long m, const double* table, long step) {
  auto w = [&](long t, int part) { return table[2 * (t * step) + part]; };
  switch (lay) {
    case layout::pair_from1:
    case layout::pair_from0: {
      int k0 = lay == layout::pair_from1 ? 1 : 0;
      for (long a = 0; a < m; a += 2)
        for (int k = k0; k < r; ++k) {
          double* q = out + 4 * ((a / 2) * (r - k0) + (k - k0));
          q[0] = w(k * a, 0);
          q[1] = w(k * (a + 1), 0);
          q[2] = w(k * a, 1);
          q[3] = w(k * (a + 1), 1);
        }
      break;
    }
    case layout::odd_pair:
      // column 0 is never twiddled; its slots stay zero
      memset(out, 0, 16 * (size_t)(r - 1));
      for (long a = 1; a + 1 < m; a += 2)
        for (int k = 1; k < r; ++k) {
          double* q = out + 2 * (r - 1) + 4 * (((a - 1) / 2) * (r - 1) + (k - 1));
          q[0] = w(k * a, 0);
          q[1] = w(k * (a + 1), 0);
          q[2] = w(k * a, 1);
          q[3] = w(k * (a + 1), 1);
        }
      break;
    case layout::plain_from1:
    case layout::plain_from0: {
      int k0 = lay == layout::plain_from1 ? 1 : 0;
      for (long j = 0; j < m; ++j)
        for (int k = k0; k < r; ++k) {
          double* q = out + 2 * (j * (r - k0) + (k - k0));
          q[0] = w(k * j, 0);
          q[1] = w(k * j, 1);
        }
      break;
    }
  }
}

// Radix-2/4 merge and exchange of the SIMD builds: stage 0 takes the
// cofactor and the first pass the even radix.
void reorder(zeb_dft_prim_spec* p) {
  int u = p->last_stage;
  zeb_dft_factor_record* s = p->stages;
  if (s[1].radix == 4) {
    s[0].radix *= 4;
    for (int i = 1; i <= u; ++i) s[i].radix = s[i + 1].radix;
    s[u + 1].radix = 0;
    p->last_stage = --u;
  }
  int r0 = s[0].radix;
  if (r0 == 2 || r0 == 4 || r0 == 8 || r0 == 16) {
    s[0].radix = s[u + 1].radix;
    s[u + 1].radix = r0;
  }
}

int long_path(zeb_dft_prim_spec* p, int32_t n, const double* table, long e, int32_t g) {
  int u = p->last_stage;
  zeb_dft_factor_record* s = p->stages;
  int32_t* list = (int32_t*)alloc(4L * n);
  if (!list) return -9;
  p->digit_reversal = list;
  int32_t* q = (int32_t*)alloc(4L * n);
  if (!q) return -9;
  long len = s[u].remaining;
  for (long j = 0; j < len; ++j) list[j] = (int32_t)j;
  for (int i = u; i >= 0; --i) {
    int r = s[i].radix;
    long m = s[i].remaining;
    long step = (long)s[i].stride * e;
    double* tw = (double*)s[i].twiddles;
    int k0 = r <= kPasses.generic_above ? 1 : 0;
    for (long j = 0; j < m; ++j)
      for (int k = k0; k < r; ++k) {
        long t = (long)k * list[j] * step;
        tw[2 * (j * (r - k0) + k - k0)] = table[2 * t];
        tw[2 * (j * (r - k0) + k - k0) + 1] = table[2 * t + 1];
      }
    memcpy(q, list, 4 * (size_t)m);
    for (long j = 0; j < m; ++j)
      for (int k = 0; k < r; ++k) list[j * r + k] = (int32_t)(q[j] + k * m);
  }
  dealloc(q);
  long x = n / s[u].remaining, f = 1;
  for (int i = u; i >= 0; --i) {
    s[i].groups = (int32_t)f;
    if (x <= zeb_passes_block_points || i == 1) f *= s[i].radix;
    x /= s[i].radix;
  }
  p->work_bytes = g == 0 ? 0 : 16 * g + 64;
  dealloc(list);
  p->digit_reversal = nullptr;
  return 0;
}

}  // namespace
ZEB_BUILD_NS_END

ZEB_BUILD_NS_BEGIN
namespace {

// Blocks of a plan: from the primitive's allocator, or bumped from an arena.
struct plan_memory {
  zeb_dft_prim_arena* arena;
  void* get(long bytes) {
    if (!arena) return alloc(bytes);
    long rounded = (bytes + 31) & ~31L;
    if (arena->end - arena->next < rounded) return nullptr;
    void* p = arena->next;
    arena->next += rounded;
    return p;
  }
};

// Points of scratch the passes of the stages keep beside the working copy:
// the largest odd radix (or last cofactor) the generic passes run, and in
// the standard layout twice the radix of a pass over point pairs.
int32_t scratch_points(const zeb_dft_prim_spec* p, int32_t n, bool standard) {
  const int u = p->last_stage;
  const zeb_dft_factor_record* s = p->stages;
  int32_t g = 0;
  long m = n;
  for (int i = 0; i <= u; ++i) {
    const int32_t r = s[i].radix;
    m /= r;
    if (r % 2 == 1 && r > kPasses.generic_above && r > g) g = r;
    if (i == u && m % 2 == 1 && m > kPasses.generic_above && m > g) g = (int32_t)m;
    if (standard && zeb_passes_stage_layout(kPasses, r, (int32_t)m, p->real_odd != 0) == layout::pair_from0 &&
        2 * r > g)
      g = 2 * r;
  }
  return g;
}

// The work bytes of the stages: the working copy and the scratch.
int64_t stage_work_bytes(const zeb_dft_prim_spec* p, int32_t n, bool standard) {
  return 16 * ((int64_t)n + scratch_points(p, n, standard)) + 64;
}

int plan_stages(zeb_dft_prim_spec* p, int32_t n, const double* table, int32_t a, bool standard,
                plan_memory mem) {
  int u = p->last_stage;
  zeb_dft_factor_record* s = p->stages;
  long m = n, l = 1;
  for (int i = 0; i <= u; ++i) {
    m /= s[i].radix;
    s[i].remaining = (int32_t)m;
    s[i].stride = (int32_t)l;
    l *= s[i].radix;
  }
  long e = a / n;
  const int32_t g = scratch_points(p, n, standard);
  int32_t remembered = 1, f = 1;
  void* remembered_table = nullptr;
  auto odd_table_for = [&](int32_t r, bool remember) -> void* {
    if (r == remembered) return remembered_table;
    void* t = ZEB_PRIM_DIRECT_TABLE(r, table, a);
    if (t && remember) {
      remembered = r;
      remembered_table = t;
    }
    return t;
  };
  for (int i = 0; i <= u; ++i) {
    int32_t r = s[i].radix, mi = s[i].remaining;
    s[i].groups = f;
    f = ((int64_t)r * mi > zeb_passes_block_points) ? 1 : f * r;
    if (r % 2 == 1 && r > kPasses.generic_above) {
      void* t = odd_table_for(r, true);
      if (!t) return -9;
      s[i].odd_table = t;
    }
    if (i == u && mi % 2 == 1 && mi > kPasses.generic_above) {
      void* t = odd_table_for(mi, false);
      if (!t) return -9;
      s[u + 1].odd_table = t;
    }
    double* tw = (double*)mem.get(16L * r * mi);
    if (!tw) return -9;
    if (standard) {
      const layout lay = zeb_passes_stage_layout(kPasses, r, mi, p->real_odd != 0);
      fill_stage(tw, lay, r, mi, table, (long)s[i].stride * e);
    }
    s[i].twiddles = tw;
  }
  // A 32-bit work size: from 2^27 points on the working copy alone exceeds it.
  const int64_t work = stage_work_bytes(p, n, standard);
  if (work > INT32_MAX) return ZEB_PRIM_BAD_LENGTH;
  p->work_bytes = (int32_t)work;
  if (!standard) return long_path(p, n, table, e, g);
  int32_t c = s[u].groups;
  int32_t* list = (int32_t*)mem.get(4L * c);
  if (!list) return -9;
  list[0] = 0;
  long len = 1;
  for (int i = u - 1; i >= 0; --i) {
    int32_t r = s[i].radix;
    if (len < c) {
      for (int32_t d = r - 1; d >= 0; --d)
        for (long q = 0; q < len; ++q) list[d * len + q] = r * list[q] + d;
      len *= r;
    } else {
      for (long q = 0; q < len; ++q) list[q] *= r;
    }
  }
  p->digit_reversal = list;
  return 0;
}

// A planned plan's whole-transform routine (zeb_dft_prim_spec), if it has
// one; passes the planner's status on.
int with_routine(zeb_dft_prim_spec* p, int status) {
  if (status == 0)
    for (int32_t forward = 0; forward < 2; ++forward)
      p->whole_routine[forward] = ZEB_SFX(zeb_dft_prim_mixed_small_kernel)(p, forward);
  return status;
}

}  // namespace
ZEB_BUILD_NS_END

extern "C" int ZEB_SFX(zeb_dft_prim_factor_plan)(zeb_dft_prim_spec* p, int32_t n, const void* tab,
                                                 int32_t a) {
  using namespace ZEB_BUILD_NS;
  if (n <= 5000) p->keep_order = 0;
  bool standard = p->keep_order == 0;
  if (standard && kPrim.even_radix_first) reorder(p);
  return with_routine(p, plan_stages(p, n, (const double*)tab, a, standard, plan_memory{nullptr}));
}

extern "C" int64_t ZEB_SFX(zeb_dft_prim_factor_work_bytes)(const zeb_dft_prim_spec* radices, int32_t n) {
  using namespace ZEB_BUILD_NS;
  zeb_dft_prim_spec p = *radices;
  if (kPrim.even_radix_first) reorder(&p);
  return stage_work_bytes(&p, n, true);
}

extern "C" int ZEB_SFX(zeb_dft_prim_stage_plan)(zeb_dft_prim_spec* p, int32_t n, const double* table,
                                                zeb_dft_prim_arena* arena) {
  using namespace ZEB_BUILD_NS;
  return with_routine(p, plan_stages(p, n, table, n, true, plan_memory{arena}));
}
