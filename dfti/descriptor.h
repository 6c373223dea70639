/* The transform descriptor record and the small records around it: the
 * dimension and batch records, commit candidates, the method table and the
 * kernel signature.  Every layer of the library meets here; callers see the
 * descriptor only as the opaque handle of dfti.h. */
#ifndef ZEB_DFTI_DESCRIPTOR_H
#define ZEB_DFTI_DESCRIPTOR_H

#include <stdint.h>

#include "dfti/dfti.h"
#include "service/thread_platform.h"

#ifdef __cplusplus
extern "C" {
#endif

struct zeb_serv_threading_record;
struct zeb_dft_prim_spec;
struct zeb_dft_kamc_plan;
struct zeb_dft_big2f_plan_record;
struct zeb_dft_pow2par_twiddle_buffer;

/* The descriptor's magic value: the bytes "DFT" and a zero in memory. */
#define ZEB_DFT_MAGIC 0x544644u

/* A stride that was never given. */
#define ZEB_DFT_STRIDE_UNSET INT64_MIN

/* Answers that pass only between the commit loop, its candidates and the
 * two-factor planner. */
enum {
  ZEB_DFT_NOT_APPLICABLE = 100,
  ZEB_DFT_NOT_APPLICABLE_FIXED = 101,
  ZEB_DFT_TWO_FACTOR_IMPOSSIBLE = 102
};

/* Flag bits of dfti_descriptor.flags. */
enum {
  ZEB_DFT_FLAG_SINGLE_UNIT = 1u << 0,   /* one unit-stride transform on one thread */
  ZEB_DFT_FLAG_DIRECT_KERNEL = 1u << 2, /* compute calls the node kernel once, directly */
  ZEB_DFT_FLAG_TWO_FACTOR_SUB = 1u << 3,/* a sub-descriptor of a two-factor plan */
  ZEB_DFT_FLAG_LARGE_FOOTPRINT = 1u << 4/* the transform does not fit the cache */
};

/* One dimension {length, input stride, output stride}, or one batch entry
 * {number of transforms, input distance, output distance}; in elements. */
typedef struct zeb_dft_dim_triple {
  int64_t length;
  int64_t input_stride;
  int64_t output_stride;
} zeb_dft_dim_triple;

/* Entries innermost dimension first; the array belongs to the record. */
typedef struct zeb_dft_dims {
  int32_t count;
  zeb_dft_dim_triple* entries;
} zeb_dft_dims;
typedef zeb_dft_dims zeb_dft_batch;

/* The user-thread slot table: 2U + 1 words (count, identifiers, busy flags). */
typedef int64_t zeb_dft_user_thread_slots;

/* A 1-D kernel or codelet installed in a chain node: (input, output, node,
 * workspace) -> status.  Forward kernels apply the node's forward scale,
 * backward kernels the backward one. */
typedef int32_t (*zeb_dft_kernel)(void* input, void* output, dfti_descriptor* node, void* work);

/* A compute function: the descriptor and up to four data pointers, of which
 * the first data_argument_count are meaningful. */
typedef int32_t (*zeb_dft_compute_fn)(dfti_descriptor* d, void* p1, void* p2, void* p3, void* p4);

/* Pack and unpack wrappers of the conjugate-even formats: (input, output,
 * real plan object, workspace) -> plan-object status. */
typedef int32_t (*zeb_dft_real_wrapper)(void* input, void* output, struct zeb_dft_prim_spec* plan,
                                        void* work);

struct zeb_dft_algorithm;

/* A commit candidate.  try_commit answers 0 when it has taken the
 * descriptor, 100 or 101 when it does not apply, another status when it
 * applies but fails.  release (may be null) frees what it built; its answer
 * is ignored.  row is the registration row that lists it (dfti/algorithms.h),
 * null for one no family registered. */
typedef struct zeb_dft_commit_candidate {
  int32_t (*try_commit)(const struct zeb_dft_commit_candidate* self, dfti_descriptor* d);
  int32_t (*release)(const struct zeb_dft_commit_candidate* self, dfti_descriptor* d);
  const struct zeb_dft_algorithm* row;
} zeb_dft_commit_candidate;

/* A domain's ordered, null-terminated list of candidates. */
typedef const zeb_dft_commit_candidate* const zeb_dft_candidate_list[];

/* The descriptor's method table, one instance per build.  Arrays are in the
 * internal order (innermost dimension first); `which` is parameter 4
 * (forward scale) or 5 (backward scale). */
typedef struct zeb_dft_descriptor_methods {
  int32_t (*commit)(dfti_descriptor* d);
  int32_t (*refresh)(dfti_descriptor* d);
  int32_t (*get_input_strides)(dfti_descriptor* d, int64_t* offset_then_strides);
  int32_t (*get_output_strides)(dfti_descriptor* d, int64_t* offset_then_strides);
  int32_t (*set_input_strides)(dfti_descriptor* d, const int64_t* offset_then_strides);
  int32_t (*set_output_strides)(dfti_descriptor* d, const int64_t* offset_then_strides);
  int32_t (*get_lengths)(dfti_descriptor* d, int64_t* lengths);
  int32_t (*get_name)(dfti_descriptor* d, char* destination, int64_t n);
  int32_t (*set_name)(dfti_descriptor* d, const char* source, int64_t n, int32_t fill);
  int32_t (*get_scale)(dfti_descriptor* d, double* destination, int32_t which);
  int32_t (*set_scale)(dfti_descriptor* d, double value, int32_t which);
  int32_t (*copy)(dfti_descriptor* d, dfti_descriptor** destination);
  int32_t (*get_input_distance)(dfti_descriptor* d, int64_t* destination);
  int32_t (*get_output_distance)(dfti_descriptor* d, int64_t* destination);
  int32_t (*get_transform_count)(dfti_descriptor* d, int64_t* destination);
  int32_t (*set_input_distance)(dfti_descriptor* d, int64_t value);
  int32_t (*set_output_distance)(dfti_descriptor* d, int64_t value);
  int32_t (*set_transform_count)(dfti_descriptor* d, int64_t value);
  int32_t (*get_thread_limit)(dfti_descriptor* d, int64_t* destination);
  int32_t (*set_thread_limit)(dfti_descriptor* d, int64_t value);
} zeb_dft_descriptor_methods;

#define ZEB_DFT_NAME_LENGTH 10

/* A node whose whole transform is one call of its plan object's codelet or
 * kernel (power of two or mixed radix), made by the node kernels without the
 * plan: the codelet and its plan argument, or the kernel, its length and
 * tables (it works in the node's work area from its first 32-byte
 * boundary); and the codelet's own batch loop, when it has one (steps in
 * doubles, the output by streaming stores when stream is set). */
typedef struct zeb_dft_node_call {
  void (*codelet)(const double* in, double* out, const void* plan, void* work);
  void (*kernel)(const double* in, double* out, int64_t n, const void* tables, const int32_t* bitrev, void* work);
  const void* plan; /* the codelet's plan argument, or the kernel's tables */
  const int32_t* bitrev;
  int64_t n;
  void (*batch)(const double* in, double* out, int64_t count, int64_t in_step, int64_t out_step, int32_t stream);
} zeb_dft_node_call;

/* Which directions a committed layout serves, and out of place which
 * placements of the output array against the input array make their bytes
 * meet: those whose output pointer minus input pointer, in bytes, lies from
 * low[direction] up to low + span[direction] (in two's complement).  In
 * split storage the output's real and imaginary arrays may share bytes
 * only where their distance in bytes is at most parts_reach, the output
 * side's last byte less its first. */
typedef struct zeb_dft_layout_reach {
  uint64_t low[2], span[2]; /* forward, backward */
  uint64_t parts_reach;
  uint8_t split;   /* split storage: the output's two arrays are compared, in place too */
  uint8_t arrays;  /* arrays per side a compute compares: 0 (in place), 1, or 2 (split) */
  uint8_t same[2]; /* per direction: both sides name the same bytes, so one
                    * array for both is an in-place call */
  uint8_t refused; /* bit 0 forward, bit 1 backward: a layout that direction
                    * cannot compute */
} zeb_dft_layout_reach;

/* How the team that computes a committed descriptor is made. */
enum {
  ZEB_DFT_TEAM_CALLER = 0,     /* the calling thread alone */
  ZEB_DFT_TEAM_USER_SLOTS = 1, /* each of several caller threads alone, in its slot */
  ZEB_DFT_TEAM_LIBRARY = 2     /* a team of the threading layer */
};

/* The team a commit planned: as many members as count, made as kind says. */
typedef struct zeb_dft_plan_team {
  int32_t count;
  int32_t kind;
} zeb_dft_plan_team;

/* Which scale type of the plan objects the caller's pair of scales is,
 * compared exactly with 1/N and 1/sqrt(N) (N the first configured length):
 * the values are those of the scale argument plan objects take. */
enum {
  ZEB_DFT_SCALES_OTHER = 0,    /* none of them: no plan object applies these scales */
  ZEB_DFT_SCALES_FORWARD = 1,  /* forward 1/N, backward 1 */
  ZEB_DFT_SCALES_BACKWARD = 2, /* forward 1, backward 1/N */
  ZEB_DFT_SCALES_SQRT = 4,     /* both 1/sqrt(N) */
  ZEB_DFT_SCALES_NONE = 8      /* both 1 */
};

/* What a commit resolved for one node of the per-dimension chain, written
 * once by the commit and only read afterwards: by compute, by the plan text
 * and by the read-back.  The descriptor's other fields are the caller's
 * settings and the records commit derives its choices from.  Scales: the
 * caller's scales sit on one node of the chain (the scale node) and every
 * other node's are 1.0; the kernels of a node apply its own. */
typedef struct zeb_dft_plan {
  double forward_scale;
  double backward_scale;
  float forward_scale_single;  /* the scales rounded to single precision */
  float backward_scale_single;
  zeb_dft_plan_team team;      /* on the root */
  int64_t work_size;           /* bytes per call of the node's plan */
  int64_t thread_work_size;    /* on the root: workspace bytes of one thread or user-thread slot */
  /* The kernels compute calls: the node's pair, on the root the drivers of
   * a whole large transform (two-factor split or parallel power of two),
   * and a real node's pair; each with the registration row
   * (dfti/algorithms.h) that lists it, which the plan description reads.
   * Written through zeb_dft_plan_node, zeb_dft_plan_large and
   * zeb_dft_plan_real_node. */
  zeb_dft_kernel node_forward;
  zeb_dft_kernel node_backward;
  zeb_dft_kernel large_forward; /* on the root */
  zeb_dft_kernel large_backward;
  zeb_dft_kernel real_node_forward;
  zeb_dft_kernel real_node_backward;
  const struct zeb_dft_algorithm* node_row;
  const struct zeb_dft_algorithm* large_row; /* on the root */
  const struct zeb_dft_algorithm* real_row;
} zeb_dft_plan;

/* The writes of the plan's kernel slots, made only while a commit plans:
 * a pair with the row that lists it (a null row with a null pair empties
 * the large slots).  A step that chooses one direction passes the other
 * as the plan holds it. */
static inline void zeb_dft_plan_node(zeb_dft_plan* p, const struct zeb_dft_algorithm* row, zeb_dft_kernel forward,
                                     zeb_dft_kernel backward) {
  p->node_row = row;
  p->node_forward = forward;
  p->node_backward = backward;
}
static inline void zeb_dft_plan_large(zeb_dft_plan* p, const struct zeb_dft_algorithm* row, zeb_dft_kernel forward,
                                      zeb_dft_kernel backward) {
  p->large_row = row;
  p->large_forward = forward;
  p->large_backward = backward;
}
static inline void zeb_dft_plan_real_node(zeb_dft_plan* p, const struct zeb_dft_algorithm* row,
                                          zeb_dft_kernel forward, zeb_dft_kernel backward) {
  p->real_row = row;
  p->real_node_forward = forward;
  p->real_node_backward = backward;
}

/* The descriptor.  Fields marked (node) mean something on every node of the
 * per-dimension chain; the others only on the root. */
struct dfti_descriptor {
  zeb_dft_compute_fn compute_forward;  /* installed by the accepting candidate */
  zeb_dft_compute_fn compute_backward;
  const zeb_dft_commit_candidate* committed_candidate; /* whose candidate_state this is */
  void* candidate_state;
  const zeb_dft_commit_candidate* const* candidate_list;
  int32_t data_argument_count;
  uint8_t flags;
  uint32_t magic;
  int32_t commit_state; /* (node) DFTI_STATE_COMMITTED or DFTI_STATE_UNCOMMITTED */
  zeb_dft_dims dims;    /* as configured */
  zeb_dft_batch batch;
  int32_t rank;
  int32_t normalised_rank; /* (node) */
  zeb_dft_dims normalised_dims;
  zeb_dft_batch normalised_batch;
  void (*release)(dfti_descriptor* d);
  void (*destroy)(dfti_descriptor* d);
  const zeb_dft_descriptor_methods* methods;
  struct zeb_serv_threading_record* threading;
  char name[ZEB_DFT_NAME_LENGTH]; /* not terminated when all 10 are used */
  int32_t forward_domain;
  int32_t precision;
  int64_t transform_count;        /* (node) */
  int32_t complex_storage;        /* (node) */
  int32_t real_storage;           /* (node) */
  int32_t conjugate_even_storage; /* (node) */
  int32_t placement;              /* (node) */
  int32_t packing_format;         /* (node) */
  int64_t input_stride;           /* (node) */
  int64_t output_stride;          /* (node) */
  int32_t two_factor_select;      /* (node) */
  int32_t output_ordering;        /* (node) */
  int32_t reserved_19;            /* (node) */
  int64_t node_index;             /* (node) */
  int64_t length;                 /* (node) */
  int64_t half_length;            /* (node) N/2 + 1 on the root, N elsewhere */
  zeb_dft_plan plan;              /* (node) what the commit resolved */
  double forward_scale;
  double backward_scale;
  int64_t log2_length;            /* (node) */
  int64_t input_offset;
  int64_t output_offset;
  int64_t input_distance;         /* (node) */
  int64_t output_distance;        /* (node) */
  int32_t not_power_of_two;       /* (node) */
  int64_t input_product;          /* (node) */
  int64_t half_product;           /* (node) */
  dfti_descriptor* parent;        /* (node) */
  dfti_descriptor* next;          /* (node) owned by this node */
  zeb_dft_real_wrapper real_unpack;  /* (node) */
  zeb_dft_real_wrapper real_pack;    /* (node) */
  int64_t max_length;             /* (node) */
  struct zeb_dft_prim_spec* cplx_plan;   /* (node) kind 16 */
  struct zeb_dft_prim_spec* split_plan;  /* (node) kind 17 */
  struct zeb_dft_prim_spec* real_plan;   /* (node) kind 18 */
  struct zeb_dft_kamc_plan* general_plan;/* (node) the primitive's layout, tagged "KAMC" */
  zeb_dft_node_call node_call[2]; /* (node) forward, backward */
  void* workspace;
  struct zeb_dft_pow2par_twiddle_buffer* twiddle_buffer;
  int32_t user_threads;           /* (node) */
  int32_t thread_count;           /* the team the commit is working out (zeb_dft_commit_team) */
  int32_t thread_limit;
  int32_t real_direct_packed;     /* (node) */
  zeb_dft_user_thread_slots* user_thread_slots;
  struct zeb_dft_big2f_plan_record* hook_data;
  void (*hook_release)(dfti_descriptor* d);
  int32_t dynamic_at_commit;
  /* 1 while a compute call uses the per-thread scratch inside the twiddle
   * buffer (atomic exchange); a concurrent call takes scratch of its own. */
  int32_t twiddle_scratch_busy;
  /* 1 while a compute call holds the descriptor's shared scratch on a
   * descriptor declared for one user thread (zeb_dft_compute_claim): a
   * second, concurrent call is refused with 8. */
  int32_t compute_busy;
  zeb_dft_layout_reach layout_reach; /* set by every commit before its candidates */
  /* The registration row (dfti/algorithms.h) of the candidate the commit
   * loop saw accept, which the plan description reads. */
  const struct zeb_dft_algorithm* candidate_row;
};

/* What a call stores in a busy flag it holds: 1 + the fork count of its
 * process, so that in a forked child a flag that a thread the fork did not
 * copy held reads as free. */
static inline int32_t zeb_dft_busy_mark(void) { return 1 + (int32_t)zeb_serv_plat_forks(); }

/* Takes the descriptor's shared scratch for one compute call: 1 taken, 0
 * when another call holds it.  zeb_dft_compute_release gives it back. */
static inline int zeb_dft_compute_claim(dfti_descriptor* d) {
  const int32_t mark = zeb_dft_busy_mark();
  return __atomic_exchange_n(&d->compute_busy, mark, __ATOMIC_ACQUIRE) != mark;
}
static inline void zeb_dft_compute_release(dfti_descriptor* d) {
  __atomic_store_n(&d->compute_busy, 0, __ATOMIC_RELEASE);
}

/* The two-factor plan of a node, attached to its hook: read-only from the
 * end of the commit until its free function runs. */
struct zeb_dft_big2f_plan_record {
  int64_t n1;        /* column length, rows of the work matrix; n1 <= n2 */
  int64_t n2;        /* row length */
  int64_t column_ld; /* distance between column vectors of a column block */
  int64_t row_ld;    /* distance between rows of the work matrix */
  dfti_descriptor* column_desc;
  dfti_descriptor* row_desc; /* the column descriptor itself when n1 == n2 */
  void* chirp_table;         /* 4 mirror entries c[-4..-1], then c[0..n1+n2-1] */
  int32_t transpose_mode;    /* 0 buffered, 1 direct (no N-sized buffer) */
};

/* a * b in two's complement: strides and counts come from callers, and a
 * product that does not fit must not be undefined behaviour. */
static inline int64_t zeb_dft_mul_wrap(int64_t a, int64_t b) {
  return (int64_t)((uint64_t)a * (uint64_t)b);
}

/* In place the output of a complex transform, and the packed spectrum of a
 * real one (whose two sides both count doubles), lie where the input does:
 * the input offset, strides and distances serve both sides and the output
 * values set are not read. */
static inline int zeb_dft_output_is_input(const dfti_descriptor* d) {
  return d->placement == DFTI_IN_PLACE_MODE &&
         (d->forward_domain == DFTI_COMPLEX_DOMAIN || d->conjugate_even_storage == DFTI_COMPLEX_AS_REAL);
}

/* Dimension and batch records. */
int32_t zeb_dft_dims_init(zeb_dft_dims* record, int32_t n);
void zeb_dft_dims_release(zeb_dft_dims* record);
/* mode 0 copies each triple; mode 1 puts the input stride on both sides. */
int32_t zeb_dft_dims_copy(zeb_dft_dims* destination, const zeb_dft_dims* source, int32_t mode);
void zeb_dft_dims_drop_unit(zeb_dft_dims* record);
void zeb_dft_dims_merge(zeb_dft_dims* record);
void zeb_dft_dims_sort_by_input_stride(zeb_dft_dims* record);
/* 0 when both sides' extents (offset, strides x lengths, distances x counts,
 * in bytes of a complex double) fit a signed 64-bit integer, the input's
 * alone where the output is the input; 9 when a length alone does not, 3
 * when the layout does not. */
int32_t zeb_dft_layout_check(const dfti_descriptor* d);
/* 3 when the normalised records put two elements of a transform, or two
 * transforms, on one address of either side (a stride or distance of 0 where
 * the length or count is above 1), or when no direction can compute the
 * layout: two elements of its output on one address, or a position below
 * the start of an array.  Else 0, with layout_reach filled. */
int32_t zeb_dft_layout_distinct_check(dfti_descriptor* d);
/* After a successful commit: the compute function of a direction whose
 * layout was refused answers 3. */
void zeb_dft_layout_refuse_directions(dfti_descriptor* d);
/* 1 when an out-of-place call's input and output arrays (a against b, or
 * in split storage a, b against c, e) reach common bytes without being one
 * array laid out alike on both sides.  A subtraction and a comparison per
 * pair of arrays: it runs on every out-of-place call. */
static inline int zeb_dft_layout_pair_meets(const zeb_dft_layout_reach* r, int direction, const void* in,
                                            const void* out, int counterpart) {
  const uint64_t delta = (uint64_t)(uintptr_t)out - (uint64_t)(uintptr_t)in;
  if (delta == 0 && counterpart && r->same[direction]) return 0;
  return delta - r->low[direction] <= r->span[direction];
}
static inline int zeb_dft_layout_arrays_meet(const dfti_descriptor* d, int direction, const void* a, const void* b,
                                             const void* c, const void* e) {
  const zeb_dft_layout_reach* r = &d->layout_reach;
  if (r->arrays == 1) return zeb_dft_layout_pair_meets(r, direction, a, b, 1);
  return zeb_dft_layout_pair_meets(r, direction, a, c, 1) || zeb_dft_layout_pair_meets(r, direction, b, e, 1) ||
         zeb_dft_layout_pair_meets(r, direction, a, e, 0) || zeb_dft_layout_pair_meets(r, direction, b, c, 0);
}

/* 1 when the reaches of a split output's real and imaginary arrays (in
 * place, the arrays of both sides) share a byte: a subtraction and a
 * comparison.  Only then may their elements meet. */
static inline int zeb_dft_layout_parts_reaches_meet(const zeb_dft_layout_reach* r, const void* re, const void* im) {
  const uint64_t delta = (uint64_t)(uintptr_t)im - (uint64_t)(uintptr_t)re;
  return delta + r->parts_reach <= 2 * r->parts_reach;
}
/* 1 when those arrays put elements on one address, or on overlapping
 * bytes: a search over the committed steps. */
int zeb_dft_layout_parts_share(const dfti_descriptor* d, const void* re, const void* im);

/* The layout settings one descriptor hands another: a copy hands them to
 * its new descriptor, a plan step to each chain node's sub-descriptor. */
static inline void zeb_dft_copy_layout(dfti_descriptor* to, const dfti_descriptor* from) {
  to->transform_count = from->transform_count;
  to->input_offset = from->input_offset;
  to->output_offset = from->output_offset;
  to->input_distance = from->input_distance;
  to->output_distance = from->output_distance;
  to->complex_storage = from->complex_storage;
  to->real_storage = from->real_storage;
  to->conjugate_even_storage = from->conjugate_even_storage;
  to->placement = from->placement;
  to->packing_format = from->packing_format;
  to->two_factor_select = from->two_factor_select;
  to->output_ordering = from->output_ordering;
  to->reserved_19 = from->reserved_19;
}

/* What a plan step gives chain node `index` of the root before planning
 * it: the root's layout settings, domain and precision. */
static inline void zeb_dft_copy_node_settings(dfti_descriptor* node, const dfti_descriptor* root, int64_t index) {
  zeb_dft_copy_layout(node, root);
  node->forward_domain = root->forward_domain;
  node->precision = root->precision;
  node->node_index = index;
}

/* A node a plan step has planned: committed, with its work counted in the
 * root's share of the workspace per thread or user-thread slot. */
static inline void zeb_dft_plan_node_done(dfti_descriptor* root, dfti_descriptor* node) {
  if (node->plan.work_size > root->plan.thread_work_size) root->plan.thread_work_size = node->plan.work_size;
  node->commit_state = DFTI_STATE_COMMITTED;
}

/* Internal plan-object status to public status: 0 -> 0, -9 -> 1, else 7. */
int32_t zeb_dft_prim_status_to_dfti(int32_t status);

/* The commit pipeline (dfti/commit_steps.cpp).  The loop of method slot 0
 * normalises the dimension and batch records, then refreshes; the refresh
 * of slot 1 derives the planning fields and the thread count from the
 * normalised records as they stand and asks the candidates in order. */
int32_t zeb_dft_commit_loop(dfti_descriptor* d);
int32_t zeb_dft_commit_refresh(dfti_descriptor* d);
/* The generic commit steps and the per-dimension chain. */
int32_t zeb_dft_commit_par_z(dfti_descriptor* d);
int32_t zeb_dft_commit_par_d(dfti_descriptor* d);
int32_t zeb_dft_build_dim_chain(dfti_descriptor* d);
/* Writes what a commit that a candidate accepted resolved into the plan of
 * the root and of every chain node. */
void zeb_dft_plan_write(dfti_descriptor* root);
/* The team a commit works out, before it goes into the plan: the count the
 * commit offers its candidates and plan steps now (at least 1 from the
 * refresh on), and the bound one of them sets when it runs on fewer threads
 * (a bound of at least 1 below the count lowers it; a count below 1 becomes
 * 1).  Compute reads the plan's team alone.  The count is read inline: the
 * planners ask for it at every step, and a call would take each of them
 * back into the descriptor core. */
static inline int32_t zeb_dft_commit_team(const dfti_descriptor* d) { return d->thread_count; }
void zeb_dft_commit_team_bound(dfti_descriptor* d, int64_t most);
/* A limiter of a family's list: the most threads that pay for the
 * descriptor's work, 0 for no bound. */
typedef int32_t (*zeb_dft_thread_limiter)(dfti_descriptor* d);
/* The thread set-up of both domains' plan steps, once per commit before any
 * node is planned: for a single transform without large-transform drivers
 * one thread, or `team_form` where it is 2 or more (the team the family
 * asked the team service for, from zeb_dft_commit_team, for its team form
 * of the one-thread plan; 1 for none); otherwise with dynamic adjustment on
 * the team lowered by the family's null-terminated limiter list; and flag
 * bits 0 and 2 (one unit-stride transform on one thread or on the team form,
 * which one node kernel call computes where the family's one_call holds;
 * bit 2 only for one user thread).  The family builds its user-thread slot
 * table before.  Answers 0. */
int32_t zeb_dft_commit_threads(dfti_descriptor* d, int32_t dynamic, const zeb_dft_thread_limiter* limiters,
                               int32_t one_call, int64_t team_form);
/* The ZEB_DFT_SCALES_* kind of the descriptor's scales. */
int32_t zeb_dft_scale_kind(const dfti_descriptor* d);

/* The body of the free entry point. */
int64_t dfti_free_descriptor_body(dfti_descriptor** handle);

/* Stride and length arrays of set value and get value pass through a buffer
 * of this many values; higher ranks are refused. */
#define ZEB_DFT_MAX_ARRAY_RANK 7

/* The integer parameter body of set value. */
int64_t dfti_set_int_param(dfti_descriptor** handle, const int32_t* param, const int64_t* value);

#ifdef __cplusplus
}
#endif

#endif
