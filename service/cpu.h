/* Internals of the processor-class decision, exposed for tests. */
#ifndef ZEB_SERVICE_CPU_H
#define ZEB_SERVICE_CPU_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The class the processor's feature bits give (0 for a processor whose
 * vendor string is not the expected one); probes afresh on every call. */
int32_t zeb_serv_detect_cpu_class(void);

/* The override that a ZEB_DEBUG_CPU_TYPE value gives: 0..5, or -6 for none. */
int32_t zeb_serv_parse_cpu_override(const char* text);

/* The stored branch code of a ZEB_CBWR value (2..10). */
int32_t zeb_serv_parse_cbwr(const char* text);

#ifdef __cplusplus
}
#endif

#endif
