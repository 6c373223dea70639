/* The power-of-two engine as the complex primitive reaches it: its plan
 * record (the primitive's kind-7 sub-object, kind 8 when relabelled for split
 * data), the size query and initialisation, one-call transforms for middle
 * orders, blocked drivers for large ones, the 32- and 64-point codelets and
 * the conjugating copy. */
#ifndef ZEB_DFT_POW2_CPOW2_H
#define ZEB_DFT_POW2_CPOW2_H

#include <stdint.h>

#include "dft/pow2/stage_plan.h"
#include "service/team_phase.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zeb_dft_cpow2_plan {
  int32_t magic; /* 7; 8 once relabelled for split data; 0 until a successful init and after free */
  int32_t order;
  int32_t forward_scaled;
  int32_t backward_scaled;
  double scale;
  int32_t user_value;
  int32_t work_bytes;
  int32_t owns_memory;
  /* Twelve table slots; a build leaves the ones it does not use null. */
  int32_t* bitrev_table;
  void* twiddle_table;
  void* block_twiddles;
  void* span_twiddles;
  /* Slot 4 is unused (null); slot 5 belongs to the real power-of-two
   * object. */
  zeb_dft_prim_spec* stage_plan;
  void* real_slot;
  void* column_twiddles[3];
  void* level_twiddles[3];
} zeb_dft_cpow2_plan;

/* Unscaled and scaled codelets, with the small-codelet contract. */
typedef void (*zeb_dft_cpow2_codelet)(const double* in, double* out, const void* plan, void* work);
typedef void (*zeb_dft_cpow2_scaled_codelet)(const double* in, double* out, double s, void* work);
typedef void (*zeb_dft_csplit_codelet)(const double* in_re, const double* in_im, double* out_re,
                                       double* out_im);
typedef void (*zeb_dft_csplit_scaled_codelet)(const double* in_re, const double* in_im,
                                              double* out_re, double* out_im, double s);

#define ZEB_CPOW2_DECLARE(b)                                                                         \
  int zeb_dft_cpow2_get_size_##b(int32_t order, int32_t scale_type, int32_t user_value,             \
                                 int32_t* record_bytes, int32_t* scratch_bytes, int32_t* work_bytes); \
  int zeb_dft_cpow2_init_##b(zeb_dft_cpow2_plan** handle, int32_t order, int32_t scale_type,        \
                             int32_t user_value, void* record_block, void* scratch_block);           \
  void zeb_dft_cpow2_driver_fwd_##b(const zeb_dft_cpow2_plan* plan, const double* in, double* out,   \
                                    int32_t order, void* work);                                      \
  void zeb_dft_cpow2_driver_bwd_##b(const zeb_dft_cpow2_plan* plan, const double* in, double* out,   \
                                    int32_t order, void* work);                                      \
  void zeb_dft_csplit_pow2_driver_fwd_##b(const zeb_dft_cpow2_plan* plan, const double* in_re,       \
                                          const double* in_im, double* out_re, double* out_im,       \
                                          int32_t order, void* work);                                \
  void zeb_dft_csplit_pow2_driver_bwd_##b(const zeb_dft_cpow2_plan* plan, const double* in_re,       \
                                          const double* in_im, double* out_re, double* out_im,       \
                                          int32_t order, void* work);                                \
  /* The split driver's recursive step on (re, im) in bit-reversed order:  \
   * order k at recursion depth d (which block-pass table). */                                        \
  void zeb_dft_csplit_pow2_driver_rec_fwd_##b(const zeb_dft_cpow2_plan* plan, double* re, double* im, \
                                              int32_t order, int32_t depth, void* work);             \
  void zeb_dft_csplit_pow2_driver_rec_bwd_##b(const zeb_dft_cpow2_plan* plan, double* re, double* im, \
                                              int32_t order, int32_t depth, void* work);             \
  void zeb_dft_cpow2_n32_fwd_##b(const double* in, double* out, const void* plan, void* work);      \
  void zeb_dft_cpow2_n32_bwd_##b(const double* in, double* out, const void* plan, void* work);      \
  void zeb_dft_cpow2_n32_scaled_fwd_##b(const double* in, double* out, double s, void* work);       \
  void zeb_dft_cpow2_n32_scaled_bwd_##b(const double* in, double* out, double s, void* work);       \
  void zeb_dft_cpow2_n32_batch_fwd_##b(const double* in, double* out, int64_t count, int64_t in_step, \
                                       int64_t out_step, int32_t stream);                            \
  void zeb_dft_cpow2_n32_batch_bwd_##b(const double* in, double* out, int64_t count, int64_t in_step, \
                                       int64_t out_step, int32_t stream);                            \
  void zeb_dft_csplit_pow2_n32_fwd_##b(const double*, const double*, double*, double*);             \
  void zeb_dft_csplit_pow2_n32_bwd_##b(const double*, const double*, double*, double*);             \
  void zeb_dft_csplit_pow2_n32_scaled_fwd_##b(const double*, const double*, double*, double*, double); \
  void zeb_dft_csplit_pow2_n32_scaled_bwd_##b(const double*, const double*, double*, double*, double); \
  int zeb_dft_conj_copy_##b(const double* src, double* dst, int32_t n);                               \
  int zeb_dft_cpow2_conj_copy_##b(const double* src, double* dst, int32_t n);

/* One-call transforms of the middle orders, interleaved and split. */
#define ZEB_CPOW2_DECLARE_KERNELS(b)                                                                  \
  void zeb_dft_cpow2_kernel_fwd_##b(const double* in, double* out, int64_t n, const void* twiddles, \
                                    const int32_t* bitrev, void* work);                             \
  void zeb_dft_cpow2_kernel_bwd_##b(const double* in, double* out, int64_t n, const void* twiddles, \
                                    const int32_t* bitrev, void* work);                             \
  void zeb_dft_cpow2_split_kernel_fwd_##b(const double* in_re, const double* in_im, double* out_re,  \
                                          double* out_im, int64_t n, const void* twiddles,          \
                                          const int32_t* bitrev, void* work);                       \
  void zeb_dft_cpow2_split_kernel_bwd_##b(const double* in_re, const double* in_im, double* out_re,  \
                                          double* out_im, int64_t n, const void* twiddles,          \
                                          const int32_t* bitrev, void* work);

/* The blocked driver's recursive step: data already in bit-reversed order,
 * transformed in place into the build's blocked layout. */
#define ZEB_CPOW2_DECLARE_BLOCKED(b)                                                                  \
  void zeb_dft_cpow2_driver_rec_fwd_##b(const zeb_dft_cpow2_plan* plan, double* data, int32_t order, \
                                        int32_t depth, void* work);                                  \
  void zeb_dft_cpow2_driver_rec_bwd_##b(const zeb_dft_cpow2_plan* plan, double* data, int32_t order, \
                                        int32_t depth, void* work);

/* The sub-transform kernels of the quad-split builds: data already in
 * bit-reversed order, transformed in place into the quad-split layout
 * (split data: into natural order). */
#define ZEB_CPOW2_DECLARE_QUAD_SUB(b)                                                                 \
  void zeb_dft_cpow2_subkernel_fwd_##b(double* data, int64_t n, const void* twiddles, void* work);   \
  void zeb_dft_cpow2_subkernel_bwd_##b(double* data, int64_t n, const void* twiddles, void* work);   \
  void zeb_dft_cpow2_subkernel_to_fwd_##b(double* area, double* out, int64_t n, const void* twiddles,  \
                                          const double* scale);                                      \
  void zeb_dft_cpow2_subkernel_to_bwd_##b(double* area, double* out, int64_t n, const void* twiddles,  \
                                          const double* scale);                                      \
  void zeb_dft_cpow2_split_subkernel_fwd_##b(double* re, double* im, int64_t n, const void* twiddles, \
                                             void* work);                                             \
  void zeb_dft_cpow2_split_subkernel_bwd_##b(double* re, double* im, int64_t n, const void* twiddles, \
                                             void* work);
ZEB_CPOW2_DECLARE_QUAD_SUB(sse2)
/* The AVX build's in-place split column kernel under its callers' name:
 * n values of both arrays in bit-reversed order to their DFT. */
void zeb_dft_cpow2_split_kernel_tw_fwd_avx(double* re, double* im, int32_t n, const void* twiddles, void* work);
void zeb_dft_cpow2_split_kernel_tw_bwd_avx(double* re, double* im, int32_t n, const void* twiddles, void* work);
ZEB_CPOW2_DECLARE_QUAD_SUB(avx)

/* The one-call transform of the quad-split builds from interleaved pairs
 * into split arrays, in an area of 16 n bytes on a 32-byte boundary apart
 * from both: for callers that turn its result into another layout as they
 * go. */
#define ZEB_CPOW2_DECLARE_QUAD_MIXED(b)                                                               \
  void zeb_dft_cpow2_kernel_to_split_fwd_##b(const double* in, double* out_re, double* out_im,       \
                                             int64_t n, const void* twiddles, const int32_t* bitrev, \
                                             double* area);
ZEB_CPOW2_DECLARE_QUAD_MIXED(avx)

/* Bluestein's convolution by the one-call transform of an order above 10 in
 * the quad-split builds: w, n values on a 32-byte boundary whose second
 * half is taken as zero and not read, becomes the backward transform of
 * filter times its forward transform; area is the transforms' own, 16 n
 * bytes on a 32-byte boundary apart from w.  The chirp form writes chirp
 * times the convolution's first l values to out instead. */
#define ZEB_CPOW2_DECLARE_FILTERED(b)                                                                 \
  void zeb_dft_cpow2_filtered_convolve_##b(double* w, const double* filter, int64_t n,                \
                                           const void* twiddles, const int32_t* bitrev, double* area);  \
  void zeb_dft_cpow2_chirp_convolve_##b(double* w, double* out, const double* chirp, int64_t l,        \
                                        const double* filter, int64_t n, const void* twiddles,         \
                                        const int32_t* bitrev, double* area);
ZEB_CPOW2_DECLARE_FILTERED(avx)

/* The quad-split builds' twiddles of the interleaved one-call orders 7 to
 * 10 in the lane order of their area, made by the first call for an order
 * (a plan's commit); null for any other order. */
const double* zeb_dft_cpow2_swapped_twiddles_avx(int32_t k);

/* The one-call split transform of the quad-split builds run by a team:
 * every member calls it with the same arguments but its number, one area
 * (the work) and the phases for all, dealt before the team starts with
 * the units the phases function gives (one phase a pass, so a few more
 * than half the order); each returns once the whole output is written.
 * A member that runs takes the units of one held back. */
#define ZEB_CPOW2_DECLARE_QUAD_TEAM(b)                                                                \
  int32_t zeb_dft_cpow2_split_kernel_team_phases_##b(int64_t n, int64_t* units);                   \
  void zeb_dft_cpow2_split_kernel_team_fwd_##b(const double* in_re, const double* in_im, double* out_re, \
                                               double* out_im, int64_t n, const void* twiddles,       \
                                               const int32_t* bitrev, void* work, int64_t member,     \
                                               const zeb_serv_team_phase* phases);                     \
  void zeb_dft_cpow2_split_kernel_team_bwd_##b(const double* in_re, const double* in_im, double* out_re, \
                                               double* out_im, int64_t n, const void* twiddles,       \
                                               const int32_t* bitrev, void* work, int64_t member,     \
                                               const zeb_serv_team_phase* phases);
ZEB_CPOW2_DECLARE_QUAD_TEAM(avx)

/* The partners of the pair-blocked one-call transforms (the SSE3 build calls
 * its partner the sub-transform kernel): data already in bit-reversed order,
 * transformed in place, the result interleaved (flag 1) or pair-blocked (0). */
#define ZEB_CPOW2_DECLARE_PARTNER(b, name)                                                           \
  void zeb_dft_cpow2_##name##_fwd_##b(double* data, int64_t n, const void* twiddles, void* work,    \
                                      int32_t interleaved);                                          \
  void zeb_dft_cpow2_##name##_bwd_##b(double* data, int64_t n, const void* twiddles, void* work,    \
                                      int32_t interleaved);
ZEB_CPOW2_DECLARE_PARTNER(sse3, subkernel)
ZEB_CPOW2_DECLARE_PARTNER(ssse3, kernel_tw)
ZEB_CPOW2_DECLARE_PARTNER(sse42, kernel_tw)
/* Declared, not defined: the quad-split build's blocked driver names it in
 * the branch of the pair-blocked builds, which it compiles and never takes. */
ZEB_CPOW2_DECLARE_PARTNER(avx, kernel_tw)
/* Their split partners: two arrays already in bit-reversed order,
 * transformed in place into natural order. */
#define ZEB_CPOW2_DECLARE_SPLIT_PARTNER(b, name)                                                     \
  void zeb_dft_cpow2_split_##name##_fwd_##b(double* re, double* im, int64_t n, const void* twiddles, \
                                            void* work);                                             \
  void zeb_dft_cpow2_split_##name##_bwd_##b(double* re, double* im, int64_t n, const void* twiddles, \
                                            void* work);
ZEB_CPOW2_DECLARE_SPLIT_PARTNER(sse3, kernel_inplace)
ZEB_CPOW2_DECLARE_SPLIT_PARTNER(ssse3, kernel_tw)
ZEB_CPOW2_DECLARE_SPLIT_PARTNER(sse42, kernel_tw)

/* The column-pair transforms: two neighbouring columns of an 8-column
 * matrix (interleaved, or split into real and imaginary arrays) transformed
 * into two pair-blocked rows; and the radix-8 last pass that combines eight
 * such rows into the transform of 8n points (interleaved or split). */
#define ZEB_CPOW2_DECLARE_COLUMNS_DIR(b, d)                                                          \
  void zeb_dft_cpow2_col_pair_##d##_##b(const double* in, double* out, int64_t n, const void* twiddles, \
                                        const int32_t* bitrev, void* work);                          \
  void zeb_dft_cpow2_split_col_pair_##d##_##b(const double* re, const double* im, double* out,       \
                                              int64_t n, const void* twiddles, const int32_t* bitrev); \
  void zeb_dft_cpow2_last_r8_##d##_##b(const double* src, double* dst, int64_t stride, int64_t count, \
                                       const void* twiddles);                                        \
  void zeb_dft_cpow2_last_r8_split_##d##_##b(const double* src, double* re, double* im, int64_t stride, \
                                             int32_t count, const void* twiddles);
#define ZEB_CPOW2_DECLARE_COLUMNS(b) ZEB_CPOW2_DECLARE_COLUMNS_DIR(b, fwd) ZEB_CPOW2_DECLARE_COLUMNS_DIR(b, bwd)
ZEB_CPOW2_DECLARE_COLUMNS(ssse3)
ZEB_CPOW2_DECLARE_COLUMNS(sse42)

/* The 64-point codelets. */
#define ZEB_CPOW2_DECLARE_N64(b)                                                                     \
  void zeb_dft_cpow2_n64_fwd_##b(const double* in, double* out, const void* plan, void* work);      \
  void zeb_dft_cpow2_n64_bwd_##b(const double* in, double* out, const void* plan, void* work);      \
  void zeb_dft_cpow2_n64_scaled_fwd_##b(const double* in, double* out, double s, void* work);       \
  void zeb_dft_cpow2_n64_scaled_bwd_##b(const double* in, double* out, double s, void* work);       \
  void zeb_dft_cpow2_n64_batch_fwd_##b(const double* in, double* out, int64_t count, int64_t in_step, \
                                       int64_t out_step, int32_t stream);                            \
  void zeb_dft_cpow2_n64_batch_bwd_##b(const double* in, double* out, int64_t count, int64_t in_step, \
                                       int64_t out_step, int32_t stream);                            \
  void zeb_dft_csplit_pow2_n64_fwd_##b(const double*, const double*, double*, double*);             \
  void zeb_dft_csplit_pow2_n64_bwd_##b(const double*, const double*, double*, double*);             \
  void zeb_dft_csplit_pow2_n64_scaled_fwd_##b(const double*, const double*, double*, double*, double); \
  void zeb_dft_csplit_pow2_n64_scaled_bwd_##b(const double*, const double*, double*, double*, double);

/* The blocked driver run by a team, split or interleaved, where the phases
 * function gives its units (the number of phases, at most 3; 0 for an order
 * it has no team form of, and for interleaved data at that placement, in
 * place when the input is the output): every member calls it with the same
 * arguments but its number, the work holding one area of `stride` bytes on
 * 32 bytes per member of the team the phases were dealt to, and returns
 * once the whole output is written.  A member that runs takes the units of
 * one held back, and the result is the one-thread driver's, bit for bit. */
#define ZEB_CPOW2_DECLARE_DRIVER_TEAM(b)                                                              \
  int32_t zeb_dft_cpow2_driver_team_phases_##b(int32_t order, int32_t in_place, int64_t* units);    \
  void zeb_dft_cpow2_driver_team_fwd_##b(const zeb_dft_cpow2_plan* plan, const double* in, double* out, \
                                         int32_t order, void* work, int64_t stride, int64_t member,  \
                                         const zeb_serv_team_phase* phases);                         \
  void zeb_dft_cpow2_driver_team_bwd_##b(const zeb_dft_cpow2_plan* plan, const double* in, double* out, \
                                         int32_t order, void* work, int64_t stride, int64_t member,  \
                                         const zeb_serv_team_phase* phases);                         \
  int32_t zeb_dft_csplit_pow2_driver_team_phases_##b(int32_t order, int64_t* units);               \
  void zeb_dft_csplit_pow2_driver_team_fwd_##b(const zeb_dft_cpow2_plan* plan, const double* in_re,  \
                                               const double* in_im, double* out_re, double* out_im,  \
                                               int32_t order, void* work, int64_t stride,            \
                                               int64_t member, const zeb_serv_team_phase* phases);  \
  void zeb_dft_csplit_pow2_driver_team_bwd_##b(const zeb_dft_cpow2_plan* plan, const double* in_re,  \
                                               const double* in_im, double* out_re, double* out_im,  \
                                               int32_t order, void* work, int64_t stride,            \
                                               int64_t member, const zeb_serv_team_phase* phases);
ZEB_CPOW2_DECLARE_DRIVER_TEAM(sse3)
ZEB_CPOW2_DECLARE_DRIVER_TEAM(ssse3)
ZEB_CPOW2_DECLARE_DRIVER_TEAM(sse42)
ZEB_CPOW2_DECLARE_DRIVER_TEAM(avx)

/* Declared for every build; dft/pow2/pow2_params.h says which exist. */
#define ZEB_CPOW2_DECLARE_ALL(b) \
  ZEB_CPOW2_DECLARE(b)                                                                               \
  ZEB_CPOW2_DECLARE_KERNELS(b) ZEB_CPOW2_DECLARE_BLOCKED(b) ZEB_CPOW2_DECLARE_N64(b)
ZEB_FOR_EACH_BUILD(ZEB_CPOW2_DECLARE_ALL)

#ifdef __cplusplus
}
#endif

#endif
