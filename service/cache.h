/* Internals of the cache-size table, the CPUID leaf-2 reading and the
 * largest-cache query, shared with the zero fills and exposed for tests. */
#ifndef ZEB_SERVICE_CACHE_H
#define ZEB_SERVICE_CACHE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Walks CPUID leaf 4 into table = {count, size of level 1..4}: data and
 * unified caches in leaf order, instruction caches skipped, at most four. */
void zeb_serv_cache_walk_leaf4(int32_t table[5]);

/* The descriptor bytes CPUID leaf 2 reports: bytes 1..3 of EAX and all bytes
 * of EBX, ECX, EDX, from registers with bit 31 clear that are not zero.
 * Returns their number, or -1 when AL is not 1. */
int32_t zeb_serv_leaf2_descriptor_bytes(uint8_t bytes[15]);

/* The size of the largest cache of 512 KiB or more that CPUID leaf 2
 * reports, on a processor with the expected vendor string; 0 otherwise. */
int32_t zeb_serv_leaf2_large_cache_size(void);

/* The largest data-cache size of the processor, found once.  Stores the size
 * in bytes through `size` and returns 0; 36 when the processor gives no
 * usable information, 37 when no size is found (size 0); -8 for a null
 * pointer (nothing written). */
int32_t zeb_dft_sup_cache_size(int32_t* size);

/* regs = EAX, EBX, ECX, EDX of CPUID(leaf, subleaf), through the platform
 * seam: the one instruction the query executes. */
void zeb_dft_sup_cpuid(uint32_t regs[4], int32_t leaf, int32_t subleaf);

#ifdef __cplusplus
}
#endif

#endif
