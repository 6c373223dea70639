/* Public interface of the zeb discrete Fourier transform library (C). */
#ifndef ZEB_DFTI_H
#define ZEB_DFTI_H

#if defined(__GNUC__)
#define ZEB_API __attribute__((visibility("default")))
#else
#define ZEB_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Entry points, parameter, value and status codes follow. */

#ifdef __cplusplus
}
#endif

#endif
