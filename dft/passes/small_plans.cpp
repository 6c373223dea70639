// Map PASSES, builds sse2 sse3 ssse3 sse42 avx.
// The whole plans of 48 to 500 points, one routine per recipe
// (ZEB_CMIX_SMALL_PLANS, small_plan_loops.h).  Each routine inlines every
// level of its plan: in a source of their own they compile beside the
// passes rather than after them.  Compiled once per build of the passes
// (ZEB_PASSES_BUILDS).
#include "dft/passes/mixed_loops.h"
#include "dft/support/lazy_table.h"

ZEB_BUILD_NS_BEGIN
namespace {

#include "dft/passes/small_plan_loops.h"

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

#define ZEB_SMALL_PLAN(unused, name, ...)                                                                   \
  extern "C" void ZEB_SFX(zeb_dft_cmix_small_##name##_fwd)(const double* in, double* out, const void* tables, \
                                                          int64_t step, void* work) {                        \
    small_plan<true, __VA_ARGS__>(in, out, tables, step, work);                                             \
  }                                                                                                          \
  extern "C" void ZEB_SFX(zeb_dft_cmix_small_##name##_bwd)(const double* in, double* out, const void* tables, \
                                                          int64_t step, void* work) {                        \
    small_plan<false, __VA_ARGS__>(in, out, tables, step, work);                                            \
  }                                                                                                          \
  extern "C" int ZEB_SFX(zeb_dft_cmix_small_##name##_list_is)(const int32_t* list) {                        \
    return small_list_is<small_shape<__VA_ARGS__>>(list);                                                   \
  }
ZEB_CMIX_SMALL_PLANS(ZEB_SMALL_PLAN, _)
#undef ZEB_SMALL_PLAN
