// Processor class: detection from CPUID, the ZEB_DEBUG_CPU_TYPE override and
// the ZEB_CBWR reproducibility branch, decided once per process.
#include <ctype.h>
#include <string.h>

#include <atomic>

#include "service/build/build_list.h"
#include "service/cpu.h"
#include "service/platform.h"
#include "service/service.h"

namespace {

// Settles which processor class the process uses and keeps the answer in atomics, so later calls
// to zeb_serv_cpu_type return it without the lock. The first call takes the service lock, reads
// both environment variables, runs CPUID detection and combines the three: an override wins
// outright, otherwise a fixed branch caps the detected class. The branch can also be read alone
// through zeb_serv_cbwr_mode, which shares the same atomics. Once stored, the class stays,
// whatever happens to the environment later.
constexpr int32_t kUndecided = -1;
// Differs from kNoOverride so that a variable read and found unusable is not read again; both are
// negative, outside the classes the parser accepts.
constexpr int32_t kOverrideUnread = -911;
constexpr int32_t kNoOverride = -6;
constexpr int32_t kBranchUnread = -1;

// Buffer sizes of the two variables; a longer value does not fit.
constexpr uint32_t kOverrideBuffer = 32;
constexpr uint32_t kBranchBuffer = 128;

std::atomic<int32_t> class_in_use{kUndecided};
std::atomic<int32_t> detected_class{kUndecided};
std::atomic<int32_t> cpu_override{kOverrideUnread};
std::atomic<int32_t> branch_code{0};  // 0: absent, or not read yet
// Needed beside branch_code because a code of 0 alone cannot tell an absent variable from an
// unread one.
std::atomic<int32_t> branch_read{kBranchUnread};

struct BranchKeyword {
  const char* text;
  int32_t code;
};
// Compared in this order, case-sensitively and as whole words.
constexpr BranchKeyword kBranchKeywords[] = {
    {"AUTO", ZEB_SERV_CBWR_AUTO},     {"COMPATIBLE", ZEB_SERV_CBWR_COMPATIBLE},
    {"SSE2", ZEB_SERV_CBWR_SSE2},     {"SSE3", ZEB_SERV_CBWR_SSE3},
    {"SSSE3", ZEB_SERV_CBWR_SSSE3},   {"SSE4_1", ZEB_SERV_CBWR_SSE4_1},
    {"SSE4_2", ZEB_SERV_CBWR_SSE4_2}, {"AVX", ZEB_SERV_CBWR_AVX},
    {"AVX2", ZEB_SERV_CBWR_AVX2},
};
// The class each fixed branch caps to, indexed by code - 3.
constexpr int32_t kBranchCap[] = {0, 0, 1, 2, 2, 3, 4, 5};

inline bool bit(uint32_t word, int n) { return (word >> n) & 1u; }

void read_branch() {
  char buffer[kBranchBuffer] = {};
  const uint32_t n = zeb_serv_platform_getenv("ZEB_CBWR", buffer, sizeof buffer);
  int32_t code = 0;
  // A value of 128 characters or more is not parsed from its truncated text but counts as AUTO.
  if (n >= sizeof buffer)
    code = ZEB_SERV_CBWR_AUTO;
  else if (n > 0)
    code = zeb_serv_parse_cbwr(buffer);
  // The code goes out before the flag: a thread that sees the flag set then also sees the code
  // when branch_answer loads it.
  branch_code.store(code, std::memory_order_release);
  branch_read.store(1, std::memory_order_release);
}

bool branch_unread() {
  return branch_code.load(std::memory_order_acquire) == 0 &&
         branch_read.load(std::memory_order_acquire) == kBranchUnread;
}

int32_t branch_answer(int32_t query) {
  if (query == 1) {
    const int32_t code = branch_code.load(std::memory_order_acquire);
    // Only the low six bits answer query 1; query -1 returns the stored code whole and does not
    // trigger a read, so it gives 0 before the first one.
    return code == 0 ? ZEB_SERV_CBWR_UNSET : (code & 63);
  }
  if (query == -1) return branch_code.load(std::memory_order_acquire);
  return -2;
}

void read_override() {
  char buffer[kOverrideBuffer] = {};
  const uint32_t n = zeb_serv_platform_getenv("ZEB_DEBUG_CPU_TYPE", buffer, sizeof buffer);
  cpu_override.store(n > 0 && n < sizeof buffer ? zeb_serv_parse_cpu_override(buffer) : kNoOverride,
                     std::memory_order_release);
}

}  // namespace

extern "C" int32_t zeb_serv_parse_cbwr(const char* text) {
  const char* keyword = strncmp(text, "BRANCH=", 7) == 0 ? text + 7 : text;
  for (const BranchKeyword& k : kBranchKeywords)
    if (strcmp(keyword, k.text) == 0) return k.code;
  return ZEB_SERV_CBWR_AUTO;
}

extern "C" int32_t zeb_serv_parse_cpu_override(const char* text) {
  // atoi's reading (blanks, sign, digits up to the first other character),
  // saturated so that a long digit string cannot overflow.
  const char* s = text;
  while (isspace((unsigned char)*s)) ++s;
  const bool negative = *s == '-';
  if (*s == '-' || *s == '+') ++s;
  // The loop stops once the value reaches 1000, so it never exceeds 9999: "12345" gives 1234.
  long value = 0;
  while (isdigit((unsigned char)*s) && value < 1000) value = value * 10 + (*s++ - '0');
  if (negative) value = -value;
  if (value >= 1 && value < ZEB_BUILD_COUNT) return (int32_t)value;  // a class of the build list
  // Text without digits also yields 0, so class 0 is accepted only from exactly "0"; "00" or " 0"
  // give no override.
  if (value == 0 && strcmp(text, "0") == 0) return 0;
  return kNoOverride;
}

extern "C" int32_t zeb_serv_cbwr_mode(int32_t query) {
  if (query == 1 && branch_unread()) {
    zeb_serv_lock();
    if (branch_unread()) read_branch();
    zeb_serv_unlock();
  }
  return branch_answer(query);
}

// Takes no lock itself: zeb_serv_cpu_type calls it while already holding the service lock.
extern "C" int32_t zeb_serv_cbwr_mode_unlocked(int32_t query) {
  if (query == 1 && branch_unread()) read_branch();
  return branch_answer(query);
}

extern "C" void zeb_serv_cpuid(uint32_t leaf, uint32_t subleaf, uint32_t* eax, uint32_t* ebx,
                               uint32_t* ecx, uint32_t* edx) {
  uint32_t r[4];
  zeb_serv_platform_cpuid(leaf, subleaf, r);
  *eax = r[0];
  *ebx = r[1];
  *ecx = r[2];
  *edx = r[3];
}

extern "C" int32_t zeb_serv_vendor_is_expected(void) {
  const char* expected = zeb_serv_platform_expected_vendor();
  // The comparison below reads exactly 12 bytes of a vendor string that has no terminator.
  if (strlen(expected) != 12) return 0;
  uint32_t r[4];
  zeb_serv_platform_cpuid(0, 0, r);
  char vendor[12];
  memcpy(vendor, &r[1], 4);  // EBX, EDX, ECX
  memcpy(vendor + 4, &r[3], 4);
  memcpy(vendor + 8, &r[2], 4);
  return memcmp(vendor, expected, 12) == 0;
}

extern "C" int32_t zeb_serv_detect_cpu_class(void) {
  if (!zeb_serv_vendor_is_expected()) return ZEB_SERV_CPU_SSE2;
  uint32_t l1[4];
  zeb_serv_platform_cpuid(1, 0, l1);
  const uint32_t ecx = l1[2];
  if (bit(ecx, 27)) {  // OSXSAVE: XGETBV may be executed
    const uint64_t xcr0 = zeb_serv_platform_xgetbv(0);
    // XCR0 bits 1 and 2 say the system saves XMM and YMM state; without both, AVX registers are
    // unusable and the SSE tests below decide.
    if ((xcr0 & 6) == 6 && bit(ecx, 28)) {
      uint32_t ext[4], l7[4];
      zeb_serv_platform_cpuid(0x80000001u, 0, ext);
      zeb_serv_platform_cpuid(7, 0, l7);
      // FMA, AES, LZCNT, AVX2, BMI1 and BMI2 must all be present; lacking one gives the AVX class.
      const bool avx2 = bit(ecx, 12) && bit(ecx, 25) && bit(ext[2], 5) && bit(l7[1], 5) &&
                        bit(l7[1], 3) && bit(l7[1], 8);
      return avx2 ? ZEB_SERV_CPU_AVX2 : ZEB_SERV_CPU_AVX;
    }
  }
  if (bit(ecx, 20)) return ZEB_SERV_CPU_SSE42;
  if (bit(ecx, 9)) return ZEB_SERV_CPU_SSSE3;
  if (bit(ecx, 0)) return ZEB_SERV_CPU_SSE3;
  return ZEB_SERV_CPU_SSE2;
}

extern "C" int zeb_serv_cpu_type(void) {
  int32_t cls = class_in_use.load(std::memory_order_acquire);
  if (cls >= 0) return cls;
  zeb_serv_lock();
  // Another thread may have decided while this one waited for the lock.
  cls = class_in_use.load(std::memory_order_acquire);
  if (cls < 0) {
    const int32_t branch = zeb_serv_cbwr_mode_unlocked(1);
    if (cpu_override.load(std::memory_order_acquire) == kOverrideUnread) read_override();
    if (detected_class.load(std::memory_order_acquire) == kUndecided)
      detected_class.store(zeb_serv_detect_cpu_class(), std::memory_order_release);
    const int32_t forced = cpu_override.load(std::memory_order_acquire);
    const int32_t detected = detected_class.load(std::memory_order_acquire);
    if (forced != kNoOverride)
      cls = forced;
    else if (branch == ZEB_SERV_CBWR_UNSET || branch == ZEB_SERV_CBWR_AUTO)
      cls = detected;
    else
      cls = detected < kBranchCap[branch - 3] ? detected : kBranchCap[branch - 3];
    class_in_use.store(cls, std::memory_order_release);
  }
  zeb_serv_unlock();
  return cls;
}

extern "C" [[noreturn]] void zeb_serv_dispatch_fatal(int cls) {
  zeb_serv_print_message(0, 1213, 1, cls);
  zeb_serv_platform_exit_now(1);
}
