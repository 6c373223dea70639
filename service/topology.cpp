/* Processor topology probe: counts the physical cores and packages by
 * running the calling thread on each processor the process may use in turn
 * and reading its APIC identifier.  A process restricted to some processors
 * (a container, a batch scheduler's CPU set, taskset) counts the cores of
 * those processors, so that its teams fit them; the packages and the cores
 * per package describe the whole machine, and stay undetermined (-1) for
 * such a process. */
#include "service/platform.h"
#include "service/probes.h"
#include "service/service.h"
#include "service/thread_env.h"
#include "service/thread_platform.h"

namespace {

constexpr int32_t kMaxProcessors = 8192;

// Bits needed for the values 0 to x - 1.
int width(uint32_t x) {
  int w = 0;
  while (w < 32 && (uint64_t(1) << w) < x) ++w;
  return w;
}

struct Fields {
  uint32_t core_mask;
  uint32_t package_mask;
};

// Which bits of an APIC identifier name the core and the package.
Fields apic_fields() {
  uint32_t logical = 1, cores = 1;
  uint32_t a, b, c, d;
  zeb_serv_cpuid(1, 0, &a, &b, &c, &d);
  if (zeb_serv_vendor_is_expected() && (d >> 28 & 1)) {
    logical = b >> 16 & 0xff;
    cores = (uint32_t)zeb_serv_rt_cores_per_package();
    // A processor that has leaf 4 but describes no cache there (its first
    // sub-leaf has cache type 0, as on processors that report their cores
    // elsewhere) says nothing about its cores: read as one core, every
    // package would be one core and every team one thread.  Its logical
    // processors count as cores instead.
    if (zeb_serv_rt_max_leaf() >= 4) {
      zeb_serv_cpuid(4, 0, &a, &b, &c, &d);
      if ((a & 0x1f) == 0 && logical > 0) cores = logical;
    }
  }
  const int s = width(logical / cores), c_bits = width(cores), k = width(logical);
  Fields f;
  f.core_mask = ((uint32_t(1) << c_bits) - 1) << s;
  f.package_mask = k >= 8 ? 0 : (0xffu >> k) << k;
  return f;
}

struct Counts {
  int32_t cores, packages, processors, system_processors;
  bool restricted;
};

void publish(const Counts& c) {
  zeb_serv_thread_env_t& env = zeb_serv_thread_env;
  if (__atomic_load_n(&env.published, __ATOMIC_ACQUIRE)) return;
  zeb_serv_lock();
  if (!__atomic_load_n(&env.published, __ATOMIC_RELAXED)) {
    __atomic_store_n(&env.cores, c.cores, __ATOMIC_RELAXED);
    __atomic_store_n(&env.packages, c.restricted ? -1 : c.packages, __ATOMIC_RELAXED);
    __atomic_store_n(&env.cores_per_package, c.restricted ? -1 : c.cores / c.packages, __ATOMIC_RELAXED);
    __atomic_store_n(&env.processors, c.processors, __ATOMIC_RELAXED);
    __atomic_store_n(&env.system_processors, c.system_processors, __ATOMIC_RELAXED);
    __atomic_store_n(&env.published, 1, __ATOMIC_RELEASE);
  }
  zeb_serv_unlock();
}

}  // namespace

extern "C" void zeb_serv_topology(void) {
  if (__atomic_load_n(&zeb_serv_thread_env.published, __ATOMIC_ACQUIRE)) return;
  const zeb_serv_affinity_ops_t& os = zeb_serv_affinity_ops;
  uint64_t process_mask = 0, system_mask = 0;
  int32_t usable = 0;
  os.masks(&process_mask, &system_mask, &usable);
  int32_t n = os.num_procs();
  if (n > kMaxProcessors) n = kMaxProcessors;
  if (n < 1) return;
  // A mask that reaches past the processors the probe sees (the first 64)
  // has cores it cannot count: better no cap than too low a one.
  const bool restricted = usable < n;
  if (restricted && usable > __builtin_popcountll(process_mask & system_mask)) return;
  const Fields fields = apic_fields();

  // APIC identifiers are 8 bits wide: two tables of seen values suffice.
  bool core_seen[256] = {}, package_seen[256] = {};
  Counts found = {0, 0, 0, n, restricted};
  int32_t& cores = found.cores;
  int32_t& packages = found.packages;
  for (int32_t i = 0; i < 64 && i < n && (uint64_t(1) << i) <= system_mask; ++i) {
    if ((process_mask >> i & 1) == 0 || os.pin(i) != 0) continue;
    ++found.processors;
    os.yield();
    uint32_t a, b, c, d;
    zeb_serv_cpuid(1, 0, &a, &b, &c, &d);
    const uint32_t apic = b >> 24;
    const uint32_t package = apic & fields.package_mask;
    const uint32_t core = package | (apic & fields.core_mask);
    if (!core_seen[core]) core_seen[core] = true, ++cores;
    if (!package_seen[package]) package_seen[package] = true, ++packages;
  }
  os.restore();
  os.yield();

  // A probe that could run on no processor has nothing to tell.
  if (cores > 0) publish(found);
}
