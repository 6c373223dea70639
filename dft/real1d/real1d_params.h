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
#include "service/team_rule.h"

#ifdef __cplusplus

struct zeb_real1d_params {
  /* Odd lengths up to this are evaluated directly. */
  int direct_odd;
  /* The split-step tables hold the values of k = 2t+1 and 2t+2 in block t
   * (first values of both, then second values); otherwise one entry per k. */
  bool paired_split_tables;
  /* Where the large parallel real candidate's team pays with dynamic
   * adjustment on: [in place, out of place]. */
  zeb_serv_team_rule large_team[2];
};

/* Between the column transforms and the row stage every value passes from
 * one member's cache to another's, while the one-thread plan keeps its data
 * in its own second-level cache: below 2^19 points a team pays only with
 * four members or more, from there (where the one-thread plan no longer
 * keeps its data in that cache) with two. */
constexpr zeb_serv_team_rule zeb_real1d_large_team = {
    {zeb_serv_team_from(int64_t{1} << 19), zeb_serv_team_from(int64_t{1} << 19), zeb_serv_team_from(65536),
     zeb_serv_team_from(65536), zeb_serv_team_from(65536), zeb_serv_team_from(65536), zeb_serv_team_from(65536)},
    13};

/* The AVX builds' one-thread plans are faster at powers of two than at the
 * lengths between, and in place faster than out of place: there teams pay
 * later, and in place two members never do. */
constexpr uint64_t zeb_real1d_span(int64_t first, int64_t last) { return zeb_serv_team_span(first, last); }
constexpr uint64_t zeb_real1d_from(int64_t n) { return zeb_serv_team_from(n); }
constexpr zeb_serv_team_rule zeb_real1d_large_team_avx[2] = {
    {{0, zeb_real1d_span(196608, 196608),
      zeb_real1d_span(49152, 49152) | zeb_real1d_span(98304, 98304) | zeb_real1d_from(196608),
      zeb_real1d_span(49152, 49152) | zeb_real1d_from(131072), zeb_real1d_span(24576, 24576) | zeb_real1d_from(49152),
      zeb_real1d_span(24576, 24576) | zeb_real1d_from(49152), zeb_real1d_span(24576, 24576) | zeb_real1d_from(49152)},
     10},
    {{zeb_real1d_from(524288),
      zeb_real1d_span(196608, 196608) | zeb_real1d_from(393216),
      zeb_real1d_span(24576, 24576) | zeb_real1d_span(98304, 196608) | zeb_real1d_from(393216),
      zeb_real1d_span(49152, 49152) | zeb_real1d_from(98304),
      zeb_real1d_span(24576, 24576) | zeb_real1d_span(49152, 49152) | zeb_real1d_from(131072),
      zeb_real1d_span(49152, 65536) | zeb_real1d_span(131072, 196608) | zeb_real1d_from(393216),
      zeb_real1d_span(24576, 24576) | zeb_real1d_from(49152)},
     10},
};

constexpr zeb_real1d_params zeb_real1d_params_sse2 = {
    .direct_odd = 100,
    .paired_split_tables = false,
    .large_team = {zeb_real1d_large_team, zeb_real1d_large_team}};
constexpr zeb_real1d_params zeb_real1d_params_sse3 = {
    .direct_odd = 90,
    .paired_split_tables = true,
    .large_team = {zeb_real1d_large_team, zeb_real1d_large_team}};
constexpr zeb_real1d_params zeb_real1d_params_ssse3 = zeb_real1d_params_sse3;
constexpr zeb_real1d_params zeb_real1d_params_sse42 = zeb_real1d_params_sse3;
constexpr zeb_real1d_params zeb_real1d_params_avx = {
    .direct_odd = 90,
    .paired_split_tables = true,
    .large_team = {zeb_real1d_large_team_avx[0], zeb_real1d_large_team_avx[1]}};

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
