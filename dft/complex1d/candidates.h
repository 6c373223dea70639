/* The complex commit candidates of this family and their shared pieces. */
#ifndef ZEB_DFT_COMPLEX1D_CANDIDATES_H
#define ZEB_DFT_COMPLEX1D_CANDIDATES_H

#include "dft/complex1d/z1d.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Private record of the single-transform candidate. */
typedef struct zeb_dft_z1d_plan_state {
  struct zeb_dft_prim_spec* plan;
  int32_t length;
  int32_t scale_type;
} zeb_dft_z1d_plan_state;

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
} zeb_dft_z1d_split_batch_state;

#define ZEB_CANDIDATES_DECLARE(b)                                                                      \
  extern const zeb_dft_commit_candidate zeb_dft_z1d_plan_candidate_##b;                                \
  extern const zeb_dft_commit_candidate zeb_dft_z1d_bluestein_candidate_##b;                           \
  extern const zeb_dft_commit_candidate zeb_dft_z1d_split_batch_candidate_##b;                         \
  extern const zeb_dft_commit_candidate zeb_dft_z_split_batch_subdesc_candidate_##b;                   \
  extern const zeb_dft_commit_candidate zeb_dft_z_split_multidim_candidate_##b;                        \
  extern const zeb_dft_commit_candidate zeb_dft_z1d_generic_candidate_record_##b;                      \
  int32_t zeb_dft_z1d_plan_commit_##b(const zeb_dft_commit_candidate* self, dfti_descriptor* d);       \
  int32_t zeb_dft_z1d_bluestein_commit_##b(const zeb_dft_commit_candidate* self, dfti_descriptor* d);  \
  int32_t zeb_dft_z1d_bluestein_release_##b(const zeb_dft_commit_candidate* self, dfti_descriptor* d); \
  int32_t zeb_dft_z1d_create_##b(dfti_descriptor** handle, int64_t length);                            \
  int32_t zeb_dft_descriptor_ctor_##b(dfti_descriptor** handle, int32_t precision, int32_t domain,     \
                                      int32_t rank, const int64_t* lengths);
ZEB_FOR_EACH_BUILD(ZEB_CANDIDATES_DECLARE)

/* The single-transform candidate's releases: one for AVX2 and AVX, one for
 * the SSE4.2, SSSE3 and SSE3 builds, one for SSE2. */
int32_t zeb_dft_z1d_plan_release_avx(const zeb_dft_commit_candidate* self, dfti_descriptor* d);
int32_t zeb_dft_z1d_plan_release_sse42(const zeb_dft_commit_candidate* self, dfti_descriptor* d);
int32_t zeb_dft_z1d_plan_release_sse2(const zeb_dft_commit_candidate* self, dfti_descriptor* d);

#ifdef __cplusplus
}
#endif

#endif
