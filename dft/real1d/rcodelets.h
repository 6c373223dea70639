/* Real codelets: whole real transforms of lengths 1 to 16 as straight-line
 * code, and the 96-slot table of each build through which they are reached.
 *
 * Packed order (the layout of DFTI_PACKING_NYQUIST_SECOND), with
 * X_k = R_k + i I_k = sum_n x_n exp(-2 pi i nk/N):
 *   even N: R_0, R_(N/2), R_1, I_1, ..., R_(N/2-1), I_(N/2-1)
 *   odd N:  R_0, R_1, I_1, ..., R_((N-1)/2), I_((N-1)/2)
 * exactly N doubles.  A forward codelet writes it; a backward codelet reads it
 * and writes x_n = R_0 [+ (-1)^n R_(N/2)] + 2 sum_k (R_k cos(2 pi kn/N) -
 * I_k sin(2 pi kn/N)), unnormalised (forward then backward gives N x).
 *
 * Every codelet reads in[0..N-1], writes out[0..N-1] and nothing else; needs
 * no alignment; may run in place (out == in; other overlaps are not allowed);
 * allocates nothing, cannot fail and keeps no state.  The unscaled forms
 * ignore their plan and work arguments, so callers may pass anything there.
 * A scaled form multiplies by s inside its arithmetic (its first-stage
 * values), so its last bits are its own.  One recipe per length and form
 * serves all five builds, which give identical bits.
 *
 * Table: a constant record of six sub-tables of 16 entries, slot
 * 16 sub + L - 1 for length L in sub-table sub:
 *   0 fwd         forward real, unscaled        (in, out, plan, work)
 *   1 fwd_scaled  forward real, scaled          (in, out, s, work)
 *   2 cplx_fwd    forward complex of M = L interleaved values (in, out, plan, work)
 *   3 bwd         backward real, unscaled
 *   4 bwd_scaled  backward real, scaled
 *   5 cplx_bwd    backward complex of M = L interleaved values
 * The complex sub-tables hold, slot for slot, the unscaled members of the
 * build's small complex codelet table (dft/primitive/codelets.h).  Lengths 1
 * and 2 are one routine for both directions.
 *
 * The builds with tables and the one serving each class are in
 * dft/real1d/real1d_params.h (ZEB_RCODELET_BUILDS);
 * zeb_dft_rdft_codelet_tables[k] is the table serving processor class k. */
#ifndef ZEB_DFT_REAL1D_RCODELETS_H
#define ZEB_DFT_REAL1D_RCODELETS_H

#include <stdint.h>

#include "service/build/build_list.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*zeb_dft_rdft_codelet_fn)(const double* in, double* out, const void* plan, void* work);
typedef void (*zeb_dft_rdft_scaled_codelet_fn)(const double* in, double* out, double s, void* work);

typedef struct zeb_dft_rdft_codelet_table {
  zeb_dft_rdft_codelet_fn fwd[16];
  zeb_dft_rdft_scaled_codelet_fn fwd_scaled[16];
  zeb_dft_rdft_codelet_fn cplx_fwd[16];
  zeb_dft_rdft_codelet_fn bwd[16];
  zeb_dft_rdft_scaled_codelet_fn bwd_scaled[16];
  zeb_dft_rdft_codelet_fn cplx_bwd[16];
} zeb_dft_rdft_codelet_table;

#define ZEB_RDFT_DECLARE_TABLE(b) extern const zeb_dft_rdft_codelet_table zeb_dft_rdft_codelet_table_##b;
ZEB_FOR_EACH_BUILD(ZEB_RDFT_DECLARE_TABLE)


/* The table serving processor class k (ZEB_RCODELET_BUILDS). */
extern const zeb_dft_rdft_codelet_table* const zeb_dft_rdft_codelet_tables[ZEB_BUILD_COUNT];

/* Members.  Lengths 3 and 5 to 16 exist in every build under the build
 * suffix; lengths 1, 2 and 4 have the instances below, each serving the
 * builds whose tables name it. */
#define ZEB_RDFT_DECLARE_LENGTH(n, b)                                                 \
  void zeb_dft_rdft_fwd_n##n##_##b(const double*, double*, const void*, void*);      \
  void zeb_dft_rdft_fwd_n##n##_scaled_##b(const double*, double*, double, void*);    \
  void zeb_dft_rdft_bwd_n##n##_##b(const double*, double*, const void*, void*);      \
  void zeb_dft_rdft_bwd_n##n##_scaled_##b(const double*, double*, double, void*);
#define ZEB_RDFT_FOR_LENGTHS(X, b) \
  X(3, b) X(5, b) X(6, b) X(7, b) X(8, b) X(9, b) X(10, b) X(11, b) X(12, b) X(13, b) X(14, b) X(15, b) X(16, b)
#define ZEB_RDFT_DECLARE_LENGTHS(b) ZEB_RDFT_FOR_LENGTHS(ZEB_RDFT_DECLARE_LENGTH, b)
ZEB_FOR_EACH_BUILD(ZEB_RDFT_DECLARE_LENGTHS)

/* The unscaled codelets of lengths 1 to 16 on the half-spectrum layout
 * (R_0, 0, R_1, I_1, ..., and for even N R_(N/2), 0: N + 2 doubles for even
 * N, N + 1 for odd N), slot L - 1 for length L: the forward ones write it,
 * zeros included, the backward ones read it and never read the zeros.  Each
 * runs its packed-order twin's operations, so gives its bits; every input
 * is read before the first output is written, so in and out may overlap in
 * any way.  A batch member runs count transforms in_step and out_step
 * doubles apart with the member's bits, two at a time: the inputs of both
 * are read before their outputs are written.  Each build of the table has
 * its own instance, under its suffix. */
typedef void (*zeb_dft_rdft_batch_fn)(const double* in, double* out, int64_t count, int64_t in_step,
                                      int64_t out_step, int32_t unused);
typedef struct zeb_dft_rdft_halfspec_table {
  zeb_dft_rdft_codelet_fn fwd[16];
  zeb_dft_rdft_batch_fn fwd_batch[16];
  zeb_dft_rdft_codelet_fn bwd[16];
  zeb_dft_rdft_batch_fn bwd_batch[16];
} zeb_dft_rdft_halfspec_table;

#define ZEB_RDFT_DECLARE_HALFSPEC_LENGTH(n, b)                                   \
  void zeb_dft_rdft_fwd_n##n##_halfspec_##b(const double*, double*, const void*, void*); \
  void zeb_dft_rdft_bwd_n##n##_halfspec_##b(const double*, double*, const void*, void*); \
  void zeb_dft_rdft_fwd_n##n##_halfspec_batch_##b(const double*, double*, int64_t, int64_t, int64_t, int32_t); \
  void zeb_dft_rdft_bwd_n##n##_halfspec_batch_##b(const double*, double*, int64_t, int64_t, int64_t, int32_t);
#define ZEB_RDFT_DECLARE_HALFSPEC(b)                                                       \
  ZEB_RDFT_DECLARE_HALFSPEC_LENGTH(1, b) ZEB_RDFT_DECLARE_HALFSPEC_LENGTH(2, b)            \
  ZEB_RDFT_DECLARE_HALFSPEC_LENGTH(4, b) ZEB_RDFT_FOR_LENGTHS(ZEB_RDFT_DECLARE_HALFSPEC_LENGTH, b) \
  extern const zeb_dft_rdft_halfspec_table zeb_dft_rdft_halfspec_table_##b;
ZEB_FOR_EACH_BUILD(ZEB_RDFT_DECLARE_HALFSPEC)

/* Length 1 (both directions): avx, sse42, ssse3, sse3 share zeb_dft_rdft_n1_copy;
 * sse42, ssse3, sse3 share zeb_dft_rdft_n1_scaled. */
void zeb_dft_rdft_n1_copy(const double*, double*, const void*, void*);
void zeb_dft_rdft_n1_copy_sse2(const double*, double*, const void*, void*);
void zeb_dft_rdft_n1_scaled_avx(const double*, double*, double, void*);
void zeb_dft_rdft_n1_scaled(const double*, double*, double, void*);
void zeb_dft_rdft_n1_scaled_sse2(const double*, double*, double, void*);
/* Length 2 (both directions): the four SSE builds share zeb_dft_rdft_n2;
 * sse42, ssse3, sse3 share zeb_dft_rdft_n2_scaled. */
void zeb_dft_rdft_n2_avx(const double*, double*, const void*, void*);
void zeb_dft_rdft_n2(const double*, double*, const void*, void*);
void zeb_dft_rdft_n2_scaled_avx(const double*, double*, double, void*);
void zeb_dft_rdft_n2_scaled(const double*, double*, double, void*);
void zeb_dft_rdft_n2_scaled_sse2(const double*, double*, double, void*);
/* Length 4: the four SSE builds share the unsuffixed members. */
void zeb_dft_rdft_fwd_n4_avx(const double*, double*, const void*, void*);
void zeb_dft_rdft_fwd_n4_scaled_avx(const double*, double*, double, void*);
void zeb_dft_rdft_bwd_n4_avx(const double*, double*, const void*, void*);
void zeb_dft_rdft_bwd_n4_scaled_avx(const double*, double*, double, void*);
void zeb_dft_rdft_fwd_n4(const double*, double*, const void*, void*);
void zeb_dft_rdft_fwd_n4_scaled(const double*, double*, double, void*);
void zeb_dft_rdft_bwd_n4(const double*, double*, const void*, void*);
void zeb_dft_rdft_bwd_n4_scaled(const double*, double*, double, void*);

#ifdef __cplusplus
}
#endif

#endif
