/* Committed descriptors describing their plans, as one line from the
 * accepted commit candidate down to each plan object and the build of the
 * kernels that run, e.g.
 *   generic -> prim16(1024) -> pow2 k=10 -> passes 16*8*8 [avx], threads 1
 * A descriptor of several dimensions lists its chain nodes innermost first
 * as "(...) x (...)"; a candidate over sub-descriptors shows each of them in
 * braces.  Every part comes from the registration row (dfti/algorithms.h)
 * the commit recorded in the descriptor for its candidate or kernel slot.
 * Internal: for test failures and the benchmark, not a public entry point. */
#ifndef ZEB_DFTI_PLAN_DESCRIBE_H
#define ZEB_DFTI_PLAN_DESCRIBE_H

#include "dfti/algorithms.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Writes the description into buffer[0 .. size), cut to fit and always
 * terminated when size > 0, and answers its full length.  A null or
 * uncommitted descriptor is described as such. */
int64_t zeb_dft_describe_plan(const dfti_descriptor* d, char* buffer, int64_t size);

/* The same, appended to a text; rows use it for their sub-descriptors. */
void zeb_dft_describe_descriptor(const dfti_descriptor* d, zeb_dft_text* text);

/* The chain of complex nodes from d ("(...) x (...)" for several). */
void zeb_dft_describe_chain(const dfti_descriptor* d, zeb_dft_text* text);

/* The row recorded for the given slot of node d, described when it holds
 * kernel; otherwise the kernel is named unregistered. */
void zeb_dft_describe_slot(const dfti_descriptor* d, int32_t slot, zeb_dft_kernel kernel, zeb_dft_text* text);

/* For a row whose text is its name, the node's length and the row's build,
 * e.g. "codelet(12) [avx]". */
void zeb_dft_describe_by_name(const zeb_dft_algorithm* row, int32_t cls, const dfti_descriptor* d,
                              zeb_dft_text* text);

/* The build of the descriptor's method table ("avx", ...), or null. */
const char* zeb_dft_descriptor_build(const dfti_descriptor* d);

#ifdef __cplusplus
}
#endif

#endif
