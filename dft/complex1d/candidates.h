/* The complex commit candidates of this family and their shared pieces (the
 * candidate records are declared from the family's algorithm list,
 * algorithm_list.h). */
#ifndef ZEB_DFT_COMPLEX1D_CANDIDATES_H
#define ZEB_DFT_COMPLEX1D_CANDIDATES_H

#include "dft/complex1d/algorithm_list.h"
#include "dft/complex1d/z1d.h"
#include "dft/primitive/prim.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Private record of the single-transform candidate.  When the plan's whole
 * transform is one codelet call, direct holds the forward and the backward
 * call; when it is one kernel call, kernel holds them; the compute entries
 * make them without going through the plan. */
typedef struct zeb_dft_z1d_plan_state {
  struct zeb_dft_prim_spec* plan;
  int32_t length;
  int32_t scale_type;
  int32_t has_direct;
  int32_t has_kernel;
  zeb_dft_prim_codelet_call direct[2];
  zeb_dft_prim_kernel_call kernel[2];
} zeb_dft_z1d_plan_state;

/* The bytes of the work area the candidate's compute entries take on the
 * caller's stack; a plan that needs more is not the candidate's. */
#define ZEB_DFT_Z1D_STACK_WORK 2048

/* Private record of the Bluestein candidate (shared with the real one). */
typedef struct zeb_dft_bluestein_state {
  int64_t length;
  dfti_descriptor* subdescriptor;
  int64_t padded_length;
  double* chirp;  /* padded_length complex values */
  double* filter; /* padded_length complex values */
} zeb_dft_bluestein_state;

/* Record of the split-complex batch candidate, kept across its recommits
 * (the plan describer reads its plan object). */
typedef struct zeb_dft_z1d_split_batch_state {
  struct zeb_dft_prim_spec* plan;
  int64_t length;
  int32_t scale_kind;
  int32_t work_bytes;
  int64_t count;
  int64_t in_stride, out_stride;
  int64_t in_distance, out_distance;
  double fwd_post_scale, bwd_post_scale;
  int64_t block_rows;
  int64_t padded_length;
  int64_t task_count;
  /* A single transform that a team runs (the plan's team form), else 0. */
  int32_t one_on_team;
  /* The bytes of buffers one call takes now, and the call on buffers its
   * caller took: a composite of several calls takes them all before the
   * first writes. */
  int64_t (*call_bytes)(const dfti_descriptor* d);
  int (*compute_on)(dfti_descriptor* d, void* a, void* b, void* c, void* e, int32_t forward, void* buffers,
                    int64_t bytes);
} zeb_dft_z1d_split_batch_state;

/* Private record of the length-96 and length-168 candidates; distances in
 * complex values. */
typedef struct zeb_dft_z1d_fixed_state {
  int64_t batch_input_distance;
  int64_t batch_output_distance;
  int64_t batch_count;
  int32_t placement_at_commit;
  double* twiddles; /* the two-pass twiddle table, owned */
} zeb_dft_z1d_fixed_state;

/* The Bluestein candidates' row describe (both domains share the state). */
struct zeb_dft_algorithm;
struct zeb_dft_text;
void zeb_dft_describe_bluestein(const struct zeb_dft_algorithm* row, int32_t cls, const dfti_descriptor* d,
                                struct zeb_dft_text* text);

/* The generic candidate of the lists, one for the SSE builds and one for
 * the AVX builds (dft/complex1d/generic_candidate.cpp). */
int32_t zeb_dft_z1d_generic_candidate_avx2(const zeb_dft_commit_candidate* self, dfti_descriptor* d);
int32_t zeb_dft_z1d_generic_candidate_sse42(const zeb_dft_commit_candidate* self, dfti_descriptor* d);

/* The single-transform candidate's releases: one for AVX2 and AVX, one for
 * the SSE4.2, SSSE3 and SSE3 builds, one for SSE2. */
int32_t zeb_dft_z1d_plan_release_avx(const zeb_dft_commit_candidate* self, dfti_descriptor* d);
int32_t zeb_dft_z1d_plan_release_sse42(const zeb_dft_commit_candidate* self, dfti_descriptor* d);
int32_t zeb_dft_z1d_plan_release_sse2(const zeb_dft_commit_candidate* self, dfti_descriptor* d);

#ifdef __cplusplus
}
#endif

#endif
