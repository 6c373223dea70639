/* The passes the mixed-radix driver picks by radix, per build, C++:
 *   cmix_twiddle_plain_out: the last twiddle level of an interleaved
 *     transform of even length, over pair-blocked data (even m), storing
 *     plain (re, im) values, so no lane swap follows;
 *   cmix_twiddle_quads: a twiddle level over quad blocks (each four points
 *     as four real parts, then four imaginary parts; m divisible by four),
 *     plain_out storing plain values (the last level);
 *   cmix_first_quads: the first pass of a whole transform in input order
 *     into quad blocks: entry e < s, with digits q_i in radix[i] (q_0 the
 *     fastest), lands at point q_0 span[0] + .. + q_(d-1) span[d-1], its
 *     positions k < c reading points e + k s + j c s; ahead: the input lies
 *     beyond the caches;
 *   cmix_quad_plan_<name>: the routine of a plan of ZEB_CMIX_QUAD_PLANS
 *     (in, out, the twiddle table of stage i as the pointer i step bytes
 *     after tables, a work area of n points when in == out).
 * Each is null for a radix without such a pass (the generic radices, and
 * every radix of a build without pair blocks, or without quad blocks). */
#ifndef ZEB_DFT_PASSES_MIXED_LAST_H
#define ZEB_DFT_PASSES_MIXED_LAST_H

#include "dft/passes/cmix_passes.h"
#include "service/build/build.h"

typedef void (*zeb_dft_cmix_first_quads_fn)(const double* in, int32_t s, double* work, int32_t c, int32_t d,
                                            const int32_t* radix, const int32_t* span, int32_t ahead);

ZEB_BUILD_NS_BEGIN
zeb_dft_cmix_twiddle_fn cmix_twiddle_plain_out(int r, bool fwd);
zeb_dft_cmix_twiddle_fn cmix_twiddle_quads(int r, bool fwd, bool plain_out);
zeb_dft_cmix_first_quads_fn cmix_first_quads(int r, bool fwd);
typedef void (*zeb_dft_cmix_plan_fn)(const double* in, double* out, const void* tables, int64_t step, void* work);
#define ZEB_CMIX_DECL_QUAD_PLAN(unused, name, ...) zeb_dft_cmix_plan_fn cmix_quad_plan_##name(bool fwd);
ZEB_CMIX_QUAD_PLANS(ZEB_CMIX_DECL_QUAD_PLAN, _)
#undef ZEB_CMIX_DECL_QUAD_PLAN
ZEB_BUILD_NS_END

#endif
