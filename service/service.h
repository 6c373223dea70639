/* The service layer: what every other part of the library calls. */
#ifndef ZEB_SERVICE_SERVICE_H
#define ZEB_SERVICE_SERVICE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Processor class in use: 0 SSE2, 1 SSE3, 2 SSSE3, 3 SSE4.2, 4 AVX, 5 AVX2. */
int zeb_serv_cpu_type(void);

#ifdef __cplusplus
}
#endif

#endif
