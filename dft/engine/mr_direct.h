/* The direct-kernel node: a leaf that transforms a batch of one of the 45
 * direct lengths with one straight-line kernel, in the strided layout
 * (transforms adjacent, elements a step apart) or the contiguous one
 * (elements adjacent, transforms a step apart).  Steps, extents and indices
 * count complex doubles. */
#ifndef ZEB_DFT_ENGINE_MR_DIRECT_H
#define ZEB_DFT_ENGINE_MR_DIRECT_H

#include <stdint.h>

#include "dft/engine/mr_nodes.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zeb_dft_mr_direct_node zeb_dft_mr_direct_node;

/* (node, out, in, work, in_first, count, out_first): every input of a
 * transform is read before its first output is written, so out may be in;
 * the kernels read only the node's two steps and always answer 0. */
typedef int64_t (*zeb_dft_mr_direct_kernel)(const zeb_dft_mr_direct_node* node, double* out, const double* in,
                                            zeb_dft_arena* work, int64_t in_first, int64_t count, int64_t out_first);

struct zeb_dft_mr_direct_node {
  const zeb_dft_mr_class_record* cls;
  zeb_dft_arena* arena;
  zeb_dft_arena_chain* chain; /* empty; kept for the arena's release walk */
  zeb_dft_mr_direct_kernel kernel;
  int64_t length_index;
  int64_t n;
  int64_t in_extent;
  int64_t in_step;
  int64_t out_extent;
  int64_t out_step;
};

/* 1 to 45 by the position of n among the direct lengths, else 0. */
int64_t zeb_dft_mr_direct_length_index(int64_t n);

extern const zeb_dft_mr_class_record zeb_dft_mr_direct_strided_class_fwd, zeb_dft_mr_direct_strided_class_bwd,
    zeb_dft_mr_direct_contig_class_fwd, zeb_dft_mr_direct_contig_class_bwd;

#define ZEB_MR_DECLARE_DIRECT(layout, dir)                                                                     \
  zeb_dft_mr_direct_node* zeb_dft_mr_direct_##layout##_construct_##dir(void* memory, zeb_dft_arena* arena,    \
                                                                       int64_t n, int64_t in_extent,          \
                                                                       int64_t in_step, int64_t out_extent,   \
                                                                       int64_t out_step);                     \
  int64_t zeb_dft_mr_direct_##layout##_select_##dir(void* node);
ZEB_MR_DECLARE_DIRECT(strided, fwd)
ZEB_MR_DECLARE_DIRECT(strided, bwd)
ZEB_MR_DECLARE_DIRECT(contig, fwd)
ZEB_MR_DECLARE_DIRECT(contig, bwd)
#undef ZEB_MR_DECLARE_DIRECT
int64_t zeb_dft_mr_direct_check_index(void* node);
void zeb_dft_mr_direct_destroy(void* node);

/* The generated kernels by length index (entry 0 null); the 2-point kernel
 * of a layout stands in both directions' tables. */
extern const zeb_dft_mr_direct_kernel zeb_dft_mr_direct_strided_table_fwd[46], zeb_dft_mr_direct_strided_table_bwd[46],
    zeb_dft_mr_direct_contig_table_fwd[46], zeb_dft_mr_direct_contig_table_bwd[46];

/* The root execute functions of the direct strategies: 1, 2, 4, 5 run both
 * aligned parts through direct children, 3 and 6 the regular parts, 7 and
 * 8 the last part; unaligned data go through the decomposed children. */
int64_t zeb_dft_mr_root_execute_s1245(const zeb_dft_mr_root_node* root, double* data, int64_t parts,
                                      int64_t part_index, zeb_dft_arena* work);
int64_t zeb_dft_mr_root_execute_s36(const zeb_dft_mr_root_node* root, double* data, int64_t parts,
                                    int64_t part_index, zeb_dft_arena* work);
int64_t zeb_dft_mr_root_execute_s78(const zeb_dft_mr_root_node* root, double* data, int64_t parts,
                                    int64_t part_index, zeb_dft_arena* work);

#ifdef __cplusplus
}
#endif

#endif
