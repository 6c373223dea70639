// The routines one instance of which serves several builds
// (ZEB_PRIM_SHARED_BUILDS, ZEB_PRIM_DIRECT_TABLE_BUILDS): allocation wrappers, releases of every
// plan-object kind, work-size queries and the direct-evaluation table.  They
// are build-independent code, compiled once with baseline flags, so an
// instance named for one build can run on the processors of every build it
// serves.
#include <stddef.h>
#include <stdint.h>

#include "dft/pow2/cpow2.h"
#include "dft/primitive/prim.h"
#include "dft/primitive/prim_params.h"
#include "service/service.h"

namespace {

// Fixed as a template argument in the release routines below, so the captureless lambdas and
// recursive calls can use it without passing it along.
typedef void (*dealloc_fn)(void*);
// The shape of a kind-checked sub-object release. The outer releases take one as a parameter
// because the power-of-two sub-object's kind differs with the kind of the outer plan.
typedef int (*sub_free_fn)(void*);

// The compact layout of kinds 13, 14, 15 and "JAMC": a 32-bit scale.
struct compact_spec {
  // The kind must stay the first word: the releases test it before they trust any other field of
  // the record.
  int32_t kind, length, fwd_scaled, bwd_scaled;
  float scale;
  // Supplies the remaining members, among them the table pointers, inner_spec, pow2_sub and stages
  // that free_body reads by name. That lets one template serve both this layout and
  // zeb_dft_prim_spec, although the offsets come from different types.
  ZEB_PRIM_SPEC_AFTER_SCALE
};
// The compact power-of-two header of kinds 4, 5 and 6.
struct compact_pow2 {
  int32_t kind, order, fwd_scaled, bwd_scaled;
  float scale;
  int32_t user_value, work_bytes, owns_memory;
};

// A sub-object: clear the kind, return the block when the object owns it.
template <class Rec>
int free_sub(void* p, int32_t kind, dealloc_fn dealloc) {
  // Status codes used throughout: -8 for a null pointer, -17 for a record of another kind, 0 for
  // success. Both checks come before any write, so a refused object is left unchanged.
  if (!p) return -8;
  Rec* r = (Rec*)p;
  int32_t* word = (int32_t*)p;  // every sub-object starts with its kind word
  if (*word != kind) return -17;
  *word = 0;
  // Only the exact value 1 returns the block. A sub-object in storage it does not own stays
  // allocated with kind 0, so freeing it a second time returns -17.
  if (r->owns_memory == 1) dealloc(p);
  return 0;
}

// Steps after the power-of-two sub-object: tables, inner plan, stage tables,
// kind word, record.  inner_free releases the inner plan (with its kind check).
template <class Spec, class InnerFree>
void free_body(Spec* p, dealloc_fn dealloc, InnerFree inner_free) {
  // The pow2_sub is not in this list. Callers must release it first, because the record holding
  // the pointer is gone when this function returns.
  void* tables[] = {p->direct_table, p->real_twiddles, p->real_twiddles2,
                    p->chirp,        p->chirp_filter,  p->digit_reversal};
  for (void* t : tables)
    if (t) dealloc(t);
  // The inner plan's status is dropped. One whose kind the callback does not accept is left alone,
  // and the outer plan is still released.
  if (p->inner_spec) inner_free(p->inner_spec);
  if (p->is_mixed) {
    void* last_odd = nullptr;
    // The range runs one past last_stage because the planner stores the odd table of a final odd
    // cofactor in the record after the last stage. The second bound keeps that extra step inside
    // the array.
    for (int i = 0; i <= p->last_stage + 1 && i < ZEB_PRIM_STAGES; ++i) {
      zeb_dft_factor_record& s = p->stages[i];
      if (s.twiddles) dealloc(s.twiddles);
      // Stages with the same odd radix may share one table. The planner remembers only the latest
      // radix, so shared pointers follow one another once nulls are skipped, and comparing with
      // the last one freed is enough. Tables A, A, B are released as A, then B.
      if (s.odd_table && s.odd_table != last_odd) {
        dealloc(s.odd_table);
        last_odd = s.odd_table;
      }
    }
  }
  // Unlike free_sub, there is no ownership test here: the record itself always goes back to
  // dealloc, so it must have come from the matching allocator.
  p->kind = 0;
  dealloc(p);
}

// Binds the kind and the deallocator, which leaves the one-argument form that sub_free_fn
// requires.
template <dealloc_fn D>
int pow2_free(void* p) {
  return free_sub<zeb_dft_cpow2_plan>(p, ZEB_KIND_POW2, D);
}
template <dealloc_fn D>
int pow2_split_free(void* p) {
  return free_sub<zeb_dft_cpow2_plan>(p, ZEB_KIND_POW2_SPLIT, D);
}

// Kind 16: the body, recursing into an inner plan only when it is kind 16.
template <dealloc_fn D>
void cplx_free_body(zeb_dft_prim_spec* p) {
  // Neither the kind nor pow2_sub of the outermost record is handled here; cplx_free does both
  // before calling. A direct caller must do the same.
  if (!p) return;
  free_body(p, D, [](zeb_dft_prim_spec* in) {
    if (in->kind != ZEB_KIND_CPLX) return;
    // Has to precede the recursive call, which deallocates the record that holds this pointer. The
    // recursion ends at a plan with no inner plan or one of another kind.
    if (in->pow2_sub) pow2_free<D>(in->pow2_sub);
    cplx_free_body<D>(in);
  });
}
template <dealloc_fn D>
int cplx_free(zeb_dft_prim_spec* p) {
  if (!p) return -8;
  if (p->kind != ZEB_KIND_CPLX) return -17;
  if (p->pow2_sub) pow2_free<D>(p->pow2_sub);
  cplx_free_body<D>(p);
  return 0;
}

// Full-layout kinds whose inner plan goes through the kind-16 free.
template <dealloc_fn D>
int full_free(zeb_dft_prim_spec* p, int32_t kind, sub_free_fn sub_free) {
  if (!p) return -8;
  // Checked before anything is released, so a plan of the wrong kind keeps all its tables and
  // sub-objects.
  if (p->kind != kind) return -17;
  if (p->pow2_sub) sub_free(p->pow2_sub);
  // The inner plan is always released as kind 16, whatever the outer kind; cplx_free also takes
  // care of the inner plan's own pow2_sub.
  free_body(p, D, [](zeb_dft_prim_spec* in) { cplx_free<D>(in); });
  return 0;
}

template <dealloc_fn D>
int kind4_free(void* p) {
  return free_sub<compact_pow2>(p, 4, D);
}
template <dealloc_fn D>
void kind13_body(void* v) {
  if (!v) return;
  free_body((compact_spec*)v, D, [](void* in) {
    compact_spec* c = (compact_spec*)in;
    if (c->kind != 13) return;
    if (c->pow2_sub) kind4_free<D>(c->pow2_sub);
    kind13_body<D>(c);
  });
}
template <dealloc_fn D>
int kind13_free(void* v) {
  if (!v) return -8;
  compact_spec* p = (compact_spec*)v;
  if (p->kind != 13) return -17;
  if (p->pow2_sub) kind4_free<D>(p->pow2_sub);
  kind13_body<D>(p);
  return 0;
}
template <dealloc_fn D>
int compact_free(void* v, int32_t kind, sub_free_fn sub_free) {
  if (!v) return -8;
  compact_spec* p = (compact_spec*)v;
  if (p->kind != kind) return -17;
  if (p->pow2_sub) sub_free(p->pow2_sub);
  free_body(p, D, [](void* in) { kind13_free<D>(in); });
  return 0;
}

template <int32_t Kind>
int work_size(const zeb_dft_prim_spec* p, int32_t* bytes) {
  // On either error the caller's *bytes is not written, so the status must be tested before the
  // size is used.
  if (!bytes || !p) return -8;
  if (p->kind != Kind) return -17;
  *bytes = p->work_bytes;
  return 0;
}
template <int32_t Kind>
int pow2_work_size(const void* v, int32_t* bytes) {
  if (!bytes || !v) return -8;
  const zeb_dft_cpow2_plan* p = (const zeb_dft_cpow2_plan*)v;
  // The answer adds 32 bytes to a positive stored size and gives 0 otherwise: 256 is reported as
  // 288, while 0 stays 0. work_size, by contrast, returns the stored value as it is.
  if (p->magic != Kind) return -17;
  *bytes = p->work_bytes > 0 ? p->work_bytes + 32 : 0;
  return 0;
}

// R twiddles taken every A/R entries of an A-point table; with_index adds the
// doubled list of double offsets 2 (t mod R) for t < 2R.
void* direct_table(int32_t r, const void* table, int32_t a, bool with_index, void* (*alloc)(int32_t)) {
  if (r <= 0 || a <= 0) return nullptr;
  // Each twiddle is two doubles, and the optional list holds 2r 32-bit integers. For r = 5 that is
  // 80 + 40 = 120 bytes.
  long bytes = 16L * r + (with_index ? 8L * r : 0);
  // The allocator takes a 32-bit count, so a larger total is refused before the narrowing cast.
  if (bytes > 0x7fffffffL) return nullptr;
  double* out = (double*)alloc((int32_t)bytes);
  if (!out) return nullptr;
  const double* src = (const double*)table;
  // The stride is exact only when r divides a. With a = 12 and r = 3 it is 4, and entries 0, 4 and
  // 8 are copied.
  long d = a / r;
  for (long i = 0; i < r; ++i) {
    out[2 * i] = src[2 * i * d];
    out[2 * i + 1] = src[2 * i * d + 1];
  }
  if (with_index) {
    int32_t* idx = (int32_t*)(out + 2 * r);
    // For r = 3 the list is 0, 2, 4, 0, 2, 4. The sum of two indices below r can therefore be
    // looked up directly, with no reduction mod r.
    for (int32_t t = 0; t < r; ++t) idx[t] = idx[r + t] = 2 * t;
  }
  return out;
}

}  // namespace

// A size of zero or less gives null without reaching the service, so callers see it as a failed
// allocation.
extern "C" void* zeb_dft_prim_alloc_avx(int32_t bytes) {
  return bytes <= 0 ? nullptr : zeb_serv_malloc32(bytes);
}
extern "C" void* zeb_dft_prim_alloc_sse2(int32_t bytes) {
  return bytes <= 0 ? nullptr : zeb_serv_malloc32(bytes);
}
// Blocks from the allocators above must come back through zeb_serv_free32, the partner of
// zeb_serv_malloc32.
extern "C" void zeb_dft_prim_dealloc_avx(void* p) { zeb_serv_free32(p); }
extern "C" void zeb_dft_prim_dealloc_sse2(void* p) { zeb_serv_free32(p); }

extern "C" void* zeb_dft_prim_direct_table_avx(int32_t r, const void* t, int32_t a) {
  return direct_table(r, t, a, true, zeb_dft_prim_alloc_avx);
}
// Same layout as the avx table, index list included, and the same allocator.
extern "C" void* zeb_dft_prim_direct_table_sse42(int32_t r, const void* t, int32_t a) {
  return direct_table(r, t, a, true, zeb_dft_prim_alloc_avx);
}
// This table has no index list after its r twiddles, so code reading it must not look for offsets
// there.
extern "C" void* zeb_dft_prim_direct_table_sse2(int32_t r, const void* t, int32_t a) {
  return direct_table(r, t, a, false, zeb_dft_prim_alloc_sse2);
}

// Stamps out the exported entry points for build b, whose zeb_dft_prim_dealloc_##b must already be
// declared. Order matters inside: the rpow2, kind 5 and kind 6 releases come before the real, kind
// 14 and kind 15 releases that pass them as sub_free.
#define ZEB_DEFINE_SHARED(b)                                                                     \
  extern "C" int zeb_dft_prim_cplx_free_##b(zeb_dft_prim_spec* p) {                              \
    return cplx_free<zeb_dft_prim_dealloc_##b>(p);                                               \
  }                                                                                              \
  extern "C" void zeb_dft_prim_cplx_free_body_##b(zeb_dft_prim_spec* p) {                        \
    cplx_free_body<zeb_dft_prim_dealloc_##b>(p);                                                 \
  }                                                                                              \
  extern "C" int zeb_dft_prim_split_free_##b(zeb_dft_prim_spec* p) {                             \
    return full_free<zeb_dft_prim_dealloc_##b>(p, ZEB_KIND_SPLIT,                                \
                                               pow2_split_free<zeb_dft_prim_dealloc_##b>);       \
  }                                                                                              \
  extern "C" int zeb_dft_prim_cplx_work_size_##b(const zeb_dft_prim_spec* p, int32_t* n) {       \
    return work_size<ZEB_KIND_CPLX>(p, n);                                                       \
  }                                                                                              \
  extern "C" int zeb_dft_prim_split_work_size_##b(const zeb_dft_prim_spec* p, int32_t* n) {      \
    return work_size<ZEB_KIND_SPLIT>(p, n);                                                      \
  }                                                                                              \
  extern "C" int zeb_dft_prim_pow2_work_size_##b(const void* p, int32_t* n) {                    \
    return pow2_work_size<ZEB_KIND_POW2>(p, n);                                                  \
  }                                                                                              \
  extern "C" int zeb_dft_prim_pow2_split_work_size_##b(const void* p, int32_t* n) {              \
    return pow2_work_size<ZEB_KIND_POW2_SPLIT>(p, n);                                            \
  }                                                                                              \
  extern "C" int zeb_dft_prim_pow2_free_##b(void* p) { return pow2_free<zeb_dft_prim_dealloc_##b>(p); } \
  extern "C" int zeb_dft_prim_pow2_split_free_##b(void* p) {                                     \
    return pow2_split_free<zeb_dft_prim_dealloc_##b>(p);                                         \
  }                                                                                              \
  extern "C" int zeb_dft_prim_rpow2_free_##b(void* p) {                                          \
    return free_sub<zeb_dft_cpow2_plan>(p, ZEB_KIND_RPOW2, zeb_dft_prim_dealloc_##b);            \
  }                                                                                              \
  extern "C" int zeb_dft_prim_real_free_##b(zeb_dft_prim_spec* p) {                              \
    return full_free<zeb_dft_prim_dealloc_##b>(p, ZEB_KIND_REAL, zeb_dft_prim_rpow2_free_##b);  \
  }                                                                                              \
  extern "C" int zeb_dft_prim_free_kamc_##b(zeb_dft_prim_spec* p) {                              \
    return full_free<zeb_dft_prim_dealloc_##b>(p, ZEB_KIND_KAMC,                                 \
                                               pow2_free<zeb_dft_prim_dealloc_##b>);             \
  }                                                                                              \
  extern "C" int zeb_dft_prim_free_kind4_##b(void* p) { return kind4_free<zeb_dft_prim_dealloc_##b>(p); } \
  extern "C" int zeb_dft_prim_free_kind5_##b(void* p) {                                          \
    return free_sub<compact_pow2>(p, 5, zeb_dft_prim_dealloc_##b);                               \
  }                                                                                              \
  extern "C" int zeb_dft_prim_free_kind6_##b(void* p) {                                          \
    return free_sub<compact_pow2>(p, 6, zeb_dft_prim_dealloc_##b);                               \
  }                                                                                              \
  extern "C" int zeb_dft_prim_free_kind13_##b(void* p) { return kind13_free<zeb_dft_prim_dealloc_##b>(p); } \
  extern "C" void zeb_dft_prim_free_kind13_body_##b(void* p) { kind13_body<zeb_dft_prim_dealloc_##b>(p); } \
  extern "C" int zeb_dft_prim_free_kind14_##b(void* p) {                                         \
    return compact_free<zeb_dft_prim_dealloc_##b>(p, 14, zeb_dft_prim_free_kind5_##b);           \
  }                                                                                              \
  extern "C" int zeb_dft_prim_free_kind15_##b(void* p) {                                         \
    return compact_free<zeb_dft_prim_dealloc_##b>(p, 15, zeb_dft_prim_free_kind6_##b);           \
  }                                                                                              \
  extern "C" int zeb_dft_prim_free_jamc_##b(void* p) {                                           \
    return compact_free<zeb_dft_prim_dealloc_##b>(p, ZEB_KIND_JAMC, kind4_free<zeb_dft_prim_dealloc_##b>); \
  }

// Applies the macro to the instances listed in ZEB_PRIM_SHARED_INSTANCES; an instance added there
// also needs its own deallocator.
ZEB_PRIM_SHARED_INSTANCES(ZEB_DEFINE_SHARED)
