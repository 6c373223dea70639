/* The per-build members of the descriptor family, declared once for every
 * build of the list: constructors, create functions, commit loops, copies, method
 * tables, candidate lists and threading records.  Internal; include after
 * dfti/descriptor.h. */
#ifndef ZEB_DFTI_BUILDS_H
#define ZEB_DFTI_BUILDS_H

#include "dfti/descriptor.h"
#include "dfti/dispatch_rows.h"
#include "service/build/build_list.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZEB_DFT_DECLARE_DESCRIPTOR_BUILD(b)                                                        \
  /* The constructor and create functions are dispatch rows (dispatch_rows.h). */                 \
  /* Method slots 0 and 11. */                                                                     \
  int32_t zeb_dft_commit_candidates_##b(dfti_descriptor* d);                                       \
  int32_t zeb_dft_copy_descriptor_##b(dfti_descriptor* d, dfti_descriptor** destination);          \
  extern const zeb_dft_descriptor_methods zeb_dft_descriptor_methods_##b;                          \
  /* The ordered commit candidates of each domain, null-terminated: the                            \
   * complex lists belong to the complex family, the real lists to the real layer. */              \
  extern const zeb_dft_commit_candidate* const zeb_dft_z1d_candidate_list_##b[];                   \
  extern const zeb_dft_commit_candidate* const zeb_dft_d1d_candidate_list_##b[];                   \
  /* The threading record every descriptor of the build points to. */                              \
  extern struct zeb_serv_threading_record zeb_dft_threading_record_##b;                             \
  /* Accessors shared as the method table says (dft/complex1d/algorithms.txt). */                         \
  int32_t zeb_dft_descriptor_refresh_##b(dfti_descriptor* d);                                      \
  void zeb_dft_release_committed_##b(dfti_descriptor* d);                                          \
  void zeb_dft_destroy_descriptor_##b(dfti_descriptor* d);

ZEB_FOR_EACH_BUILD(ZEB_DFT_DECLARE_DESCRIPTOR_BUILD)

#ifdef __cplusplus
}
#endif

#endif
