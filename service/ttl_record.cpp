/* The threading record: the table of service functions that every
 * descriptor carries.  Each build's descriptors share one record, filled on
 * the first successful creation, once, under the service lock: a creation
 * that refilled it would write what other threads' commits read. */
#include "service/service.h"

namespace {
constexpr int32_t kFftDomain = 2;

template <class F> void put(F& slot, F value) { __atomic_store_n(&slot, value, __ATOMIC_RELAXED); }
}  // namespace

extern "C" int32_t zeb_serv_slot_get_dynamic(void) { return zeb_serv_get_dynamic(); }
extern "C" void zeb_serv_slot_set_dynamic(int32_t value) { zeb_serv_set_dynamic(value); }
extern "C" int32_t zeb_serv_slot_fft_max_threads(void) { return zeb_serv_domain_max_threads(kFftDomain); }
extern "C" int32_t zeb_serv_slot_cores_per_package(void) { return zeb_serv_cores_per_package(); }
extern "C" int32_t zeb_serv_slot_num_packages(void) { return zeb_serv_num_packages(); }
extern "C" int64_t zeb_serv_slot_cache_size(void) { return zeb_serv_cache_size(0); }
// The shared no-op; in the record it answers that the caller is in no team.
extern "C" int64_t zeb_dft_noop(void) { return 0; }

extern "C" void zeb_serv_install_threading(zeb_serv_threading_record* record) {
  if (__atomic_load_n(&record->get_dynamic, __ATOMIC_ACQUIRE)) return;
  zeb_serv_lock();
  if (__atomic_load_n(&record->get_dynamic, __ATOMIC_RELAXED)) return zeb_serv_unlock();
  put(record->set_dynamic, &zeb_serv_slot_set_dynamic);
  put(record->fft_max_threads, &zeb_serv_slot_fft_max_threads);
  put(record->cores_per_package, &zeb_serv_slot_cores_per_package);
  put(record->num_packages, &zeb_serv_slot_num_packages);
  put(record->parallel_team, &ttl_parallel_team);
  put(record->parallel_syncable_team, &ttl_parallel_syncable_team);
  put(record->parallel_syncable_dynamic_team, &ttl_parallel_syncable_dynamic_team);
  put(record->barrier, &ttl_barrier);
  put(record->in_parallel, &zeb_dft_noop);
  // Slot 0 last: a record whose slot 0 is set is complete.
  __atomic_store_n(&record->get_dynamic, &zeb_serv_slot_get_dynamic, __ATOMIC_RELEASE);
  zeb_serv_unlock();
}
