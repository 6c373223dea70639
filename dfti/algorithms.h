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
  ZEB_DFT_SLOT_LARGE = 4,      /* node->large_forward: drivers of the whole transform */
  ZEB_DFT_SLOT_NODE = 5,       /* node->node_forward */
  ZEB_DFT_SLOT_REAL = 6,       /* node->real_node_forward */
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
  /* The candidate joins its class's candidate list, which the family makes
   * from its rows in their order. */
  int32_t listed = 0;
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

/* The map in which every class is served by the one baseline instance (a
 * map holds one entry per class: a list of another length does not expand). */
#define ZEB_BASELINE_EVERYWHERE baseline, baseline, baseline, baseline, baseline, baseline

/* Row fields from a map (service/build/build_map.h): the members serving each
 * class, and their builds. */
#define ZEB_DFT_ROW_CANDIDATES(name, ...)                                  \
  .candidate = {ZEB_FOR_EACH_CLASS(ZEB_MAP_ADDRESS, name, __VA_ARGS__)}, \
  .build = {ZEB_FOR_EACH_CLASS(ZEB_MAP_BUILD_NAME, __VA_ARGS__)}
#define ZEB_DFT_ROW_KERNELS(name, ...)                                  \
  .kernel = {ZEB_FOR_EACH_CLASS(ZEB_MAP_ADDRESS, name, __VA_ARGS__)}, \
  .build = {ZEB_FOR_EACH_CLASS(ZEB_MAP_BUILD_NAME, __VA_ARGS__)}
/* A table row: name##_<suffix> is an array of forward kernels. */
#define ZEB_DFT_TABLE_ENTRY_(k, name, ...) \
  ZEB_IF_NONE(ZEB_MAP_ENTRY(k, __VA_ARGS__), nullptr, ZEB_MAP_MEMBER(k, name, __VA_ARGS__)),
#define ZEB_DFT_ROW_TABLES(name, length, ...)                                  \
  .table = {ZEB_FOR_EACH_CLASS(ZEB_DFT_TABLE_ENTRY_, name, __VA_ARGS__)}, \
  .table_length = (length), .build = {ZEB_FOR_EACH_CLASS(ZEB_MAP_BUILD_NAME, __VA_ARGS__)}

/* The entries of a candidate row: name##_<suffix> is an array of count
 * forward compute entries (after ZEB_DFT_ROW_CANDIDATES, which names the
 * builds). */
#define ZEB_DFT_ENTRY_TABLE_(k, name, ...) \
  ZEB_IF_NONE(ZEB_MAP_ENTRY(k, __VA_ARGS__), nullptr, ZEB_MAP_MEMBER(k, name, __VA_ARGS__)),
#define ZEB_DFT_ROW_ENTRIES(name, count, ...) \
  .entries = {ZEB_FOR_EACH_CLASS(ZEB_DFT_ENTRY_TABLE_, name, __VA_ARGS__)}, .entry_count = (count)

#ifdef __cplusplus
/* A row the family's code records: declared where that code sees it, defined
 * (constant, so that the candidate lists can be read from it) in the table. */
#define ZEB_DFT_ROW(id) extern "C" constexpr zeb_dft_algorithm id

/* The family's table, zeb_dft_family_<family>, over its array of rows. */
#define ZEB_DFT_FAMILY(family, rows)                                 \
  extern "C" const zeb_dft_family zeb_dft_family_##family = {#family, rows, \
                                                             static_cast<int32_t>(sizeof rows / sizeof rows[0])};

/* A family's candidate list for class k, made from its rows at compile
 * time: the listed rows' candidates of class k in row order, then nulls.
 * A row serves class k where its map names a build for it: the member's
 * address itself is no constant to test in a build whose symbols may be
 * interposed (a shared library with default visibility).
 * ZEB_DFT_LIST_ENTRIES spells its entries out to initialize the exported
 * null-terminated list. */
#define ZEB_DFT_LIST_CAPACITY 12
struct zeb_dft_candidate_order {
  const zeb_dft_commit_candidate* entry[ZEB_DFT_LIST_CAPACITY];
};
template <int RowCount>
constexpr zeb_dft_candidate_order zeb_dft_candidate_list_of(const zeb_dft_algorithm* const (&rows)[RowCount], int k) {
  zeb_dft_candidate_order list{};
  int n = 0;
  for (int i = 0; i < RowCount; ++i)
    if (rows[i]->listed && rows[i]->build[k] != nullptr) list.entry[n++] = rows[i]->candidate[k];
  /* the last entry stays null: the list is terminated */
  return n < ZEB_DFT_LIST_CAPACITY ? list : throw "more listed candidates than a list holds";
}
/* Defines name_<suffix>, the candidate list of every build, from rows. */
#define ZEB_DFT_CANDIDATE_LIST_(k, rows, name)                                                                 \
  constexpr zeb_dft_candidate_order name##_order_##k = zeb_dft_candidate_list_of(rows, k);                    \
  extern "C" const zeb_dft_commit_candidate* const ZEB_MAP_MEMBER(k, name, ZEB_BUILD_SUFFIXES)[] =             \
      ZEB_DFT_LIST_ENTRIES(name##_order_##k);
#define ZEB_DFT_CANDIDATE_LISTS(rows, name) ZEB_FOR_EACH_CLASS(ZEB_DFT_CANDIDATE_LIST_, rows, name)
#define ZEB_DFT_LIST_ENTRIES(l)                                                                          \
  {(l).entry[0], (l).entry[1], (l).entry[2], (l).entry[3], (l).entry[4],  (l).entry[5],                 \
   (l).entry[6], (l).entry[7], (l).entry[8], (l).entry[9], (l).entry[10], (l).entry[11]}
#endif

#endif
