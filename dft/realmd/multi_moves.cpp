// The named block moves of the packed interleaved batch.  Members of one
// width and direction do the same copies, so each is one instance of the
// template below; being plain copies they are built once with the baseline
// instruction set and serve every processor.
#include "dft/realmd/multi_moves.h"

namespace {

// Element k of the W transforms are W neighbouring doubles of the user's
// array, so each step moves one run of W.
template <int W, bool kGather>
void move(double* user, int64_t stride, int64_t elements, int64_t pitch, double* rows) {
  for (int64_t k = 0; k < elements; ++k)
    for (int64_t j = 0; j < W; ++j) {
      double& u = user[k * stride + j];
      double& r = rows[j * pitch + k];
      if (kGather) r = u; else u = r;
    }
}

}  // namespace

#define ZEB_RMD_DEFINE_MULTI_GATHER(k, b)                                                                          \
  extern "C" void zeb_dft_rmd_d_multi_gather##k##_##b(const double* in, const int64_t* stride,                     \
                                                     const int64_t* elements, int64_t pitch, double* rows) {       \
    move<k, true>(const_cast<double*>(in), *stride, *elements, pitch, rows);                                       \
  }
#define ZEB_RMD_DEFINE_MULTI_SCATTER(k, b)                                                                         \
  extern "C" void zeb_dft_rmd_d_multi_scatter##k##_##b(double* out, const int64_t* stride,                         \
                                                      const int64_t* elements, int64_t pitch, const double* rows) { \
    move<k, false>(out, *stride, *elements, pitch, const_cast<double*>(rows));                                     \
  }
ZEB_RMD_MULTI_GATHERS(ZEB_RMD_DEFINE_MULTI_GATHER)
ZEB_RMD_MULTI_SCATTERS(ZEB_RMD_DEFINE_MULTI_SCATTER)
