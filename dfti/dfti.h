/* Public interface of the zeb discrete Fourier transform library (C).
 * The full reference is docs/interface.md.
 *
 * A transform lives in an opaque descriptor: create it, configure it with
 * dfti_set_value, commit it (the library plans the transform), compute
 * forward and backward transforms on your arrays as often as you like, and
 * free it.  Every entry point returns a status (enum zeb_dft_status), 0 on
 * success.  Any change of configuration uncommits the descriptor (except a
 * scale set to its current value, and the label); compute then answers 2.
 *
 * Variadic arguments are read with the types listed below and nothing
 * checks them: pass exactly those types.  A length, count, distance or
 * thread value is an int64_t ((int64_t)6, not 6: a plain int leaves the
 * upper half undefined); a scale is a double (1.0, not 1: an int leaves
 * the value read unset, 1.9e-322 in one run); the other integer values are
 * int32_t.  Get writes the full width of the type: an int64_t parameter
 * into an int32_t variable overwrites 4 bytes beyond it.
 *
 * Forward: y_k = s_f sum_j x_j exp(-2 pi i jk/N); backward: the same with
 * +2 pi i and s_b.  Both scales default to 1.0, so forward then backward
 * multiplies by N.  Element i of transform t lies at offset + i stride +
 * t distance, counted in elements of that side (complex values; doubles of
 * real data, of each split array, and of the packed storage
 * DFTI_COMPLEX_AS_REAL), never in bytes. */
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

/* Configuration parameters of dfti_set_value and dfti_get_value: the value
 * type (set; get writes the same type unless said), the default, the values
 * allowed.  Numbers 6, 16, 24 and 25 exist but are not implemented (status
 * 6); read-only ones answer 3 to a set.  Arrays are outermost dimension
 * first. */
enum zeb_dft_config_param {
  DFTI_FORWARD_DOMAIN = 0,            /* get int32, read only: DFTI_COMPLEX_DOMAIN or DFTI_REAL */
  DFTI_DIMENSION = 1,                 /* get int64, read only: 1 */
  DFTI_LENGTHS = 2,                   /* get int64[1], read only */
  DFTI_PRECISION = 3,                 /* get int32, read only: DFTI_DOUBLE */
  DFTI_FORWARD_SCALE_FACTOR = 4,      /* double, default 1.0; the same value keeps a commit */
  DFTI_BACKWARD_SCALE_FACTOR = 5,     /* double, default 1.0; as 4 */
  DFTI_TRANSFORM_COUNT = 7,           /* int64, default 1; commit needs 1 or more and, above 1,
                                         non-zero distances (3 otherwise) */
  DFTI_COMPLEX_LAYOUT = 8,            /* int32, default DFTI_COMPLEX_COMPLEX; or DFTI_REAL_REAL_SPLIT */
  DFTI_REAL_LAYOUT = 9,               /* int32: DFTI_REAL_REAL_SPLIT, the default */
  DFTI_CONJUGATE_EVEN_STORAGE = 10,   /* int32, default DFTI_COMPLEX_AS_REAL (packed doubles, laid
                                         out by 21); DFTI_COMPLEX_COMPLEX: X_0 .. X_N/2 as complex
                                         values, whatever 21 says */
  DFTI_PLACEMENT = 11,                /* int32, default DFTI_IN_PLACE_MODE; or DFTI_NOT_INPLACE */
  DFTI_INPUT_STRIDE_ARRAY = 12,       /* const int64*: {offset, stride}, default {0, 1}; no stride
                                         of 0 where the length is above 1 */
  DFTI_OUTPUT_STRIDE_ARRAY = 13,      /* as 12; an in-place complex transform uses 12 on both sides */
  DFTI_INPUT_TRANSFORM_DISTANCE = 14, /* int64, default 0: set it for a batch */
  DFTI_OUTPUT_TRANSFORM_DISTANCE = 15,/* int64, default 0: as 14; in-place complex uses 14 */
  DFTI_TWO_FACTOR_SELECT = 17,        /* int32, default DFTI_TWO_FACTOR_BY_SIZE; or
                                         DFTI_TWO_FACTOR_PREFERRED */
  DFTI_OUTPUT_ORDERING = 18,          /* int32, default DFTI_ORDER_NATURAL; DFTI_ORDER_UNORDERED for
                                         complex transforms only */
  DFTI_RESERVED_19 = 19,              /* get int32, read only */
  DFTI_DESCRIPTOR_LABEL = 20,         /* set: zero-terminated string, 10 characters kept (a longer
                                         one is cut, status 0); get: char[10], 9 and a zero;
                                         leaves a commit as it is */
  DFTI_PACKING_FORMAT = 21,           /* int32, default DFTI_PACKING_HALF_SPECTRUM; 54 to 56 with
                                         DFTI_COMPLEX_AS_REAL storage (57 answers 6 at commit) */
  DFTI_COMMIT_STATE = 22,             /* get int32, read only: DFTI_STATE_COMMITTED or _UNCOMMITTED */
  DFTI_LIBRARY_VERSION = 23,          /* get char[198], all 198 bytes written (the text, then
                                         zeros), read only; no descriptor needed.  The text is a
                                         version line kept for compatibility: its product line
                                         and build date are not zeb's */
  DFTI_NUMBER_OF_USER_THREADS = 26,   /* int64 from 1 to 2^31 - 1 (else 3), default 1: how many
                                         caller threads compute on the descriptor at once */
  DFTI_THREAD_CAP = 27                /* int64, default 0 (the library decides), to 2^31 - 1 (else
                                         3): the library threads of each compute call */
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

/* Status codes of every entry point, with their usual causes; no call
 * turns them into text (docs/interface.md lists the texts). */
enum zeb_dft_status {
  ZEB_DFT_SUCCESS = 0,
  ZEB_DFT_NO_MEMORY = 1,                  /* an allocation failed */
  ZEB_DFT_INVALID_CONFIGURATION = 2,      /* a length below 1 or a bad domain at create; compute on
                                             an uncommitted descriptor */
  ZEB_DFT_INCONSISTENT_CONFIGURATION = 3, /* a null pointer, a value not allowed, a read-only
                                             parameter; at commit a layout that no transform
                                             serves (a batch without distances, a zero stride).
                                             No status sees too few arguments, a value where a
                                             pointer belongs, a wrong integer width or a short
                                             array: those are undefined behaviour */
  ZEB_DFT_THREADING_ERROR = 4,            /* not answered */
  ZEB_DFT_BAD_DESCRIPTOR = 5,             /* a null descriptor, as dfti_free_descriptor leaves
                                             the handle it frees; a copy of a freed pointer is a
                                             use after free, undefined behaviour */
  ZEB_DFT_NOT_IMPLEMENTED = 6,            /* parameters 6, 16, 24, 25 and the values said above */
  ZEB_DFT_INTERNAL_ERROR = 7,             /* a plan failed for a reason other than memory */
  /* No user-thread slot for a compute call; also a compute call that
   * overlaps another on a descriptor not declared for several user threads
   * (DFTI_NUMBER_OF_USER_THREADS): it computes nothing. */
  ZEB_DFT_NO_USER_THREAD_SLOT = 8,
  ZEB_DFT_DIMENSION_TOO_LARGE = 9,        /* a length no planner takes (its factors and domain
                                             decide, whatever its message says of 2^32) */
  ZEB_DFT_INCORRECT_STATUS = 10           /* not answered */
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
