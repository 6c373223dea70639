/* The team bodies of the two Bluestein candidates, by name, for every build:
 * body(member i, team size t, args) answers 0, args pointing to the record
 * {output, work buffer of padded-length complex values, input, descriptor}
 * (bluestein_args in bluestein_shared.h); member i takes its share of the
 * items in groups of four.  Filter products over the whole padded length
 * (the plain and the conjugated filter, also under the complex candidate's
 * names filter_mul_fwd and filter_mul_bwd), the zero tail from N on, and the
 * pre- and post-multiplies by the chirp of each candidate. */
#ifndef ZEB_DFT_COMPLEX1D_BLUESTEIN_BODIES_H
#define ZEB_DFT_COMPLEX1D_BLUESTEIN_BODIES_H

#include <stdint.h>

#include "service/build/build_list.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZEB_BLUESTEIN_BODIES(X, b)                                                                      \
  X(zeb_dft_bluestein_mul_filter, b) X(zeb_dft_bluestein_mul_filter_conj, b)                            \
  X(zeb_dft_bluestein_filter_mul_fwd, b) X(zeb_dft_bluestein_filter_mul_bwd, b)                         \
  X(zeb_dft_bluestein_zero_tail, b) X(zeb_dft_z1d_bluestein_premul_fwd, b)                              \
  X(zeb_dft_z1d_bluestein_postmul_fwd, b) X(zeb_dft_z1d_bluestein_premul_bwd, b)                        \
  X(zeb_dft_z1d_bluestein_postmul_bwd, b) X(zeb_dft_d1d_bluestein_premul_fwd, b)                        \
  X(zeb_dft_d1d_bluestein_postmul_fwd, b) X(zeb_dft_d1d_bluestein_premul_bwd, b)                        \
  X(zeb_dft_d1d_bluestein_postmul_bwd, b)
#define ZEB_BLUESTEIN_DECL_BODY(name, b) int64_t name##_##b(int64_t i, int64_t t, void* args);
#define ZEB_BLUESTEIN_DECL_BUILD(b) ZEB_BLUESTEIN_BODIES(ZEB_BLUESTEIN_DECL_BODY, b)
ZEB_FOR_EACH_BUILD(ZEB_BLUESTEIN_DECL_BUILD)

#ifdef __cplusplus
}
#endif

#endif
