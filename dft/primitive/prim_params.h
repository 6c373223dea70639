/* The per-build parameters of the complex transform primitive: which build's
 * member serves each processor class (the maps of the family's algorithm
 * list, algorithms.txt) and one record of limits and layout rules per build.  The layout of the
 * stage twiddles, shared with the passes, is in dft/passes/passes_params.h. */
#ifndef ZEB_DFT_PRIMITIVE_PRIM_PARAMS_H
#define ZEB_DFT_PRIMITIVE_PRIM_PARAMS_H

#include "dft/primitive/algorithm_list.h"

/* The two instances of ZEB_PRIM_SHARED_BUILDS, X(suffix) for each. */
#define ZEB_PRIM_SHARED_INSTANCES(X)       ZEB_MAP_EACH_SUFFIX(X, ZEB_PRIM_SHARED_BUILDS)

#ifdef __cplusplus

struct zeb_prim_params {
  /* Last odd trial divisor of the factor search, largest accepted odd
   * cofactor and largest length evaluated directly. */
  int odd_limit;
  /* Largest accepted cofactor of even lengths. */
  int even_cofactor;
  /* The planner merges a radix-4 stage 1 into stage 0 and moves an even
   * radix of stage 0 to the first pass. */
  bool even_radix_first;
  /* Record k of the direct evaluation's work holds (Re s, Re d, Im s, Im d);
   * otherwise (Re s, Im s, Re d, Im d). */
  bool direct_record_by_part;
};

constexpr zeb_prim_params zeb_prim_params_sse2 = {
    .odd_limit = 75, .even_cofactor = 75, .even_radix_first = false, .direct_record_by_part = false};
constexpr zeb_prim_params zeb_prim_params_sse3 = {
    .odd_limit = 90, .even_cofactor = 150, .even_radix_first = true, .direct_record_by_part = true};
constexpr zeb_prim_params zeb_prim_params_ssse3 = zeb_prim_params_sse3;
constexpr zeb_prim_params zeb_prim_params_sse42 = zeb_prim_params_sse3;
constexpr zeb_prim_params zeb_prim_params_avx = zeb_prim_params_sse3;

ZEB_BUILD_RECORD(kPrim, zeb_prim_params, ZEB_PRIM_BUILDS)
/* name_<suffix> of the primitive's member, or its shared instance, serving
 * this build. */
#define ZEB_PRIM(name) ZEB_MEMBER(name, ZEB_PRIM_BUILDS)
#define ZEB_PRIM_SHARED(name) ZEB_MEMBER(name, ZEB_PRIM_SHARED_BUILDS)
#define ZEB_PRIM_DIRECT_TABLE ZEB_MEMBER(zeb_dft_prim_direct_table, ZEB_PRIM_DIRECT_TABLE_BUILDS)

#endif

#endif
