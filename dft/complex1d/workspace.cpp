// The committed descriptor's workspace: one share of thread_work_size bytes
// per user-thread slot or library thread, each share starting a page.  Build-independent: the
// AVX-named instance serves the SSE builds too.
#include "dft/complex1d/z1d.h"
#include "service/memory_align.h"
#include "service/service.h"

extern "C" int zeb_dft_z1d_workspace_alloc_avx(dfti_descriptor* d) {
  if (d->plan.thread_work_size == 0) return 0;
  // Each share starts a page of its own, and shares of several threads are a
  // page further apart still: neighbouring threads' areas that meet within a
  // page, or follow each other with one page between them, slow each other
  // down whatever the data's alignment.  A page boundary meets the 4096- and
  // the 256-byte rule alike.
  const int64_t a = 4096;
  const int64_t shares = d->user_threads > 1 ? d->user_threads : zeb_dft_commit_team(d);
  d->plan.thread_work_size = zeb_serv_round_up(d->plan.thread_work_size, a) + (shares > 1 ? a : 0);
  d->workspace = zeb_serv_malloc(static_cast<uint64_t>(d->plan.thread_work_size * shares), static_cast<int32_t>(a));
  if (!d->workspace) {
    d->release(d);
    return 1;
  }
  return 0;
}

extern "C" int zeb_dft_z1d_workspace_alloc_avx2(dfti_descriptor* d) { return zeb_dft_z1d_workspace_alloc_avx(d); }
