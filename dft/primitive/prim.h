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
 * wrappers are named _avx for the four SIMD builds and _sse2). */
#ifndef ZEB_DFT_PRIMITIVE_PRIM_H
#define ZEB_DFT_PRIMITIVE_PRIM_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Internal statuses of plan objects and kernels. */
enum zeb_dft_prim_status {
  ZEB_PRIM_OK = 0,
  ZEB_PRIM_BAD_LENGTH = -6,
  ZEB_PRIM_NULL = -8,
  ZEB_PRIM_NO_MEMORY = -9,
  ZEB_PRIM_BAD_ORDER = -15,
  ZEB_PRIM_BAD_SCALE = -16,
  ZEB_PRIM_BAD_KIND = -17
};

/* The scale argument of a create. */
enum zeb_dft_scale_type {
  ZEB_SCALE_FWD = 1,   /* forward result times 1/N */
  ZEB_SCALE_BWD = 2,   /* backward result times 1/N */
  ZEB_SCALE_SQRT = 4,  /* both directions times 1/sqrt(N) */
  ZEB_SCALE_NONE = 8
};

/* Kind words leading every plan object and sub-object. */
enum {
  ZEB_KIND_POW2 = 7,
  ZEB_KIND_POW2_SPLIT = 8,
  ZEB_KIND_RPOW2 = 9,
  ZEB_KIND_CPLX = 16,
  ZEB_KIND_SPLIT = 17,
  ZEB_KIND_REAL = 18
};
#define ZEB_KIND_KAMC 0x434D414B /* bytes "KAMC" */
#define ZEB_KIND_JAMC 0x434D414A /* bytes "JAMC" */

/* One stage of a mixed-radix plan.  Record u + 1 (u = last_stage) holds the
 * first-pass length in radix and possibly its odd_table. */
typedef struct zeb_dft_factor_record {
  int32_t radix;     /* r_i */
  int32_t remaining; /* m_i = N / (r_0 ... r_i) */
  int32_t stride;    /* l_i = r_0 ... r_(i-1) */
  int32_t groups;    /* groups of r_i m_i points per sweep of a cache block */
  void* odd_table;   /* direct table of an odd radix the generic passes serve */
  void* twiddles;    /* r_i m_i complex doubles of stage twiddles */
} zeb_dft_factor_record;

#define ZEB_PRIM_STAGES 20

/* The plan object, shared by kinds 16, 17, 18 and "KAMC". */
typedef struct zeb_dft_prim_spec {
  int32_t kind;
  int32_t length;
  int32_t fwd_scaled;
  int32_t bwd_scaled;
  double scale;
  int32_t user_value;
  int32_t work_bytes;
  int32_t is_pow2;
  int32_t keep_order;
  int32_t real_odd;
  int32_t chirp_length;
  void* direct_table;
  void* real_twiddles;
  void* real_twiddles2;
  void* chirp;
  void* chirp_filter;
  void* pow2_sub;
  struct zeb_dft_prim_spec* inner_spec;
  int32_t is_mixed;
  int32_t last_stage;
  int32_t* digit_reversal;
  zeb_dft_factor_record stages[ZEB_PRIM_STAGES];
} zeb_dft_prim_spec;

/* The five builds of the primitive, and the two instances of routines that
 * the four SIMD builds share. */
#define ZEB_PRIM_FOR_BUILDS(X) X(avx) X(sse42) X(ssse3) X(sse3) X(sse2)
#define ZEB_PRIM_FOR_SHARED(X) X(avx) X(sse2)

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
  int zeb_dft_prim_scale_vector_##b(double factor, double* data, int32_t count);                     \
  int zeb_dft_prim_scale_kind_##b(const void* descriptor, int32_t* type);                            \
  int zeb_dft_prim_zero_fill_##b(void* record, int32_t bytes);                                       \
  void* zeb_dft_prim_twiddles_##b(int32_t n);                                                        \
  int zeb_dft_prim_factor_plan_##b(zeb_dft_prim_spec* plan, int32_t n, const void* table, int32_t a); \
  void zeb_dft_prim_direct_cplx_##b(const void* in, void* out, int32_t n, int32_t sign,              \
                                    const void* table, void* work);                                  \
  void zeb_dft_prim_direct_split_##b(const double* in_re, const double* in_im, double* out_re,       \
                                     double* out_im, int32_t n, int32_t sign, const void* table,      \
                                     void* work);                                                    \
  void zeb_dft_prim_mixed_cplx_fwd_##b(const zeb_dft_prim_spec* plan, const void* in, void* out,     \
                                       void* work);                                                  \
  void zeb_dft_prim_mixed_cplx_bwd_##b(const zeb_dft_prim_spec* plan, const void* in, void* out,     \
                                       void* work);                                                  \
  void zeb_dft_prim_mixed_split_fwd_##b(const zeb_dft_prim_spec* plan, const double* in_re,          \
                                        const double* in_im, double* out_re, double* out_im,         \
                                        void* work);                                                 \
  void zeb_dft_prim_mixed_split_bwd_##b(const zeb_dft_prim_spec* plan, const double* in_re,          \
                                        const double* in_im, double* out_re, double* out_im,         \
                                        void* work);                                                 \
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

/* Blocks bumped from one caller-owned area, 32 bytes apart. */
typedef struct zeb_dft_prim_arena {
  char* next;
  char* end;
} zeb_dft_prim_arena;

/* Plan-time helpers of the power-of-two engine: the N-point twiddle table
 * into caller memory, and the stage plan of radices already in the order of
 * the passes (records 0..last_stage and the first-pass length after them),
 * its tables taken from an arena. */
#define ZEB_PRIM_DECLARE_PLAN_HELPERS(b)                                               \
  void zeb_dft_prim_twiddles_fill_##b(double* table, int32_t n);                       \
  int zeb_dft_prim_stage_plan_##b(zeb_dft_prim_spec* plan, int32_t n, const double* table, \
                                  zeb_dft_prim_arena* arena);
ZEB_PRIM_FOR_BUILDS(ZEB_PRIM_DECLARE_PLAN_HELPERS)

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
