/* A complex transform of length 10 on split storage, out of place: the real
 * and the imaginary parts lie in arrays of their own, so a compute call takes
 * four arrays (input real, input imaginary, output real, output imaginary).
 * The backward transform, scaled by 1/10, gives the input back in two more
 * arrays.  Input element j is x[j] = ((7j mod 11) - 5)/4 + i ((3j mod 5) - 2)/2. */
#include <stdint.h>
#include <stdio.h>

#include "dfti.h"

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
  printf("TEST PASSED\n");
  return 0;
}
