/* The calling contract every whole-transform codelet shares, for the
 * generated per-build sources: the node's scale of the direction is read
 * once; an input or output address off a 16-byte boundary hands the call,
 * its four arguments unchanged, to the build's generic node kernel of the
 * same direction, whose status is the codelet's; otherwise the body runs
 * (it loads every input before its first store and multiplies each output
 * by the scale last) and the codelet answers 0.  Include after
 * service/build/build.h. */
#ifndef ZEB_DFT_FIXED_C2C_FRAME_H
#define ZEB_DFT_FIXED_C2C_FRAME_H

#include <stdint.h>

#include "dft/fixed/c2c_codelets.h"
#include "dft/primitive/two_transform_batch.h"
#include "dft/support/batch_ahead.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
namespace c2c {

/* A body: (16-byte aligned input, 16-byte aligned output, scale). */
typedef void (*body)(const double* in, double* out, double scale);

template <bool Forward, body Body>
__attribute__((always_inline)) inline int frame(void* in, void* out, dfti_descriptor* node, void* work) {
  const double scale = Forward ? node->plan.forward_scale : node->plan.backward_scale;
  if (((reinterpret_cast<uintptr_t>(in) | reinterpret_cast<uintptr_t>(out)) & 15) != 0)
    return Forward ? ZEB_SFX(zeb_dft_z1d_generic_fwd)(in, out, node, work)
                   : ZEB_SFX(zeb_dft_z1d_generic_bwd)(in, out, node, work);
  Body(static_cast<const double*>(in), static_cast<double*>(out), scale);
  return 0;
}

/* Below this length a transform's vectors are too few for asking ahead and
 * streaming to pay: the batch runs the bodies one after the other. */
constexpr int64_t kAheadFrom = 28;

/* The batch loop of N points: the body of every transform with scale 1.0,
 * so the bits are those of the codelet called once per transform; the
 * vectors of the transforms ahead asked for meanwhile, and output that would
 * not stay cached (stream) streamed out (dft/support/batch_ahead.h). */
template <int64_t N, body Body>
__attribute__((always_inline)) inline void batch(const double* in, double* out, int64_t count, int64_t in_step,
                                                 int64_t out_step, bool stream) {
  if constexpr (N < kAheadFrom) {
    for (int64_t t = 0; t < count; ++t) Body(in + t * in_step, out + t * out_step, 1.0);
  } else {
    zeb_batch_ahead<N>(in, out, count, in_step, out_step, stream,
                       [](const double* x, double* y) __attribute__((always_inline)) { Body(x, y, 1.0); });
  }
}

/* A body on two transforms at once, one in each half of every register:
 * (input of both, output of both, scale), any 16-byte aligned addresses. */
typedef void (*two_body)(const double* in, const double* in2, double* out, double* out2, double scale);

/* The batch loop over pairs of transforms through Two and an odd last one
 * through Body, both with scale 1.0: Two gives each transform Body's bits
 * (dft/primitive/two_transform_batch.h). */
template <int64_t N, body Body, two_body Two>
__attribute__((always_inline)) inline void batch_two(const double* in, double* out, int64_t count, int64_t in_step,
                                                     int64_t out_step, bool stream) {
  if constexpr (N < kAheadFrom) {
    int64_t t = 0;
    for (; t + 2 <= count; t += 2)
      Two(in + t * in_step, in + (t + 1) * in_step, out + t * out_step, out + (t + 1) * out_step, 1.0);
    if (t < count) Body(in + t * in_step, out + t * out_step, 1.0);
  } else {
    two::batch<N>(
        in, out, count, in_step, out_step, stream,
        [](const double* x, const double* x2, double* y, double* y2) __attribute__((always_inline)) {
          Two(x, x2, y, y2, 1.0);
        },
        [](const double* x, double* y) __attribute__((always_inline)) { Body(x, y, 1.0); });
  }
}

}  // namespace c2c
ZEB_BUILD_NS_END

#define ZEB_C2C_FORWARD_fwd true
#define ZEB_C2C_FORWARD_bwd false

/* The SSE builds' largest bodies (47 and 59, about 2500 instructions) ran
 * at one of two speeds by where the linker put them: such a body is
 * compiled for size, and its batch loop inlines it whole, also for size. */
#define ZEB_C2C_COMPACT __attribute__((optimize("Os")))
#define ZEB_C2C_COMPACT_LOOP __attribute__((flatten, optimize("Os")))

/* The codelet zeb_dft_c2c_codelet_n<n>_<dir>_<build> and its batch loop
 * zeb_dft_c2c_batch_n<n>_<dir>_<build> around the body
 * ZEB_BUILD_NS::c2c_body_n<n>_<dir>, which must be declared before; the TWO
 * form's batch loop takes pairs of transforms through
 * ZEB_BUILD_NS::c2c_two_n<n>_<dir>, declared before too. */
#define ZEB_C2C_CODELET(n, dir) ZEB_C2C_CODELET_LOOP(n, dir, , one)
#define ZEB_C2C_CODELET_COMPACT(n, dir) ZEB_C2C_CODELET_LOOP(n, dir, ZEB_C2C_COMPACT_LOOP, one)
#define ZEB_C2C_CODELET_TWO(n, dir) ZEB_C2C_CODELET_LOOP(n, dir, , two)
#define ZEB_C2C_LOOP_one(n, dir) batch<n, ZEB_BUILD_NS::c2c_body_n##n##_##dir>
#define ZEB_C2C_LOOP_two(n, dir) batch_two<n, ZEB_BUILD_NS::c2c_body_n##n##_##dir, ZEB_BUILD_NS::c2c_two_n##n##_##dir>
#define ZEB_C2C_CODELET_LOOP(n, dir, loop_attribute, loop)                                                    \
  extern "C" int ZEB_SFX(zeb_dft_c2c_codelet_n##n##_##dir)(void* in, void* out, dfti_descriptor* node,        \
                                                           void* work) {                                      \
    return ZEB_BUILD_NS::c2c::frame<ZEB_C2C_FORWARD_##dir, ZEB_BUILD_NS::c2c_body_n##n##_##dir>(in, out, node, \
                                                                                               work);         \
  }                                                                                                           \
  extern "C" loop_attribute void ZEB_SFX(zeb_dft_c2c_batch_n##n##_##dir)(                                     \
      const double* in, double* out, int64_t count, int64_t in_step, int64_t out_step, int32_t stream) {      \
    ZEB_BUILD_NS::c2c::ZEB_C2C_LOOP_##loop(n, dir)(in, out, count, in_step, out_step, stream != 0);           \
  }

#endif
