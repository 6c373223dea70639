/* Registration tables: what each family can install in a descriptor.  A
 * family (dft/<family>/) holds one table, a row per algorithm, and lists it
 * with zeb_family_table() in its CMakeLists; the build hands dfti the list of
 * tables (family_list.h in the build tree), so that the descriptor core
 * reaches the families above it only through their rows.
 *
 * A row holds, per processor class, the pointer it installs (a commit
 * candidate's record, or the forward kernels it puts in a descriptor slot)
 * and the suffix of the build whose member that is, and a describe that
 * prints the sub-plan the row owns.  The commit records in the descriptor
 * the row of what it installs (a candidate's record names its row, and the
 * code that fills a kernel slot writes the row beside it), so a plan
 * description walks from those rows and names what runs: a pointer its
 * recorded row does not hold is printed as unregistered. */
#ifndef ZEB_DFTI_ALGORITHMS_H
#define ZEB_DFTI_ALGORITHMS_H

#include "dfti/descriptor.h"
#include "dfti/plan_text.h"
#include "service/build/build_map.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Where a row's pointers sit. */
enum {
  ZEB_DFT_SLOT_CANDIDATE = 1,  /* d->committed_candidate, with candidate_state */
  ZEB_DFT_SLOT_GENERIC = 2,    /* the commit that records no candidate, of one domain */
  ZEB_DFT_SLOT_NODE_PLANS = 3, /* node->committed_candidate: plans a chain node keeps beside its kernels */
  ZEB_DFT_SLOT_LARGE = 4,      /* node->plan.large_forward: drivers of the whole transform */
  ZEB_DFT_SLOT_NODE = 5,       /* node->plan.node_forward */
  ZEB_DFT_SLOT_REAL = 6,       /* node->plan.real_node_forward */
  ZEB_DFT_SLOT_ENTRY = 7       /* d->compute_forward, of a candidate that keeps no state */
};

typedef struct zeb_dft_algorithm zeb_dft_algorithm;

/* Appends the sub-plan that row owns in descriptor d, the row recorded for
 * d's pointer, which holds it first at class cls. */
typedef void (*zeb_dft_describe_fn)(const zeb_dft_algorithm* row, int32_t cls, const dfti_descriptor* d,
                                    zeb_dft_text* text);

/* Internal to the C++ sources: the fields a row leaves out are empty. */
struct zeb_dft_algorithm {
  const char* name = nullptr;
  int32_t slot = 0;
  /* ZEB_DFT_SLOT_GENERIC rows: the forward domain they describe. */
  int32_t domain = 0;
  /* The candidate runs on the calling thread whatever count the commit loop set. */
  int32_t serial = 0;
  /* Per class, null where the class has none: the candidate record, or the
   * forward kernel, or a table of table_length forward kernels. */
  const zeb_dft_commit_candidate* candidate[ZEB_BUILD_COUNT] = {};
  zeb_dft_kernel kernel[ZEB_BUILD_COUNT] = {};
  const zeb_dft_kernel* table[ZEB_BUILD_COUNT] = {};
  int32_t table_length = 0;
  /* The suffix of the build whose member serves each class. */
  const char* build[ZEB_BUILD_COUNT] = {};
  /* Candidates that keep no state: per class, a table of entry_count
   * forward compute entries, one of which the candidate installs. */
  const zeb_dft_compute_fn* entries[ZEB_BUILD_COUNT] = {};
  int32_t entry_count = 0;
  zeb_dft_describe_fn describe = nullptr;
};

/* A family's rows, each a named object that the family's code can record. */
typedef struct zeb_dft_family {
  const char* name;
  const zeb_dft_algorithm* const* rows;
  int32_t row_count;
} zeb_dft_family;

/* The families' tables in layer order, and their number. */
const zeb_dft_family* const* zeb_dft_families(int32_t* count);

/* The first class at which row holds p (-1 for none): candidate for the
 * candidate slots, kernel for the others, a forward compute entry for the
 * entries of a candidate that keeps no state.  Null rows hold nothing. */
int32_t zeb_dft_row_class_of_candidate(const zeb_dft_algorithm* row, const zeb_dft_commit_candidate* candidate);
int32_t zeb_dft_row_class_of_kernel(const zeb_dft_algorithm* row, zeb_dft_kernel kernel);
int32_t zeb_dft_row_class_of_entry(const zeb_dft_algorithm* row, zeb_dft_compute_fn f);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
/* A row the family's code records: declared where that code sees it (the
 * family's generated algorithm_list.h), defined constant in the table. */
#define ZEB_DFT_ROW(id) extern "C" constexpr zeb_dft_algorithm id

/* The family's table, zeb_dft_family_<family>, over its array of rows. */
#define ZEB_DFT_FAMILY(family, rows)                                 \
  extern "C" const zeb_dft_family zeb_dft_family_##family = {#family, rows, \
                                                             static_cast<int32_t>(sizeof rows / sizeof rows[0])};

#endif

#endif
