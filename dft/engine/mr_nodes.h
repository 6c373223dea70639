/* The kernel-object engine's node objects.  A plan is a tree of nodes in one
 * arena block; every node is one zeroed 256-byte piece that begins with its
 * class record and the plan arena, and everything a node builds (children,
 * tables, chain headers) is taken through that arena and given back by the
 * node's destroy slot.  Statuses: 0, 1 no memory, 3 null argument, 7 what the
 * engine cannot build or run.  Lengths, strides, distances, extents and
 * indices count complex doubles (16 bytes). */
#ifndef ZEB_DFT_ENGINE_MR_NODES_H
#define ZEB_DFT_ENGINE_MR_NODES_H

#include <stdint.h>

#include "dft/support/arena.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { ZEB_MR_PIECE = 256 };

/* One record per class and direction.  The slots take the node as void* and
 * cast inside, so every call goes through the slot's own type; the arena's
 * chain release reads the leading {size, destroy}. */
typedef struct zeb_dft_mr_class_record {
  zeb_dft_arena_class base;
  int64_t (*select)(void* node);
  int64_t (*commit)(void* node);
} zeb_dft_mr_class_record;

typedef struct zeb_dft_mr_angle_helper zeb_dft_mr_angle_helper;
/* The angle helper's classes: {32, destroy, method}; the loop form's method
 * takes the row, the row form's an ignored argument before it, so the
 * builder of each form calls its own member. */
typedef struct zeb_dft_mr_angle_class {
  zeb_dft_arena_class base;
  union {
    double (*loop)(const zeb_dft_mr_angle_helper* helper, int64_t v);
    double (*row)(const zeb_dft_mr_angle_helper* helper, int64_t ignored, int64_t v);
  } method;
} zeb_dft_mr_angle_class;

struct zeb_dft_mr_angle_helper {
  const zeb_dft_mr_angle_class* cls;
  zeb_dft_arena* arena;
  int64_t radix;
  int64_t n;
};

typedef struct zeb_dft_mr_ip_node zeb_dft_mr_ip_node;
typedef struct zeb_dft_mr_oop_node zeb_dft_mr_oop_node;
typedef struct zeb_dft_mr_tw_node zeb_dft_mr_tw_node;
typedef struct zeb_dft_mr_root_node zeb_dft_mr_root_node;

typedef int64_t (*zeb_dft_mr_ip_execute)(const zeb_dft_mr_ip_node* node, double* data, zeb_dft_arena* work,
                                         int64_t first, int64_t count);
typedef int64_t (*zeb_dft_mr_oop_execute)(const zeb_dft_mr_oop_node* node, double* out, const double* in,
                                          zeb_dft_arena* work, int64_t in_first, int64_t count, int64_t out_first);
typedef int64_t (*zeb_dft_mr_root_execute)(const zeb_dft_mr_root_node* root, double* data, int64_t parts,
                                           int64_t part_index, zeb_dft_arena* work);

/* The twiddle codelets' four call forms. */
typedef int64_t (*zeb_dft_mr_tw_oop_loop)(const zeb_dft_mr_tw_node* node, double* out, const double* in,
                                          zeb_dft_arena* work, int64_t in_index, int64_t out_index);
typedef int64_t (*zeb_dft_mr_tw_oop_row)(const zeb_dft_mr_tw_node* node, double* out, const double* in,
                                         zeb_dft_arena* work, int64_t in_index, int64_t count, int64_t out_index,
                                         int64_t row);
typedef int64_t (*zeb_dft_mr_tw_ip_loop)(const zeb_dft_mr_tw_node* node, double* data, zeb_dft_arena* work,
                                         int64_t index);
typedef int64_t (*zeb_dft_mr_tw_ip_row)(const zeb_dft_mr_tw_node* node, double* data, zeb_dft_arena* work,
                                        int64_t index, int64_t count, int64_t row);

struct zeb_dft_mr_root_node {
  const zeb_dft_mr_class_record* cls;
  zeb_dft_arena* arena;
  zeb_dft_arena_table* lists[4]; /* aligned regular, aligned last, unaligned regular, unaligned last */
  zeb_dft_arena_chain* chain;
  zeb_dft_mr_root_execute execute;
  int64_t strategy;
  int64_t distance;
  int64_t n;
  int64_t count;
  int64_t parts;
  int64_t stride;
  int64_t work_bytes; /* the work-size estimate: the most one execute call takes */
};

/* The decomposed nodes share their first five fields with each other. */
struct zeb_dft_mr_ip_node {
  const zeb_dft_mr_class_record* cls;
  zeb_dft_arena* arena;
  zeb_dft_arena_table* twiddle_children;
  zeb_dft_arena_table* sub_children;
  zeb_dft_arena_chain* chain;
  zeb_dft_mr_ip_execute execute;
  int64_t kernel;
  int64_t radix_single;
  int64_t radix_batch;
  int64_t n;
  int64_t extent;
  int64_t stride;
  int64_t distance;
  int64_t count;
};

struct zeb_dft_mr_oop_node {
  const zeb_dft_mr_class_record* cls;
  zeb_dft_arena* arena;
  zeb_dft_arena_table* twiddle_children;
  zeb_dft_arena_table* sub_children;
  zeb_dft_arena_chain* chain;
  zeb_dft_mr_oop_execute execute;
  int64_t kernel;
  int64_t radix_single;
  int64_t radix_batch;
  int64_t n;
  int64_t in_extent;
  int64_t in_stride;
  int64_t in_distance;
  int64_t count;
  int64_t out_extent;
  int64_t out_stride;
  int64_t out_distance;
};

/* The two placements share their first eleven words.  The in-place node
 * (96 bytes) ends there with its angle helper, in the word where the
 * out-of-place node (120 bytes) keeps its out extent; the latter's helper
 * follows its out fields. */
struct zeb_dft_mr_tw_node {
  const zeb_dft_mr_class_record* cls;
  zeb_dft_arena* arena;
  zeb_dft_arena_chain* chain;
  const double* table;
  union {
    zeb_dft_mr_tw_oop_loop oop_loop;
    zeb_dft_mr_tw_oop_row oop_row;
    zeb_dft_mr_tw_ip_loop ip_loop;
    zeb_dft_mr_tw_ip_row ip_row;
  } codelet;
  int64_t radix_index;
  int64_t radix;
  int64_t extent;
  int64_t element_stride;
  int64_t step;
  int64_t rows;
  union {
    const zeb_dft_mr_angle_helper* ip_helper;
    int64_t out_extent;
  };
  int64_t out_element_stride;
  int64_t out_step;
  const zeb_dft_mr_angle_helper* oop_helper;
};

/* Arena pieces: one zeroed 256-byte piece, or null when the block is full. */
void* zeb_dft_mr_take_piece(zeb_dft_arena* arena);
/* A node's containers, each in a piece of its own: an empty table or chain,
 * or null when the block is full. */
zeb_dft_arena_table* zeb_dft_mr_new_table(zeb_dft_arena* arena);
zeb_dft_arena_chain* zeb_dft_mr_new_chain(zeb_dft_arena* arena);
/* Gives back a table's entries and its piece; a null table is passed over. */
void zeb_dft_mr_release_table(zeb_dft_arena* arena, zeb_dft_arena_table* table);
/* Destroys and gives back everything a chain holds, then its headers and
 * its piece; a null chain is passed over. */
void zeb_dft_mr_release_chain(zeb_dft_arena* arena, zeb_dft_arena_chain* chain);
/* Puts a constructed child on its parent's chain, which destroys it with
 * the parent; when the chain cannot take it, destroys it and gives back its
 * piece at once.  0 or 7. */
int64_t zeb_dft_mr_adopt(zeb_dft_arena* arena, zeb_dft_arena_chain* chain, void* child);

/* --- decomposition choice ------------------------------------------------ */
int64_t zeb_dft_mr_length_is_direct(int64_t n);
/* 1 to 19 for radices 2 to 16, 20, 25, 32, 64; else 0.  Also the kernel
 * index of a codelet length. */
int64_t zeb_dft_mr_radix_index(int64_t r);
int64_t zeb_dft_mr_classify_ip(int64_t n, int64_t extent, int64_t stride, int64_t distance, int64_t count);
int64_t zeb_dft_mr_classify_oop(int64_t n, int64_t in_extent, int64_t in_stride, int64_t in_distance, int64_t count,
                                int64_t out_extent, int64_t out_stride, int64_t out_distance);
/* 0 with the radix written; 3, nothing written, when n has none. */
int64_t zeb_dft_mr_first_radix(int64_t* radix, int64_t n);
/* Whether every index first + t d + j s (t < count, j < n) of a batch lies in
 * a span of at most extent elements. */
int zeb_dft_mr_layout_fits(int64_t n, int64_t extent, int64_t stride, int64_t distance, int64_t count);

/* --- estimates ------------------------------------------------------------ */
int64_t zeb_dft_mr_estimate_strategy(int64_t n, int64_t distance, int64_t stride);
int64_t zeb_dft_mr_plan_size_estimate(int64_t* bytes, int64_t n, int64_t distance, int64_t stride, int64_t count,
                                      int64_t parts);
int64_t zeb_dft_mr_work_size_estimate(int64_t* bytes, int64_t n, int64_t distance, int64_t stride, int64_t count,
                                      int64_t parts);
int64_t zeb_dft_mr_direct_plan_bytes(int64_t* bytes, int64_t n);
int64_t zeb_dft_mr_direct_work_bytes(int64_t* bytes, int64_t n);
int64_t zeb_dft_mr_ip_node_plan_bytes(int64_t* bytes, int64_t n, int64_t extent, int64_t stride, int64_t distance,
                                      int64_t count);
int64_t zeb_dft_mr_ip_node_work_bytes(int64_t* bytes, int64_t n, int64_t extent, int64_t stride, int64_t distance,
                                      int64_t count);
int64_t zeb_dft_mr_oop_node_plan_bytes(int64_t* bytes, int64_t n, int64_t in_extent, int64_t in_stride,
                                       int64_t in_distance, int64_t count, int64_t out_extent, int64_t out_stride,
                                       int64_t out_distance);
int64_t zeb_dft_mr_oop_node_work_bytes(int64_t* bytes, int64_t n, int64_t in_extent, int64_t in_stride,
                                       int64_t in_distance, int64_t count, int64_t out_extent, int64_t out_stride,
                                       int64_t out_distance);
int64_t zeb_dft_mr_twiddle_bytes(int64_t* bytes, int64_t radix, int64_t rows);
/* The table alone: one copy rounded up to 256, doubled for the two-copy
 * radices; 0 for a radix index outside 1 to 19. */
int64_t zeb_dft_mr_table_bytes(int64_t radix_index, int64_t rows);
/* The root's shares and the extent of its children. */
void zeb_dft_mr_root_shape(int64_t n, int64_t distance, int64_t stride, int64_t count, int64_t parts,
                           int64_t* regular, int64_t* last, int64_t* extent);

/* --- root ------------------------------------------------------------------ */
extern const zeb_dft_mr_class_record zeb_dft_mr_root_class_fwd, zeb_dft_mr_root_class_bwd;
zeb_dft_mr_root_node* zeb_dft_mr_root_construct_fwd(void* memory, zeb_dft_arena* arena, int64_t n, int64_t distance,
                                                    int64_t stride, int64_t count, int64_t parts);
zeb_dft_mr_root_node* zeb_dft_mr_root_construct_bwd(void* memory, zeb_dft_arena* arena, int64_t n, int64_t distance,
                                                    int64_t stride, int64_t count, int64_t parts);
int64_t zeb_dft_mr_root_select_strategy(void* root);
int64_t zeb_dft_mr_root_commit_fwd(void* root);
int64_t zeb_dft_mr_root_commit_bwd(void* root);
void zeb_dft_mr_root_destroy(void* root);
int64_t zeb_dft_mr_root_execute_s9(const zeb_dft_mr_root_node* root, double* data, int64_t parts, int64_t part_index,
                                   zeb_dft_arena* work);

/* --- decomposed nodes ------------------------------------------------------ */
extern const zeb_dft_mr_class_record zeb_dft_mr_ip_a_class_fwd, zeb_dft_mr_ip_a_class_bwd, zeb_dft_mr_ip_b_class_fwd,
    zeb_dft_mr_ip_b_class_bwd, zeb_dft_mr_oop_a_class_fwd, zeb_dft_mr_oop_a_class_bwd, zeb_dft_mr_oop_b_class_fwd,
    zeb_dft_mr_oop_b_class_bwd;
#define ZEB_MR_DECLARE_IP(inst, dir)                                                                              \
  zeb_dft_mr_ip_node* zeb_dft_mr_ip_##inst##_construct_##dir(void* memory, zeb_dft_arena* arena, int64_t n,      \
                                                             int64_t extent, int64_t stride, int64_t distance,   \
                                                             int64_t count);                                     \
  int64_t zeb_dft_mr_ip_##inst##_select_##dir(void* node);                                                       \
  int64_t zeb_dft_mr_ip_##inst##_commit_##dir(void* node);                                                       \
  zeb_dft_mr_oop_node* zeb_dft_mr_oop_##inst##_construct_##dir(                                                  \
      void* memory, zeb_dft_arena* arena, int64_t n, int64_t in_extent, int64_t in_stride, int64_t in_distance, \
      int64_t count, int64_t out_extent, int64_t out_stride, int64_t out_distance);                             \
  int64_t zeb_dft_mr_oop_##inst##_select_##dir(void* node);                                                      \
  int64_t zeb_dft_mr_oop_##inst##_commit_##dir(void* node);
ZEB_MR_DECLARE_IP(a, fwd)
ZEB_MR_DECLARE_IP(a, bwd)
ZEB_MR_DECLARE_IP(b, fwd)
ZEB_MR_DECLARE_IP(b, bwd)
#undef ZEB_MR_DECLARE_IP
void zeb_dft_mr_node_destroy(void* node);
int64_t zeb_dft_mr_ip_execute_single(const zeb_dft_mr_ip_node* node, double* data, zeb_dft_arena* work, int64_t first,
                                     int64_t count);
int64_t zeb_dft_mr_ip_execute_batch(const zeb_dft_mr_ip_node* node, double* data, zeb_dft_arena* work, int64_t first,
                                    int64_t count);
int64_t zeb_dft_mr_oop_execute_single(const zeb_dft_mr_oop_node* node, double* out, const double* in,
                                      zeb_dft_arena* work, int64_t in_first, int64_t count, int64_t out_first);
int64_t zeb_dft_mr_oop_execute_batch(const zeb_dft_mr_oop_node* node, double* out, const double* in,
                                     zeb_dft_arena* work, int64_t in_first, int64_t count, int64_t out_first);

/* --- twiddle nodes and angle helpers ---------------------------------------- */
extern const zeb_dft_mr_angle_class zeb_dft_mr_angle_loop_class, zeb_dft_mr_angle_row_class;
double zeb_dft_mr_angle_fraction(const zeb_dft_mr_angle_helper* helper, int64_t v);
double zeb_dft_mr_angle_fraction_row(const zeb_dft_mr_angle_helper* helper, int64_t ignored, int64_t v);
void zeb_dft_mr_angle_helper_destroy(void* helper);
void zeb_dft_mr_twiddle_node_destroy(void* node);
/* The eight twiddle classes, placement, form and instance, each with a
 * builder of its own name per direction; the builders of a direction write
 * the same bytes, each reading the helper where its placement keeps it. */
#define ZEB_MR_TW_INSTANCES(X) \
  X(ip, loop, a)               \
  X(ip, row, a)                \
  X(ip, loop, b)               \
  X(ip, row, b)                \
  X(oop, loop, a)              \
  X(oop, row, a)               \
  X(oop, loop, b)              \
  X(oop, row, b)
#define ZEB_MR_DECLARE_BUILDERS(place, form, inst)                                  \
  int64_t zeb_dft_mr_tw_##place##_##form##_##inst##_build_fwd(zeb_dft_mr_tw_node* node); \
  int64_t zeb_dft_mr_tw_##place##_##form##_##inst##_build_bwd(zeb_dft_mr_tw_node* node);
ZEB_MR_TW_INSTANCES(ZEB_MR_DECLARE_BUILDERS)
#undef ZEB_MR_DECLARE_BUILDERS
/* The twiddle classes: [placement ip/oop][form loop/row][instance a/b]. */
extern const zeb_dft_mr_class_record zeb_dft_mr_tw_classes_fwd[2][2][2], zeb_dft_mr_tw_classes_bwd[2][2][2];
/* The selects of the eight families, per direction: the node's radix index
 * and, for a radix of the 19, the family's member of that radix; 7 and the
 * codelet left alone for any other radix. */
#define ZEB_MR_DECLARE_SELECTS(place, form, inst)                                     \
  int64_t zeb_dft_mr_tw_##place##_##form##_##inst##_select_fwd(zeb_dft_mr_tw_node* node); \
  int64_t zeb_dft_mr_tw_##place##_##form##_##inst##_select_bwd(zeb_dft_mr_tw_node* node);
ZEB_MR_TW_INSTANCES(ZEB_MR_DECLARE_SELECTS)
#undef ZEB_MR_DECLARE_SELECTS

/* --- twiddle codelets: [direction][instance a/b][radix index], index 0 unused */
extern const zeb_dft_mr_tw_ip_loop zeb_dft_mr_tw_ip_loop_members[2][2][20];
extern const zeb_dft_mr_tw_ip_row zeb_dft_mr_tw_ip_row_members[2][2][20];
extern const zeb_dft_mr_tw_oop_loop zeb_dft_mr_tw_oop_loop_members[2][2][20];
extern const zeb_dft_mr_tw_oop_row zeb_dft_mr_tw_oop_row_members[2][2][20];

/* --- no-twiddle codelets: [direction][kernel index], index 0 unused -------- */
extern const zeb_dft_mr_ip_execute zeb_dft_mr_notw_ip_a_table[2][20], zeb_dft_mr_notw_ip_b_table[2][20];
extern const zeb_dft_mr_oop_execute zeb_dft_mr_notw_oop_a_table[2][20], zeb_dft_mr_notw_oop_b_table[2][20];

/* --- alternative roots ---------------------------------------------------- */
/* The out-of-place root: the in-place root's first seven fields, then both
 * sides' values.  Destroyed by zeb_dft_mr_root_destroy. */
typedef struct zeb_dft_mr_oop_root_node zeb_dft_mr_oop_root_node;
typedef int64_t (*zeb_dft_mr_oop_root_execute)(const zeb_dft_mr_oop_root_node* root, double* out, const double* in,
                                               int64_t parts, int64_t part_index, zeb_dft_arena* work);
struct zeb_dft_mr_oop_root_node {
  const zeb_dft_mr_class_record* cls;
  zeb_dft_arena* arena;
  zeb_dft_arena_table* lists[4]; /* aligned regular, aligned last, unaligned regular, unaligned last */
  zeb_dft_arena_chain* chain;
  zeb_dft_mr_oop_root_execute execute;
  int64_t strategy;
  int64_t out_distance;
  int64_t out_stride;
  int64_t n;
  int64_t count;
  int64_t parts;
  int64_t in_distance;
  int64_t in_stride;
};

/* The single-call nodes: the whole batch in one call, one child for aligned
 * data and one for the rest, in the decomposed nodes' container fields, so
 * zeb_dft_mr_node_destroy releases them. */
typedef struct zeb_dft_mr_single_ip_node zeb_dft_mr_single_ip_node;
typedef struct zeb_dft_mr_single_oop_node zeb_dft_mr_single_oop_node;
struct zeb_dft_mr_single_ip_node {
  const zeb_dft_mr_class_record* cls;
  zeb_dft_arena* arena;
  zeb_dft_arena_table* unaligned;
  zeb_dft_arena_table* aligned;
  zeb_dft_arena_chain* chain;
  int64_t (*execute)(const zeb_dft_mr_single_ip_node* node, double* data, zeb_dft_arena* work);
  int64_t mode;
  int64_t distance;
  int64_t n;
  int64_t count;
  int64_t stride;
};
struct zeb_dft_mr_single_oop_node {
  const zeb_dft_mr_class_record* cls;
  zeb_dft_arena* arena;
  zeb_dft_arena_table* unaligned;
  zeb_dft_arena_table* aligned;
  zeb_dft_arena_chain* chain;
  int64_t (*execute)(const zeb_dft_mr_single_oop_node* node, double* out, const double* in, zeb_dft_arena* work);
  int64_t mode;
  int64_t out_distance;
  int64_t out_stride;
  int64_t n;
  int64_t count;
  int64_t in_distance;
  int64_t in_stride;
};

extern const zeb_dft_mr_class_record zeb_dft_mr_oop_root_class_fwd, zeb_dft_mr_oop_root_class_bwd,
    zeb_dft_mr_single_ip_class_fwd, zeb_dft_mr_single_ip_class_bwd, zeb_dft_mr_single_oop_class_fwd,
    zeb_dft_mr_single_oop_class_bwd;
/* Constructors: the node in a 256-byte piece with its empty containers, or
 * null when memory is null or the arena is full. */
#define ZEB_MR_DECLARE_ALT(dir)                                                                                   \
  zeb_dft_mr_oop_root_node* zeb_dft_mr_oop_root_construct_##dir(void* memory, zeb_dft_arena* arena, int64_t n,   \
                                                                int64_t in_distance, int64_t in_stride,           \
                                                                int64_t out_distance, int64_t out_stride,         \
                                                                int64_t count, int64_t parts);                    \
  zeb_dft_mr_single_ip_node* zeb_dft_mr_single_ip_construct_##dir(void* memory, zeb_dft_arena* arena, int64_t n, \
                                                                  int64_t distance, int64_t stride,               \
                                                                  int64_t count);                                 \
  zeb_dft_mr_single_oop_node* zeb_dft_mr_single_oop_construct_##dir(                                             \
      void* memory, zeb_dft_arena* arena, int64_t n, int64_t in_distance, int64_t in_stride, int64_t out_distance, \
      int64_t out_stride, int64_t count);                                                                         \
  int64_t zeb_dft_mr_oop_root_commit_##dir(void* root);                                                           \
  int64_t zeb_dft_mr_single_ip_commit_##dir(void* node);                                                          \
  int64_t zeb_dft_mr_single_oop_commit_##dir(void* node);
ZEB_MR_DECLARE_ALT(fwd)
ZEB_MR_DECLARE_ALT(bwd)
#undef ZEB_MR_DECLARE_ALT
int64_t zeb_dft_mr_oop_root_select_strategy(void* root);
int64_t zeb_dft_mr_single_ip_select(void* node);
int64_t zeb_dft_mr_single_oop_select(void* node);
int64_t zeb_dft_mr_oop_root_execute_s9(const zeb_dft_mr_oop_root_node* root, double* out, const double* in,
                                       int64_t parts, int64_t part_index, zeb_dft_arena* work);
int64_t zeb_dft_mr_oop_root_execute_s36(const zeb_dft_mr_oop_root_node* root, double* out, const double* in,
                                        int64_t parts, int64_t part_index, zeb_dft_arena* work);
int64_t zeb_dft_mr_oop_root_execute_s78(const zeb_dft_mr_oop_root_node* root, double* out, const double* in,
                                        int64_t parts, int64_t part_index, zeb_dft_arena* work);
int64_t zeb_dft_mr_oop_root_execute_s1245(const zeb_dft_mr_oop_root_node* root, double* out, const double* in,
                                          int64_t parts, int64_t part_index, zeb_dft_arena* work);
int64_t zeb_dft_mr_single_ip_execute_a(const zeb_dft_mr_single_ip_node* node, double* data, zeb_dft_arena* work);
int64_t zeb_dft_mr_single_ip_execute_b(const zeb_dft_mr_single_ip_node* node, double* data, zeb_dft_arena* work);
int64_t zeb_dft_mr_single_oop_execute_a(const zeb_dft_mr_single_oop_node* node, double* out, const double* in,
                                        zeb_dft_arena* work);
int64_t zeb_dft_mr_single_oop_execute_b(const zeb_dft_mr_single_oop_node* node, double* out, const double* in,
                                        zeb_dft_arena* work);

#ifdef __cplusplus
}
#endif

#endif
