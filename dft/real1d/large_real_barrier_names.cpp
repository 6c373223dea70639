// The team barrier under the names the builds' bodies call it by.  Kept
// apart from the barrier's own file so that no call in that file lets the
// compiler split the barrier around its fence.
#include "dft/real1d/large_real.h"

extern "C" void zeb_dft_d1d_parallel_barrier_sse42(void* cells, int64_t t, int64_t team) {
  zeb_dft_d1d_parallel_barrier(cells, t, team);
}
extern "C" void zeb_dft_d1d_parallel_barrier_sse3(void* cells, int64_t t, int64_t team) {
  zeb_dft_d1d_parallel_barrier(cells, t, team);
}
