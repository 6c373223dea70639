/* Small-length codelets: whole discrete Fourier transforms of lengths 1 to 16
 * as straight-line code, reached only through 64-slot tables.
 *
 * A table holds four sub-tables of 16 entries (forward, forward scaled,
 * backward, backward scaled); the member for length N of sub-table t sits in
 * slot 16 t + N - 1 (ZEB_SMALL_SLOT).  Every slot is filled.  Forward members
 * compute X_k = sum_j x_j exp(-2 pi i jk/N), backward ones the same with
 * exp(+2 pi i jk/N), in natural order and unnormalised; scaled members
 * multiply every output by s (where in the computation s enters decides the
 * last bits and differs by build and length).
 *
 * Two layouts share the table type:
 *   interleaved (zeb_dft_small_cplx_table_<build>): value j is the doubles
 *     2j (real) and 2j + 1 (imaginary); unscaled members take
 *     (in, out, plan, work) and never read plan or work, scaled members take
 *     (in, out, s, work);
 *   split (zeb_dft_small_split_table_<build>): real and imaginary parts in
 *     separate arrays; unscaled members take (in_re, in_im, out_re, out_im),
 *     scaled members the same and s.
 * Members need no alignment beyond that of a double, keep no state, allocate
 * nothing and cannot fail.  In place is allowed (out == in; for split data
 * out_re == in_re and out_im == in_im); other overlaps are not.
 *
 * Builds: those of the primitive (ZEB_PRIM_BUILDS in prim_params.h).
 * zeb_dft_small_cplx_tables[k] / zeb_dft_small_split_tables[k] give the table
 * serving processor class k. */
#ifndef ZEB_DFT_PRIMITIVE_CODELETS_H
#define ZEB_DFT_PRIMITIVE_CODELETS_H

#include <stdint.h>

#include "service/build/build_list.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*zeb_dft_small_cplx_fn)(const double* in, double* out, const void* plan, void* work);
typedef void (*zeb_dft_small_cplx_scaled_fn)(const double* in, double* out, double s, void* work);
typedef void (*zeb_dft_small_split_fn)(const double* in_re, const double* in_im, double* out_re,
                                       double* out_im);
typedef void (*zeb_dft_small_split_scaled_fn)(const double* in_re, const double* in_im,
                                              double* out_re, double* out_im, double s);

/* One slot: the member of the slot's layout and kind (unscaled sub-tables 0
 * and 2, scaled sub-tables 1 and 3).  The caller reads the field that matches
 * the table and the slot. */
typedef union zeb_dft_small_codelet_slot {
  zeb_dft_small_cplx_fn cplx;
  zeb_dft_small_cplx_scaled_fn cplx_scaled;
  zeb_dft_small_split_fn split;
  zeb_dft_small_split_scaled_fn split_scaled;
#ifdef __cplusplus
  constexpr zeb_dft_small_codelet_slot() : cplx(nullptr) {}
  constexpr zeb_dft_small_codelet_slot(zeb_dft_small_cplx_fn f) : cplx(f) {}
  constexpr zeb_dft_small_codelet_slot(zeb_dft_small_cplx_scaled_fn f) : cplx_scaled(f) {}
  constexpr zeb_dft_small_codelet_slot(zeb_dft_small_split_fn f) : split(f) {}
  constexpr zeb_dft_small_codelet_slot(zeb_dft_small_split_scaled_fn f) : split_scaled(f) {}
#endif
} zeb_dft_small_codelet_slot;

typedef struct zeb_dft_small_codelet_table {
  zeb_dft_small_codelet_slot slot[64];
} zeb_dft_small_codelet_table;

/* Sub-tables. */
enum {
  ZEB_SMALL_FWD = 0,
  ZEB_SMALL_FWD_SCALED = 1,
  ZEB_SMALL_BWD = 2,
  ZEB_SMALL_BWD_SCALED = 3
};
#define ZEB_SMALL_SLOT(sub, n) (16 * (sub) + (n) - 1)

#define ZEB_SMALL_DECLARE_TABLES(b)                                       \
  extern const zeb_dft_small_codelet_table zeb_dft_small_cplx_table_##b; \
  extern const zeb_dft_small_codelet_table zeb_dft_small_split_table_##b;
ZEB_FOR_EACH_BUILD(ZEB_SMALL_DECLARE_TABLES)

/* count unscaled transforms of a codelet from in + t in_step to out + t
 * out_step (doubles), the output by streaming stores when stream is set. */
typedef void (*zeb_dft_small_cplx_batch_fn)(const double* in, double* out, int64_t count, int64_t in_step,
                                            int64_t out_step, int32_t stream);

/* The batch loops of a build's unscaled interleaved members, the same bits
 * as one member call per transform: entry 16 d + N - 1, d 0 forward and 1
 * backward, for the powers of two from 2 to 16 whose member the build
 * compiles itself; null elsewhere. */
typedef struct zeb_dft_small_cplx_batch_table {
  zeb_dft_small_cplx_batch_fn entry[32];
} zeb_dft_small_cplx_batch_table;

#define ZEB_SMALL_DECLARE_BATCH_TABLE(b) \
  extern const zeb_dft_small_cplx_batch_table zeb_dft_small_cplx_batch_table_##b;
ZEB_FOR_EACH_BUILD(ZEB_SMALL_DECLARE_BATCH_TABLE)

/* The table serving processor class k (the primitive's build, ZEB_PRIM_BUILDS). */
extern const zeb_dft_small_codelet_table* const zeb_dft_small_cplx_tables[ZEB_BUILD_COUNT];
extern const zeb_dft_small_codelet_table* const zeb_dft_small_split_tables[ZEB_BUILD_COUNT];
extern const zeb_dft_small_cplx_batch_table* const zeb_dft_small_cplx_batch_tables[ZEB_BUILD_COUNT];

/* Members, by the names other tables (power-of-two, real, general plan) put
 * in their slots.  Lengths 3 to 16 of the interleaved layout and lengths 3
 * and 5 to 16 of the split layout exist in every build; the members of
 * lengths 1 and 2 (and split length 4) exist once and serve several builds. */
#define ZEB_SMALL_CPLX_DECLARE_LENGTH(n, b)                                                     \
  void zeb_dft_small_cplx_n##n##_fwd_##b(const double*, double*, const void*, void*);          \
  void zeb_dft_small_cplx_n##n##_bwd_##b(const double*, double*, const void*, void*);          \
  void zeb_dft_small_cplx_n##n##_scaled_fwd_##b(const double*, double*, double, void*);        \
  void zeb_dft_small_cplx_n##n##_scaled_bwd_##b(const double*, double*, double, void*);
#define ZEB_SMALL_SPLIT_DECLARE_LENGTH(n, b)                                                    \
  void zeb_dft_small_split_n##n##_fwd_##b(const double*, const double*, double*, double*);     \
  void zeb_dft_small_split_n##n##_bwd_##b(const double*, const double*, double*, double*);     \
  void zeb_dft_small_split_n##n##_scaled_fwd_##b(const double*, const double*, double*,        \
                                                 double*, double);                             \
  void zeb_dft_small_split_n##n##_scaled_bwd_##b(const double*, const double*, double*,        \
                                                 double*, double);
#define ZEB_SMALL_FOR_LENGTHS(X, b) \
  X(3, b) X(5, b) X(6, b) X(7, b) X(8, b) X(9, b) X(10, b) X(11, b) X(12, b) X(13, b) X(14, b) X(15, b) X(16, b)
#define ZEB_SMALL_DECLARE_BUILD(b)                        \
  ZEB_SMALL_FOR_LENGTHS(ZEB_SMALL_CPLX_DECLARE_LENGTH, b) \
  ZEB_SMALL_CPLX_DECLARE_LENGTH(4, b)                     \
  ZEB_SMALL_FOR_LENGTHS(ZEB_SMALL_SPLIT_DECLARE_LENGTH, b)
ZEB_FOR_EACH_BUILD(ZEB_SMALL_DECLARE_BUILD)
ZEB_SMALL_SPLIT_DECLARE_LENGTH(4, avx)
ZEB_SMALL_SPLIT_DECLARE_LENGTH(4, sse42)
void zeb_dft_small_split_n4_fwd_sse2(const double*, const double*, double*, double*);
void zeb_dft_small_split_n4_bwd_sse2(const double*, const double*, double*, double*);

/* Interleaved lengths 1 and 2 (both directions). */
void zeb_dft_small_cplx_n1(const double*, double*, const void*, void*);
void zeb_dft_small_cplx_n1_scaled_avx(const double*, double*, double, void*);
void zeb_dft_small_cplx_n1_scaled_sse42(const double*, double*, double, void*);
void zeb_dft_small_cplx_n1_scaled_sse2(const double*, double*, double, void*);
void zeb_dft_small_cplx_n2_avx(const double*, double*, const void*, void*);
void zeb_dft_small_cplx_n2_sse42(const double*, double*, const void*, void*);
void zeb_dft_small_cplx_n2_scaled_avx(const double*, double*, double, void*);
void zeb_dft_small_cplx_n2_scaled_sse42(const double*, double*, double, void*);

/* Split lengths 1 and 2 (both directions). */
#define ZEB_SMALL_SPLIT_DECLARE_SHORT(b)                                                        \
  void zeb_dft_small_split_n1_##b(const double*, const double*, double*, double*);             \
  void zeb_dft_small_split_n2_##b(const double*, const double*, double*, double*);             \
  void zeb_dft_small_split_n1_scaled_##b(const double*, const double*, double*, double*, double); \
  void zeb_dft_small_split_n2_scaled_##b(const double*, const double*, double*, double*, double);
ZEB_FOR_EACH_BUILD(ZEB_SMALL_SPLIT_DECLARE_SHORT)
void zeb_dft_small_split_n1_scaled_sse42(const double*, const double*, double*, double*, double);
void zeb_dft_small_split_n2_sse42(const double*, const double*, double*, double*);
void zeb_dft_small_split_n2_scaled_sse42(const double*, const double*, double*, double*, double);

#ifdef __cplusplus
}
#endif

#endif
