/* Whether the rows of an in-place real batch can overwrite one another's
 * input.  A side of the batch is `elements` values of `width` doubles (1 for
 * real values, 2 for complex ones), `stride` values apart, rows `distance`
 * values apart; strides and distances take any sign.  The rows' first
 * doubles are `in_minus_out` doubles apart.  The tests never miss an
 * overlap; they may report one that the integer positions step over. */
#ifndef ZEB_DFT_REAL1D_ROW_OVERLAP_H
#define ZEB_DFT_REAL1D_ROW_OVERLAP_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zeb_dft_row_side {
  int64_t distance, stride, elements, width;
} zeb_dft_row_side;

/* Rows run in order, each read whole before it is written: 1 when the output
 * of some row can reach the input of a later one. */
int zeb_dft_rows_reach_later(ptrdiff_t in_minus_out, zeb_dft_row_side in, zeb_dft_row_side out, int64_t count);

/* Rows run in any order (on several threads): 1 when the output of some row
 * can reach the input of any other. */
int zeb_dft_rows_reach_other(ptrdiff_t in_minus_out, zeb_dft_row_side in, zeb_dft_row_side out, int64_t count);

#ifdef __cplusplus
}
#endif

#endif
