// The cache limiter shared by every build's limiter list: a batch whose data
// fits the first-level cache runs on one thread.
#include "dft/complex1d/z1d.h"
#include "service/service.h"

extern "C" int zeb_dft_z1d_cache_thread_limit(dfti_descriptor* d) {
  if (d->transform_count <= 1) return 0;
  const uint64_t b = zeb_dft_z1d_work_bytes(d);
  int32_t sizes[5] = {0, 0, 0, 0, 0};
  zeb_serv_cache_sizes(sizes);
  const uint64_t c = (sizes[0] > 0 && sizes[1] > 0) ? static_cast<uint64_t>(sizes[1]) : 8192u;
  return b < c ? 1 : 0;
}
