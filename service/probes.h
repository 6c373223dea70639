/* Processor and floating-point probes: feature tests, the processor
 * description, the time stamp, the x87 and SSE control and status words and
 * the classification of a double.  The transforms need none of them; they
 * are the service layer's answers for code that wants to ask the machine
 * directly.  CPUID and XGETBV go through the platform seam. */
#ifndef ZEB_SERVICE_PROBES_H
#define ZEB_SERVICE_PROBES_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- CPUID feature tests: 1 or 0 ------------------------------------------ */

int32_t zeb_serv_rt_has_tsc(void);   /* leaf 1 EDX bit 4 */
int32_t zeb_serv_rt_has_mmx(void);   /* EDX bit 23 */
int32_t zeb_serv_rt_has_sse(void);   /* EDX bit 25 */
int32_t zeb_serv_rt_has_sse2(void);  /* EDX bit 26 */
int32_t zeb_serv_rt_has_sse3(void);  /* ECX bit 0 */
int32_t zeb_serv_rt_has_ssse3(void); /* ECX bit 9 */
int32_t zeb_serv_rt_has_sse41(void); /* ECX bit 19 */
int32_t zeb_serv_rt_has_sse42(void); /* ECX bit 20 */
int32_t zeb_serv_rt_has_movbe(void); /* ECX bit 22 */
/* More than one logical processor per package: EDX bit 28 set and EBX bits
 * 23..16 above 1. */
int32_t zeb_serv_rt_has_htt(void);
/* AVX is usable: leaf 1 ECX bits 27 (OSXSAVE) and 28 (AVX), and XCR0 bits 1
 * and 2 (the system saves XMM and YMM state). */
int32_t zeb_serv_rt_avx_usable(void);
/* Leaf 0x80000001 EDX bit 29 (long mode); 0 when that leaf does not exist. */
int32_t zeb_serv_rt_is_64bit(void);
/* Leaf 4 sub-leaf 0 EAX bits 31..26, plus 1; 1 when the highest leaf is
 * below 4. */
int32_t zeb_serv_rt_cores_per_package(void);

/* ---- Processor description and time stamp ---------------------------------- */

typedef struct zeb_serv_cpu_description {
  int32_t family;          /* leaf 1 EAX bits 11..8 */
  int32_t model;           /* bits 7..4 */
  int32_t stepping;        /* bits 3..0 */
  int32_t extended_family; /* bits 27..20 */
  int32_t extended_model;  /* bits 19..16 */
  uint32_t features_edx;   /* leaf 1 EDX */
  uint32_t features_ecx;   /* leaf 1 ECX */
  int32_t cores_per_package;
  uint32_t leaf2[4]; /* EAX, EBX, ECX, EDX of leaf 2; zero without leaf 2 */
} zeb_serv_cpu_description;

/* Fills *out (nothing for a null pointer). */
void zeb_serv_rt_describe_cpu(zeb_serv_cpu_description* out);

/* The processor's 64-bit time-stamp counter. */
uint64_t zeb_serv_rt_time_stamp(void);

/* ---- Floating-point control and status ------------------------------------- */

/* The SSE control and status register.  Loads keep only the bits this
 * processor implements: a reserved bit would fault. */
uint32_t zeb_serv_rt_mxcsr(void);
void zeb_serv_rt_mxcsr_load(uint32_t value);
/* Replaces the bits of `mask` with those of `value`; returns the new value. */
uint32_t zeb_serv_rt_mxcsr_update(uint32_t value, uint32_t mask);
/* Loads the power-on value 0x1f80 (all exceptions masked, round to
 * nearest); returns the value before. */
uint32_t zeb_serv_rt_mxcsr_reset(void);
/* 1 when the register implements denormals-are-zero (bit 6), else 0. */
int32_t zeb_serv_rt_has_daz(void);

/* The x87 control word (16 bits) and status word. */
uint32_t zeb_serv_rt_x87_control(void);
void zeb_serv_rt_x87_control_load(uint32_t value);
uint32_t zeb_serv_rt_x87_control_update(uint32_t value, uint32_t mask);
uint32_t zeb_serv_rt_x87_status(void);
/* Returns the status word, then clears its exception flags. */
uint32_t zeb_serv_rt_x87_status_clear(void);

/* The portable layout: one word for both units.  Exception bits name status
 * flags in a status word and masks (1 = masked) in a control word. */
enum {
  ZEB_SERV_FP_INVALID = 0x01,
  ZEB_SERV_FP_DENORMAL = 0x02,
  ZEB_SERV_FP_DIVBYZERO = 0x04,
  ZEB_SERV_FP_OVERFLOW = 0x08,
  ZEB_SERV_FP_UNDERFLOW = 0x10,
  ZEB_SERV_FP_INEXACT = 0x20,
  ZEB_SERV_FP_EXCEPTIONS = 0x3f,
  ZEB_SERV_FP_ROUND_NEAREST = 0x000,
  ZEB_SERV_FP_ROUND_DOWN = 0x100,
  ZEB_SERV_FP_ROUND_UP = 0x200,
  ZEB_SERV_FP_ROUND_ZERO = 0x300,
  ZEB_SERV_FP_ROUNDING = 0x300,
  ZEB_SERV_FP_PRECISION_24 = 0x0000, /* x87 only */
  ZEB_SERV_FP_PRECISION_53 = 0x2000,
  ZEB_SERV_FP_PRECISION_64 = 0x3000,
  ZEB_SERV_FP_PRECISION = 0x3000,
  ZEB_SERV_FP_FLUSH_TO_ZERO = 0x10000,     /* SSE only */
  ZEB_SERV_FP_DENORMALS_ARE_ZERO = 0x20000 /* SSE only */
};

/* Control: exception masks and rounding as the SSE unit has them, the x87
 * precision, and the SSE denormal modes.  Loading sets both units. */
uint32_t zeb_serv_rt_fp_control(void);
void zeb_serv_rt_fp_control_load(uint32_t value);
uint32_t zeb_serv_rt_fp_control_update(uint32_t value, uint32_t mask);
/* Status: the exception flags raised in either unit. */
uint32_t zeb_serv_rt_fp_status(void);
/* Returns the status, then clears the flags of both units. */
uint32_t zeb_serv_rt_fp_status_clear(void);

/* ---- Classification of a double: 1 or 0 ------------------------------------ */

int32_t zeb_serv_rt_is_nan(double x);
int32_t zeb_serv_rt_is_finite(double x);

#ifdef __cplusplus
}
#endif

#endif
