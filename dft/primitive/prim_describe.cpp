// Plan objects describing themselves, read field by field: the planner
// leaves exactly one of its methods recorded in an object (a power-of-two
// sub-object, stage records, a direct table or Bluestein's chirp), so the
// description names what a compute call will run.
#include "dft/primitive/prim_describe.h"

#include "dft/pow2/cpow2.h"
#include "dft/pow2/pow2_params.h"
#include "dft/pow2/quad_plan.h"
#include "dft/primitive/prim_params.h"
#include "dft/support/support_params.h"
#include "service/service.h"

namespace {

// The radices in the order the passes run them: the first pass (record
// last_stage + 1), then the twiddle passes from the deepest stage up.
void add_passes(const zeb_dft_prim_spec* p, zeb_dft_text* t) {
  const int u = p->last_stage;
  zeb_dft_text_add(t, "%d", p->stages[u + 1].radix);
  for (int i = u; i >= 0; --i) zeb_dft_text_add(t, "*%d", p->stages[i].radix);
}

// The split tables of the build serving the running class (plan records
// carry no build): those of the blocked passes, null for SSE2, which has none.
const zeb_sup_pow2_params* tables_of_class() {
  static const zeb_sup_pow2_params* const kTables[ZEB_BUILD_COUNT] = {
      ZEB_FOR_EACH_CLASS(ZEB_MAP_ADDRESS, zeb_sup_pow2_params, ZEB_SUP_BLOCK_PASS_BUILDS)};
  const int cls = zeb_serv_cpu_type();
  return cls >= 0 && cls < ZEB_BUILD_COUNT ? kTables[cls] : nullptr;
}

// A kind-7 (kind 8 for split data) sub-object of the power-of-two engine.
void add_pow2(const void* sub, zeb_dft_text* t) {
  const zeb_dft_cpow2_plan* p = static_cast<const zeb_dft_cpow2_plan*>(sub);
  if (p == nullptr) {
    zeb_dft_text_add(t, "pow2 missing");
    return;
  }
  zeb_dft_text_add(t, "%s k=%d -> ", p->magic == ZEB_KIND_POW2_SPLIT ? "pow2-split" : "pow2", p->order);
  if (p->column_twiddles[0] != nullptr) {
    // the radix-4 family's level step: columns of its outermost level
    const int rows = zeb_sup_pow2_params_sse2.split_order[p->order];
    zeb_dft_text_add(t, "radix-4 levels %d x 2^%d", 1 << rows, p->order - rows);
  } else if (p->block_twiddles != nullptr) {
    zeb_dft_text_add(t, "radix-4 blocked 2^%d", p->order);
  } else if (p->bitrev_table != nullptr && p->work_bytes == 0) {
    // only the radix-4 passes work in place
    zeb_dft_text_add(t, "radix-4 passes");
  } else if (p->level_twiddles[0] != nullptr) {
    // the blocked driver: sub-transforms of the outermost level, then its passes
    const int rows = tables_of_class()->split_order[p->order];
    zeb_dft_text_add(t, "blocked %d x 2^%d", 1 << rows, p->order - rows);
  } else if (p->bitrev_table != nullptr) {
    // the one-call transform: its first pass, then the twiddle passes (the
    // pair-blocked builds plan them by their own rule)
    const zeb_sup_pow2_params* pair = tables_of_class();
    if (pair && pair->rule != zeb_sup_stage_rule::avx) {
      int off = zeb_sup_first_stage_order(pair->rule, p->order);
      zeb_dft_text_add(t, "one-call pair %d", 1 << off);
      while (off < p->order) {
        const int r = zeb_sup_stage_radix(pair->rule, p->order, off);
        zeb_dft_text_add(t, "*%d", r);
        off += r == 4 ? 2 : 3;
      }
    } else {
      const zeb_quad_passes q = zeb_quad_pass_plan(p->order);
      zeb_dft_text_add(t, "one-call %d", q.first);
      for (int i = 0; i < q.count; ++i) zeb_dft_text_add(t, "*%d", q.radix[i]);
    }
  } else {
    zeb_dft_text_add(t, "codelet");
  }
}

// The method recorded for a transform of the object's complex length (the
// half length of an even real object).
void add_method(const zeb_dft_prim_spec* p, zeb_dft_text* t) {
  if (p->is_mixed) {
    zeb_dft_text_add(t, "mixed ");
    add_passes(p, t);
    // Kept order: the blocked drivers, whose output is in pass order.
    if (p->keep_order) zeb_dft_text_add(t, " unordered");
  } else if (p->direct_table != nullptr) {
    zeb_dft_text_add(t, "direct");
  } else if (p->chirp_length != 0) {
    zeb_dft_text_add(t, "bluestein m=%d -> ", p->chirp_length);
    zeb_dft_prim_describe(p->inner_spec, t);
  } else {
    zeb_dft_text_add(t, "no method");
  }
}

void add_real(const zeb_dft_prim_spec* p, zeb_dft_text* t) {
  const int32_t n = p->length;
  if (n <= 16) {
    zeb_dft_text_add(t, "real codelet");
  } else if (p->is_pow2) {
    // The kind-9 sub-object, laid out as a complex record, runs a real
    // codelet or the half-length record it keeps in its fourth table slot.
    const zeb_dft_cpow2_plan* o = static_cast<const zeb_dft_cpow2_plan*>(p->pow2_sub);
    zeb_dft_text_add(t, "rpow2 k=%d -> ", o->order);
    if (o->span_twiddles)
      add_pow2(o->span_twiddles, t);
    else
      zeb_dft_text_add(t, "real codelet");
  } else if (n % 2 == 1) {
    add_method(p, t);
  } else {
    zeb_dft_text_add(t, "half(%d) -> ", n / 2);
    if (n / 2 <= 16)
      zeb_dft_text_add(t, "codelet");
    else
      add_method(p, t);
  }
}

}  // namespace

extern "C" void zeb_dft_prim_describe(const zeb_dft_prim_spec* p, zeb_dft_text* t) {
  if (p == nullptr) {
    zeb_dft_text_add(t, "no plan");
    return;
  }
  if (static_cast<uint32_t>(p->kind) == ZEB_KIND_KAMC)
    zeb_dft_text_add(t, "kamc(%d) -> ", p->length);
  else
    zeb_dft_text_add(t, "prim%d(%d) -> ", p->kind, p->length);
  if (p->kind == ZEB_KIND_REAL)
    add_real(p, t);
  else if (p->length <= 16)
    zeb_dft_text_add(t, "codelet");
  else if (p->is_pow2)
    add_pow2(p->pow2_sub, t);
  else
    add_method(p, t);
}

extern "C" void zeb_dft_prim_describe_for_class(const zeb_dft_prim_spec* p, int32_t cls, zeb_dft_text* t) {
  static const char* const kBuilds[ZEB_BUILD_COUNT] = {ZEB_FOR_EACH_CLASS(ZEB_MAP_BUILD_NAME, ZEB_PRIM_BUILDS)};
  zeb_dft_prim_describe(p, t);
  zeb_dft_text_add(t, " [%s]", cls >= 0 && cls < ZEB_BUILD_COUNT ? kBuilds[cls] : "?");
}
