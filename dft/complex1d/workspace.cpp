// The committed descriptor's workspace: one share of thread_work_size bytes
// per user-thread slot or library thread, each share starting a page.  Build-independent: the
// AVX-named instance serves the SSE builds too.
#include "dft/complex1d/z1d.h"
#include "service/service.h"

extern "C" int zeb_dft_z1d_workspace_alloc_avx(dfti_descriptor* d) {
  if (d->thread_work_size == 0) return 0;
  // Each share starts a page of its own.  With shares packed at 256-byte
  // steps, neighbouring threads' shares met within a page, and an in-place
  // batch of 1024-point transforms on 8 threads ran 1.4 times slower than
  // with a page per share, whatever the data's alignment.  A page boundary
  // meets the 4096- and the 256-byte rule alike.
  //
  // Shares of several threads are a page further apart still: with one
  // page between the end of a 16 KiB area and the next thread's share, the
  // same batch ran 1.3 times slower than with two (20480 against 24576
  // bytes apart: 0.34-0.39 against 0.26-0.28 ms; 24 to 148 KiB apart
  // measured alike), each thread slowed by its neighbours' areas.
  const int64_t a = 4096;
  const int64_t shares = d->user_threads > 1 ? d->user_threads : d->thread_count;
  d->thread_work_size = (d->thread_work_size + a - 1) / a * a + (shares > 1 ? a : 0);
  d->workspace = zeb_serv_malloc(static_cast<uint64_t>(d->thread_work_size * shares), static_cast<int32_t>(a));
  if (!d->workspace) {
    d->release(d);
    return 1;
  }
  return 0;
}

extern "C" int zeb_dft_z1d_workspace_alloc_avx2(dfti_descriptor* d) { return zeb_dft_z1d_workspace_alloc_avx(d); }
