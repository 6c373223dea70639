/* How many threads a domain may use.  The answer comes from the environment
 * (read once), the OpenMP runtime's default and the number of physical cores
 * of the processors the process may use (probed once).  With dynamic
 * adjustment on it never exceeds that core count, is one inside an active
 * parallel region, and under an MPI launcher divides the cores among the
 * processes of a node that share them. */
#include "service/service.h"
#include "service/team_service.h"
#include "service/thread_env.h"
#include "service/thread_team.h"

#include <omp.h>

namespace {

int32_t get(const int32_t& field) { return __atomic_load_n(&field, __ATOMIC_RELAXED); }

void lazy_init() {
  zeb_serv_thread_env_t& env = zeb_serv_thread_env;
  if (!__atomic_load_n(&env.pending, __ATOMIC_ACQUIRE)) return;
  zeb_serv_lock();
  if (__atomic_load_n(&env.pending, __ATOMIC_RELAXED)) {
    zeb_serv_read_thread_env();
    __atomic_store_n(&env.pending, 0, __ATOMIC_RELEASE);
  }
  zeb_serv_unlock();
  // The probe pins this thread to each processor in turn: never under the lock.
  zeb_serv_topology();
}

// How many of a node's ranks share the processors this one may use.  A
// launcher that binds each rank to processors of its own leaves each at
// most its share of the machine: nothing to divide.  A larger set is shared
// by at least per_node x processors / machine ranks (rounded up), all of
// them when the rank may use the whole machine.
int32_t sharing_ranks(int32_t per_node) {
  const zeb_serv_thread_env_t& env = zeb_serv_thread_env;
  if (!__atomic_load_n(&env.published, __ATOMIC_ACQUIRE)) return per_node;
  const int64_t mine = get(env.processors), machine = get(env.system_processors);
  if (mine < 1 || machine < mine) return per_node;
  const int64_t ranks = (int64_t(per_node) * mine + machine - 1) / machine;
  return ranks < 1 ? 1 : (int32_t)ranks;
}

}  // namespace

extern "C" int32_t zeb_serv_domain_max_threads(int32_t domain) {
  lazy_init();
  const zeb_serv_thread_env_t& env = zeb_serv_thread_env;
  const bool dynamic = get(env.dynamic) != 0;
  if (dynamic && (omp_in_parallel() || zeb_serv_in_team())) return 1;

  int32_t count = (domain >= 1 && domain <= 4) ? get(env.domain[domain - 1]) : -1;
  if (count < 1) count = get(env.global);
  const bool explicit_count = count >= 1;
  if (!explicit_count) count = omp_get_max_threads();
  if (!dynamic) return count < 1 ? 1 : count;

  const int32_t cores = __atomic_load_n(&env.published, __ATOMIC_ACQUIRE) ? get(env.cores) : -1;
  if (cores >= 1 && cores < count) count = cores;
  const int32_t per_node = get(env.mpi_per_node);
  if (per_node >= 1 && !explicit_count && get(env.omp) < 1) {
    // Without a probed core count, the processors stand in for the cores.
    const int32_t available = cores >= 1 ? cores : omp_get_num_procs();
    count = get(env.mpi_level) >= 1 ? available / sharing_ranks(per_node) : 1;
  }
  return count < 1 ? 1 : count;
}

extern "C" int64_t zeb_serv_team_processors(void) {
  lazy_init();
  const zeb_serv_thread_env_t& env = zeb_serv_thread_env;
  const int32_t probed = __atomic_load_n(&env.published, __ATOMIC_ACQUIRE) ? get(env.processors) : -1;
  const int32_t processors = probed >= 1 ? probed : omp_get_num_procs();
  return processors < 1 ? 1 : processors;
}

extern "C" int32_t zeb_serv_get_dynamic(void) {
  lazy_init();
  return get(zeb_serv_thread_env.dynamic);
}

extern "C" void zeb_serv_set_dynamic(int32_t value) {
  __atomic_store_n(&zeb_serv_thread_env.dynamic, value != 0 ? 1 : 0, __ATOMIC_RELAXED);
}

extern "C" int32_t zeb_serv_num_packages(void) {
  lazy_init();
  return __atomic_load_n(&zeb_serv_thread_env.published, __ATOMIC_ACQUIRE) ? get(zeb_serv_thread_env.packages) : -1;
}

extern "C" int32_t zeb_serv_cores_per_package(void) {
  lazy_init();
  return __atomic_load_n(&zeb_serv_thread_env.published, __ATOMIC_ACQUIRE)
             ? get(zeb_serv_thread_env.cores_per_package)
             : -1;
}
