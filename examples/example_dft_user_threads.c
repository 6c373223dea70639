/* One committed descriptor shared by four threads of the program, each
 * computing a complex transform of length 100 out of place on arrays of its
 * own at the same time.  DFTI_NUMBER_OF_USER_THREADS says how many threads
 * call compute at once: each call then has scratch memory of its own (with
 * the default, 1, a call that overlaps another answers 8 and computes
 * nothing).  Element j of thread t's input is
 * x[t][j] = ((7m mod 11) - 5)/4 + i ((3m mod 5) - 2)/2 with m = 100t + j. */
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>

#include "dfti.h"
#include "example_check.h"

enum { N = 100, THREADS = 4 };

struct work {
  dfti_descriptor* d;
  double in[2 * N], out[2 * N];
  int64_t status;
};

static void* compute(void* arg) {
  struct work* w = arg;
  w->status = dfti_compute_forward(w->d, w->in, w->out);
  return NULL;
}

int main(void) {
  static struct work w[THREADS];
  pthread_t threads[THREADS];
  dfti_descriptor* d = NULL;
  int64_t status;
  int started = 0;

  status = dfti_create_descriptor_1d_double(&d, DFTI_COMPLEX_DOMAIN, (int64_t)N);
  if (status == 0) status = dfti_set_value(d, DFTI_PLACEMENT, DFTI_NOT_INPLACE);
  /* The count is an int64_t value, set before the commit. */
  if (status == 0) status = dfti_set_value(d, DFTI_NUMBER_OF_USER_THREADS, (int64_t)THREADS);
  if (status == 0) status = dfti_commit_descriptor(d);
  for (int t = 0; t < THREADS && status == 0; ++t) {
    w[t].d = d;
    for (int j = 0; j < N; ++j) {
      const int m = N * t + j;
      w[t].in[2 * j] = ((7 * m) % 11 - 5) / 4.0;
      w[t].in[2 * j + 1] = ((3 * m) % 5 - 2) / 2.0;
    }
    if (pthread_create(&threads[t], NULL, compute, &w[t]) != 0) {
      status = -1;
      break;
    }
    ++started;
  }
  for (int t = 0; t < started; ++t) {
    pthread_join(threads[t], NULL);
    if (status == 0) status = w[t].status;
  }
  if (status != 0) {
    printf(" ERROR, status = %ld\n", (long)status);
    dfti_free_descriptor(&d);
    printf("TEST FAILED\n");
    return 1;
  }
  for (int t = 0; t < THREADS; ++t)
    for (int k = 0; k < N; ++k) printf("thread[%d][%d] = %.17g %.17g\n", t, k, w[t].out[2 * k], w[t].out[2 * k + 1]);
  dfti_free_descriptor(&d);

  /* Each thread's result against the sum it stands for. */
  int right = 1;
  for (int t = 0; t < THREADS; ++t) {
    static long double want[2 * N];
    example_direct_dft(N, -1, 1.0, w[t].in, 1, want, 1);
    right &= example_verified("thread", N, example_error(N, want, 1, w[t].out, 1));
  }
  printf("TEST %s\n", right ? "PASSED" : "FAILED");
  return right ? 0 : 1;
}
