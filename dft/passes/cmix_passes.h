/* The mixed-radix passes on interleaved and split data, as the drivers of
 * the complex primitive call them.  Working layout: in the SIMD builds a
 * sub-transform of even length keeps each pair of points 2q, 2q+1 as
 * (re 2q, re 2q+1, im 2q, im 2q+1) and one of odd length plain (re, im)
 * points; the SSE2 build keeps plain points throughout.  Offsets count
 * points of 16 bytes (elements of the split arrays). */
#ifndef ZEB_DFT_PASSES_CMIX_PASSES_H
#define ZEB_DFT_PASSES_CMIX_PASSES_H

#include <stdint.h>

#include "service/build/build_list.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*zeb_dft_cmix_first_fn)(const double* in, int32_t s, double* work, int32_t c,
                                      int32_t g, const int32_t* list);
typedef void (*zeb_dft_cmix_first_gen_fn)(const double* in, int32_t s, double* work, int32_t m,
                                          int32_t c, const void* gtab, void* scratch);
typedef void (*zeb_dft_cmix_twiddle_fn)(const double* src, double* dst, int32_t m, int32_t g,
                                        const double* tw);
typedef void (*zeb_dft_cmix_twiddle_gen_fn)(const double* src, double* dst, int32_t r, int32_t m,
                                            const void* gtab, const double* tw, void* scratch);
/* Also the shape of the split first pass of four sub-blocks whose points
 * sit side by side (zeb_dft_csplit_first_quad_*): sub-block b reads the
 * entries' points moved on by b and writes at work + 2 b g c m. */
typedef void (*zeb_dft_csplit_first_fn)(const double* in_re, const double* in_im, int32_t s,
                                        double* work, int32_t c, int32_t g, const int32_t* list);
typedef void (*zeb_dft_csplit_first_gen_fn)(const double* in_re, const double* in_im, int32_t s,
                                            double* work, int32_t m, int32_t c, const void* gtab,
                                            void* scratch);
typedef void (*zeb_dft_csplit_last_fn)(const double* work, double* out_re, double* out_im,
                                       int32_t m, const double* tw);
typedef void (*zeb_dft_csplit_last_gen_fn)(const double* work, double* out_re, double* out_im,
                                           int32_t r, int32_t m, const void* gtab,
                                           const double* tw, void* scratch);

/* Radices with their own passes: first passes and twiddle (and split last)
 * passes, in the two sets of dft/passes/passes_params.h. */
#define ZEB_CMIX_FIRST_RADICES_SIMD(X, a) X(3, a) X(4, a) X(5, a) X(7, a) X(8, a) X(11, a) X(13, a) X(16, a)
#define ZEB_CMIX_TWIDDLE_RADICES_SIMD(X, a) X(2, a) X(3, a) X(4, a) X(5, a) X(7, a) X(11, a) X(13, a)
#define ZEB_CMIX_FIRST_RADICES_SSE2(X, a) X(3, a) X(5, a)
#define ZEB_CMIX_TWIDDLE_RADICES_SSE2(X, a) X(2, a) X(3, a) X(4, a) X(5, a)

/* The radices with entries for the aligned and unaligned bodies
 * (stem_<aligned|unaligned>_r<r>_<dir>, in the builds of
 * ZEB_PASSES_ALIGN_BODY_BUILDS): the unaligned first pass, both bodies of
 * the twiddle pass and of the split last pass. */
#define ZEB_CMIX_FIRST_BODY_RADICES(X, a) X(13, a)
#define ZEB_CMIX_TWIDDLE_BODY_RADICES(X, a) X(7, a) X(11, a) X(13, a)
#define ZEB_CSPLIT_LAST_BODY_RADICES(X, a) X(11, a) X(13, a)

/* Two levels in one pass over plain values (zeb_dft_cmix_two_r<r1>x<r0>_*):
 * the radix-r1 level over m1 columns, one group per row of the level above
 * it, then that level of radix r0 over r1 m1 columns, one group, from src
 * to dst (which may be src). */
typedef void (*zeb_dft_cmix_two_fn)(const double* src, double* dst, int32_t m1, const double* tw1,
                                    const double* tw0);
#define ZEB_CMIX_TWO_LEVEL_PAIRS_SIMD(X, a)
/* Radices 2 to 4: a pair with radix 5 spills more than it saves. */
#define ZEB_CMIX_TWO_LEVEL_PAIRS_SSE2(X, a) \
  X(2, 2, a) X(2, 3, a) X(2, 4, a) X(3, 2, a) X(3, 3, a) X(3, 4, a) X(4, 2, a) X(4, 3, a) X(4, 4, a)
/* Both directions of a two-level pass stem_r<r1>x<r0>_<dir> of
 * zeb_dft_cmix_two_fn's form. */
#define ZEB_CMIX_DECL_TWO_FORM(stem, r1, r0, b)                                                        \
  void stem##_r##r1##x##r0##_fwd_##b(const double*, double*, int32_t, const double*, const double*); \
  void stem##_r##r1##x##r0##_bwd_##b(const double*, double*, int32_t, const double*, const double*);
#define ZEB_CMIX_DECL_TWO(r1, r0, b) ZEB_CMIX_DECL_TWO_FORM(zeb_dft_cmix_two, r1, r0, b)

/* Two sibling blocks in lockstep (the build without pair blocks): their
 * points as lane pairs, (re A, re B) from re on and (im A, im B) from im on,
 * 16 bytes per point.  The first pass reads block A from in and block B
 * delta points on; the twiddle passes run in place in the area, and the
 * last level writes blocks A and B as plain values to a and b, or the top
 * level of an even radix r reads the areas of its sub-transforms 2j and
 * 2j + 1 (m points each; real parts at point 2j m of w, imaginary parts at
 * (2j + 1) m) and writes the same points of y. */
typedef void (*zeb_dft_cmix_first_lanes_fn)(const double* in, int32_t delta, int32_t s, double* re, double* im,
                                            int32_t count, int32_t nlist, const int32_t* list);
typedef void (*zeb_dft_cmix_twiddle_lanes_fn)(double* re, double* im, int32_t m, int32_t count, const double* tw);
typedef void (*zeb_dft_cmix_twiddle_lanes_out_fn)(const double* re, const double* im, double* a, double* b,
                                                 int32_t m, int32_t count, const double* tw);
typedef void (*zeb_dft_cmix_lanes_top_fn)(const double* w, double* y, int32_t m, const double* tw);
/* The radices of the lanes members' first and twiddle passes: those of the
 * build with lanes (the SSE2 radix set), so that every build names them. */
#define ZEB_CMIX_LANES_FIRST_RADICES(X, a) ZEB_CMIX_FIRST_RADICES_SSE2(X, a)
#define ZEB_CMIX_LANES_TWIDDLE_RADICES(X, a) ZEB_CMIX_TWIDDLE_RADICES_SSE2(X, a)
#define ZEB_CMIX_LANES_TOP_RADICES(X, a) X(2, a) X(4, a)
/* The top level and the level below it in one pass from the lane areas
 * (zeb_dft_cmix_two_lanes_r<r1>x<r0>_*, of zeb_dft_cmix_two_fn's form,
 * src the lane areas): radix r1 over m1 columns below the even radix r0. */
#define ZEB_CMIX_TWO_LANES_PAIRS(X, a) X(3, 2, a) X(3, 4, a) X(4, 2, a) X(4, 4, a)
#define ZEB_CMIX_DECL_LANES_FIRST(r, b)                                                                     \
  void zeb_dft_cmix_first_lanes_r##r##_fwd_##b(const double*, int32_t, int32_t, double*, double*, int32_t, \
                                               int32_t, const int32_t*);                                    \
  void zeb_dft_cmix_first_lanes_r##r##_bwd_##b(const double*, int32_t, int32_t, double*, double*, int32_t, \
                                               int32_t, const int32_t*);
#define ZEB_CMIX_DECL_LANES_TWIDDLE(r, b)                                                                          \
  void zeb_dft_cmix_twiddle_lanes_r##r##_fwd_##b(double*, double*, int32_t, int32_t, const double*);              \
  void zeb_dft_cmix_twiddle_lanes_r##r##_bwd_##b(double*, double*, int32_t, int32_t, const double*);              \
  void zeb_dft_cmix_twiddle_lanes_out_r##r##_fwd_##b(const double*, const double*, double*, double*, int32_t,     \
                                                     int32_t, const double*);                                      \
  void zeb_dft_cmix_twiddle_lanes_out_r##r##_bwd_##b(const double*, const double*, double*, double*, int32_t,     \
                                                     int32_t, const double*);
#define ZEB_CMIX_DECL_LANES_TOP(r, b)                                                         \
  void zeb_dft_cmix_lanes_top_r##r##_fwd_##b(const double*, double*, int32_t, const double*); \
  void zeb_dft_cmix_lanes_top_r##r##_bwd_##b(const double*, double*, int32_t, const double*);
#define ZEB_CMIX_DECL_LANES_TWO(r1, r0, b) ZEB_CMIX_DECL_TWO_FORM(zeb_dft_cmix_two_lanes, r1, r0, b)
#define ZEB_CMIX_DECL_LANES_BUILD(b)                                                               \
  ZEB_CMIX_LANES_FIRST_RADICES(ZEB_CMIX_DECL_LANES_FIRST, b)                                       \
  ZEB_CMIX_LANES_TWIDDLE_RADICES(ZEB_CMIX_DECL_LANES_TWIDDLE, b)                                   \
  ZEB_CMIX_LANES_TOP_RADICES(ZEB_CMIX_DECL_LANES_TOP, b) ZEB_CMIX_TWO_LANES_PAIRS(ZEB_CMIX_DECL_LANES_TWO, b)
ZEB_FOR_EACH_BUILD(ZEB_CMIX_DECL_LANES_BUILD)

/* Small plans computed by one routine each (dft/passes/small_plan_loops.h):
 * a name, then the radices, first pass first, of the plans the planner
 * makes for 48 to 500 points in the builds of each radix set.
 * Per recipe: the routine of each direction (the twiddle table of stage i,
 * stage 0 the last level, is the pointer i step bytes after tables; a work
 * area of n points when in == out), and whether a plan's first-pass list is
 * the recipe's. */
#define ZEB_CMIX_SMALL_PLANS_SIMD(X, a)                                                                       \
  X(a, n48, 16, 3) X(a, n50, 2, 5, 5) X(a, n60, 4, 3, 5) X(a, n80, 16, 5) X(a, n100, 4, 5, 5) X(a, n120, 8, 3, 5) X(a, n150, 2, 5, 3, 5) \
  X(a, n200, 8, 5, 5) X(a, n240, 16, 3, 5) X(a, n300, 4, 5, 3, 5) X(a, n500, 4, 5, 5, 5)
#define ZEB_CMIX_SMALL_PLANS_SSE2(X, a) X(a, n50, 5, 5, 2) X(a, n60, 5, 3, 4) X(a, n100, 5, 5, 4) X(a, n120, 5, 3, 4, 2) X(a, n240, 5, 3, 4, 4)
/* The small plans of the builds of four-double registers that also run two
 * transforms at once, one per 128-bit half (small_pairs.cpp): a name, then
 * the recipe's radices.  Per recipe, the routine of each direction from a
 * and b to ya and yb, the tables as above. */
#define ZEB_CMIX_SMALL_PAIR_PLANS(X, a) X(a, n50, 2, 5, 5)
#define ZEB_CMIX_DECL_SMALL_PAIR(b, name, ...)                                                                \
  void zeb_dft_cmix_small_pair_##name##_fwd_##b(const double* a, const double* b_, double* ya, double* yb,   \
                                                const void* tables, int64_t step);                          \
  void zeb_dft_cmix_small_pair_##name##_bwd_##b(const double* a, const double* b_, double* ya, double* yb,   \
                                                const void* tables, int64_t step);
/* Plans over quad blocks past one sweep computed by one routine each in
 * the build with quad blocks (dft/passes/mixed_last.h): a name, then the
 * radices, first pass first. */
#define ZEB_CMIX_QUAD_PLANS(X, a) X(a, n1000, 8, 5, 5, 5) X(a, n1536, 8, 4, 4, 4, 3) X(a, n30000, 16, 5, 5, 5, 3, 5)
#define ZEB_CMIX_DECL_SMALL(b, name, ...)                                                              \
  void zeb_dft_cmix_small_##name##_fwd_##b(const double* in, double* out, const void* tables,         \
                                           int64_t step, void* work);                                  \
  void zeb_dft_cmix_small_##name##_bwd_##b(const double* in, double* out, const void* tables,         \
                                           int64_t step, void* work);                                  \
  int zeb_dft_cmix_small_##name##_list_is_##b(const int32_t* list);

#define ZEB_CMIX_DECL_FIRST(r, b)                                                                \
  void zeb_dft_cmix_first_r##r##_fwd_##b(const double*, int32_t, double*, int32_t, int32_t,     \
                                         const int32_t*);                                        \
  void zeb_dft_cmix_first_r##r##_bwd_##b(const double*, int32_t, double*, int32_t, int32_t,     \
                                         const int32_t*);                                        \
  void zeb_dft_csplit_first_r##r##_fwd_##b(const double*, const double*, int32_t, double*,      \
                                           int32_t, int32_t, const int32_t*);                    \
  void zeb_dft_csplit_first_r##r##_bwd_##b(const double*, const double*, int32_t, double*,      \
                                           int32_t, int32_t, const int32_t*);                    \
  void zeb_dft_csplit_first_quad_r##r##_fwd_##b(const double*, const double*, int32_t, double*, \
                                                int32_t, int32_t, const int32_t*);               \
  void zeb_dft_csplit_first_quad_r##r##_bwd_##b(const double*, const double*, int32_t, double*, \
                                                int32_t, int32_t, const int32_t*);
#define ZEB_CMIX_DECL_TWIDDLE(r, b)                                                                \
  void zeb_dft_cmix_twiddle_r##r##_fwd_##b(const double*, double*, int32_t, int32_t, const double*); \
  void zeb_dft_cmix_twiddle_r##r##_bwd_##b(const double*, double*, int32_t, int32_t, const double*); \
  void zeb_dft_csplit_last_r##r##_fwd_##b(const double*, double*, double*, int32_t, const double*);  \
  void zeb_dft_csplit_last_r##r##_bwd_##b(const double*, double*, double*, int32_t, const double*);
#define ZEB_CMIX_DECL_GENERIC(b)                                                                  \
  void zeb_dft_cmix_first_gen_fwd_##b(const double*, int32_t, double*, int32_t, int32_t,         \
                                      const void*, void*);                                        \
  void zeb_dft_cmix_first_gen_bwd_##b(const double*, int32_t, double*, int32_t, int32_t,         \
                                      const void*, void*);                                        \
  void zeb_dft_cmix_twiddle_gen_fwd_##b(const double*, double*, int32_t, int32_t, const void*,   \
                                        const double*, void*);                                    \
  void zeb_dft_cmix_twiddle_gen_bwd_##b(const double*, double*, int32_t, int32_t, const void*,   \
                                        const double*, void*);                                    \
  void zeb_dft_csplit_first_gen_fwd_##b(const double*, const double*, int32_t, double*, int32_t, \
                                        int32_t, const void*, void*);                             \
  void zeb_dft_csplit_first_gen_bwd_##b(const double*, const double*, int32_t, double*, int32_t, \
                                        int32_t, const void*, void*);                             \
  void zeb_dft_csplit_last_gen_fwd_##b(const double*, double*, double*, int32_t, int32_t,        \
                                       const void*, const double*, void*);                        \
  void zeb_dft_csplit_last_gen_bwd_##b(const double*, double*, double*, int32_t, int32_t,        \
                                       const void*, const double*, void*);
/* Radix-2 first passes: one member per direction, or (no direction) one for both. */
#define ZEB_CMIX_DECL_FIRST2_DIR(b)                                                               \
  void zeb_dft_cmix_first_r2_fwd_##b(const double*, int32_t, double*, int32_t, int32_t,          \
                                     const int32_t*);                                             \
  void zeb_dft_cmix_first_r2_bwd_##b(const double*, int32_t, double*, int32_t, int32_t,          \
                                     const int32_t*);                                             \
  void zeb_dft_csplit_first_r2_fwd_##b(const double*, const double*, int32_t, double*, int32_t,  \
                                       int32_t, const int32_t*);                                  \
  void zeb_dft_csplit_first_r2_bwd_##b(const double*, const double*, int32_t, double*, int32_t,  \
                                       int32_t, const int32_t*);

#define ZEB_CMIX_DECL_SIMD(b)                        \
  ZEB_CMIX_FIRST_RADICES_SIMD(ZEB_CMIX_DECL_FIRST, b) \
  ZEB_CMIX_TWIDDLE_RADICES_SIMD(ZEB_CMIX_DECL_TWIDDLE, b) ZEB_CMIX_DECL_GENERIC(b)

/* Declared for every build; dft/passes/passes_params.h says which exist. */
#define ZEB_CMIX_DECL_BUILD(b)                 \
  ZEB_CMIX_DECL_SIMD(b) ZEB_CMIX_DECL_FIRST2_DIR(b) \
  void zeb_dft_cmix_first_r2_##b(const double*, int32_t, double*, int32_t, int32_t, const int32_t*); \
  void zeb_dft_csplit_first_r2_##b(const double*, const double*, int32_t, double*, int32_t, int32_t, \
                                   const int32_t*);                                                   \
  /* (a, b, c, d) -> (a, c, b, d) over (n + 1) / 2 groups of four doubles. */                         \
  void zeb_dft_cmix_lane_swap_##b(double* data, int32_t n);
ZEB_FOR_EACH_BUILD(ZEB_CMIX_DECL_BUILD)
#define ZEB_CMIX_DECL_FIRST_BODY(r, b)                                                                     \
  void zeb_dft_cmix_first_r##r##_unaligned_fwd_##b(const double*, int32_t, double*, int32_t, int32_t,     \
                                                   const int32_t*);                                        \
  void zeb_dft_cmix_first_r##r##_unaligned_bwd_##b(const double*, int32_t, double*, int32_t, int32_t,     \
                                                   const int32_t*);
#define ZEB_CMIX_DECL_TWIDDLE_BODY_AL(r, al, b)                                                                 \
  void zeb_dft_cmix_twiddle_r##r##_##al##_fwd_##b(const double*, double*, int32_t, int32_t, const double*); \
  void zeb_dft_cmix_twiddle_r##r##_##al##_bwd_##b(const double*, double*, int32_t, int32_t, const double*);
#define ZEB_CMIX_DECL_TWIDDLE_BODY(r, b) \
  ZEB_CMIX_DECL_TWIDDLE_BODY_AL(r, aligned, b) ZEB_CMIX_DECL_TWIDDLE_BODY_AL(r, unaligned, b)
#define ZEB_CSPLIT_DECL_LAST_BODY_AL(r, al, b)                                                                \
  void zeb_dft_csplit_last_r##r##_##al##_fwd_##b(const double*, double*, double*, int32_t, const double*); \
  void zeb_dft_csplit_last_r##r##_##al##_bwd_##b(const double*, double*, double*, int32_t, const double*);
#define ZEB_CSPLIT_DECL_LAST_BODY(r, b) \
  ZEB_CSPLIT_DECL_LAST_BODY_AL(r, aligned, b) ZEB_CSPLIT_DECL_LAST_BODY_AL(r, unaligned, b)
#define ZEB_CMIX_DECL_BODY_BUILD(b)                                                             \
  ZEB_CMIX_FIRST_BODY_RADICES(ZEB_CMIX_DECL_FIRST_BODY, b)                                      \
  ZEB_CMIX_TWIDDLE_BODY_RADICES(ZEB_CMIX_DECL_TWIDDLE_BODY, b)                                  \
  ZEB_CSPLIT_LAST_BODY_RADICES(ZEB_CSPLIT_DECL_LAST_BODY, b)
ZEB_FOR_EACH_BUILD(ZEB_CMIX_DECL_BODY_BUILD)
#define ZEB_CMIX_DECL_SMALL_BUILD(b) \
  ZEB_CMIX_SMALL_PLANS_SIMD(ZEB_CMIX_DECL_SMALL, b) ZEB_CMIX_SMALL_PLANS_SSE2(ZEB_CMIX_DECL_SMALL, b)
ZEB_FOR_EACH_BUILD(ZEB_CMIX_DECL_SMALL_BUILD)
#define ZEB_CMIX_DECL_SMALL_PAIR_BUILD(b) ZEB_CMIX_SMALL_PAIR_PLANS(ZEB_CMIX_DECL_SMALL_PAIR, b)
ZEB_FOR_EACH_BUILD(ZEB_CMIX_DECL_SMALL_PAIR_BUILD)
#define ZEB_CMIX_DECL_TWO_BUILD(b) ZEB_CMIX_TWO_LEVEL_PAIRS_SSE2(ZEB_CMIX_DECL_TWO, b)
ZEB_FOR_EACH_BUILD(ZEB_CMIX_DECL_TWO_BUILD)

#ifdef __cplusplus
}
#endif

#endif
