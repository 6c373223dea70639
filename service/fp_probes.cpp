// Floating-point probes: the SSE control and status register, the x87
// control and status words, both in one portable layout, and the
// classification of a double by its bits.
#include <string.h>
#include <xmmintrin.h>

#include "service/probes.h"

namespace {

// MXCSR fields.
constexpr uint32_t kMxcsrFlags = 0x003f;
constexpr uint32_t kMxcsrDaz = 0x0040;
constexpr int kMxcsrMaskShift = 7;
constexpr int kMxcsrRoundShift = 13;
constexpr uint32_t kMxcsrFtz = 0x8000;
constexpr uint32_t kMxcsrPowerOn = 0x1f80;
// What FXSAVE reports as implemented when it leaves the mask field zero:
// everything but denormals-are-zero.
constexpr uint32_t kMxcsrDefaultMask = 0xffbf;

// x87 control word fields.
constexpr uint32_t kX87Masks = 0x003f;
constexpr int kX87PrecisionShift = 8;
constexpr int kX87RoundShift = 10;
constexpr uint32_t kX87Fields = kX87Masks | 3u << kX87PrecisionShift | 3u << kX87RoundShift;
constexpr uint32_t kX87Flags = 0x003f;

// Portable layout shifts (see probes.h).
constexpr int kRoundShift = 8;
constexpr int kPrecisionShift = 12;

uint32_t supported_mxcsr_bits() {
  alignas(16) unsigned char area[512];
  __asm__ volatile("fxsave %0" : "=m"(area));
  uint32_t mask;
  memcpy(&mask, area + 28, sizeof mask);
  return mask ? mask : kMxcsrDefaultMask;
}

uint32_t portable_from_mxcsr(uint32_t m) {
  return ((m >> kMxcsrMaskShift) & ZEB_SERV_FP_EXCEPTIONS) |
         ((m >> kMxcsrRoundShift) & 3) << kRoundShift |
         (m & kMxcsrFtz ? ZEB_SERV_FP_FLUSH_TO_ZERO : 0) |
         (m & kMxcsrDaz ? ZEB_SERV_FP_DENORMALS_ARE_ZERO : 0);
}

uint32_t mxcsr_from_portable(uint32_t p) {
  return (p & ZEB_SERV_FP_EXCEPTIONS) << kMxcsrMaskShift |
         ((p >> kRoundShift) & 3) << kMxcsrRoundShift |
         (p & ZEB_SERV_FP_FLUSH_TO_ZERO ? kMxcsrFtz : 0) |
         (p & ZEB_SERV_FP_DENORMALS_ARE_ZERO ? kMxcsrDaz : 0);
}

uint32_t x87_from_portable(uint32_t p) {
  return (p & ZEB_SERV_FP_EXCEPTIONS) | ((p >> kPrecisionShift) & 3) << kX87PrecisionShift |
         ((p >> kRoundShift) & 3) << kX87RoundShift;
}

}  // namespace

extern "C" uint32_t zeb_serv_rt_mxcsr(void) { return _mm_getcsr(); }

extern "C" void zeb_serv_rt_mxcsr_load(uint32_t value) {
  _mm_setcsr(value & supported_mxcsr_bits());
}

extern "C" uint32_t zeb_serv_rt_mxcsr_update(uint32_t value, uint32_t mask) {
  zeb_serv_rt_mxcsr_load((_mm_getcsr() & ~mask) | (value & mask));
  return _mm_getcsr();
}

extern "C" uint32_t zeb_serv_rt_mxcsr_reset(void) {
  const uint32_t old = _mm_getcsr();
  _mm_setcsr(kMxcsrPowerOn);
  return old;
}

extern "C" int32_t zeb_serv_rt_has_daz(void) { return (supported_mxcsr_bits() & kMxcsrDaz) != 0; }

extern "C" uint32_t zeb_serv_rt_x87_control(void) {
  uint16_t cw;
  __asm__ volatile("fnstcw %0" : "=m"(cw));
  return cw;
}

extern "C" void zeb_serv_rt_x87_control_load(uint32_t value) {
  const uint16_t cw = (uint16_t)value;
  __asm__ volatile("fldcw %0" : : "m"(cw) : "memory");
}

extern "C" uint32_t zeb_serv_rt_x87_control_update(uint32_t value, uint32_t mask) {
  zeb_serv_rt_x87_control_load((zeb_serv_rt_x87_control() & ~mask) | (value & mask));
  return zeb_serv_rt_x87_control();
}

extern "C" uint32_t zeb_serv_rt_x87_status(void) {
  uint16_t sw;
  __asm__ volatile("fnstsw %0" : "=m"(sw));
  return sw;
}

extern "C" uint32_t zeb_serv_rt_x87_status_clear(void) {
  const uint32_t sw = zeb_serv_rt_x87_status();
  __asm__ volatile("fnclex" : : : "memory");
  return sw;
}

extern "C" uint32_t zeb_serv_rt_fp_control(void) {
  const uint32_t precision = (zeb_serv_rt_x87_control() >> kX87PrecisionShift) & 3;
  return portable_from_mxcsr(_mm_getcsr()) | precision << kPrecisionShift;
}

extern "C" void zeb_serv_rt_fp_control_load(uint32_t value) {
  zeb_serv_rt_x87_control_update(x87_from_portable(value), kX87Fields);
  zeb_serv_rt_mxcsr_load((_mm_getcsr() & kMxcsrFlags) | mxcsr_from_portable(value));
}

extern "C" uint32_t zeb_serv_rt_fp_control_update(uint32_t value, uint32_t mask) {
  zeb_serv_rt_fp_control_load((zeb_serv_rt_fp_control() & ~mask) | (value & mask));
  return zeb_serv_rt_fp_control();
}

extern "C" uint32_t zeb_serv_rt_fp_status(void) {
  return (zeb_serv_rt_x87_status() & kX87Flags) | (_mm_getcsr() & kMxcsrFlags);
}

extern "C" uint32_t zeb_serv_rt_fp_status_clear(void) {
  const uint32_t status =
      (zeb_serv_rt_x87_status_clear() & kX87Flags) | (_mm_getcsr() & kMxcsrFlags);
  _mm_setcsr(_mm_getcsr() & ~kMxcsrFlags);
  return status;
}

namespace {

constexpr uint64_t kExponent = 0x7ff0000000000000ull;
constexpr uint64_t kFraction = 0x000fffffffffffffull;

uint64_t bits_of(double x) {
  uint64_t b;
  memcpy(&b, &x, sizeof b);
  return b;
}

}  // namespace

extern "C" int32_t zeb_serv_rt_is_nan(double x) {
  const uint64_t b = bits_of(x);
  return (b & kExponent) == kExponent && (b & kFraction) != 0;
}

extern "C" int32_t zeb_serv_rt_is_finite(double x) { return (bits_of(x) & kExponent) != kExponent; }
