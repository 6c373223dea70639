/* The per-build parameters of the real family: which build's member serves
 * each processor class (the maps of its algorithm list, algorithms.txt) and
 * one record per build of the real plan object.  The real plan object factors and
 * evaluates half lengths by the primitive's limits (dft/primitive/
 * prim_params.h). */
#ifndef ZEB_DFT_REAL1D_REAL1D_PARAMS_H
#define ZEB_DFT_REAL1D_REAL1D_PARAMS_H

#include "dfti/dispatch_rows.h"
#include "dft/primitive/prim_params.h"
#include "dft/real1d/algorithm_list.h"
#include "service/build/build_map.h"

#ifdef __cplusplus

struct zeb_real1d_params {
  /* Odd lengths up to this are evaluated directly. */
  int direct_odd;
  /* The split-step tables hold the values of k = 2t+1 and 2t+2 in block t
   * (first values of both, then second values); otherwise one entry per k. */
  bool paired_split_tables;
};

constexpr zeb_real1d_params zeb_real1d_params_sse2 = {
    .direct_odd = 100,
    .paired_split_tables = false};
constexpr zeb_real1d_params zeb_real1d_params_sse3 = {
    .direct_odd = 90,
    .paired_split_tables = true};
constexpr zeb_real1d_params zeb_real1d_params_ssse3 = zeb_real1d_params_sse3;
constexpr zeb_real1d_params zeb_real1d_params_sse42 = zeb_real1d_params_sse3;
constexpr zeb_real1d_params zeb_real1d_params_avx = {
    .direct_odd = 90,
    .paired_split_tables = true};

ZEB_BUILD_RECORD(kReal1d, zeb_real1d_params, ZEB_REAL_PRIM_BUILDS)
/* name_<suffix> of the real plan object's member, or of the shared
 * instance, serving this build. */
#define ZEB_REAL_PRIM(name) ZEB_MEMBER(name, ZEB_REAL_PRIM_BUILDS)
#define ZEB_REAL_SHARED(name) ZEB_MEMBER(name, ZEB_REAL_SHARED_BUILDS)
/* Direct evaluation of odd lengths, dir fwd or bwd: the real layer's where
 * the class has one, else the primitive's. */
#define ZEB_REAL_DIRECT(dir)                                                      \
  ZEB_IF_NONE(ZEB_MAP_ENTRY(ZEB_BUILD_CLASS, ZEB_REAL_DIRECT_BUILDS),               \
              ZEB_MEMBER(zeb_dft_prim_direct_real_##dir, ZEB_PRIM_DIRECT_REAL_BUILDS), \
              ZEB_MEMBER(zeb_dft_rdft_direct_##dir, ZEB_REAL_DIRECT_BUILDS))

#endif

#endif
