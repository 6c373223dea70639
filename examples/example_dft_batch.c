/* Three complex transforms of length 8 in one call, out of place: the input
 * transforms lie 10 complex values apart (two values of padding after
 * each), the outputs 8 apart.  A batch needs its distances set: both are 0
 * by default, and commit refuses a batch whose transforms would share one
 * address.  Input element j of transform t is
 * x[t][j] = ((7m mod 11) - 5)/4 + i ((3m mod 5) - 2)/2 with m = 8t + j. */
#include <stdint.h>
#include <stdio.h>

#include "dfti.h"
#include "example_check.h"

enum { N = 8, COUNT = 3, IN_DISTANCE = 10, OUT_DISTANCE = 8 };

int main(void) {
  double in[2 * IN_DISTANCE * COUNT], out[2 * OUT_DISTANCE * COUNT];
  dfti_descriptor* d = NULL;
  int64_t status;
  for (int t = 0; t < COUNT; ++t)
    for (int j = 0; j < IN_DISTANCE; ++j) {
      const int m = N * t + j;
      double* x = in + 2 * (IN_DISTANCE * t + j);
      x[0] = j < N ? ((7 * m) % 11 - 5) / 4.0 : 1e300; /* the padding is never read */
      x[1] = j < N ? ((3 * m) % 5 - 2) / 2.0 : 1e300;
    }

  status = dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, (int64_t)N);
  if (status == 0) status = dfti_set_value(d, DFTI_PLACEMENT, DFTI_NOT_INPLACE);
  /* The count and both distances are int64_t values. */
  if (status == 0) status = dfti_set_value(d, DFTI_TRANSFORM_COUNT, (int64_t)COUNT);
  if (status == 0) status = dfti_set_value(d, DFTI_INPUT_TRANSFORM_DISTANCE, (int64_t)IN_DISTANCE);
  if (status == 0) status = dfti_set_value(d, DFTI_OUTPUT_TRANSFORM_DISTANCE, (int64_t)OUT_DISTANCE);
  if (status == 0) status = dfti_commit_descriptor(d);
  if (status == 0) status = dfti_compute_forward(d, in, out);
  if (status != 0) {
    printf(" ERROR, status = %ld\n", (long)status);
    dfti_free_descriptor(&d);
    printf("TEST FAILED\n");
    return 1;
  }
  for (int t = 0; t < COUNT; ++t)
    for (int k = 0; k < N; ++k) {
      const double* y = out + 2 * (OUT_DISTANCE * t + k);
      printf("batch[%d][%d] = %.17g %.17g\n", t, k, y[0], y[1]);
    }
  dfti_free_descriptor(&d);

  /* Each transform against the sum it stands for. */
  int right = 1;
  for (int t = 0; t < COUNT; ++t) {
    long double want[2 * N];
    example_direct_dft(N, -1, 1.0, in + 2 * IN_DISTANCE * t, 1, want, 1);
    right &= example_verified("transform", N, example_error(N, want, 1, out + 2 * OUT_DISTANCE * t, 1));
  }
  printf("TEST %s\n", right ? "PASSED" : "FAILED");
  return right ? 0 : 1;
}
