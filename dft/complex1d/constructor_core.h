// Build-independent bodies of the descriptor constructors, copy, release and
// destroy; each build's members pass what differs between builds.
#ifndef ZEB_DFT_COMPLEX1D_CONSTRUCTOR_CORE_H
#define ZEB_DFT_COMPLEX1D_CONSTRUCTOR_CORE_H

#include "dfti/descriptor.h"
#include "service/service.h"

extern "C" {

// What a build stores into every descriptor it constructs.
typedef struct zeb_dft_build_parts {
  const zeb_dft_descriptor_methods* methods;
  zeb_serv_threading_record* threading;
  void (*release)(dfti_descriptor* d);
  void (*destroy)(dfti_descriptor* d);
} zeb_dft_build_parts;

// The plan-object free functions a release uses, one per kind; they answer
// a plan-object status that release ignores.
typedef struct zeb_dft_plan_freers {
  int (*cplx)(zeb_dft_prim_spec* plan);
  int (*split)(zeb_dft_prim_spec* plan);
  int (*real)(zeb_dft_prim_spec* plan);
  int (*general)(zeb_dft_prim_spec* plan);
} zeb_dft_plan_freers;

int32_t zeb_dft_construct_descriptor(dfti_descriptor** handle, int32_t precision, int32_t domain,
                                     int32_t rank, const int64_t* lengths,
                                     const zeb_dft_build_parts* parts);
int32_t zeb_dft_copy_descriptor_body(dfti_descriptor* source, dfti_descriptor** handle);
void zeb_dft_release_committed_body(dfti_descriptor* d, const zeb_dft_plan_freers* freers);
void zeb_dft_destroy_descriptor_body(dfti_descriptor* d);

}

#endif
