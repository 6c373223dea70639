/* A strided complex transform of length 6, out of place: the input is every
 * third complex value of its array from value 2 on, the output every second
 * value of its array from value 1 on.  A stride array is {offset, stride},
 * both int64_t and counted in complex values.  Input element j is
 * x[j] = ((7m mod 11) - 5)/4 + i ((3m mod 5) - 2)/2 with m = 2 + 3j, the
 * value the array holds at m. */
#include <stdint.h>
#include <stdio.h>

#include "dfti.h"
#include "example_check.h"

enum { N = 6, IN_OFFSET = 2, IN_STRIDE = 3, OUT_OFFSET = 1, OUT_STRIDE = 2 };
enum { IN_SIZE = IN_OFFSET + (N - 1) * IN_STRIDE + 1, OUT_SIZE = OUT_OFFSET + (N - 1) * OUT_STRIDE + 1 };

int main(void) {
  double in[2 * IN_SIZE], out[2 * OUT_SIZE];
  const int64_t in_strides[2] = {IN_OFFSET, IN_STRIDE}, out_strides[2] = {OUT_OFFSET, OUT_STRIDE};
  dfti_descriptor* d = NULL;
  int64_t status;
  for (int m = 0; m < IN_SIZE; ++m) {
    in[2 * m] = ((7 * m) % 11 - 5) / 4.0;
    in[2 * m + 1] = ((3 * m) % 5 - 2) / 2.0;
  }

  status = dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, (int64_t)N);
  if (status == 0) status = dfti_set_value(d, DFTI_PLACEMENT, DFTI_NOT_INPLACE);
  if (status == 0) status = dfti_set_value(d, DFTI_INPUT_STRIDE_ARRAY, in_strides);
  if (status == 0) status = dfti_set_value(d, DFTI_OUTPUT_STRIDE_ARRAY, out_strides);
  if (status == 0) status = dfti_commit_descriptor(d);
  if (status == 0) status = dfti_compute_forward(d, in, out);
  if (status != 0) {
    printf(" ERROR, status = %ld\n", (long)status);
    dfti_free_descriptor(&d);
    printf("TEST FAILED\n");
    return 1;
  }
  for (int k = 0; k < N; ++k) {
    const double* y = out + 2 * (OUT_OFFSET + k * OUT_STRIDE);
    printf("strided[%d] = %.17g %.17g\n", k, y[0], y[1]);
  }
  dfti_free_descriptor(&d);

  /* The result against the sum it stands for, at the strides of each side. */
  long double want[2 * N];
  example_direct_dft(N, -1, 1.0, in + 2 * IN_OFFSET, IN_STRIDE, want, 1);
  const int right = example_verified("forward", N, example_error(N, want, 1, out + 2 * OUT_OFFSET, OUT_STRIDE));
  printf("TEST %s\n", right ? "PASSED" : "FAILED");
  return right ? 0 : 1;
}
