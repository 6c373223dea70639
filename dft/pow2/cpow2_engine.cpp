// The interim power-of-two engine, for what the quad-split transforms do not
// cover yet: large orders run as a mixed-radix stage plan of radix 8 and 4
// stages over a 16-point first pass through the mixed-radix passes.
#include <stdint.h>
#include <string.h>

#include "dft/passes/passes_params.h"
#include "dft/pow2/cpow2.h"
#include "dft/pow2/interim_engine.h"
#include "dft/pow2/pow2_params.h"
#include "service/build/build.h"

// Splits a power-of-two length into stage radices, sizes the tables that split needs, and builds
// them in a caller's buffer behind a plan record. The sizing and the set-up both take their
// radices from the same helper, so the buffer must be sized for the same order it is later filled
// for. Set-up leaves the stage plan in the record, and the drivers at the end run it and then
// scale the output in place.
ZEB_BUILD_NS_BEGIN

namespace {

inline long round32(long b) { return (b + 31) & ~31L; }

// Radices of the stage plan, stage 0 first; the first pass is 16 points.
int stage_radices(int k, int32_t* r) {
  int bits = k - 4, count = 0;
  // A remainder of 4 bits leaves the loop to become 4 x 4 instead of 8 x 2: order 11 has 7 bits,
  // giving 8, 4, 4 and the 16-point pass.
  while (bits >= 3 && bits != 4) {
    r[count++] = 8;
    bits -= 3;
  }
  if (bits == 4) {
    r[count++] = 4;
    r[count++] = 4;
  } else if (bits == 2) {
    r[count++] = 4;
  } else if (bits == 1) {
    // Reached only for order 5, since the loop never reduces a larger order to one bit.
    r[count++] = 2;
  }
  return count;
}

long stage_plan_bytes(int k) {
  int32_t r[ZEB_PRIM_STAGES];
  int count = stage_radices(k, r);
  long n = 1L << k, m = n, f = 1, bytes = 0, groups = 1;
  for (int i = 0; i < count; ++i) {
    m /= r[i];
    // Here r[i] * m is the length entering the stage, at 16 bytes a point: order 9 (radices 8, 4)
    // takes 16 * 512 + 16 * 64 = 9216 bytes.
    bytes += round32(16 * r[i] * m);
    groups = f;
    f = r[i] * m > zeb_passes_block_points ? 1 : f * r[i];
  }
  // groups holds f as it stood before the last stage, one 4-byte entry each.
  return bytes + round32(4 * groups);
}

template <bool fwd>
inline void scale_out(const zeb_dft_cpow2_plan* p, double* data, long count) {
  if (fwd ? p->forward_scaled : p->backward_scaled) ZEB_SFX(zeb_dft_prim_scale_vector)(p->scale, data, (int32_t)count);
}

}  // namespace

// Interim tables behind a record: the stage plan and its tables.
long interim_table_bytes(int k) { return round32(sizeof(zeb_dft_prim_spec)) + stage_plan_bytes(k); }

int interim_init(zeb_dft_cpow2_plan* p, int k, char* tables, void* scratch) {
  long n = 1L << k;
  if (!scratch) return -8;
  zeb_dft_prim_spec* sp = (zeb_dft_prim_spec*)tables;
  memset(sp, 0, sizeof *sp);
  int32_t r[ZEB_PRIM_STAGES];
  int count = stage_radices(k, r);
  for (int i = 0; i < count; ++i) sp->stages[i].radix = r[i];
  // The 16-point pass sits one past last_stage, so stages needs count + 1 entries.
  sp->stages[count].radix = 16;
  sp->last_stage = count - 1;
  sp->is_mixed = 1;
  sp->length = (int32_t)n;
  ZEB_SFX(zeb_dft_prim_twiddles_fill)((double*)scratch, (int32_t)n);
  char* first = tables + round32(sizeof(zeb_dft_prim_spec));
  // The arena ends exactly where stage_plan_bytes says, so that sum must cover whatever the
  // planner takes.
  zeb_dft_prim_arena arena{first, first + stage_plan_bytes(k)};
  int s = ZEB_SFX(zeb_dft_prim_stage_plan)(sp, (int32_t)n, (const double*)scratch, &arena);
  // A planner failure returns before any field of p is changed.
  if (s != 0) return s;
  p->work_bytes = sp->work_bytes;
  p->bitrev_table = sp->digit_reversal;
  // Both pointers refer to the spec inside tables, so that buffer must outlive the plan.
  p->twiddle_table = sp;
  p->stage_plan = sp;
  return 0;
}
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

// Large orders: the stage plan through the mixed-radix drivers, which
// apply the record's scale.
#define ZEB_CPOW2_DRIVERS(dir, fwd)                                                                 \
  extern "C" void ZEB_SFX(zeb_dft_cpow2_driver_##dir)(const zeb_dft_cpow2_plan* p, const double* in, \
                                                       double* out, int32_t k, void* work) {         \
    ZEB_SFX(zeb_dft_prim_mixed_cplx_##dir)(p->stage_plan, in, out, work);                          \
    scale_out<fwd>(p, out, 2L << k);                                                                 \
  }                                                                                                  \
  extern "C" void ZEB_SFX(zeb_dft_csplit_pow2_driver_##dir)(const zeb_dft_cpow2_plan* p,             \
                                                             const double* ir, const double* ii,     \
                                                             double* or_, double* oi, int32_t k,     \
                                                             void* work) {                           \
    ZEB_SFX(zeb_dft_prim_mixed_split_##dir)(p->stage_plan, ir, ii, or_, oi, work);                 \
    scale_out<fwd>(p, or_, 1L << k);                                                                 \
    scale_out<fwd>(p, oi, 1L << k);                                                                  \
  }
#if !ZEB_BUILD_HAS(ZEB_POW2_DRIVER_BUILDS) && !ZEB_BUILD_HAS(ZEB_POW2_RADIX4_BUILDS)
// Interleaved output is scaled as 2N doubles, split output as N in each array.
ZEB_CPOW2_DRIVERS(fwd, true)
ZEB_CPOW2_DRIVERS(bwd, false)
#endif
