/* The fixed-size power-of-two candidates of the SSE builds: for one
 * unscaled, unit-stride, interleaved complex transform of a length in a
 * size table, commit writes the row's whole-transform kernels straight into
 * the compute slots, so that compute reaches the kernel in one call.  The
 * packed table (8 to 128) holds one complex value per register; the scalar
 * table (2 to 64) computes on single doubles and never scales. */
#ifndef ZEB_DFT_FIXED_FIXED_SIZE_H
#define ZEB_DFT_FIXED_FIXED_SIZE_H

#include "dft/fixed/fixed_params.h"
#include "dfti/descriptor.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A kernel of a size table: (descriptor, input, output) out of place,
 * (descriptor, data) in place; the further arguments are ignored.  It is
 * the compute slot's type, so the slot holds it directly. */
typedef zeb_dft_compute_fn zeb_dft_z1d_fixed_kernel;

/* One row of a size table; a table ascends in n and ends with n = 0. */
typedef struct zeb_dft_z1d_fixed_size_row {
  int32_t n;
  zeb_dft_z1d_fixed_kernel oop_fwd;
  zeb_dft_z1d_fixed_kernel oop_bwd;
  zeb_dft_z1d_fixed_kernel ip_fwd;
  zeb_dft_z1d_fixed_kernel ip_bwd;
} zeb_dft_z1d_fixed_size_row;

/* The forward compute entries of each table, both placements of every
 * length (the plan description finds the candidate by them). */
#define ZEB_FIXED_PACKED_ENTRIES 10
#define ZEB_FIXED_SCALAR_ENTRIES 12

#define ZEB_FIXED_SIZE_KERNEL(name) \
  int32_t name(dfti_descriptor* d, void* p1, void* p2, void* p3, void* p4);
#define ZEB_FIXED_SIZE_MEMBERS(family, n, b)                    \
  ZEB_FIXED_SIZE_KERNEL(zeb_dft_z1d_fixed_##family##_n##n##_oop_fwd_##b) \
  ZEB_FIXED_SIZE_KERNEL(zeb_dft_z1d_fixed_##family##_n##n##_oop_bwd_##b) \
  ZEB_FIXED_SIZE_KERNEL(zeb_dft_z1d_fixed_##family##_n##n##_ip_fwd_##b)  \
  ZEB_FIXED_SIZE_KERNEL(zeb_dft_z1d_fixed_##family##_n##n##_ip_bwd_##b)
#define ZEB_FIXED_SIZE_UNALIGNED(n, b)                                        \
  ZEB_FIXED_SIZE_KERNEL(zeb_dft_z1d_fixed_packed_n##n##_unaligned_fwd_##b) \
  ZEB_FIXED_SIZE_KERNEL(zeb_dft_z1d_fixed_packed_n##n##_unaligned_bwd_##b)
#define ZEB_FIXED_SIZE_DECLARE(b)                                                                         \
  ZEB_FIXED_SIZE_MEMBERS(scalar, 8, b)                                                                    \
  ZEB_FIXED_SIZE_MEMBERS(scalar, 16, b) ZEB_FIXED_SIZE_MEMBERS(scalar, 32, b)                            \
  ZEB_FIXED_SIZE_MEMBERS(scalar, 64, b) ZEB_FIXED_SIZE_MEMBERS(packed, 8, b)                             \
  ZEB_FIXED_SIZE_MEMBERS(packed, 16, b) ZEB_FIXED_SIZE_MEMBERS(packed, 32, b)                            \
  ZEB_FIXED_SIZE_MEMBERS(packed, 64, b) ZEB_FIXED_SIZE_MEMBERS(packed, 128, b)                           \
  ZEB_FIXED_SIZE_UNALIGNED(16, b) ZEB_FIXED_SIZE_UNALIGNED(32, b) ZEB_FIXED_SIZE_UNALIGNED(64, b)        \
  ZEB_FIXED_SIZE_UNALIGNED(128, b)                                                                        \
  extern const zeb_dft_z1d_fixed_size_row zeb_dft_z1d_fixed_packed_sizes_##b[];                           \
  extern const zeb_dft_z1d_fixed_size_row zeb_dft_z1d_fixed_scalar_sizes_##b[];                           \
  extern const zeb_dft_compute_fn zeb_dft_z1d_fixed_packed_forward_##b[ZEB_FIXED_PACKED_ENTRIES];         \
  extern const zeb_dft_compute_fn zeb_dft_z1d_fixed_scalar_forward_##b[ZEB_FIXED_SCALAR_ENTRIES];         \
  extern const zeb_dft_commit_candidate zeb_dft_z1d_fixed_packed_candidate_##b;                           \
  extern const zeb_dft_commit_candidate zeb_dft_z1d_fixed_scalar_candidate_##b;                           \
  int32_t zeb_dft_z1d_fixed_packed_commit_##b(const zeb_dft_commit_candidate* self, dfti_descriptor* d); \
  int32_t zeb_dft_z1d_fixed_scalar_commit_##b(const zeb_dft_commit_candidate* self, dfti_descriptor* d); \
  int32_t zeb_dft_z1d_fixed_size_release_##b(const zeb_dft_commit_candidate* self, dfti_descriptor* d);
ZEB_MAP_EACH_SUFFIX(ZEB_FIXED_SIZE_DECLARE, ZEB_FIXED_SIZE_BUILDS)

/* The candidates' registration rows, which their records name: the complex
 * family's table holds them, to order them in its candidate list. */
extern const struct zeb_dft_algorithm zeb_dft_z1d_row_fixed_packed, zeb_dft_z1d_row_fixed_scalar;

/* Length 4: the set the SSE2, SSE3 and SSSE3 tables share, and SSE4.2's own. */
ZEB_FIXED_SIZE_KERNEL(zeb_dft_z1d_fixed_scalar_n4_oop_fwd_ssse3)
ZEB_FIXED_SIZE_KERNEL(zeb_dft_z1d_fixed_scalar_n4_oop_bwd_sse2)
ZEB_FIXED_SIZE_KERNEL(zeb_dft_z1d_fixed_scalar_n4_ip_fwd_sse3)
ZEB_FIXED_SIZE_KERNEL(zeb_dft_z1d_fixed_scalar_n4_ip_bwd_ssse3)
ZEB_FIXED_SIZE_MEMBERS(scalar, 4, sse42)

/* Length 2 is the same transform both ways; one pair serves every table. */
ZEB_FIXED_SIZE_KERNEL(zeb_dft_z1d_fixed_scalar_n2_oop_sse2)
ZEB_FIXED_SIZE_KERNEL(zeb_dft_z1d_fixed_scalar_n2_ip_sse2)

#ifdef __cplusplus
}
#endif

#endif
