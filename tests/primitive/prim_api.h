// The primitive's entry points of one build, chosen by the processor class
// this test process runs as (class 5 uses the AVX build, as descriptors do).
#ifndef ZEB_TESTS_PRIMITIVE_PRIM_API_H
#define ZEB_TESTS_PRIMITIVE_PRIM_API_H

#include <cstdint>

#include "dft/primitive/prim.h"
#include "tests/support/reference_dft.h"

namespace zeb_test {

// One build's entry points as a table, so a test can be written once and run on whichever build
// applies. ZEB_TEST_API fills it by position, so fields and macro must keep the same order;
// neighbours such as fwd and bwd share a type, and swapping them would still compile.
struct prim_api {
  const char* name;
  // The class of the build, not of the process: a process of class 5 reads 4 here.
  int cls;
  // Arguments are the address that receives the plan, the length and the scale type; the tests
  // pass 0 for the last.
  int (*create)(zeb_dft_prim_spec**, int32_t, int32_t, int32_t);
  int (*split_create)(zeb_dft_prim_spec**, int32_t, int32_t, int32_t);
  // The last argument is the work buffer; with null, a transform that needs one allocates its own
  // and answers -9 if it cannot.
  int (*fwd)(const void*, void*, const zeb_dft_prim_spec*, void*);
  int (*bwd)(const void*, void*, const zeb_dft_prim_spec*, void*);
  // Input real and imaginary parts come first, then output real and imaginary parts.
  int (*split_fwd)(const double*, const double*, double*, double*, const zeb_dft_prim_spec*, void*);
  int (*split_bwd)(const double*, const double*, double*, double*, const zeb_dft_prim_spec*, void*);
  int (*free)(zeb_dft_prim_spec*);
  int (*split_free)(zeb_dft_prim_spec*);
  int (*work_size)(const zeb_dft_prim_spec*, int32_t*);
  void* (*twiddles)(int32_t);
  void (*dealloc)(void*);
  int (*split_has_team)(const zeb_dft_prim_spec*);
  int32_t (*split_team_phases)(const zeb_dft_prim_spec*, int64_t*);
  int64_t (*split_team_work_bytes)(const zeb_dft_prim_spec*, int64_t);
  int (*split_team_fwd)(const double*, const double*, double*, double*, const zeb_dft_prim_spec*, void*, int64_t,
                        int64_t, const zeb_serv_team_phase*);
  int (*split_team_bwd)(const double*, const double*, double*, double*, const zeb_dft_prim_spec*, void*, int64_t,
                        int64_t, const zeb_serv_team_phase*);
  // Takes a length instead of a plan, so it can be asked before any plan is made.
  int32_t (*cplx_team_runs)(int64_t, int32_t);
  // Writes the units of each phase and returns the number of phases, which is above 0 exactly when
  // cplx_team_runs says yes.
  int32_t (*cplx_team_phases)(const zeb_dft_prim_spec*, int32_t, int64_t*);
  int64_t (*cplx_team_work_bytes)(const zeb_dft_prim_spec*, int64_t);
  int (*cplx_team_fwd)(const void*, void*, const zeb_dft_prim_spec*, void*, int64_t, const zeb_serv_team_phase*);
  int (*cplx_team_bwd)(const void*, void*, const zeb_dft_prim_spec*, void*, int64_t, const zeb_serv_team_phase*);
};

// b is pasted onto the entries compiled per build, shared onto the releases, work size and
// dealloc. ZEB_TEST_API(sse3, avx, 1) is named "sse3" and creates with
// zeb_dft_prim_cplx_create_sse3 but frees with zeb_dft_prim_cplx_free_avx.
#define ZEB_TEST_API(b, shared, k)                                                            \
  prim_api {                                                                                  \
    #b, k, zeb_dft_prim_cplx_create_##b, zeb_dft_prim_split_create_##b, zeb_dft_prim_cplx_fwd_##b, \
        zeb_dft_prim_cplx_bwd_##b, zeb_dft_prim_split_fwd_##b, zeb_dft_prim_split_bwd_##b,   \
        zeb_dft_prim_cplx_free_##shared, zeb_dft_prim_split_free_##shared,                     \
        zeb_dft_prim_cplx_work_size_##shared, zeb_dft_prim_twiddles_##b,                       \
        zeb_dft_prim_dealloc_##shared, zeb_dft_prim_split_has_team_##b,                       \
        zeb_dft_prim_split_team_phases_##b, zeb_dft_prim_split_team_work_bytes_##b,           \
        zeb_dft_prim_split_team_fwd_##b, zeb_dft_prim_split_team_bwd_##b,                     \
        zeb_dft_prim_cplx_team_runs_##b, zeb_dft_prim_cplx_team_phases_##b,                   \
        zeb_dft_prim_cplx_team_work_bytes_##b, zeb_dft_prim_cplx_team_fwd_##b,                \
        zeb_dft_prim_cplx_team_bwd_##b                                                        \
  }

// The build of class k (0..4; 5 maps to the AVX build).
inline prim_api prim_build(int k) {
  // Any class outside 1 to 5 falls to the SSE2 build.
  switch (k) {
    case 1: return ZEB_TEST_API(sse3, avx, 1);
    case 2: return ZEB_TEST_API(ssse3, avx, 2);
    case 3: return ZEB_TEST_API(sse42, avx, 3);
    case 4:
    case 5: return ZEB_TEST_API(avx, avx, 4);
    default: return ZEB_TEST_API(sse2, sse2, 0);
  }
}
// A negative forced_class() is taken as class 0.
inline prim_api this_build() { return prim_build(forced_class() < 0 ? 0 : forced_class()); }

}  // namespace zeb_test

#endif
