/* Forward and backward real transform of length 6, out of place, with the
 * half spectrum stored as complex values: transforms a sampled cosine and
 * checks that its spectrum holds one unit harmonic, then transforms the half
 * spectrum of a sampled complex exponential back and checks that the result
 * is a unit impulse. */
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include "dfti.h"

/* Runs a real transform in both directions through one committed descriptor and checks each result
   against a value known in advance. The program fills x, transforms it into X, checks X, then
   refills X and transforms it back into x, so both arrays are reused and each check must come
   before the next overwrite. Library codes and failed checks share one status variable, and any
   nonzero value leads to a single cleanup path. */
static const double kTwoPi = 6.283185307179586;

/* x[i] = cos(2 pi ((i s) rem n) / n) f / n: the harmonic s with unit
 * amplitude in the unnormalised forward transform. */
static void example_init_real_input(double* x, int64_t n, int64_t s) {
  int64_t is = 0;
  /* A cosine splits evenly between bins s and -s, so the factor 2 restores a unit peak. When s is
     a multiple of n both bins are bin 0 and the factor is 1. For n = 6, s = -1, (6 + 1) % 6 = 1
     gives 2. */
  double f = ((n - s) % n == 0) ? 1.0 : 2.0;
  for (int64_t i = 0; i < n; ++i, is += s) x[i] = cos(kTwoPi * (double)(is % n) / (double)n) * f / (double)n;
}

/* The bound grows as log2(n) times the double epsilon, about 1.4e-15 for n = 6. It is 0 at n = 1,
   which no error can be below, so n must be at least 2. */
static double example_error_threshold(int64_t n) { return 2.5 * log((double)n) / log(2.0) * 2.220446049250313e-16; }

static int example_verify_forward(const double* X, int64_t n, int64_t s) {
  double errthr = example_error_threshold(n), maxerr = 0.0;
  printf(" Check if err is below errthr %.3lg\n", errthr);
  for (int64_t i = 0; i <= n / 2; ++i) {
    /* Either of the mirrored bins s and -s may fall in the stored half. With n = 6, s = -1 the
       second test matches at i = 1, while the first would need i = 5, beyond n / 2 = 3. */
    double expected = ((i - s) % n == 0 || (-s - i) % n == 0) ? 1.0 : 0.0;
    double re = X[2 * i], im = X[2 * i + 1];
    double err = fabs(re - expected) + fabs(im);
    if (err > maxerr) maxerr = err;
    /* Negating the comparison makes a NaN error fail too. */
    if (!(err < errthr)) {
      printf(" x[%i]: ", (int)i);
      printf(" expected (%.17lg,%.17lg), ", expected, 0.0);
      printf(" got (%.17lg,%.17lg), ", re, im);
      printf(" err %.3lg\n", err);
      printf(" Verification FAILED\n");
      return 1;
    }
  }
  printf(" Verified,  maximum error was %.3lg\n", maxerr);
  return 0;
}

/* X[i] = exp(-2 pi i ((i s) rem n) / n) / n for the half spectrum: its
 * backward transform is a unit impulse at -s. */
static void example_init_spectrum(double* X, int64_t n, int64_t s) {
  int64_t is = 0;
  for (int64_t i = 0; i <= n / 2; ++i, is += s) {
    /* For negative s the remainder is zero or negative, which leaves the angle correct because
       sine and cosine have period n in the index. */
    double theta = kTwoPi * (double)(is % n) / (double)n;
    X[2 * i] = cos(theta) / (double)n;
    X[2 * i + 1] = -sin(theta) / (double)n;
  }
}

static int example_verify_backward(const double* x, int64_t n, int64_t s) {
  double errthr = example_error_threshold(n), maxerr = 0.0;
  printf(" Check if err is below errthr %.3lg\n", errthr);
  for (int64_t i = 0; i < n; ++i) {
    /* The impulse is expected where i is congruent to s: for n = 6, s = -1 that is i = 5, since (5
       + 1) % 6 = 0. */
    double expected = ((i - s) % n == 0) ? 1.0 : 0.0;
    double err = fabs(x[i] - expected);
    if (err > maxerr) maxerr = err;
    if (!(err < errthr)) {
      printf(" x[%i]: ", (int)i);
      printf(" expected %.17lg, ", expected);
      printf(" got %.17lg, ", x[i]);
      printf(" err %.3lg\n", err);
      printf(" Verification FAILED\n");
      return 1;
    }
  }
  printf(" Verified,  maximum error was %.3lg\n", maxerr);
  return 0;
}

int main(void) {
  const int64_t n = 6, s = -1;
  char version[256];
  /* All three pointers start null because the failure path releases them whichever step jumped
     there; free ignores a null pointer. */
  dfti_descriptor* hand = NULL;
  double* x = NULL;
  double* X = NULL;
  int64_t status = 0;

  dfti_get_value(NULL, DFTI_LIBRARY_VERSION, version);
  printf("%s\n", version);
  printf("Example vorlakin\n");
  printf("Forward-Backward double-precision real-to-complex out-of-place 1D transform\n");
  printf("Configuration parameters:\n");
  printf(" DFTI_PRECISION                = DFTI_DOUBLE\n");
  printf(" DFTI_FORWARD_DOMAIN           = DFTI_REAL\n");
  printf(" DFTI_DIMENSION                = 1\n");
  printf(" DFTI_LENGTHS                  = {%d}\n", (int)n);
  printf(" DFTI_PLACEMENT                = DFTI_NOT_INPLACE\n");
  printf(" DFTI_CONJUGATE_EVEN_STORAGE   = DFTI_COMPLEX_COMPLEX\n");

  printf("Create DFTI descriptor\n");
  status = dfti_create_descriptor_1d_double(&hand, DFTI_REAL, n);
  if (status != 0) goto failed;

  printf("Set configuration: out-of-place\n");
  status = dfti_set_value(hand, DFTI_PLACEMENT, DFTI_NOT_INPLACE);
  if (status != 0) goto failed;

  printf("Set configuration: CCE storage\n");
  status = dfti_set_value(hand, DFTI_CONJUGATE_EVEN_STORAGE, DFTI_COMPLEX_COMPLEX);
  if (status != 0) goto failed;

  printf("Commit the  descriptor\n");
  status = dfti_commit_descriptor(hand);
  if (status != 0) goto failed;

  printf("Allocate data arrays\n");
  x = (double*)malloc(sizeof(double) * n);
  /* The half spectrum has n / 2 + 1 complex values, so n = 6 needs 4 values, or 8 doubles. */
  X = (double*)malloc(sizeof(double) * 2 * (n / 2 + 1));
  if (x == NULL || X == NULL) {
    status = ZEB_DFT_NO_MEMORY;
    goto failed;
  }

  printf("Initialize data for real-to-complex FFT\n");
  example_init_real_input(x, n, s);

  printf("Compute forward transform\n");
  status = dfti_compute_forward(hand, x, X);
  if (status != 0) goto failed;

  printf("Verify the result\n");
  /* A failed check returns 1, which the failure path then prints as the status. */
  status = example_verify_forward(X, n, s);
  if (status != 0) goto failed;

  printf("Initialize data for complex-to-real FFT\n");
  example_init_spectrum(X, n, s);

  printf("Compute backward transform\n");
  /* The arguments swap roles here: X is the input and x receives the result, replacing the cosine
     samples. */
  status = dfti_compute_backward(hand, X, x);
  if (status != 0) goto failed;

  printf("Verify the result\n");
  status = example_verify_backward(x, n, s);
  if (status != 0) goto failed;

  printf("Free DFTI descriptor\n");
  dfti_free_descriptor(&hand);
  printf("Free data arrays\n");
  free(x);
  free(X);
  printf("TEST %s\n", "PASSED");
  return 0;

failed:
  printf(" ERROR, status = %li\n", (long)status);
  printf("Free DFTI descriptor\n");
  dfti_free_descriptor(&hand);
  printf("Free data arrays\n");
  free(x);
  free(X);
  printf("TEST %s\n", "FAILED");
  return 1;
}
