/* The service layer: what every other part of the library calls. */
#ifndef ZEB_SERVICE_SERVICE_H
#define ZEB_SERVICE_SERVICE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Processor class, service lock, reproducibility branch ---------------- */

/* Processor classes: the value selects the build a dispatch point calls. */
typedef int32_t zeb_serv_cpu_type_code;
enum {
  ZEB_SERV_CPU_SSE2 = 0,
  ZEB_SERV_CPU_SSE3 = 1,
  ZEB_SERV_CPU_SSSE3 = 2,
  ZEB_SERV_CPU_SSE42 = 3,
  ZEB_SERV_CPU_AVX = 4,
  ZEB_SERV_CPU_AVX2 = 5
};

/* Reproducibility-branch codes as zeb_serv_cbwr_mode(1) reports them. */
typedef int32_t zeb_serv_cbwr_code;
enum {
  ZEB_SERV_CBWR_UNSET = 1,
  ZEB_SERV_CBWR_AUTO = 2, /* "AUTO" or any unrecognised text */
  ZEB_SERV_CBWR_COMPATIBLE = 3,
  ZEB_SERV_CBWR_SSE2 = 4,
  ZEB_SERV_CBWR_SSE3 = 5,
  ZEB_SERV_CBWR_SSSE3 = 6,
  ZEB_SERV_CBWR_SSE4_1 = 7,
  ZEB_SERV_CBWR_SSE4_2 = 8,
  ZEB_SERV_CBWR_AVX = 9,
  ZEB_SERV_CBWR_AVX2 = 10
};

/* The one process-wide lock; not re-entrant, held only for a few stores
 * (a thread that cannot take it soon sleeps until it is free). */
void zeb_serv_lock(void);
void zeb_serv_unlock(void);

/* Processor class in use (0 SSE2 .. 5 AVX2), decided on the first call. */
int zeb_serv_cpu_type(void);

/* Query 1: the branch code (reads ZEB_CBWR once); query -1: the stored code
 * without reading; any other query: -2. */
int32_t zeb_serv_cbwr_mode(int32_t query);
/* The same without taking the lock, for a caller that already holds it. */
int32_t zeb_serv_cbwr_mode_unlocked(int32_t query);

/* 1 when the CPUID vendor string is the one this build expects, else 0. */
int32_t zeb_serv_vendor_is_expected(void);
void zeb_serv_cpuid(uint32_t leaf, uint32_t subleaf, uint32_t* eax, uint32_t* ebx,
                    uint32_t* ecx, uint32_t* edx);

/* ---- Memory ---------------------------------------------------------------- */

/* Where raw memory comes from; tests replace entries to count or fail calls. */
typedef struct zeb_serv_alloc_hooks_t {
  void* (*malloc)(size_t size);
  void* (*calloc)(size_t count, size_t size);
  void* (*realloc)(void* p, size_t size);
  void (*free)(void* p);
} zeb_serv_alloc_hooks_t;
extern zeb_serv_alloc_hooks_t zeb_serv_alloc_hooks;

/* Aligned blocks with a {raw pointer, total size} header below the address;
 * alignments below 64 or not powers of two become 64. */
void* zeb_serv_malloc(uint64_t size, int32_t alignment);
void* zeb_serv_calloc(uint64_t count, uint64_t size, int32_t alignment);
void zeb_serv_free(void* p);
/* Blocks from the calling thread's cache of five buffers. */
void* zeb_serv_thread_buffer_alloc(uint64_t size, int32_t alignment);
void zeb_serv_thread_buffer_free(void* p);
/* The one alignment rule of the drivers' work and staging buffers: a page on
 * the AVX class, 256 bytes on the others. */
static inline int32_t zeb_serv_work_alignment(void) { return zeb_serv_cpu_type() == ZEB_SERV_CPU_AVX ? 4096 : 256; }
/* 32-byte aligned blocks of the transform primitives. */
void* zeb_serv_malloc32(int32_t size);
void zeb_serv_free32(void* p);

/* ---- Thread policy and topology ------------------------------------------ */

enum { ZEB_SERV_DOMAIN_BLAS = 1, ZEB_SERV_DOMAIN_FFT = 2, ZEB_SERV_DOMAIN_VML = 3, ZEB_SERV_DOMAIN_TRAVINO = 4 };

int32_t zeb_serv_domain_max_threads(int32_t domain);
int32_t zeb_serv_get_dynamic(void);
void zeb_serv_set_dynamic(int32_t value);
int32_t zeb_serv_num_packages(void);
int32_t zeb_serv_cores_per_package(void);

/* ---- Threading layer and threading record -------------------------------- */

typedef int64_t (*ttl_team_fn)(int64_t ithr, int64_t nthr, void* arg);
typedef int64_t (*ttl_syncable_team_fn)(void* cells, int64_t ithr, int64_t nthr, void* arg);

int64_t ttl_parallel_team(int64_t n, ttl_team_fn fn, void* arg);
int64_t ttl_parallel_syncable_team(int64_t n, ttl_syncable_team_fn fn, void* arg);
int64_t ttl_parallel_syncable_dynamic_team(int64_t n, ttl_syncable_team_fn fn, void* arg);
void ttl_barrier(int64_t x);
/* The team size for one transform of `points` complex or real values on at
 * most `requested` threads: every member gets 2^14 points or more, so that
 * a phase's work outweighs the meeting that ends it. */
int64_t ttl_team_for_points(int64_t requested, int64_t points);

/* The table of service functions every descriptor carries, in slot order. */
typedef struct zeb_serv_threading_record {
  int32_t (*get_dynamic)(void);
  void (*set_dynamic)(int32_t value);
  int32_t (*fft_max_threads)(void);
  int32_t (*cores_per_package)(void);
  int32_t (*num_packages)(void);
  int64_t (*cache_size)(void);
  int64_t (*parallel_team)(int64_t n, ttl_team_fn fn, void* arg);
  int64_t (*parallel_syncable_team)(int64_t n, ttl_syncable_team_fn fn, void* arg);
  int64_t (*parallel_syncable_dynamic_team)(int64_t n, ttl_syncable_team_fn fn, void* arg);
  void (*barrier)(int64_t x);
  int64_t (*in_parallel)(void);
} zeb_serv_threading_record;

int32_t zeb_serv_slot_get_dynamic(void);
void zeb_serv_slot_set_dynamic(int32_t value);
int32_t zeb_serv_slot_fft_max_threads(void);
int32_t zeb_serv_slot_cores_per_package(void);
int32_t zeb_serv_slot_num_packages(void);
int64_t zeb_serv_slot_cache_size(void);
/* Fills every slot but the cache-size slot when the record is still empty. */
void zeb_serv_install_threading(zeb_serv_threading_record* record);
/* Does nothing and answers 0: the record's in-parallel test, and the slots of
 * the transform layers whose work is empty; defined here, in the lowest layer
 * that uses it. */
int64_t zeb_dft_noop(void);

/* ---- Messages -------------------------------------------------------------- */

enum { ZEB_SERV_MESSAGE_COUNT = 1214 };
enum { ZEB_SERV_MSG_PLAIN = 1, ZEB_SERV_MSG_NOTICE = 2, ZEB_SERV_MSG_ERROR = 4 };

typedef struct zeb_serv_message_entry {
  int32_t number;
  int32_t kind;
  const char* text;
} zeb_serv_message_entry;

typedef struct zeb_serv_message_catalogue_t {
  zeb_serv_message_entry entry[ZEB_SERV_MESSAGE_COUNT];
} zeb_serv_message_catalogue_t;
extern const zeb_serv_message_catalogue_t zeb_serv_message_catalogue;

/* Prints catalogue message `number` (or its translation from the locale's
 * translation object) formatted with `argc` printf-style arguments, then a
 * newline, and flushes.  `reserved` is 0. */
void zeb_serv_print_message(int32_t reserved, int32_t number, int32_t argc, ...);

/* ---- Version string -------------------------------------------------------- */

void zeb_get_version_string(char* destination, int32_t length);
int64_t zeb_get_version_string_copy(char* buffer, uint64_t length);
int64_t zeb_get_version_string_dispatch(char* buffer, uint64_t length);

/* ---- Cache sizes and processor probes -------------------------------------- */

/* Level 0: the last recorded level; 1..count: that level; otherwise -1. */
int32_t zeb_serv_cache_size(int32_t level);
/* out[0] = count of levels, out[1..4] = their sizes in bytes. */
void zeb_serv_cache_sizes(int32_t* out);

/* A row of a CPUID leaf-2 size table; the low byte of `descriptor` is the
 * descriptor value; a row whose descriptor is 0 ends the table. */
typedef struct zeb_serv_leaf2_size_row {
  int32_t descriptor;
  int32_t size;
} zeb_serv_leaf2_size_row;

int32_t zeb_serv_rt_has_cpuid(void);
int32_t zeb_serv_rt_max_leaf(void);
int32_t zeb_serv_rt_vendor_is_expected(void);
/* Size of the first row whose descriptor CPUID leaf 2 reports, or -1. */
int32_t zeb_serv_rt_leaf2_cache_size(const zeb_serv_leaf2_size_row* table);

/* ---- Zero-fill and copy primitives (n >= 1 bytes) -------------------------- */

void* zeb_serv_zero_avx(void* p, int32_t n);
void* zeb_serv_zero_nt_avx(void* p, int32_t n);
void* zeb_serv_move_avx(const void* source, void* destination, int32_t n);
void* zeb_serv_fill32_avx(uint32_t value, void* destination, int32_t count);
void* zeb_serv_fill16_avx(uint16_t value, void* destination, int32_t count);
void* zeb_serv_fill8_avx(uint8_t value, void* destination, int32_t n);
void* zeb_serv_zero_cachecheck_sse42(void* p, int32_t n);
void* zeb_serv_zero_cachecheck_ssse3(void* p, int32_t n);

#ifdef __cplusplus
}
#endif

#endif
