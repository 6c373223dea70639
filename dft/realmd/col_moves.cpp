// The named column gathers and scatters.  Members of one width and
// direction do the same copies, so each is one instance of the
// shared template; being plain copies they are built once with the
// baseline instruction set and serve every processor.
#include "dft/realmd/col_moves.h"

namespace {
#include "dft/realmd/col_block.h"
}  // namespace

#define ZEB_RMD_DEFINE_COL_GATHER(k, b)                                                                        \
  extern "C" void zeb_dft_rmd_d_cols_gather##k##_##b(const double* rows, const int64_t* dist, const int64_t* m, \
                                                    double* buf) {                                             \
    cols::gather<k>(rows, *dist, *m, buf);                                                                     \
  }
#define ZEB_RMD_DEFINE_COL_SCATTER(k, b)                                                                           \
  extern "C" void zeb_dft_rmd_d_cols_scatter##k##_##b(double* rows, const int64_t* dist, const int64_t* m,        \
                                                     const double* buf, dfti_descriptor*) {                        \
    cols::scatter<k>(rows, *dist, *m, buf);                                                                        \
  }
ZEB_RMD_COL_GATHERS(ZEB_RMD_DEFINE_COL_GATHER)
ZEB_RMD_COL_SCATTERS(ZEB_RMD_DEFINE_COL_SCATTER)
// The conjugate-even worker's gather counts its row distance in complex
// values.
#define ZEB_RMD_DEFINE_ZD_COL_GATHER(k, b)                                                                      \
  extern "C" void zeb_dft_rmd_zd_cols_gather##k##_##b(const double* rows, const int64_t* dist, const int64_t* m, \
                                                     double* buf) {                                             \
    cols::gather<k>(rows, 2 * *dist, *m, buf);                                                                  \
  }
#define ZEB_RMD_DEFINE_ZD_COL_SCATTER(k, b)                                                                        \
  extern "C" void zeb_dft_rmd_zd_cols_scatter##k##_##b(double* rows, const int64_t* dist, const int64_t* m,       \
                                                      const double* buf, dfti_descriptor*) {                       \
    cols::scatter<k>(rows, *dist, *m, buf);                                                                        \
  }
ZEB_RMD_ZD_COL_GATHERS(ZEB_RMD_DEFINE_ZD_COL_GATHER)
ZEB_RMD_ZD_COL_SCATTERS(ZEB_RMD_DEFINE_ZD_COL_SCATTER)
