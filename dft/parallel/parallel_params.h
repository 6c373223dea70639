/* The per-build parameters of the serial block operations and the parallel
 * drivers: which build's member serves each processor class and the members
 * reached through dispatch points (the maps and dispatch rows of the
 * family's algorithm list, algorithms.txt), and one record per build. */
#ifndef ZEB_DFT_PARALLEL_PARALLEL_PARAMS_H
#define ZEB_DFT_PARALLEL_PARALLEL_PARAMS_H

#include "dft/parallel/algorithm_list.h"

#ifdef __cplusplus

struct zeb_parallel_params {
  /* Batches of at most 16384 transforms of at most 32 points go in blocks of
   * 4 vectors (else always 8). */
  bool small_batch_blocks;
  /* Block exponent of the column pass of a 2-D plane (out of place: when
   * the output's first dimension has unit stride; 3 otherwise). */
  int column_exponent;
  /* The column body of a parallel 2-D transform takes blocks of 4 columns
   * when the leading length is a power of two and the whole array fits in
   * the last-level cache (else always 8). */
  bool cache_column_blocks;
  /* Contiguous rows of a 2-D slab are transformed where they lie only under
   * the cache and ordering rule (z_blocks.cpp; else always). */
  bool cache_direct_rows;
  /* The strided gather and scatter (z_strided.cpp): four strided doubles
   * per 32-byte store in the gather; 8 x 8 and 4 x 4 transpositions for
   * blocks of adjacent rows of unit row stride; aligned 16-byte accesses on
   * the contiguous side after its peel (else unaligned ones). */
  bool strided_wide_gather;
  bool strided_transposes;
  bool strided_aligned_pairs;
  /* The vector copy (z_vector_copy.cpp) moves an element as one 16-byte
   * access, else as two 8-byte words. */
  bool copy_vector_elements;
};

constexpr zeb_parallel_params zeb_parallel_params_sse2 = {
    .small_batch_blocks = true, .column_exponent = 2, .cache_column_blocks = true, .cache_direct_rows = true,
    .strided_wide_gather = false, .strided_transposes = false, .strided_aligned_pairs = true,
    .copy_vector_elements = false};
constexpr zeb_parallel_params zeb_parallel_params_sse3 = {
    .small_batch_blocks = true, .column_exponent = 2, .cache_column_blocks = true, .cache_direct_rows = true,
    .strided_wide_gather = false, .strided_transposes = false, .strided_aligned_pairs = false,
    .copy_vector_elements = false};
constexpr zeb_parallel_params zeb_parallel_params_ssse3 = zeb_parallel_params_sse3;
constexpr zeb_parallel_params zeb_parallel_params_sse42 = {
    .small_batch_blocks = true, .column_exponent = 2, .cache_column_blocks = true, .cache_direct_rows = true,
    .strided_wide_gather = false, .strided_transposes = false, .strided_aligned_pairs = false,
    .copy_vector_elements = true};
constexpr zeb_parallel_params zeb_parallel_params_avx = {
    .small_batch_blocks = false, .column_exponent = 3, .cache_column_blocks = false, .cache_direct_rows = false,
    .strided_wide_gather = false, .strided_transposes = false, .strided_aligned_pairs = false,
    .copy_vector_elements = true};
constexpr zeb_parallel_params zeb_parallel_params_avx2 = {
    .small_batch_blocks = false, .column_exponent = 3, .cache_column_blocks = false, .cache_direct_rows = false,
    .strided_wide_gather = true, .strided_transposes = true, .strided_aligned_pairs = false,
    .copy_vector_elements = true};

ZEB_BUILD_RECORD(kParallel, zeb_parallel_params, ZEB_PARALLEL_PARAMS_BUILDS)

#endif

#endif
