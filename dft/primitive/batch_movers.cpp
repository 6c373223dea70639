// Gather, scatter and scale of split-complex vector blocks.  The copies move
// bit patterns (no arithmetic) a row of k values at a time, so the strided
// side is walked in address order when its distance is 1; every build gives
// the same result, so one build-independent instance serves all names.
#include <stdint.h>
#include <string.h>

#include "dft/primitive/batch_movers.h"

namespace {

inline void move(double* to, const double* from) { memcpy(to, from, sizeof(double)); }

void gather(int64_t n, int64_t k, double* c_re, double* c_im, int64_t a, const double* s_re,
            const double* s_im, int64_t b, int64_t s) {
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j < k; ++j) {
      move(c_re + j * a + i, s_re + i * b + j * s);
      move(c_im + j * a + i, s_im + i * b + j * s);
    }
}

void scatter(int64_t n, int64_t k, const double* c_re, const double* c_im, int64_t a, double* s_re,
             double* s_im, int64_t b, int64_t s) {
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j < k; ++j) {
      move(s_re + i * b + j * s, c_re + j * a + i);
      move(s_im + i * b + j * s, c_im + j * a + i);
    }
}

// Multiplies: a factor of 0 turns infinities into NaNs, as a product must.
void scale(int64_t n, double x, double* re, double* im) {
  for (int64_t i = 0; i < n; ++i) {
    re[i] = x * re[i];
    im[i] = x * im[i];
  }
}

}  // namespace

#define ZEB_BATCH_DEFINE(b)                                                                          \
  extern "C" void zeb_dft_batch_gather_##b(int64_t n, int64_t k, double* cr, double* ci, int64_t a, \
                                           const double* sr, const double* si, int64_t st, int64_t d) { \
    gather(n, k, cr, ci, a, sr, si, st, d);                                                          \
  }                                                                                                  \
  extern "C" void zeb_dft_batch_scatter_##b(int64_t n, int64_t k, const double* cr, const double* ci, \
                                            int64_t a, double* sr, double* si, int64_t st, int64_t d) { \
    scatter(n, k, cr, ci, a, sr, si, st, d);                                                         \
  }                                                                                                  \
  extern "C" void zeb_dft_batch_scale_##b(int64_t n, double x, double* re, double* im) {           \
    scale(n, x, re, im);                                                                             \
  }
ZEB_BATCH_DEFINE(avx2)
ZEB_BATCH_DEFINE(avx)
ZEB_BATCH_DEFINE(sse42)
ZEB_BATCH_DEFINE(ssse3)
ZEB_BATCH_DEFINE(sse2)
