/* Whole-transform codelets of lengths 2 to 64, one forward and one backward
 * table per build: slot N - 2 computes one transform of length N in natural
 * order, scaled by the node's scale of its direction, and a null word closes
 * the table.  A slot whose length has no codelet in its build holds the
 * build's generic node kernel of the same direction. */
#ifndef ZEB_DFT_FIXED_C2C_CODELETS_H
#define ZEB_DFT_FIXED_C2C_CODELETS_H

#include "dfti/descriptor.h"
#include "dft/fixed/c2c_members.h"
#include "service/build/build_list.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zeb_dft_c2c_codelet_table {
  zeb_dft_kernel entry[64]; /* entry[N - 2] for N = 2 .. 64; entry[63] is null */
} zeb_dft_c2c_codelet_table;

/* Each build's two tables, its codelets (the members the generated list
 * names), and the generic node kernel of each direction (the transform
 * through the node's plan object) that the codelets hand misaligned calls
 * to.  The kernels belong to the complex family (dft/complex1d), which
 * installs the codelets; their declarations live here, in the lower layer,
 * so that the codelets include nothing of the family above them. */
#define ZEB_C2C_DECLARE_MEMBER(b, n, mirror, recipe)                                                  \
  int zeb_dft_c2c_codelet_n##n##_fwd_##b(void* in, void* out, dfti_descriptor* node, void* work);     \
  int zeb_dft_c2c_codelet_n##n##_bwd_##b(void* in, void* out, dfti_descriptor* node, void* work);
#define ZEB_C2C_DECLARE(b)                                                                      \
  extern const zeb_dft_c2c_codelet_table zeb_dft_c2c_codelet_table_fwd_##b;                      \
  extern const zeb_dft_c2c_codelet_table zeb_dft_c2c_codelet_table_bwd_##b;                      \
  int zeb_dft_z1d_generic_fwd_##b(void* in, void* out, dfti_descriptor* node, void* work);       \
  int zeb_dft_z1d_generic_bwd_##b(void* in, void* out, dfti_descriptor* node, void* work);       \
  ZEB_C2C_MEMBERS_##b(ZEB_C2C_DECLARE_MEMBER)
ZEB_FOR_EACH_BUILD(ZEB_C2C_DECLARE)

#ifdef __cplusplus
}
#endif

#endif
