/* The split-storage candidates that compose a transform of rank-1
 * sub-descriptors committed through the same candidate list: one per
 * dimension (multi-dimensional), or one for every batch entry but the
 * outermost, which the candidate loops over (batch over a sub-descriptor). */
#ifndef ZEB_DFT_COMPLEX1D_SPLIT_COMPOSE_H
#define ZEB_DFT_COMPLEX1D_SPLIT_COMPOSE_H

#include "dfti/descriptor.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zeb_dft_z_split_batch_subdesc_state {
  int64_t outer_count;
  int64_t outer_input_distance;
  int64_t outer_output_distance;
  dfti_descriptor* subdescriptor;
} zeb_dft_z_split_batch_subdesc_state;

typedef struct zeb_dft_z_split_multidim_state {
  int32_t dimension_count;
  dfti_descriptor** subdescriptors;
} zeb_dft_z_split_multidim_state;

/* Compute functions, each serving every build. */
int zeb_dft_z_split_batch_subdesc_fwd_oop_avx(dfti_descriptor* d, void* a, void* b, void* c, void* e);
int zeb_dft_z_split_batch_subdesc_bwd_oop_avx(dfti_descriptor* d, void* a, void* b, void* c, void* e);
int zeb_dft_z_split_batch_subdesc_fwd_ip_sse2(dfti_descriptor* d, void* a, void* b, void* c, void* e);
int zeb_dft_z_split_batch_subdesc_bwd_ip_sse42(dfti_descriptor* d, void* a, void* b, void* c, void* e);
int zeb_dft_z_split_multidim_fwd_ip_sse42(dfti_descriptor* d, void* a, void* b, void* c, void* e);
int zeb_dft_z_split_multidim_bwd_ip_sse42(dfti_descriptor* d, void* a, void* b, void* c, void* e);
int zeb_dft_z_split_multidim_fwd_oop_sse2(dfti_descriptor* d, void* a, void* b, void* c, void* e);
int zeb_dft_z_split_multidim_bwd_oop_ssse3(dfti_descriptor* d, void* a, void* b, void* c, void* e);

#ifdef __cplusplus
}
#endif

#endif
