/* The operating-system services the service layer needs, behind one small
 * layer: environment reads into fixed buffers, thread identifiers, immediate
 * process exit, and the CPUID/XGETBV instructions with a seam that lets tests
 * substitute synthetic registers. */
#ifndef ZEB_SERVICE_PLATFORM_H
#define ZEB_SERVICE_PLATFORM_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Reads environment variable `name` into `buffer` of `size` bytes.  Returns
 * 0 when the variable is absent or empty; its length when it fits (length <
 * size; the buffer then holds it zero-terminated); length + 1 (>= size) when
 * it does not fit, leaving the buffer untouched. */
uint32_t zeb_serv_platform_getenv(const char* name, char* buffer, uint32_t size);

/* An identifier of the calling thread, unique among running threads. */
uint64_t zeb_serv_platform_thread_id(void);

/* Flushes the output streams and ends the process at once with `code`:
 * no exit handlers run. */
[[noreturn]] void zeb_serv_platform_exit_now(int code);

/* Asks the system to back the whole pages inside [p, p + bytes) with large
 * pages when the block spans several of them.  Large work arrays are walked
 * at strides of many kilobytes: with small pages nearly every access of a
 * strided pass misses the address translation cache, and every first touch
 * of a freshly mapped block faults once per 4 KiB.  Advice only: nothing
 * changes when the system declines. */
void zeb_serv_platform_advise_large(void* p, uint64_t bytes);

/* CPUID and XGETBV through the seam. */
void zeb_serv_platform_cpuid(uint32_t leaf, uint32_t subleaf, uint32_t regs[4]);
uint64_t zeb_serv_platform_xgetbv(uint32_t xcr);

/* Test seam: replaces the two instructions (null restores them). */
typedef void (*zeb_serv_cpuid_hook)(uint32_t leaf, uint32_t subleaf, uint32_t regs[4]);
typedef uint64_t (*zeb_serv_xgetbv_hook)(uint32_t xcr);
void zeb_serv_platform_set_cpu_hooks(zeb_serv_cpuid_hook cpuid, zeb_serv_xgetbv_hook xgetbv);

/* The twelve-character vendor string this build expects (configured at build
 * time; empty means no processor matches).  Tests may substitute another. */
const char* zeb_serv_platform_expected_vendor(void);
void zeb_serv_platform_set_expected_vendor(const char* vendor);

#ifdef __cplusplus
}
#endif

#endif
