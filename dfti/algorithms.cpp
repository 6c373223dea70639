// The lookups in the families' registration tables.
#include "dfti/algorithms.h"

#include "dfti/family_list.h"

#define ZEB_DFT_FAMILY_DECLARE(f) extern "C" const zeb_dft_family zeb_dft_family_##f;
ZEB_FOR_EACH_FAMILY(ZEB_DFT_FAMILY_DECLARE)
#undef ZEB_DFT_FAMILY_DECLARE

namespace {

#define ZEB_DFT_FAMILY_ROW(f) &zeb_dft_family_##f,
const zeb_dft_family* const kFamilies[] = {ZEB_FOR_EACH_FAMILY(ZEB_DFT_FAMILY_ROW)};
#undef ZEB_DFT_FAMILY_ROW
constexpr int32_t kFamilyCount = static_cast<int32_t>(sizeof kFamilies / sizeof kFamilies[0]);

bool holds(const zeb_dft_algorithm& row, int32_t k, zeb_dft_kernel f) {
  if (row.kernel[k] == f) return true;
  const zeb_dft_kernel* table = row.table[k];
  if (table == nullptr) return false;
  for (int32_t i = 0; i < row.table_length; ++i)
    if (table[i] == f) return true;
  return false;
}

// The first row of the slot, in family order, for which match(row, k) holds
// at some class k.
template <class Match>
const zeb_dft_algorithm* find(int32_t slot, int32_t* cls, Match match) {
  for (const zeb_dft_family* family : kFamilies)
    for (int32_t i = 0; i < family->row_count; ++i) {
      const zeb_dft_algorithm& row = family->rows[i];
      if (row.slot != slot) continue;
      for (int32_t k = 0; k < ZEB_BUILD_COUNT; ++k)
        if (match(row, k)) {
          if (cls) *cls = k;
          return &row;
        }
    }
  return nullptr;
}

}  // namespace

extern "C" const zeb_dft_family* const* zeb_dft_families(int32_t* count) {
  *count = kFamilyCount;
  return kFamilies;
}

extern "C" const zeb_dft_algorithm* zeb_dft_find_candidate(int32_t slot, const zeb_dft_commit_candidate* c,
                                                           int32_t* cls) {
  if (c == nullptr) return nullptr;
  return find(slot, cls, [c](const zeb_dft_algorithm& row, int32_t k) { return row.candidate[k] == c; });
}

extern "C" const zeb_dft_algorithm* zeb_dft_find_kernel(int32_t slot, zeb_dft_kernel f, int32_t* cls) {
  if (f == nullptr) return nullptr;
  return find(slot, cls, [f](const zeb_dft_algorithm& row, int32_t k) { return holds(row, k, f); });
}

extern "C" const zeb_dft_algorithm* zeb_dft_find_entry(zeb_dft_compute_fn f, int32_t* cls) {
  if (f == nullptr) return nullptr;
  return find(ZEB_DFT_SLOT_CANDIDATE, cls, [f](const zeb_dft_algorithm& row, int32_t k) {
    const zeb_dft_compute_fn* entries = row.entries[k];
    for (int32_t i = 0; entries != nullptr && i < row.entry_count; ++i)
      if (entries[i] == f) return true;
    return false;
  });
}

extern "C" const zeb_dft_algorithm* zeb_dft_generic_row(int32_t domain) {
  return find(ZEB_DFT_SLOT_GENERIC, nullptr, [domain](const zeb_dft_algorithm& row, int32_t) {
    return row.domain == domain;
  });
}
