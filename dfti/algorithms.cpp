// The families' registration tables, and what a row holds.
#include "dfti/algorithms.h"

#include "dfti/family_list.h"

// Expands the family list twice, first to declare each family's table and then to collect their
// addresses in the same order. The three lookups share one scan over a row's classes and differ
// only in the test they hand it.
#define ZEB_DFT_FAMILY_DECLARE(f) extern "C" const zeb_dft_family zeb_dft_family_##f;
ZEB_FOR_EACH_FAMILY(ZEB_DFT_FAMILY_DECLARE)
#undef ZEB_DFT_FAMILY_DECLARE

namespace {

#define ZEB_DFT_FAMILY_ROW(f) &zeb_dft_family_##f,
const zeb_dft_family* const kFamilies[] = {ZEB_FOR_EACH_FAMILY(ZEB_DFT_FAMILY_ROW)};
#undef ZEB_DFT_FAMILY_ROW
constexpr int32_t kFamilyCount = static_cast<int32_t>(sizeof kFamilies / sizeof kFamilies[0]);

// The first class k at which holds(k) is true, or -1.
template <class Holds>
int32_t first_class(const zeb_dft_algorithm* row, const void* p, Holds holds) {
  // A null p must stop here: classes a row leaves out hold null and would compare equal to it.
  if (row == nullptr || p == nullptr) return -1;
  // Ascending order lets the lowest class win: with A, A, B in classes 0 to 2, A gives 0 and B
  // gives 2.
  for (int32_t k = 0; k < ZEB_BUILD_COUNT; ++k)
    if (holds(k)) return k;
  return -1;
}

}  // namespace

extern "C" const zeb_dft_family* const* zeb_dft_families(int32_t* count) {
  *count = kFamilyCount;
  return kFamilies;
}

extern "C" int32_t zeb_dft_row_class_of_candidate(const zeb_dft_algorithm* row, const zeb_dft_commit_candidate* c) {
  return first_class(row, c, [&](int32_t k) { return row->candidate[k] == c; });
}

extern "C" int32_t zeb_dft_row_class_of_kernel(const zeb_dft_algorithm* row, zeb_dft_kernel f) {
  return first_class(row, reinterpret_cast<const void*>(f), [&](int32_t k) {
    if (row->kernel[k] == f) return true;
    // table_length is one count for the whole row, so a class without a table is skipped by its
    // null pointer.
    for (int32_t i = 0; row->table[k] != nullptr && i < row->table_length; ++i)
      if (row->table[k][i] == f) return true;
    return false;
  });
}

extern "C" int32_t zeb_dft_row_class_of_entry(const zeb_dft_algorithm* row, zeb_dft_compute_fn f) {
  return first_class(row, reinterpret_cast<const void*>(f), [&](int32_t k) {
    for (int32_t i = 0; row->entries[k] != nullptr && i < row->entry_count; ++i)
      if (row->entries[k][i] == f) return true;
    return false;
  });
}
