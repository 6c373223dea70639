/* Whole-transform codelets of lengths 2 to 64, one forward and one backward
 * table per build: entry N - 2 computes one transform of length N in natural
 * order, scaled by the node's scale of its direction. */
#ifndef ZEB_DFT_FIXED_C2C_CODELETS_H
#define ZEB_DFT_FIXED_C2C_CODELETS_H

#include "dfti/descriptor.h"
#include "service/build/build_list.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zeb_dft_c2c_codelet_table {
  zeb_dft_kernel entry[63];
} zeb_dft_c2c_codelet_table;

/* Each build's two tables, and the generic node kernel of each direction
 * (the transform through the node's plan object) that the codelets fall back
 * to.  The kernels belong to the complex family (dft/complex1d), which
 * installs the codelets; their declarations live here, in the lower layer,
 * so that the codelets include nothing of the family above them. */
#define ZEB_C2C_DECLARE(b)                                                                      \
  extern const zeb_dft_c2c_codelet_table zeb_dft_c2c_codelet_table_fwd_##b;                      \
  extern const zeb_dft_c2c_codelet_table zeb_dft_c2c_codelet_table_bwd_##b;                      \
  int zeb_dft_z1d_generic_fwd_##b(void* in, void* out, dfti_descriptor* node, void* work);       \
  int zeb_dft_z1d_generic_bwd_##b(void* in, void* out, dfti_descriptor* node, void* work);
ZEB_FOR_EACH_BUILD(ZEB_C2C_DECLARE)

#ifdef __cplusplus
}
#endif

#endif
