/* A complex transform of length 10 on split storage, out of place: the real
 * and the imaginary parts lie in arrays of their own, so a compute call takes
 * four arrays (input real, input imaginary, output real, output imaginary).
 * The backward transform, scaled by 1/10, gives the input back in two more
 * arrays.  Input element j is x[j] = ((7j mod 11) - 5)/4 + i ((3j mod 5) - 2)/2. */
#include <stdint.h>
#include <stdio.h>

#include "dfti.h"
#include "example_check.h"

enum { N = 10 };

int main(void) {
  double in_re[N], in_im[N], out_re[N], out_im[N], back_re[N], back_im[N];
  dfti_descriptor* d = NULL;
  int64_t status;
  for (int j = 0; j < N; ++j) {
    in_re[j] = ((7 * j) % 11 - 5) / 4.0;
    in_im[j] = ((3 * j) % 5 - 2) / 2.0;
  }

  status = dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, (int64_t)N);
  if (status == 0) status = dfti_set_value(d, DFTI_COMPLEX_LAYOUT, DFTI_REAL_REAL_SPLIT);
  if (status == 0) status = dfti_set_value(d, DFTI_PLACEMENT, DFTI_NOT_INPLACE);
  if (status == 0) status = dfti_set_value(d, DFTI_BACKWARD_SCALE_FACTOR, 1.0 / N);
  if (status == 0) status = dfti_commit_descriptor(d);
  if (status == 0) status = dfti_compute_forward(d, in_re, in_im, out_re, out_im);
  if (status == 0) status = dfti_compute_backward(d, out_re, out_im, back_re, back_im);
  if (status != 0) {
    printf(" ERROR, status = %ld\n", (long)status);
    dfti_free_descriptor(&d);
    printf("TEST FAILED\n");
    return 1;
  }
  for (int k = 0; k < N; ++k) printf("split[%d] = %.17g %.17g\n", k, out_re[k], out_im[k]);
  for (int j = 0; j < N; ++j) printf("split_back[%d] = %.17g %.17g\n", j, back_re[j], back_im[j]);
  dfti_free_descriptor(&d);

  /* Both results against the sums they stand for, the pairs joined. */
  double x[2 * N], y[2 * N], z[2 * N];
  long double want[2 * N];
  for (int j = 0; j < N; ++j) {
    x[2 * j] = in_re[j], x[2 * j + 1] = in_im[j];
    y[2 * j] = out_re[j], y[2 * j + 1] = out_im[j];
    z[2 * j] = back_re[j], z[2 * j + 1] = back_im[j];
  }
  example_direct_dft(N, -1, 1.0, x, 1, want, 1);
  int right = example_verified("forward", N, example_error(N, want, 1, y, 1));
  example_direct_dft(N, +1, 1.0 / N, y, 1, want, 1);
  right &= example_verified("backward", N, example_error(N, want, 1, z, 1));
  printf("TEST %s\n", right ? "PASSED" : "FAILED");
  return right ? 0 : 1;
}
