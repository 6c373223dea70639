/* The large parallel real candidate: one real transform of even length
 * N >= 16384 on a thread team, computed as N = count x n.  The count
 * decimated sequences x[i*count + j] (the columns) get real transforms of
 * length n, whose spectra their member copies into the columns of the
 * work matrix C; the row stage (twiddles and length-count complex
 * transforms) reads the rows of C and writes the half spectrum in natural
 * order.  The backward road runs the stages in reverse, through the rows
 * of the work matrix V.  Each phase is cut in units (groups of columns,
 * chunks of the row stage) dealt to the members before the team starts
 * (service/team_phase.h): the members that run take a held-back member's
 * units, and the second phase starts when the first one's units are done.
 *
 * Matrix views (d = count, f = n/2, complex indices):
 *   C (column spectra), f rows of d: C[a][j] = A_j[a], A_j the length-n
 *     DFT of column j, with C[0][j] = (A_j[0], A_j[n/2]); V (column rows),
 *     d rows of f: V[j][a] = C[a][j];
 *   H (transposed half spectrum), f rows of d: H[u][e] = X[u + f e], with
 *     H[0][0] = (X[0], X[N/2]); natural order holds H[u][e] at e f + u. */
#ifndef ZEB_DFT_REAL1D_LARGE_REAL_H
#define ZEB_DFT_REAL1D_LARGE_REAL_H

#include <stdint.h>

#include "dft/primitive/prim.h"
#include "dfti/descriptor.h"
#include "service/build/build_list.h"
#include "service/team_phase.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The plan, the descriptor's candidate state while the candidate is
 * recorded.  It owns every block it points to. */
typedef struct zeb_dft_d1d_parallel_plan {
  int32_t format;    /* packed format at commit: 54, 56 or 57 */
  int32_t placement; /* DFTI_IN_PLACE_MODE or DFTI_NOT_INPLACE at commit */
  uint64_t count;    /* d: columns, length of the complex row transforms */
  uint64_t n;        /* even length of the real column transforms */
  double* twiddles;  /* d complex: exp(-i pi j / d) */
  double* chirp;     /* d + 2n + 1 complex; entry n + m = exp(-i pi m^2 / (2N)) */
  double* work_matrix;               /* C or V, shared scratch of a call */
  zeb_dft_prim_spec* real_plan_fwd;  /* real plan of length n, unscaled */
  zeb_dft_prim_spec* real_plan_bwd;  /* its twin for the backward body */
  zeb_dft_prim_spec* cplx_plan;      /* complex plan of length d, unscaled */
  int32_t cplx_work;
  int32_t real_work_fwd;
  int32_t real_work_bwd;
  int64_t team;  /* members of a call's team, fixed at commit */
} zeb_dft_d1d_parallel_plan;

/* Rows of V and of the row stage's block lie a cache line further apart
 * than their length: rows of a power-of-two length would otherwise all fall
 * in the same few sets of the caches, and a column walk through them would
 * evict its own lines.  A block holds one chunk: up to four pairs of rows
 * and row 0 or the middle row, each of count complex values. */
enum { ZEB_D1D_PARALLEL_ROW_PAD = 8, ZEB_D1D_PARALLEL_BLOCK_ROWS = 9 };
static inline uint64_t zeb_dft_d1d_parallel_v_row(uint64_t n) { return n + ZEB_D1D_PARALLEL_ROW_PAD; }
static inline uint64_t zeb_dft_d1d_parallel_block_row(uint64_t count) { return count + ZEB_D1D_PARALLEL_ROW_PAD / 2; }
/* The forward's columns per group, transformed in a member's own buffer of
 * that many rows of V: sixteen (whole cache lines of the caller's array
 * and of C) while the buffer stays within the second-level cache, fewer
 * for longer rows. */
static inline uint64_t zeb_dft_d1d_parallel_group(uint64_t n) {
  const uint64_t fit = (256 * 1024) / (8 * zeb_dft_d1d_parallel_v_row(n));
  return fit >= 16 ? 16 : fit >= 1 ? fit : 1;
}
/* The backward's columns per group: eight use whole cache lines of the
 * caller's array. */
enum { ZEB_D1D_PARALLEL_BACKWARD_GROUP = 8 };
/* The row stage's chunks: up to four pairs of rows each, the first with
 * row 0 besides, the last with the middle row. */
static inline uint64_t zeb_dft_d1d_parallel_chunks(uint64_t n) {
  return (n / 2 - 1) / 2 / ((ZEB_D1D_PARALLEL_BLOCK_ROWS - 1) / 2) + 1;
}

/* The units of a call's two phases in the order the direction runs them:
 * forward the column groups, then the row stage's chunks; backward the
 * chunks, then the column groups. */
static inline void zeb_dft_d1d_parallel_phase_units(const zeb_dft_d1d_parallel_plan* p, int32_t forward,
                                                    int64_t* units) {
  const uint64_t g = forward ? zeb_dft_d1d_parallel_group(p->n) : (uint64_t)ZEB_D1D_PARALLEL_BACKWARD_GROUP;
  const int64_t groups = (int64_t)((p->count + g - 1) / g), chunks = (int64_t)zeb_dft_d1d_parallel_chunks(p->n);
  units[0] = forward ? groups : chunks;
  units[1] = forward ? chunks : groups;
}

/* What every team member receives: besides the arrays, the call's two
 * phases in the order the direction runs them (the column groups and the
 * row stage's chunks forward, the other way round backward), dealt to the
 * team the commit planned. */
typedef struct zeb_dft_d1d_parallel_args {
  dfti_descriptor* d;
  double* in;
  double* out;
  const zeb_serv_team_phase* phases;
} zeb_dft_d1d_parallel_args;

#define ZEB_D1D_PARALLEL_DECLARE(b)                                                                          \
  extern const zeb_dft_commit_candidate zeb_dft_d1d_parallel_candidate_##b;                                  \
  int32_t zeb_dft_d1d_parallel_commit_##b(const zeb_dft_commit_candidate* self, dfti_descriptor* d);         \
  int32_t zeb_dft_d1d_parallel_release_##b(const zeb_dft_commit_candidate* self, dfti_descriptor* d);        \
  int32_t zeb_dft_d1d_parallel_compute_fwd_##b(dfti_descriptor* d, void* in, void* out, void*, void*);       \
  int32_t zeb_dft_d1d_parallel_compute_bwd_##b(dfti_descriptor* d, void* in, void* out, void*, void*);       \
  int64_t zeb_dft_d1d_parallel_body_fwd_##b(void* cells, int64_t t, int64_t team, void* args);              \
  int64_t zeb_dft_d1d_parallel_body_bwd_##b(void* cells, int64_t t, int64_t team, void* args);              \
  int32_t zeb_dft_d1d_parallel_transpose_##b(uint64_t m, double* data, int32_t team, int32_t t);             \
  int32_t zeb_dft_d1d_parallel_kernel_fwd_##b(const zeb_dft_d1d_parallel_plan* p, int32_t team, int32_t t,   \
                                              void* work, const double* src, double* dst);                   \
  int32_t zeb_dft_d1d_parallel_kernel_bwd_##b(const zeb_dft_d1d_parallel_plan* p, int32_t team, int32_t t,   \
                                              void* work, double* dst, const double* src);                   \
  int32_t zeb_dft_d1d_parallel_rows_fwd_##b(const zeb_dft_d1d_parallel_plan* p,                            \
                                            const zeb_serv_team_phase* chunks, int32_t t, void* work,        \
                                            const double* c, double* dst, double scale);                     \
  int32_t zeb_dft_d1d_parallel_rows_bwd_##b(const zeb_dft_d1d_parallel_plan* p,                            \
                                            const zeb_serv_team_phase* chunks, int32_t t, void* work,        \
                                            double* v, const double* src);                                   \
  void zeb_dft_d1d_parallel_twiddle_row_##b(double* dst, const double* a, const double* b_, const double* c, \
                                            int64_t len);                                                    \
  void zeb_dft_d1d_parallel_interleave_row_##b(double* dst, const double* p, const double* q, int64_t len);  \
  void zeb_dft_d1d_parallel_deinterleave_row_##b(const double* src, double* p, double* q, int64_t len);
ZEB_FOR_EACH_BUILD(ZEB_D1D_PARALLEL_DECLARE)

/* N/2 = count x (n/2) with count <= 512 where N/2 has a prime factor up to
 * 512 (else its smallest prime factor), n even; N even and at least 4. */
void zeb_dft_d1d_parallel_split(uint64_t length, uint64_t* count, uint64_t* n);

/* The combining-tree barrier of a team of `team` members (every build's).
 * Member t waits for its children, publishes its arrival count and waits for
 * member 0's; whatever a member wrote before it, streaming stores included,
 * is visible to every member after it. */
void zeb_dft_d1d_parallel_barrier(void* cells, int64_t t, int64_t team);
/* The same barrier under the names the builds' bodies call it by (the
 * SSE4.2 name serving AVX2 to SSSE3, the SSE3 one SSE3 and SSE2). */
void zeb_dft_d1d_parallel_barrier_sse42(void* cells, int64_t t, int64_t team);
void zeb_dft_d1d_parallel_barrier_sse3(void* cells, int64_t t, int64_t team);
/* Member t's children in the tree, in the order it waits for them; answers
 * their number (at most 63). */
int32_t zeb_dft_d1d_parallel_barrier_children(int64_t t, int64_t team, int64_t* children);

#ifdef __cplusplus
}
#endif

#endif
