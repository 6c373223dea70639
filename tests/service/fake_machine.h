// A synthetic machine behind the topology probe's affinity operations and the
// CPUID seam: processor i reports APIC identifier apic[i].
#ifndef ZEB_TESTS_SERVICE_FAKE_MACHINE_H
#define ZEB_TESTS_SERVICE_FAKE_MACHINE_H

#include <stdint.h>

#include <vector>

#include "tests/service/fake_cpu.h"

namespace zeb_test {

struct FakeMachine {
  std::vector<uint8_t> apic;      // one entry per processor
  uint64_t allowed = 0;           // the processors the process may use; 0: all
  int32_t usable_beyond_64 = 0;   // processors above 63 the process may use too
  uint64_t unpinnable = 0;        // processors the thread cannot be moved to
  FakeCpu cpu;                    // leaf 1 EBX bits 31..24 follow the pinned processor
};

// Every processor a core and a package of its own, as on a processor whose
// vendor is not the expected one.
FakeMachine plain_machine(int processors);

// Installs `m` (kept by pointer) for the rest of the process.
void install_fake_machine(FakeMachine* m);

// Before the library's first call: where the process may use fewer than
// `wanted` processors, the library's probe sees `wanted`, each a core of its
// own, so that commits plan the teams `wanted` processors would have (the
// members the processor budget holds back run on their callers); the
// processor's own identification and features stay in force.  Whether it
// installed them.
bool ensure_processors(int wanted);

}  // namespace zeb_test

#endif
