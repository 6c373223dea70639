// Processor class: detection from synthetic registers, the debug override,
// the reproducibility branch, and the dispatch points built on them.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "service/cpu.h"
#include "service/dispatch.h"
#include "service/platform.h"
#include "service/service.h"
#include "tests/service/child.h"
#include "tests/service/fake_cpu.h"

using namespace zeb_test;

namespace {

struct DetectCase {
  const char* what;
  FakeCpu cpu;
  int expected;
};

// Takes the processor by value, so each change is made to a copy and the next row starts again
// from the full feature set.
FakeCpu with(FakeCpu c, void (*change)(FakeCpu&)) {
  change(c);
  return c;
}

TEST(CpuDetect, ClassFromFeatureBits) {
  // Each row takes away or adds one thing, so the expected class shows what that feature decides.
  // Losing AES, BMI2, LZCNT or FMA costs AVX2 one step, 5 to 4. With AVX itself unusable the
  // answer falls to 3: XCR0 = 3 has only bits 0 and 1 set, and the YMM state is bit 2. SSE4.2
  // gives 3 even where the SSSE3 bit is clear.
  const DetectCase cases[] = {
      {"all AVX2 features", avx2_cpu(), 5},
      {"AVX2 without AES", with(avx2_cpu(), [](FakeCpu& c) { c.leaf1_ecx &= ~kAes; }), 4},
      {"AVX2 without BMI2", with(avx2_cpu(), [](FakeCpu& c) { c.leaf7_ebx &= ~kBmi2; }), 4},
      {"AVX2 without LZCNT", with(avx2_cpu(), [](FakeCpu& c) { c.ext_ecx = 0; }), 4},
      {"AVX2 without FMA", with(avx2_cpu(), [](FakeCpu& c) { c.leaf1_ecx &= ~kFma; }), 4},
      {"AVX only", avx_cpu(), 4},
      {"OSXSAVE clear", with(avx2_cpu(), [](FakeCpu& c) { c.leaf1_ecx &= ~kOsxsave; }), 3},
      {"XCR0 without YMM state", with(avx2_cpu(), [](FakeCpu& c) { c.xcr0 = 3; }), 3},
      {"AVX bit clear", with(avx2_cpu(), [](FakeCpu& c) { c.leaf1_ecx &= ~kAvx; }), 3},
      {"SSSE3 and SSE3", with(FakeCpu{}, [](FakeCpu& c) { c.leaf1_ecx = kSsse3 | kSse3; }), 2},
      {"SSE4.2 without SSSE3", with(FakeCpu{}, [](FakeCpu& c) { c.leaf1_ecx = kSse42; }), 3},
      {"SSE3 only", sse3_cpu(), 1},
      {"no extension", FakeCpu{}, 0},
      {"another vendor with AVX2", with(avx2_cpu(), [](FakeCpu& c) { c.vendor = "OtherVendor!"; }), 0},
  };
  for (const DetectCase& c : cases) {
    // Installing also zeroes the call counters, so the XGETBV count checked below belongs to this
    // row alone.
    install_fake_cpu(&c.cpu);
    EXPECT_EQ(zeb_serv_detect_cpu_class(), c.expected) << c.what;
    // XGETBV faults unless OSXSAVE says the system enables it.
    if (!(c.cpu.leaf1_ecx & kOsxsave)) {
      EXPECT_EQ(fake_xgetbv_calls, 0) << c.what;
    }
  }
  // The hooks hold a pointer into the table, which ends with this test, so the real instructions
  // must be back before it returns.
  install_fake_cpu(nullptr);
}

TEST(CpuDetect, VendorMatchesOnlyTheNamedTwelveCharacters) {
  FakeCpu cpu = avx2_cpu();
  install_fake_cpu(&cpu);
  EXPECT_EQ(zeb_serv_vendor_is_expected(), 1);
  // These are, in order, no characters, eleven, thirteen, and twelve that differ only in the case
  // of the first letter.
  const char* const others[] = {"", "ZebTestChip", "ZebTestChip!!", "zebTestChip!"};
  for (const char* expected : others) {
    // This has to follow install_fake_cpu, which itself sets the expected vendor and would
    // overwrite the value.
    zeb_serv_platform_set_expected_vendor(expected);
    EXPECT_EQ(zeb_serv_vendor_is_expected(), 0) << '"' << expected << '"';
  }
  // An empty expected string (the default build) matches no processor, not
  // even one whose vendor registers are all zero.
  cpu.vendor = "\0\0\0\0\0\0\0\0\0\0\0\0";
  zeb_serv_platform_set_expected_vendor("");
  EXPECT_EQ(zeb_serv_vendor_is_expected(), 0);
  EXPECT_EQ(zeb_serv_detect_cpu_class(), 0);
  install_fake_cpu(nullptr);
}

// An answer of -6 means the text was refused. Trailing text is dropped, so "5x" is 5, and a
// leading blank or plus sign is accepted. A plain atoi gives 0 for "abc" as well as for "0", so
// class 0 is taken from the exact text "0" only, and "00" and "-0" are refused.
TEST(CpuOverride, ParsesLikeAtoiButZeroOnlyFromExactlyZero) {
  const struct {
    const char* text;
    int expected;
  } cases[] = {{"0", 0},  {"00", -6}, {"-1", -6}, {"6", -6},   {"abc", -6}, {"5x", 5},
               {" 3", 3}, {"+2", 2},  {"-0", -6}, {"x1", -6},  {"99999999999999999999", -6}};
  for (const auto& c : cases) EXPECT_EQ(zeb_serv_parse_cpu_override(c.text), c.expected) << c.text;
  // The classes are those of the build list, whatever its length.
  EXPECT_EQ(zeb_serv_parse_cpu_override(std::to_string(ZEB_BUILD_COUNT - 1).c_str()), ZEB_BUILD_COUNT - 1);
  // One past the last class is refused: the valid values run from 0 to ZEB_BUILD_COUNT - 1.
  EXPECT_EQ(zeb_serv_parse_cpu_override(std::to_string(ZEB_BUILD_COUNT).c_str()), -6);
}

// Text that is no keyword answers 2, the same as AUTO. One "BRANCH=" prefix is stripped and no
// more, so "BRANCH=BRANCH=AVX" leaves "BRANCH=AVX", which is no keyword.
TEST(CpuBranch, KeywordsAreWholeAndCaseSensitive) {
  const struct {
    const char* text;
    int expected;
  } cases[] = {{"AUTO", 2},     {"COMPATIBLE", 3}, {"SSE2", 4},      {"SSE3", 5},
               {"SSSE3", 6},    {"SSE4_1", 7},     {"SSE4_2", 8},    {"AVX", 9},
               {"AVX2", 10},    {"BRANCH=AVX", 9}, {"BRANCH=", 2},   {"avx", 2},
               {"AVX ", 2},     {"AVX512", 2},     {"branch=AVX", 2}, {"BRANCH=BRANCH=AVX", 2}};
  for (const auto& c : cases) EXPECT_EQ(zeb_serv_parse_cbwr(c.text), c.expected) << c.text;
}

// Runs the class decision in a fresh process on `cpu` with the two variables
// set as given (null: absent) and answers the class.
int class_in_child(const FakeCpu& cpu, const char* debug_type, const char* cbwr) {
  // The class is decided once and kept for the process, so each combination needs a child of its
  // own. The variables and the processor must be in place before zeb_serv_cpu_type is first called
  // there.
  return run_in_child([&] {
           unsetenv("ZEB_DEBUG_CPU_TYPE");
           unsetenv("ZEB_CBWR");
           if (debug_type) setenv("ZEB_DEBUG_CPU_TYPE", debug_type, 1);
           if (cbwr) setenv("ZEB_CBWR", cbwr, 1);
           install_fake_cpu(&cpu);
           return zeb_serv_cpu_type();
         })
      .exit_code;
}

TEST(CpuType, OverrideAndBranchFromTheEnvironment) {
  const FakeCpu avx2 = avx2_cpu(), avx = avx_cpu(), sse3 = sse3_cpu();
  FakeCpu foreign = avx2_cpu();
  foreign.vendor = "OtherVendor!";
  // One digit and 31 blanks make 32 characters. Trailing text alone would not spoil the number, so
  // the expected 5 instead of 3 shows that the length makes the override ignored.
  const std::string too_long_override = "3" + std::string(31, ' ');
  // Three letters and 125 more make 128 characters.
  const std::string too_long_branch = "AVX" + std::string(125, 'x');
  // Without an override the result is the lower of the detected class and the branch's class: AVX2
  // asked of an AVX processor stays 4, and AVX on an AVX2 processor gives 4. A valid override
  // replaces both and is not limited by the features, so "4" on the SSE3 processor gives 4
  // although SSE2 is also set. A refused override leaves the detected class.
  const struct {
    const char* what;
    const FakeCpu* cpu;
    const char* debug_type;
    const char* cbwr;
    int expected;
  } cases[] = {
      {"nothing set", &avx2, nullptr, nullptr, 5},
      {"override 0", &avx2, "0", nullptr, 0},
      {"override 00", &avx2, "00", nullptr, 5},
      {"override -1", &avx2, "-1", nullptr, 5},
      {"override 6", &avx2, "6", nullptr, 5},
      {"override abc", &avx2, "abc", nullptr, 5},
      {"override empty", &avx2, "", nullptr, 5},
      {"override 5x", &sse3, "5x", nullptr, 5},
      {"override of 32 characters", &avx2, too_long_override.c_str(), nullptr, 5},
      {"BRANCH=AVX on AVX2", &avx2, nullptr, "BRANCH=AVX", 4},
      {"AVX2 on AVX", &avx, nullptr, "AVX2", 4},
      {"COMPATIBLE", &avx2, nullptr, "COMPATIBLE", 0},
      {"SSE4_1", &avx2, nullptr, "SSE4_1", 2},
      {"SSE3 on an SSE3 processor", &sse3, nullptr, "AVX", 1},
      {"lower-case avx", &avx2, nullptr, "avx", 5},
      {"AVX and a blank", &avx2, nullptr, "AVX ", 5},
      {"AUTO", &avx, nullptr, "AUTO", 4},
      {"branch of 128 characters", &avx2, nullptr, too_long_branch.c_str(), 5},
      {"override beats branch", &avx2, "3", "COMPATIBLE", 3},
      {"override above the branch", &sse3, "4", "SSE2", 4},
      {"another vendor", &foreign, nullptr, nullptr, 0},
      {"another vendor with override", &foreign, "5", nullptr, 5},
  };
  for (const auto& c : cases)
    EXPECT_EQ(class_in_child(*c.cpu, c.debug_type, c.cbwr), c.expected) << c.what;
}

// Argument -1 answers the stored mode without reading the variable, and 1 reads it. An absent or
// empty variable answers 1 but stores nothing, so the next -1 still gives 0. SSE2 answers and
// stores 4, and an unknown word stores 2. The argument 5 is answered with -2.
TEST(CpuType, BranchQueries) {
  const struct {
    const char* cbwr;
    int before, after_read, stored;
  } cases[] = {{nullptr, 0, 1, 0}, {"", 0, 1, 0}, {"SSE2", 0, 4, 4}, {"junk", 0, 2, 2}};
  for (const auto& c : cases) {
    const int code = run_in_child([&] {
                       unsetenv("ZEB_CBWR");
                       if (c.cbwr) setenv("ZEB_CBWR", c.cbwr, 1);
                       // This query must come first, as the reading call after it may store a
                       // mode.
                       const int before = zeb_serv_cbwr_mode(-1);
                       const int after_read = zeb_serv_cbwr_mode(1);
                       const int stored = zeb_serv_cbwr_mode(-1);
                       const int other = zeb_serv_cbwr_mode(5);
                       return before == c.before && after_read == c.after_read &&
                              stored == c.stored && other == -2;
                     }).exit_code;
    // The child returns a truth value, so here 1 is success, unlike the children that return 0 for
    // it.
    EXPECT_EQ(code, 1) << (c.cbwr ? c.cbwr : "(absent)");
  }
}

TEST(CpuType, DecidedOnceForTheProcess) {
  const int code = run_in_child([] {
    static const FakeCpu avx2 = avx2_cpu(), sse3 = sse3_cpu();
    unsetenv("ZEB_DEBUG_CPU_TYPE");
    unsetenv("ZEB_CBWR");
    install_fake_cpu(&avx2);
    const int first = zeb_serv_cpu_type();
    setenv("ZEB_DEBUG_CPU_TYPE", "1", 1);
    setenv("ZEB_CBWR", "COMPATIBLE", 1);
    // The second install swaps in a class 1 processor and zeroes the counters, so a count still at
    // 0 afterwards proves that the second call asked the processor nothing.
    install_fake_cpu(&sse3);
    const int second = zeb_serv_cpu_type();
    return first == 5 && second == 5 && fake_cpuid_calls == 0 ? 0 : 1;
  }).exit_code;
  EXPECT_EQ(code, 0);
}

TEST(ServiceLock, ExcludesOtherThreads) {
  constexpr int kThreads = 4, kRounds = 20000;
  long counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        zeb_serv_lock();
        // The counter is a plain long, so two threads inside the lock together could lose an
        // increment and the total would fall short of 4 * 20000 = 80000.
        counter = counter + 1;
        zeb_serv_unlock();
      }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(counter, (long)kThreads * kRounds);
}

TEST(CpuType, ConcurrentFirstCallsAgree) {
  const int code = run_in_child([] {
    static const FakeCpu avx = avx_cpu();
    unsetenv("ZEB_DEBUG_CPU_TYPE");
    unsetenv("ZEB_CBWR");
    install_fake_cpu(&avx);
    std::atomic<bool> go{false};
    // Starting at -1, which is no class, makes a thread that recorded nothing fail the check. Each
    // thread writes only its own element, so the vector needs no lock.
    std::vector<int> seen(8, -1);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
      threads.emplace_back([&, t] {
        // All threads spin here until the flag is set, so that their first calls overlap as far as
        // possible.
        while (!go.load()) {
        }
        seen[t] = zeb_serv_cpu_type();
      });
    go.store(true);
    for (std::thread& t : threads) t.join();
    for (int cls : seen)
      if (cls != 4) return 1;
    return 0;
  }).exit_code;
  EXPECT_EQ(code, 0);
}

}  // namespace

// Targets, one per build of the list, that report which class they serve;
// a row with a point over every build's own member, and one with two
// points over a map that lets the SSE2 and SSSE3 members serve the classes
// above them.
#define TARGET(k, ...) \
  extern "C" int ZEB_MAP_MEMBER(k, zeb_test_target, ZEB_BUILD_SUFFIXES)(int x) { return 10 * x + k; }
// Each generated function answers 10 * x + k, so one result shows both the argument and the build
// that ran: 72 is x = 7 in class 2.
ZEB_FOR_EACH_CLASS(TARGET, _)
#undef TARGET
#define ROWS(X)                                                                              \
  X(int, zeb_test_target, (int x), (x), (zeb_test_target_dispatch), ZEB_BUILD_SUFFIXES)      \
  X(int, zeb_test_target, (int x), (x), (zeb_test_row_first, zeb_test_row_second), sse2, sse2, \
    ssse3, ssse3, avx, avx2)
ROWS(ZEB_DISPATCH_ROW_CALLS)
ROWS(ZEB_DISPATCH_ROW_POINTS)
#undef ROWS

namespace {

TEST(Dispatch, CallsTheBuildOfTheClassAndDecidesOnce) {
  for (int k = 0; k < ZEB_BUILD_COUNT; ++k) {
    const int code = run_in_child([k] {
      static const FakeCpu sse3 = sse3_cpu();
      // The override forces class k on a processor that has only SSE3. The targets do plain
      // arithmetic, so each can be called whatever the class.
      setenv("ZEB_DEBUG_CPU_TYPE", std::to_string(k).c_str(), 1);
      install_fake_cpu(&sse3);
      const int first = zeb_test_target_dispatch(7);
      // The count after the first call must be above 0, and the second call must leave it
      // unchanged: the choice is made on first use and then kept.
      const int calls = fake_cpuid_calls;
      const int second = zeb_test_target_dispatch(8);
      return first == 70 + k && second == 80 + k && calls > 0 && fake_cpuid_calls == calls ? 0 : 1;
    }).exit_code;
    EXPECT_EQ(code, 0) << "class " << k;
  }
}

TEST(Dispatch, RowPointsCallTheMappedMember) {
  // Indexed by class, this mirrors the second row's map: sse2 serves 0 and 1, ssse3 serves 2 and
  // 3, and avx and avx2 serve their own. In class 3, zeb_test_row_first(7) therefore answers 72.
  const int served_by[ZEB_BUILD_COUNT] = {0, 0, 2, 2, 4, 5};
  for (int k = 0; k < ZEB_BUILD_COUNT; ++k) {
    const int code = run_in_child([k, &served_by] {
      static const FakeCpu sse3 = sse3_cpu();
      setenv("ZEB_DEBUG_CPU_TYPE", std::to_string(k).c_str(), 1);
      install_fake_cpu(&sse3);
      const int first = zeb_test_row_first(7), second = zeb_test_row_second(8);
      return first == 70 + served_by[k] && second == 80 + served_by[k] ? 0 : 1;
    }).exit_code;
    EXPECT_EQ(code, 0) << "class " << k;
  }
}

TEST(Dispatch, UnsupportedClassPrintsAndExitsWithoutHandlers) {
  const ChildResult r = run_in_child([] {
    // The handler's text would show up in the captured output if the process left through exit,
    // and the return of 0 below would show if the fatal call came back.
    atexit([] { fputs("exit handler ran\n", stdout); });
    zeb_serv_dispatch_fatal(7);
    return 0;
  });
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.output, "ZEB ERROR: CPU 7 is not supported.\n");
}

}  // namespace
