// The build-independent part of the small-length codelets: the length-1
// copy that every interleaved table shares, and the tables by processor class
// (the batch loops' too).
#include <string.h>

#include "dft/primitive/codelets.h"
#include "dft/primitive/prim_params.h"

// Both directions: the value's 16 bytes unchanged (signed zeros and NaN
// payloads kept); read completely before the write, so out may equal in.
extern "C" void zeb_dft_small_cplx_n1(const double* in, double* out, const void*, void*) {
  unsigned char value[16];
  memcpy(value, in, sizeof value);
  memcpy(out, value, sizeof value);
}

// Each class gets the tables of the primitive's build serving it.
#define ZEB_SMALL_TABLE_OF(k, layout) &ZEB_MAP_MEMBER(k, zeb_dft_small_##layout##_table, ZEB_PRIM_BUILDS),
extern "C" const zeb_dft_small_cplx_batch_table* const zeb_dft_small_cplx_batch_tables[ZEB_BUILD_COUNT] = {
    ZEB_FOR_EACH_CLASS(ZEB_SMALL_TABLE_OF, cplx_batch)};
extern "C" const zeb_dft_small_codelet_table* const zeb_dft_small_cplx_tables[ZEB_BUILD_COUNT] = {
    ZEB_FOR_EACH_CLASS(ZEB_SMALL_TABLE_OF, cplx)};
extern "C" const zeb_dft_small_codelet_table* const zeb_dft_small_split_tables[ZEB_BUILD_COUNT] = {
    ZEB_FOR_EACH_CLASS(ZEB_SMALL_TABLE_OF, split)};
