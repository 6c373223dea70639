/* The complex transform primitive: a planned 1-D complex DFT of one length N
 * and one scale type, on interleaved (kind 16) or split (kind 17) data.
 *
 * A plan object is made complete in one call by the create of its kind, run
 * any number of times (concurrently, when every call has its own output and
 * work buffer) and released by the free of its kind.  Every entry returns a
 * zeb_dft_prim_status.
 *
 * The primitive exists in five builds: avx (also serving AVX2 descriptors),
 * sse42, ssse3, sse3 and sse2.  Where builds share one routine, only the
 * serving build's name exists (the frees, work-size queries and allocation
 * wrappers are named _avx for the four SIMD builds and _sse2).
 *
 * The plan records, and the routines that build and run a stage plan, are
 * declared with the power-of-two engine (dft/pow2/stage_plan.h), which sits
 * below the primitive and runs its large orders as such a plan. */
#ifndef ZEB_DFT_PRIMITIVE_PRIM_H
#define ZEB_DFT_PRIMITIVE_PRIM_H

#include <stdint.h>

#include "dft/pow2/stage_plan.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZEB_PRIM_DECLARE_BUILD(b)                                                                    \
  int zeb_dft_prim_cplx_create_##b(zeb_dft_prim_spec** handle, int32_t n, int32_t scale_type,        \
                                   int32_t user_value);                                              \
  int zeb_dft_prim_split_create_##b(zeb_dft_prim_spec** handle, int32_t n, int32_t scale_type,       \
                                    int32_t user_value);                                             \
  int zeb_dft_prim_cplx_fwd_##b(const void* in, void* out, const zeb_dft_prim_spec* plan, void* work); \
  int zeb_dft_prim_cplx_bwd_##b(const void* in, void* out, const zeb_dft_prim_spec* plan, void* work); \
  int zeb_dft_prim_split_fwd_##b(const double* in_re, const double* in_im, double* out_re,           \
                                 double* out_im, const zeb_dft_prim_spec* plan, void* work);          \
  int zeb_dft_prim_split_bwd_##b(const double* in_re, const double* in_im, double* out_re,           \
                                 double* out_im, const zeb_dft_prim_spec* plan, void* work);          \
  int zeb_dft_prim_scale_kind_##b(const void* descriptor, int32_t* type);                            \
  int zeb_dft_prim_zero_fill_##b(void* record, int32_t bytes);                                       \
  void* zeb_dft_prim_twiddles_##b(int32_t n);                                                        \
  int zeb_dft_prim_factor_plan_##b(zeb_dft_prim_spec* plan, int32_t n, const void* table, int32_t a); \
  void zeb_dft_prim_direct_cplx_##b(const void* in, void* out, int32_t n, int32_t sign,              \
                                    const void* table, void* work);                                  \
  void zeb_dft_prim_direct_split_##b(const double* in_re, const double* in_im, double* out_re,       \
                                     double* out_im, int32_t n, int32_t sign, const void* table,      \
                                     void* work);                                                    \
  void zeb_dft_prim_mixed_cplx_block_fwd_##b(const zeb_dft_prim_spec* plan, const void* in, void* w,   \
                                             int32_t depth, void* scratch);                          \
  void zeb_dft_prim_mixed_cplx_block_bwd_##b(const zeb_dft_prim_spec* plan, const void* in, void* w,   \
                                             int32_t depth, void* scratch);                          \
  void zeb_dft_prim_mixed_split_block_fwd_##b(const zeb_dft_prim_spec* plan, const double* in_re,      \
                                              const double* in_im, void* w, int32_t depth,             \
                                              void* scratch);                                          \
  void zeb_dft_prim_mixed_split_block_bwd_##b(const zeb_dft_prim_spec* plan, const double* in_re,      \
                                              const double* in_im, void* w, int32_t depth,             \
                                              void* scratch);                                          \
  int zeb_dft_prim_bluestein_init_##b(zeb_dft_prim_spec* plan, int32_t l, const void* table,         \
                                      int32_t t);                                                    \
  int zeb_dft_prim_bluestein_cplx_##b(const zeb_dft_prim_spec* plan, const void* in, void* out,      \
                                      int32_t l, int32_t direction, void* work);                     \
  int zeb_dft_prim_bluestein_split_##b(const zeb_dft_prim_spec* plan, const double* in_re,           \
                                       const double* in_im, double* out_re, double* out_im,          \
                                       int32_t direction, void* work);                               \
  int zeb_dft_prim_pow2_create_##b(void** handle, int32_t order, int32_t scale_type,                 \
                                   int32_t user_value);                                              \
  int zeb_dft_prim_pow2_split_create_##b(void** handle, int32_t order, int32_t scale_type,           \
                                         int32_t user_value);                                        \
  int zeb_dft_prim_pow2_cplx_fwd_##b(const void* in, void* out, const void* sub, void* work);        \
  int zeb_dft_prim_pow2_cplx_bwd_##b(const void* in, void* out, const void* sub, void* work);        \
  int zeb_dft_prim_pow2_split_fwd_##b(const double* in_re, const double* in_im, double* out_re,      \
                                      double* out_im, const void* sub, void* work);                  \
  int zeb_dft_prim_pow2_split_bwd_##b(const double* in_re, const double* in_im, double* out_re,      \
                                      double* out_im, const void* sub, void* work);

/* Routines one instance of which serves the four SIMD builds (_avx) and one
 * the SSE2 build (_sse2). */
#define ZEB_PRIM_DECLARE_SHARED(b)                                                    \
  int zeb_dft_prim_cplx_free_##b(zeb_dft_prim_spec* plan);                            \
  void zeb_dft_prim_cplx_free_body_##b(zeb_dft_prim_spec* plan);                      \
  int zeb_dft_prim_split_free_##b(zeb_dft_prim_spec* plan);                           \
  int zeb_dft_prim_cplx_work_size_##b(const zeb_dft_prim_spec* plan, int32_t* bytes); \
  int zeb_dft_prim_split_work_size_##b(const zeb_dft_prim_spec* plan, int32_t* bytes); \
  void* zeb_dft_prim_alloc_##b(int32_t bytes);                                        \
  void zeb_dft_prim_dealloc_##b(void* block);                                         \
  void* zeb_dft_prim_direct_table_##b(int32_t r, const void* table, int32_t a);       \
  int zeb_dft_prim_pow2_work_size_##b(const void* sub, int32_t* bytes);               \
  int zeb_dft_prim_pow2_split_work_size_##b(const void* sub, int32_t* bytes);         \
  int zeb_dft_prim_pow2_free_##b(void* sub);                                          \
  int zeb_dft_prim_pow2_split_free_##b(void* sub);                                    \
  int zeb_dft_prim_real_free_##b(zeb_dft_prim_spec* plan);                            \
  int zeb_dft_prim_free_kamc_##b(zeb_dft_prim_spec* plan);                            \
  int zeb_dft_prim_free_kind13_##b(void* plan);                                       \
  void zeb_dft_prim_free_kind13_body_##b(void* plan);                                 \
  int zeb_dft_prim_free_kind14_##b(void* plan);                                       \
  int zeb_dft_prim_free_kind15_##b(void* plan);                                       \
  int zeb_dft_prim_free_jamc_##b(void* plan);                                         \
  int zeb_dft_prim_rpow2_free_##b(void* sub);                                         \
  int zeb_dft_prim_free_kind4_##b(void* sub);                                         \
  int zeb_dft_prim_free_kind5_##b(void* sub);                                         \
  int zeb_dft_prim_free_kind6_##b(void* sub);

ZEB_PRIM_FOR_BUILDS(ZEB_PRIM_DECLARE_BUILD)
ZEB_PRIM_FOR_SHARED(ZEB_PRIM_DECLARE_SHARED)

/* The direct-evaluation table serving SSE4.2, SSSE3 and SSE3 is one routine. */
void* zeb_dft_prim_direct_table_sse42(int32_t r, const void* table, int32_t a);

/* The scale classifier also has an instance for AVX2 descriptors. */
int zeb_dft_prim_scale_kind_avx2(const void* descriptor, int32_t* type);

/* Direct evaluation of odd real lengths (not in the SSE2 build). */
#define ZEB_PRIM_DECLARE_REAL_DIRECT(b)                                                       \
  void zeb_dft_prim_direct_real_fwd_##b(const double* in, double* out, int32_t n,             \
                                        const void* table, void* work);                       \
  void zeb_dft_prim_direct_real_bwd_##b(const double* in, double* out, int32_t n,             \
                                        const void* table, void* work);
ZEB_PRIM_DECLARE_REAL_DIRECT(avx)
ZEB_PRIM_DECLARE_REAL_DIRECT(sse42)
ZEB_PRIM_DECLARE_REAL_DIRECT(ssse3)
ZEB_PRIM_DECLARE_REAL_DIRECT(sse3)

/* The padded lengths of Bluestein's convolution, one copy per build, each
 * ending with a zero word. */
#define ZEB_PRIM_DECLARE_BLUESTEIN_SIZES(b) extern const int32_t zeb_dft_prim_bluestein_sizes_##b[32];
ZEB_PRIM_FOR_BUILDS(ZEB_PRIM_DECLARE_BLUESTEIN_SIZES)

#ifdef __cplusplus
}
#endif

#endif
