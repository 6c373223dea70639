/* Matrix copy and transposition of doubles and of complex doubles (two
 * doubles, real part first).  Counts, leading dimensions and strides are in
 * elements.  Letters are compared without regard to case.
 *
 * Out of place, zeb_trans_matcopy_{d,z}_<build>(ordering, op, rows, cols,
 * alpha, a, lda, b, ldb): ordering 'R' row-major or 'C' column-major (which
 * exchanges rows and columns); real op 'N'/'R' copy, 'T'/'C' transpose;
 * complex op 'N' copy, 'T' transpose, 'R' conjugating copy, 'C' conjugate
 * transpose.  The complex scale is read once from alpha[0..1].
 *
 * In place, zeb_trans_zimatcopy_<build>(ordering, op, rows, cols, alpha, ab,
 * lda, ldb) overwrites ab (leading dimension lda) with alpha op(A) at
 * leading dimension ldb; the square transposition's tiles run on the
 * library's thread count (no particular domain's), as
 * zeb_trans_zeb_zimatcopy_square_t_par below.  zeb_trans_zimatcopy_team_<build>
 * takes a ninth argument, threads, the team the caller's plan holds for
 * those tiles, run inside the processor budget (below 2: the calling
 * thread); the library's own drivers call it, so that commit, not the
 * environment at compute, decides who transposes.
 *
 * A scale of exactly 1 (complex 1 + 0i; NaN never counts) moves every value
 * bit for bit, conjugation aside; any other scale multiplies.  An unknown
 * letter, a zero size, a null pointer or a leading dimension shorter than
 * the row it holds leaves every array untouched. */
#ifndef ZEB_TRANS_TRANS_H
#define ZEB_TRANS_TRANS_H

#include <stdint.h>

#include "dfti/dispatch_rows.h"
#include "service/build/build_list.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Exchanges count 4 x 4 tiles down from p with their mirrors right of q,
 * transposing each; p == q starts with the diagonal tile at p. */
typedef void (*zeb_trans_square_rows_fn)(double* p, double* q, uint64_t lda, uint64_t count);

/* The kernels take (rows, cols, alpha, a, lda, stridea, b, ldb, strideb) in
 * row-major terms, with element strides inside a row.  The matrix copies
 * and the in-place copy's two entries are dispatch rows:
 * dfti/dispatch_rows.h declares every build's member. */
#define ZEB_TRANS_DECLARE(b)                                                                              \
  void zeb_trans_d_copy_##b(uint64_t rows, uint64_t cols, double alpha, const double* a, uint64_t lda,    \
                            uint64_t stridea, double* dst, uint64_t ldb, uint64_t strideb);               \
  void zeb_trans_d_transpose_##b(uint64_t rows, uint64_t cols, double alpha, const double* a,             \
                                 uint64_t lda, uint64_t stridea, double* dst, uint64_t ldb,               \
                                 uint64_t strideb);                                                       \
  void zeb_trans_z_copy_##b(uint64_t rows, uint64_t cols, const double* alpha, const double* a,           \
                            uint64_t lda, uint64_t stridea, double* dst, uint64_t ldb, uint64_t strideb); \
  void zeb_trans_z_conj_copy_##b(uint64_t rows, uint64_t cols, const double* alpha, const double* a,      \
                                 uint64_t lda, uint64_t stridea, double* dst, uint64_t ldb,               \
                                 uint64_t strideb);                                                       \
  void zeb_trans_z_transpose_##b(uint64_t rows, uint64_t cols, const double* alpha, const double* a,      \
                                 uint64_t lda, uint64_t stridea, double* dst, uint64_t ldb,               \
                                 uint64_t strideb);                                                       \
  void zeb_trans_z_conj_transpose_##b(uint64_t rows, uint64_t cols, const double* alpha,                  \
                                      const double* a, uint64_t lda, uint64_t stridea, double* dst,       \
                                      uint64_t ldb, uint64_t strideb);                                    \
  void zeb_trans_zimatcopy_square_t_rows_##b(double* p, double* q, uint64_t lda, uint64_t count);       \
  ZEB_TRANS_DECLARE_ZIMATCOPY_BODIES(b)                                                                   \
  void zeb_trans_d_transpose_leaf_##b(uint64_t rows, uint64_t cols, double alpha, const double* a,         \
                                      uint64_t lda, uint64_t stridea, double* dst, uint64_t ldb,           \
                                      uint64_t strideb);                                                   \
  void zeb_trans_d_transpose_unscaled_##b(uint64_t rows, uint64_t cols, const double* a, uint64_t lda,     \
                                          uint64_t stridea, double* dst, uint64_t ldb, uint64_t strideb);
/* The complex transposition's leaves by name (the builds of each are in
 * trans/trans_params.h): scaled ones take the nine arguments of
 * zeb_trans_z_transpose and always multiply; unscaled ones drop alpha and
 * move (the conjugate as re, 0 - im); the four-column kernel moves
 * b(j, i) = a(i, j), j < 4, for `rows` rows. */
#define ZEB_TRANS_Z_SCALED_LEAVES(X)                                                                   \
  X(zeb_trans_z_transpose_leaf_sse2) X(zeb_trans_z_transpose_leaf_sse3) X(zeb_trans_z_transpose_leaf_avx2) \
  X(zeb_trans_z_transpose_leaf2_avx) X(zeb_trans_z_transpose_leaf3_sse42)
#define ZEB_TRANS_ZC_SCALED_LEAVES(X)                                                                        \
  X(zeb_trans_z_conj_transpose_leaf_sse2) X(zeb_trans_z_conj_transpose_leaf_sse3)                            \
  X(zeb_trans_z_conj_transpose_leaf_ssse3) X(zeb_trans_z_conj_transpose_leaf_sse42)                          \
  X(zeb_trans_z_conj_transpose_leaf_avx) X(zeb_trans_z_conj_transpose_leaf_avx2)
#define ZEB_TRANS_Z_UNSCALED_LEAVES(X) \
  X(zeb_trans_z_transpose_leaf_avx) X(zeb_trans_z_transpose_leaf2_sse3) X(zeb_trans_z_transpose_leaf2_sse42)
#define ZEB_TRANS_ZC_UNSCALED_LEAVES(X)                                                                        \
  X(zeb_trans_z_conj_transpose_leaf2_sse2) X(zeb_trans_z_conj_transpose_leaf2_sse3)                            \
  X(zeb_trans_z_conj_transpose_leaf2_ssse3) X(zeb_trans_z_conj_transpose_leaf2_sse42)                          \
  X(zeb_trans_z_conj_transpose_leaf2_avx)
#define ZEB_TRANS_DECLARE_Z_SCALED(name)                                                                  \
  void name(uint64_t rows, uint64_t cols, const double* alpha, const double* a, uint64_t lda, uint64_t stridea, \
            double* dst, uint64_t ldb, uint64_t strideb);
#define ZEB_TRANS_DECLARE_Z_UNSCALED(name) \
  void name(uint64_t rows, uint64_t cols, const double* a, uint64_t lda, uint64_t stridea, double* dst, uint64_t ldb, \
            uint64_t strideb);
ZEB_TRANS_Z_SCALED_LEAVES(ZEB_TRANS_DECLARE_Z_SCALED)
ZEB_TRANS_ZC_SCALED_LEAVES(ZEB_TRANS_DECLARE_Z_SCALED)
ZEB_TRANS_Z_UNSCALED_LEAVES(ZEB_TRANS_DECLARE_Z_UNSCALED)
ZEB_TRANS_ZC_UNSCALED_LEAVES(ZEB_TRANS_DECLARE_Z_UNSCALED)
void zeb_trans_z_transpose_leaf_sse42(const double* a, double* dst, uint64_t lda, uint64_t ldb, uint64_t rows);
/* The SSE4.2 real transposition (zeb_trans_d_transpose_sse42) under the
 * name of its band code. */
void zeb_trans_d_transpose_block_sse42(uint64_t rows, uint64_t cols, double alpha, const double* a, uint64_t lda,
                                       uint64_t stridea, double* dst, uint64_t ldb, uint64_t strideb);
/* The AVX band kernel: an h x cols band moved transposed (the store hint
 * is not needed). */
void zeb_trans_d_transpose_block_avx(uint64_t h, uint64_t cols, const double* a, uint64_t lda, double* b, uint64_t ldb,
                                     int32_t hint);
/* The transposition's recursions: _leaf scaled (every element multiplied),
 * _unscaled moving bit patterns (no alpha). */
/* The dispatcher's bodies: (rows, cols, alpha, ab, lda, ldb) for the general
 * cases, (n, alpha, ab) for the contiguous squares, and (n, alpha, ab, lda)
 * for the square transposition. */
#define ZEB_TRANS_DECLARE_ZIMATCOPY_GENERAL(name, b) \
  void name##_##b(uint64_t rows, uint64_t cols, const double* alpha, double* ab, uint64_t lda, uint64_t ldb);
#define ZEB_TRANS_DECLARE_ZIMATCOPY_BODIES(b)                                                     \
  ZEB_TRANS_DECLARE_ZIMATCOPY_GENERAL(zeb_trans_zimatcopy_n_general, b)                           \
  ZEB_TRANS_DECLARE_ZIMATCOPY_GENERAL(zeb_trans_zimatcopy_r_general, b)                           \
  ZEB_TRANS_DECLARE_ZIMATCOPY_GENERAL(zeb_trans_zimatcopy_t_general, b)                           \
  ZEB_TRANS_DECLARE_ZIMATCOPY_GENERAL(zeb_trans_zimatcopy_c_general, b)                           \
  void zeb_trans_zimatcopy_n_square_##b(uint64_t n, const double* alpha, double* ab);             \
  void zeb_trans_zimatcopy_r_square_##b(uint64_t n, const double* alpha, double* ab);             \
  void zeb_trans_zimatcopy_t_square_##b(uint64_t n, const double* alpha, double* ab, uint64_t lda); \
  void zeb_trans_zimatcopy_c_square_##b(uint64_t n, const double* alpha, double* ab);
ZEB_FOR_EACH_BUILD(ZEB_TRANS_DECLARE)

/* Transposes the n x n matrix at ab (leading dimension lda) in place in
 * 4 x 4 tiles, moving every value unchanged, on a team of the library's
 * thread count for no particular domain (zeb_serv_domain_max_threads(0)),
 * of which S threads run: fewer where helpers cannot be started, 1 inside a
 * team or inside an OpenMP region that may not fork again.  Answers 1 when
 * done and 0, touching nothing, unless ab is 64-byte aligned, n and lda are
 * multiples of 4, lda >= n and S divides n / 4; the caller then transposes
 * by itself. */
int32_t zeb_trans_zeb_zimatcopy_square_t_par(uint64_t n, double* ab, uint64_t lda, zeb_trans_square_rows_fn body);

/* The same on the team of `threads` that the caller planned, inside the
 * processor budget, every member taking its share whoever runs it (below 2:
 * the calling thread alone); answers 0 unless the team divides n / 4. */
int32_t zeb_trans_square_t_team(uint64_t n, double* ab, uint64_t lda, zeb_trans_square_rows_fn body,
                                int64_t threads);

/* The same tiles dealt to a planned team of any size (rows per thread then
 * differ by at most one), for the matrices the entry above declines only
 * because its team does not divide n / 4.  Same answers otherwise. */
int32_t zeb_trans_square_t_any_team(uint64_t n, double* ab, uint64_t lda, zeb_trans_square_rows_fn body,
                                    int64_t threads);

#ifdef __cplusplus
}
#endif

#endif
