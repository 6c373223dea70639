// Dimension and batch records: a count and an array of triples, innermost
// entry first.  Only initialise and copy allocate.
#include "dfti/descriptor.h"
#include "service/service.h"

extern "C" int32_t zeb_dft_dims_init(zeb_dft_dims* record, int32_t n) {
  record->count = n;
  record->entries = nullptr;
  if (n <= 0) return 0;
  record->entries = static_cast<zeb_dft_dim_triple*>(
      zeb_serv_malloc(static_cast<uint64_t>(n) * sizeof(zeb_dft_dim_triple), 16));
  return record->entries ? 0 : 1;
}

extern "C" void zeb_dft_dims_release(zeb_dft_dims* record) {
  zeb_serv_free(record->entries);
  record->entries = nullptr;
}

extern "C" int32_t zeb_dft_dims_copy(zeb_dft_dims* destination, const zeb_dft_dims* source,
                                     int32_t mode) {
  // A destination array that is large enough is reused; its count says how
  // many entries it holds.
  if (destination->entries == nullptr || destination->count < source->count) {
    zeb_dft_dims grown;
    if (zeb_dft_dims_init(&grown, source->count) != 0) return 1;
    zeb_dft_dims_release(destination);
    destination->entries = grown.entries;
  }
  destination->count = source->count;
  for (int32_t i = 0; i < source->count; ++i) {
    zeb_dft_dim_triple t = source->entries[i];
    if (mode == 1) t.output_stride = t.input_stride;
    destination->entries[i] = t;
  }
  return 0;
}

extern "C" void zeb_dft_dims_drop_unit(zeb_dft_dims* record) {
  zeb_dft_dim_triple* e = record->entries;
  for (int32_t i = record->count - 1; i >= 0 && record->count > 1; --i) {
    if (e[i].length != 1) continue;
    for (int32_t j = i; j + 1 < record->count; ++j) e[j] = e[j + 1];
    --record->count;
  }
}

namespace {
// Entry i continues entry i - 1 on both sides: one longer entry does the same.
bool contiguous(const zeb_dft_dim_triple& inner, const zeb_dft_dim_triple& outer) {
  return outer.input_stride == zeb_dft_mul_wrap(inner.length, inner.input_stride) &&
         outer.output_stride == zeb_dft_mul_wrap(inner.length, inner.output_stride);
}
}  // namespace

extern "C" void zeb_dft_dims_merge(zeb_dft_dims* record) {
  zeb_dft_dim_triple* e = record->entries;
  bool merged = true;
  while (merged) {
    merged = false;
    for (int32_t i = record->count - 1; i >= 1; --i) {
      if (!contiguous(e[i - 1], e[i])) continue;
      e[i - 1].length = zeb_dft_mul_wrap(e[i - 1].length, e[i].length);
      for (int32_t j = i; j + 1 < record->count; ++j) e[j] = e[j + 1];
      --record->count;
      merged = true;
      break;  // start again at the new outermost pair
    }
  }
}

extern "C" void zeb_dft_dims_sort_by_input_stride(zeb_dft_dims* record) {
  zeb_dft_dim_triple* e = record->entries;
  for (int32_t p = 0; p + 1 < record->count; ++p) {
    for (int32_t q = p + 1; q < record->count; ++q) {
      if (e[q].input_stride < e[p].input_stride) {
        zeb_dft_dim_triple t = e[p];
        e[p] = e[q];
        e[q] = t;
      }
    }
  }
}
