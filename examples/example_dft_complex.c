/* A complex transform of length 12 in place, then its backward transform out
 * of place with the backward scale 1/12, which gives the input back.  The
 * input x[j] = ((7j mod 11) - 5)/4 + i ((3j mod 5) - 2)/2 is exact in
 * binary, so that any program can compute the same values. */
#include <stdint.h>
#include <stdio.h>

#include "dfti.h"
#include "example_check.h"

enum { N = 12 };

static void input(double* x) {
  for (int j = 0; j < N; ++j) {
    x[2 * j] = ((7 * j) % 11 - 5) / 4.0;
    x[2 * j + 1] = ((3 * j) % 5 - 2) / 2.0;
  }
}

static void print(const char* name, const double* y) {
  for (int k = 0; k < N; ++k) printf("%s[%d] = %.17g %.17g\n", name, k, y[2 * k], y[2 * k + 1]);
}

int main(void) {
  double x[2 * N], data[2 * N], back[2 * N];
  long double want[2 * N];
  int right;
  dfti_descriptor* in_place = NULL;
  dfti_descriptor* out_of_place = NULL;
  int64_t status;
  input(x);
  input(data);

  /* In place is the default placement: one array in, the spectrum out. */
  status = dfti_create_descriptor_1d_double(&in_place, DFTI_COMPLEX_DOMAIN, (int64_t)N);
  if (status == 0) status = dfti_commit_descriptor(in_place);
  if (status == 0) status = dfti_compute_forward(in_place, data);
  if (status != 0) goto failed;
  print("forward", data);

  /* Out of place: two arrays; the scale is a double, so 1.0 / N, not 1 / N. */
  status = dfti_create_descriptor_1d_double(&out_of_place, DFTI_COMPLEX_DOMAIN, (int64_t)N);
  if (status == 0) status = dfti_set_value(out_of_place, DFTI_PLACEMENT, DFTI_NOT_INPLACE);
  if (status == 0) status = dfti_set_value(out_of_place, DFTI_BACKWARD_SCALE_FACTOR, 1.0 / N);
  if (status == 0) status = dfti_commit_descriptor(out_of_place);
  if (status == 0) status = dfti_compute_backward(out_of_place, data, back);
  if (status != 0) goto failed;
  print("backward", back);

  /* Both results against the sums they stand for. */
  example_direct_dft(N, -1, 1.0, x, 1, want, 1);
  right = example_verified("forward", N, example_error(N, want, 1, data, 1));
  example_direct_dft(N, +1, 1.0 / N, data, 1, want, 1);
  right &= example_verified("backward", N, example_error(N, want, 1, back, 1));
  dfti_free_descriptor(&in_place);
  dfti_free_descriptor(&out_of_place);
  printf("TEST %s\n", right ? "PASSED" : "FAILED");
  return right ? 0 : 1;

failed:
  printf(" ERROR, status = %ld\n", (long)status);
  dfti_free_descriptor(&in_place);
  dfti_free_descriptor(&out_of_place);
  printf("TEST FAILED\n");
  return 1;
}
