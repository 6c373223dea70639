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

enum { N = 8 };

struct layout {
  const char* name;
  int32_t storage, format, doubles;
};

int main(void) {
  static const struct layout layouts[] = {
      {"complex", DFTI_COMPLEX_COMPLEX, DFTI_PACKING_CONJUGATE_EVEN, N + 2},
      {"half_spectrum", DFTI_COMPLEX_AS_REAL, DFTI_PACKING_HALF_SPECTRUM, N + 2},
      {"real_pairs", DFTI_COMPLEX_AS_REAL, DFTI_PACKING_REAL_PAIRS, N},
      {"nyquist_second", DFTI_COMPLEX_AS_REAL, DFTI_PACKING_NYQUIST_SECOND, N},
  };
  double x[N], spectrum[N + 2], back[N];
  for (int j = 0; j < N; ++j) x[j] = ((7 * j) % 11 - 5) / 4.0;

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
  }
  printf("TEST PASSED\n");
  return 0;
}
