/* The largest data-cache size of the processor, found once. */
#ifndef ZEB_DFT_SUPPORT_CACHE_SIZE_H
#define ZEB_DFT_SUPPORT_CACHE_SIZE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Stores the size in bytes through `size` and returns 0; 36 when the
 * processor gives no usable information, 37 when no size is found (size 0);
 * -8 for a null pointer (nothing written). */
int32_t zeb_dft_sup_cache_size(int32_t* size);

#ifdef __cplusplus
}
#endif

#endif
