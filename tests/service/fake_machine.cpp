/*
 * Replaces the affinity operations of the topology probe with ones that read a FakeMachine.
 * Pinning moves no real thread: it writes the chosen processor's APIC identifier into the fake
 * CPUID data, where the next leaf 1 query finds it. The machine is kept by pointer and must
 * outlive its use.
 */
#include "tests/service/fake_machine.h"

#include "service/thread_env.h"
#include "service/thread_platform.h"

#include <sched.h>

#include <cstddef>

namespace zeb_test {

namespace {

FakeMachine* machine = nullptr;

uint64_t all_processors() {
  const size_t n = machine->apic.size();
  // Shifting by 64 is undefined, so 64 or more processors get the full mask; 4 give 15.
  return n >= 64 ? ~uint64_t(0) : (uint64_t(1) << n) - 1;
}

void fake_masks(uint64_t* process, uint64_t* system, int32_t* usable) {
  *system = all_processors();
  *process = machine->allowed != 0 ? *system & machine->allowed : *system;
  *usable = __builtin_popcountll(*process) + machine->usable_beyond_64;
}

int32_t fake_num_procs() { return (int32_t)machine->apic.size(); }

int32_t fake_pin(int32_t cpu) {
  const bool allowed = machine->allowed == 0 || (machine->allowed >> cpu & 1);
  if (!allowed || (machine->unpinnable >> cpu & 1)) return -1;
  // Only bits 31..24 change; the rest of EBX is kept.
  machine->cpu.leaf1_ebx = (machine->cpu.leaf1_ebx & 0x00ffffffu) | uint32_t(machine->apic[cpu]) << 24;
  return 0;
}

void fake_restore() {}
void fake_yield() {}

}  // namespace

FakeMachine plain_machine(int processors) {
  FakeMachine m;
  m.cpu.vendor = "NotTheVendor";
  for (int i = 0; i < processors; ++i) m.apic.push_back((uint8_t)i);
  return m;
}

void install_fake_machine(FakeMachine* m) {
  machine = m;
  install_fake_cpu(&m->cpu);
  zeb_serv_affinity_ops = {fake_masks, fake_num_procs, fake_pin, fake_restore, fake_yield};
}

bool ensure_processors(int wanted) {
  cpu_set_t mask;
  if (sched_getaffinity(0, sizeof mask, &mask) == 0 && CPU_COUNT(&mask) >= wanted) return false;
  // Static because the affinity operations still point to it after the return.
  static FakeMachine wider;
  wider = plain_machine(wanted);
  install_fake_machine(&wider);
  // The probe runs once and keeps its counts; the processor class and the
  // caches are then probed on the processor itself.
  zeb_serv_topology();
  install_fake_cpu(nullptr);
  return true;
}

}  // namespace zeb_test
