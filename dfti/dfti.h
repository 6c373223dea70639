/* Public interface of the zeb discrete Fourier transform library (C).
 *
 * A transform lives in an opaque descriptor: create it, configure it with
 * dfti_set_value, commit it (the library plans the transform), compute
 * forward and backward transforms on your arrays as often as you like, and
 * free it.  Every entry point returns a status (enum zeb_dft_status), 0 on
 * success.
 *
 * Variadic arguments are read with the types listed below; pass exactly
 * those types (cast integer literals: (int64_t)6, not 6), since a plain int
 * where a 64-bit value is read leaves the upper half undefined. */
#ifndef ZEB_DFTI_H
#define ZEB_DFTI_H

#include <stdint.h>

#if defined(__GNUC__)
#define ZEB_API __attribute__((visibility("default")))
#else
#define ZEB_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct dfti_descriptor dfti_descriptor;

/* Configuration parameters of dfti_set_value and dfti_get_value.  The value
 * type each one reads or writes is given after it; numbers 6, 16, 24 and 25
 * exist but are not implemented (status 6).  Arrays are outermost dimension
 * first. */
enum zeb_dft_config_param {
  DFTI_FORWARD_DOMAIN = 0,            /* int32, read only */
  DFTI_DIMENSION = 1,                 /* get: int64, read only */
  DFTI_LENGTHS = 2,                   /* get: int64[rank], read only */
  DFTI_PRECISION = 3,                 /* int32, read only */
  DFTI_FORWARD_SCALE_FACTOR = 4,      /* set: double; get: double (float for single precision) */
  DFTI_BACKWARD_SCALE_FACTOR = 5,     /* as 4 */
  DFTI_TRANSFORM_COUNT = 7,           /* int64 */
  DFTI_COMPLEX_LAYOUT = 8,            /* int32: DFTI_COMPLEX_COMPLEX or DFTI_REAL_REAL_SPLIT */
  DFTI_REAL_LAYOUT = 9,               /* int32: DFTI_REAL_REAL_SPLIT */
  DFTI_CONJUGATE_EVEN_STORAGE = 10,   /* int32: DFTI_COMPLEX_COMPLEX or DFTI_COMPLEX_AS_REAL */
  DFTI_PLACEMENT = 11,                /* int32: DFTI_IN_PLACE_MODE or DFTI_NOT_INPLACE */
  DFTI_INPUT_STRIDE_ARRAY = 12,       /* int64[rank + 1]: offset, then one stride per dimension */
  DFTI_OUTPUT_STRIDE_ARRAY = 13,      /* as 12 */
  DFTI_INPUT_TRANSFORM_DISTANCE = 14, /* int64 */
  DFTI_OUTPUT_TRANSFORM_DISTANCE = 15,/* int64 */
  DFTI_TWO_FACTOR_SELECT = 17,        /* int32: DFTI_TWO_FACTOR_BY_SIZE or DFTI_TWO_FACTOR_PREFERRED */
  DFTI_OUTPUT_ORDERING = 18,          /* int32: DFTI_ORDER_NATURAL, or DFTI_ORDER_UNORDERED (complex) */
  DFTI_RESERVED_19 = 19,              /* int32, read only */
  DFTI_DESCRIPTOR_LABEL = 20,         /* set: zero-terminated string; get: char[10] */
  DFTI_PACKING_FORMAT = 21,           /* int32: 54 to 57 */
  DFTI_COMMIT_STATE = 22,             /* int32, read only */
  DFTI_LIBRARY_VERSION = 23,          /* get: char[198]; no descriptor needed */
  DFTI_NUMBER_OF_USER_THREADS = 26,   /* int64 that fits 32 bits */
  DFTI_THREAD_CAP = 27                /* int64, 0 (the library decides) to 2^31 - 1 */
};

/* Configuration values. */
enum zeb_dft_config_value {
  DFTI_STATE_COMMITTED = 30,
  DFTI_STATE_UNCOMMITTED = 31,
  DFTI_COMPLEX_DOMAIN = 32,
  DFTI_REAL = 33,
  DFTI_SINGLE_PRECISION = 35,
  DFTI_DOUBLE = 36,
  DFTI_COMPLEX_COMPLEX = 39,
  DFTI_COMPLEX_AS_REAL = 40,
  DFTI_REAL_AS_COMPLEX = 41,
  DFTI_REAL_REAL_SPLIT = 42,
  DFTI_IN_PLACE_MODE = 43,
  DFTI_NOT_INPLACE = 44,
  DFTI_ORDER_NATURAL = 48,
  DFTI_ORDER_UNORDERED = 49,
  DFTI_TWO_FACTOR_BY_SIZE = 51,
  DFTI_TWO_FACTOR_PREFERRED = 52,
  DFTI_RESERVED_VALUE_53 = 53,
  DFTI_PACKING_HALF_SPECTRUM = 54,
  DFTI_PACKING_REAL_PAIRS = 55,
  DFTI_PACKING_NYQUIST_SECOND = 56,
  DFTI_PACKING_CONJUGATE_EVEN = 57
};

/* Status codes of every entry point. */
enum zeb_dft_status {
  ZEB_DFT_SUCCESS = 0,
  ZEB_DFT_NO_MEMORY = 1,
  ZEB_DFT_INVALID_CONFIGURATION = 2,
  ZEB_DFT_INCONSISTENT_CONFIGURATION = 3,
  ZEB_DFT_THREADING_ERROR = 4,
  ZEB_DFT_BAD_DESCRIPTOR = 5,
  ZEB_DFT_NOT_IMPLEMENTED = 6,
  ZEB_DFT_INTERNAL_ERROR = 7,
  /* Also a compute call that overlaps another on a descriptor not declared
   * for several user threads (DFTI_NUMBER_OF_USER_THREADS): it computes
   * nothing. */
  ZEB_DFT_NO_USER_THREAD_SLOT = 8,
  ZEB_DFT_DIMENSION_TOO_LARGE = 9,
  ZEB_DFT_INCORRECT_STATUS = 10
};

/* Creates a double-precision 1-D descriptor in *handle.
 * domain: DFTI_COMPLEX_DOMAIN or DFTI_REAL; then the length as int64. */
ZEB_API int64_t dfti_create_descriptor_1d_double(dfti_descriptor** handle, int32_t domain, ...);

/* Sets parameter `param` to the one value that follows (type per parameter). */
ZEB_API int64_t dfti_set_value(dfti_descriptor* descriptor, int32_t param, ...);

/* Writes parameter `param` to the destination pointer that follows. */
ZEB_API int64_t dfti_get_value(dfti_descriptor* descriptor, int32_t param, ...);

/* Plans the transform as configured. */
ZEB_API int64_t dfti_commit_descriptor(dfti_descriptor* descriptor);

/* Computes a transform on the caller's arrays: one data pointer in place,
 * two out of place (input, output); split storage takes real and imaginary
 * arrays (two in place, four out of place). */
ZEB_API int64_t dfti_compute_forward(dfti_descriptor* descriptor, void* data, ...);
ZEB_API int64_t dfti_compute_backward(dfti_descriptor* descriptor, void* data, ...);

/* Frees the descriptor and sets *handle to null. */
ZEB_API int64_t dfti_free_descriptor(dfti_descriptor** handle);

#ifdef __cplusplus
}
#endif

#endif
