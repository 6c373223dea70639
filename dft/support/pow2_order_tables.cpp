// The per-order tables of the large power-of-two drivers, exported from the
// builds' own parameters (support_params.h), so that the data and what the
// drivers, planners and size queries compute from cannot drift apart.
#include "dft/support/pow2_order_tables.h"

#include "dft/support/support_params.h"

namespace {

static_assert(ZEB_POW2_ORDER_COLUMNS == zeb_sup_max_table_order + 1, "one column per order of the parameters");

constexpr zeb_pow2_order_rows rows_of(const zeb_sup_pow2_params& p) {
  zeb_pow2_order_rows r{};
  for (int k = 0; k < ZEB_POW2_ORDER_COLUMNS; ++k) r.v[0][k] = p.split_order[k], r.v[1][k] = p.column_order[k];
  return r;
}
constexpr zeb_pow2_order_row row_of(const zeb_sup_pow2_params_sse2_t& p) {
  zeb_pow2_order_row r{};
  for (int k = 0; k < ZEB_POW2_ORDER_COLUMNS; ++k) r.v[k] = p.split_order[k];
  return r;
}

}  // namespace

extern "C" {
const zeb_pow2_order_rows zeb_dft_cpow2_blocking_table_sse42 = rows_of(zeb_sup_pow2_params_sse42);
const zeb_pow2_order_rows zeb_dft_cpow2_blocking_table_ssse3 = rows_of(zeb_sup_pow2_params_ssse3);
const zeb_pow2_order_rows zeb_dft_csplit_pow2_blocking_table_avx = rows_of(zeb_sup_pow2_params_avx);
const zeb_pow2_order_rows zeb_dft_cpow2_split_table_sse3 = rows_of(zeb_sup_pow2_params_sse3);
const zeb_pow2_order_row zeb_dft_cpow2_split_table_sse2 = row_of(zeb_sup_pow2_params_sse2);
}
