/* The engine-chunked batch path of the in-place block loops (the builds of
 * ZEB_Z_CHUNKS_BUILDS): count interleaved transforms of a node's length,
 * transform t's element j at data[t + j * stride] (complex doubles), cut
 * greedily into power-of-two chunks no larger than the node's chunk limit,
 * each run by the cached engine plan made for exactly that many transforms,
 * then scaled by the direction's node scale.
 *
 * Answers ZEB_DFT_CHUNKS_DECLINED, with nothing touched, when the node has
 * no complete plan set, the stride is not the one the set was made for, a
 * chunk the cut needs has no plan, or the work area cannot be had: the
 * caller then takes its general path.  Otherwise 0, or the status of the
 * first failing chunk, which the caller reports as it is (the chunks before
 * it are transformed; running the whole batch again would transform them
 * twice). */
#ifndef ZEB_DFT_PARALLEL_Z_POW2_CHUNKS_H
#define ZEB_DFT_PARALLEL_Z_POW2_CHUNKS_H

#include <stdint.h>

#include "dfti/descriptor.h"
#include "service/build/build_list.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { ZEB_DFT_CHUNKS_DECLINED = -1 };

#define ZEB_DECLARE_Z_POW2_CHUNKS(b)                                                                  \
  int32_t zeb_dft_z_pow2_chunks_##b(void* data, dfti_descriptor* node, int64_t count, int64_t stride, \
                                    int32_t forward);
ZEB_FOR_EACH_BUILD(ZEB_DECLARE_Z_POW2_CHUNKS)
/* The same path by direction (the builds of the map): (data, array scaled
 * at the node's output stride, node, &count) over the plan set's own
 * stride; 1 when it cannot run, nothing touched. */
int32_t zeb_dft_z_pow2_chunks_fwd_sse42(void* data, void* out, dfti_descriptor* node, const int64_t* count);
int32_t zeb_dft_z_pow2_chunks_bwd_sse42(void* data, void* out, dfti_descriptor* node, const int64_t* count);

#ifdef __cplusplus
}
#endif

#endif
