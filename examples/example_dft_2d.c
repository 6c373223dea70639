/* A two-dimensional complex transform of 4 rows of 6 values, in place, as
 * the public create gives it: one descriptor transforms the 4 rows (length
 * 6, stride 1, distance 6), a second the 6 columns (length 4, stride 6,
 * distance 1).  The input is x[r][c] = ((7m mod 11) - 5)/4 +
 * i ((3m mod 5) - 2)/2 with m = 6r + c; the output y[u][v] is
 * sum over r, c of x[r][c] exp(-2 pi i (r u / 4 + c v / 6)). */
#include <stdint.h>
#include <stdio.h>

#include "dfti.h"
#include "example_check.h"

enum { ROWS = 4, COLS = 6 };

/* A batch of `count` in-place complex transforms of `length` points. */
static int64_t batch(dfti_descriptor** d, int64_t length, int64_t stride, int64_t count, int64_t distance) {
  const int64_t strides[2] = {0, stride};
  int64_t status = dfti_create_descriptor_1d_double(d, DFTI_COMPLEX_DOMAIN, length);
  if (status == 0) status = dfti_set_value(*d, DFTI_INPUT_STRIDE_ARRAY, strides);
  if (status == 0) status = dfti_set_value(*d, DFTI_TRANSFORM_COUNT, count);
  if (status == 0) status = dfti_set_value(*d, DFTI_INPUT_TRANSFORM_DISTANCE, distance);
  if (status == 0) status = dfti_commit_descriptor(*d);
  return status;
}

int main(void) {
  double a[2 * ROWS * COLS], x[2 * ROWS * COLS];
  dfti_descriptor* rows = NULL;
  dfti_descriptor* cols = NULL;
  int64_t status;
  for (int m = 0; m < ROWS * COLS; ++m) {
    a[2 * m] = ((7 * m) % 11 - 5) / 4.0;
    a[2 * m + 1] = ((3 * m) % 5 - 2) / 2.0;
    x[2 * m] = a[2 * m];
    x[2 * m + 1] = a[2 * m + 1];
  }

  status = batch(&rows, COLS, 1, ROWS, COLS);
  if (status == 0) status = batch(&cols, ROWS, COLS, COLS, 1);
  if (status == 0) status = dfti_compute_forward(rows, a);
  if (status == 0) status = dfti_compute_forward(cols, a);
  if (status != 0) {
    printf(" ERROR, status = %ld\n", (long)status);
    dfti_free_descriptor(&rows);
    dfti_free_descriptor(&cols);
    printf("TEST FAILED\n");
    return 1;
  }
  for (int u = 0; u < ROWS; ++u)
    for (int v = 0; v < COLS; ++v) printf("y[%d][%d] = %.17g %.17g\n", u, v, a[2 * (COLS * u + v)], a[2 * (COLS * u + v) + 1]);
  dfti_free_descriptor(&rows);
  dfti_free_descriptor(&cols);

  /* The result against the double sum: each row's sum, then each column's
   * of those, rounded to double between the two. */
  long double row_sums[2 * ROWS * COLS], want[2 * ROWS * COLS];
  double rows_done[2 * ROWS * COLS];
  for (int r = 0; r < ROWS; ++r) example_direct_dft(COLS, -1, 1.0, x + 2 * COLS * r, 1, row_sums + 2 * COLS * r, 1);
  for (int m = 0; m < 2 * ROWS * COLS; ++m) rows_done[m] = (double)row_sums[m];
  for (int c = 0; c < COLS; ++c) example_direct_dft(ROWS, -1, 1.0, rows_done + 2 * c, COLS, want + 2 * c, COLS);
  const int right = example_verified("forward", ROWS * COLS, example_error(ROWS * COLS, want, 1, a, 1));
  printf("TEST %s\n", right ? "PASSED" : "FAILED");
  return right ? 0 : 1;
}
