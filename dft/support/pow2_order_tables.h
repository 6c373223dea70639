/* The per-order tables of the large power-of-two drivers as data, indexed
 * by the order (0 to 30; 0 where an order has no entry): v[0] the radix-2
 * stages the block passes of a level combine (the first split), v[1] the
 * order of one gathered block; the SSE2 build keeps only the split. */
#ifndef ZEB_DFT_SUPPORT_POW2_ORDER_TABLES_H
#define ZEB_DFT_SUPPORT_POW2_ORDER_TABLES_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ZEB_POW2_ORDER_COLUMNS 31
struct zeb_pow2_order_rows {
  int32_t v[2][ZEB_POW2_ORDER_COLUMNS];
};
struct zeb_pow2_order_row {
  int32_t v[ZEB_POW2_ORDER_COLUMNS];
};
extern const struct zeb_pow2_order_rows zeb_dft_cpow2_blocking_table_sse42;
extern const struct zeb_pow2_order_rows zeb_dft_cpow2_blocking_table_ssse3;
extern const struct zeb_pow2_order_rows zeb_dft_csplit_pow2_blocking_table_avx;
extern const struct zeb_pow2_order_rows zeb_dft_cpow2_split_table_sse3;
extern const struct zeb_pow2_order_row zeb_dft_cpow2_split_table_sse2;

#ifdef __cplusplus
}
#endif

#endif
