/* Committed descriptors describing their plans, as one line from the
 * accepted commit candidate down to each plan object and the build of the
 * kernels that run, e.g.
 *   generic -> prim16(1024) -> pow2 k=10 -> passes 16*8*8 [avx], threads 1
 * A descriptor of several dimensions lists its chain nodes innermost first
 * as "(...) x (...)"; a candidate over sub-descriptors shows each of them in
 * braces.  Internal: for test failures and the benchmark, not a public entry
 * point. */
#ifndef ZEB_DFT_COMPLEX1D_PLAN_DESCRIBE_H
#define ZEB_DFT_COMPLEX1D_PLAN_DESCRIBE_H

#include "dfti/plan_text.h"
#include "dft/complex1d/z1d.h"
#include "dft/primitive/prim_describe.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Writes the description into buffer[0 .. size), cut to fit and always
 * terminated when size > 0, and answers its full length.  A null or
 * uncommitted descriptor is described as such. */
int64_t zeb_dft_describe_plan(const dfti_descriptor* d, char* buffer, int64_t size);

/* The same, appended to a text; used for sub-descriptors too. */
void zeb_dft_describe_descriptor(const dfti_descriptor* d, zeb_dft_text* text);

struct zeb_dft_c2c_codelet_table;

/* What one build's descriptors run, for the describer: filled by
 * each build from the names it uses itself, so that a function pointer or
 * record found in a descriptor names its algorithm and its build. */
typedef struct zeb_dft_z1d_plan_names {
  const char* build;
  const zeb_dft_descriptor_methods* methods; /* the build's descriptors point here */
  /* The candidates that record themselves as committed. */
  const zeb_dft_commit_candidate* single;
  const zeb_dft_commit_candidate* bluestein;
  const zeb_dft_commit_candidate* split_batch;
  const zeb_dft_commit_candidate* split_subdesc;
  const zeb_dft_commit_candidate* split_multidim;
  const zeb_dft_commit_candidate* fixed96; /* null in the builds without them */
  const zeb_dft_commit_candidate* fixed168;
  /* Forward node kernels the plan step installs. */
  zeb_dft_kernel ordered;   /* over the interleaved plan object */
  zeb_dft_kernel unordered; /* over the general plan object */
  zeb_dft_kernel split;     /* over the split plan object */
  zeb_dft_kernel two_factor;
  zeb_dft_kernel codelet;   /* one codelet call of the plan object */
  zeb_dft_kernel kernel;    /* one kernel call of the plan object */
  const struct zeb_dft_c2c_codelet_table* codelets;
  /* The primitive's entry this build's kernels and candidates call; the
   * real plan objects of the build's real descriptors come from the same
   * build of the primitive (and the real plan step leaves a node without a
   * plan object only for its direct power-of-two kernels). */
  zeb_dft_prim_cplx_entry primitive;
} zeb_dft_z1d_plan_names;

#define ZEB_Z1D_DECLARE_PLAN_NAMES(b) extern const zeb_dft_z1d_plan_names zeb_dft_z1d_plan_names_##b;
ZEB_FOR_EACH_BUILD(ZEB_Z1D_DECLARE_PLAN_NAMES)

#ifdef __cplusplus
}
#endif

#endif
