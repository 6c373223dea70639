/* The real forward transform of x[j] = ((7j mod 11) - 5)/4, j < 8, in each
 * layout of the conjugate-even side, out of place, and each spectrum
 * transformed back with the backward scale 1/8:
 *   storage DFTI_COMPLEX_COMPLEX: X_0 .. X_4 as complex values;
 *   storage DFTI_COMPLEX_AS_REAL with packing format
 *     DFTI_PACKING_HALF_SPECTRUM   R0 0 R1 I1 R2 I2 R3 I3 R4 0  (10 doubles)
 *     DFTI_PACKING_REAL_PAIRS      R0 R1 I1 R2 I2 R3 I3 R4      (8 doubles)
 *     DFTI_PACKING_NYQUIST_SECOND  R0 R4 R1 I1 R2 I2 R3 I3      (8 doubles)
 * Each spectrum is printed as the doubles it occupies. */
#include <stdint.h>
#include <stdio.h>

#include "dfti.h"
#include "example_check.h"

enum { N = 8 };

struct layout {
  const char* name;
  int32_t storage, format, doubles;
  int re[N / 2 + 1], im[N / 2 + 1]; /* where R_k and I_k lie; -1: an I_k stored nowhere, 0 */
};

/* X_0 .. X_{N/2} of a layout as complex values. */
static void unpack(const struct layout* c, const double* spectrum, double* y) {
  for (int k = 0; k <= N / 2; ++k) {
    y[2 * k] = spectrum[c->re[k]];
    y[2 * k + 1] = c->im[k] < 0 ? 0.0 : spectrum[c->im[k]];
  }
}

int main(void) {
  static const struct layout layouts[] = {
      {"complex", DFTI_COMPLEX_COMPLEX, DFTI_PACKING_CONJUGATE_EVEN, N + 2, {0, 2, 4, 6, 8}, {1, 3, 5, 7, 9}},
      {"half_spectrum", DFTI_COMPLEX_AS_REAL, DFTI_PACKING_HALF_SPECTRUM, N + 2, {0, 2, 4, 6, 8}, {1, 3, 5, 7, 9}},
      {"real_pairs", DFTI_COMPLEX_AS_REAL, DFTI_PACKING_REAL_PAIRS, N, {0, 1, 3, 5, 7}, {-1, 2, 4, 6, -1}},
      {"nyquist_second", DFTI_COMPLEX_AS_REAL, DFTI_PACKING_NYQUIST_SECOND, N, {0, 2, 4, 6, 1}, {-1, 3, 5, 7, -1}},
  };
  double x[N], spectrum[N + 2], back[N];
  double z[2 * N], y[2 * N];
  long double want[2 * N];
  int right = 1;
  for (int j = 0; j < N; ++j) x[j] = ((7 * j) % 11 - 5) / 4.0;
  /* The sum the spectra stand for, and the input as complex values, which
   * the backward transforms give back. */
  for (int j = 0; j < N; ++j) z[2 * j] = x[j], z[2 * j + 1] = 0.0;
  example_direct_dft(N, -1, 1.0, z, 1, want, 1);

  for (int l = 0; l < 4; ++l) {
    const struct layout* c = &layouts[l];
    dfti_descriptor* d = NULL;
    int64_t status = dfti_create_descriptor_1d_double(&d, DFTI_REAL, (int64_t)N);
    if (status == 0) status = dfti_set_value(d, DFTI_PLACEMENT, DFTI_NOT_INPLACE);
    if (status == 0) status = dfti_set_value(d, DFTI_CONJUGATE_EVEN_STORAGE, c->storage);
    /* Storage DFTI_COMPLEX_COMPLEX sets its own format; the others take one. */
    if (status == 0 && c->storage == DFTI_COMPLEX_AS_REAL) status = dfti_set_value(d, DFTI_PACKING_FORMAT, c->format);
    if (status == 0) status = dfti_set_value(d, DFTI_BACKWARD_SCALE_FACTOR, 1.0 / N);
    if (status == 0) status = dfti_commit_descriptor(d);
    if (status == 0) status = dfti_compute_forward(d, x, spectrum);
    if (status == 0) status = dfti_compute_backward(d, spectrum, back);
    if (status != 0) {
      printf(" ERROR in %s, status = %ld\n", c->name, (long)status);
      dfti_free_descriptor(&d);
      printf("TEST FAILED\n");
      return 1;
    }
    for (int i = 0; i < c->doubles; ++i) printf("%s[%d] = %.17g\n", c->name, i, spectrum[i]);
    for (int j = 0; j < N; ++j) printf("%s_back[%d] = %.17g\n", c->name, j, back[j]);
    dfti_free_descriptor(&d);
    unpack(c, spectrum, y);
    right &= example_verified(c->name, N, example_error(N / 2 + 1, want, 1, y, 1));
    for (int j = 0; j < N; ++j) y[2 * j] = back[j], y[2 * j + 1] = 0.0;
    long double input[2 * N];
    for (int j = 0; j < 2 * N; ++j) input[j] = z[j];
    right &= example_verified("back", N, example_error(N, input, 1, y, 1));
  }
  printf("TEST %s\n", right ? "PASSED" : "FAILED");
  return right ? 0 : 1;
}
