// The region bodies of the packed parallel 2-D drivers under their own
// names, for callers that run them inside a team of their own (the drivers
// here spread the same work through the threading layer): the forward
// pair columns and the backward rows.  Each member of the calling OpenMP
// team takes its block of the block split of the items and makes one call
// of the thread body through its dispatch point, with its workspace
// slice; a non-zero status goes to the region's status cell.  Outside a
// team the caller is a team of one and takes every item.  The first two
// arguments (the runtime's thread numbers) and the requested team size are
// not read.
#include <omp.h>

#include "dft/parallel/par_split.h"
#include "dft/realmd/realmd.h"

namespace {

// This member's share of e items, and its workspace slice.
zeb_par_share own_share(int64_t e) {
  return zeb_par_block_share(e, omp_get_num_threads(), omp_get_thread_num());
}
void* own_slice(void* workspace, int64_t work_size) {
  return workspace ? static_cast<char*>(workspace) + omp_get_thread_num() * work_size : nullptr;
}

// Pair columns c1 + 2s ... of the share, in place in `array` (element
// stride s0, row distance s1).
void pairs(const int64_t* m, double* array, const int64_t* s0, int64_t s1, const int64_t* c1, dfti_descriptor* d,
           zeb_dft_kernel kernel, void* workspace, int64_t work_size, int32_t* status) {
  const zeb_par_share s = own_share(*m);
  if (s.count == 0) return;
  int32_t local = 0;
  zeb_dft_par_2d_d_phase2_thread_dispatch(array + (*c1 + 2 * s.start) * *s0, s0, &s1, &s.count, kernel, d, &local,
                                          own_slice(workspace, work_size));
  if (local != 0) __atomic_store_n(status, local, __ATOMIC_RELAXED);
}

// Rows s ... of the share, in place in `array` (row distance s1, element
// stride s0).
void rows(const int64_t* n2, double* array, const int64_t* s1, int64_t s0, dfti_descriptor* d, zeb_dft_kernel kernel,
          void* workspace, int64_t work_size, int32_t* status) {
  const zeb_par_share s = own_share(*n2);
  if (s.count == 0) return;
  int32_t local = 0;
  zeb_dft_par_2d_d_bwd_phase2_thread_dispatch(array + s.start * *s1, &s0, s1, &s.count, kernel, d, &local,
                                              own_slice(workspace, work_size));
  if (local != 0) __atomic_store_n(status, local, __ATOMIC_RELAXED);
}

}  // namespace

extern "C" void zeb_dft_compute_forward_d_out_par_par_body3(int32_t*, int32_t*, const int32_t*, const int64_t* m,
                                                            double** output, const int64_t* s0o, const int64_t* c1,
                                                            dfti_descriptor** d, zeb_dft_kernel* kernel,
                                                            void** workspace, const int64_t* work_size,
                                                            int32_t* status) {
  pairs(m, *output, s0o, (*d)->next->output_stride, c1, *d, *kernel, *workspace, *work_size, status);
}

extern "C" void zeb_dft_compute_forward_d_par_par_body3(int32_t*, int32_t*, const int32_t*, const int64_t* m,
                                                        double** data, const int64_t* s0i, const int64_t* c1,
                                                        dfti_descriptor** d, zeb_dft_kernel* kernel, void** workspace,
                                                        const int64_t* work_size, int32_t* status) {
  pairs(m, *data, s0i, (*d)->next->input_stride, c1, *d, *kernel, *workspace, *work_size, status);
}

extern "C" void zeb_dft_compute_backward_d_out_par_par_body3(int32_t*, int32_t*, const int32_t*, const int64_t* n2,
                                                             double** output, const int64_t* s1o, dfti_descriptor** d,
                                                             zeb_dft_kernel* kernel, void** workspace,
                                                             const int64_t* work_size, int32_t* status) {
  rows(n2, *output, s1o, (*d)->output_stride, *d, *kernel, *workspace, *work_size, status);
}

extern "C" void zeb_dft_compute_backward_d_par_par_body3(int32_t*, int32_t*, const int32_t*, const int64_t* n2,
                                                         double** data, const int64_t* s1i, dfti_descriptor** d,
                                                         zeb_dft_kernel* kernel, void** workspace,
                                                         const int64_t* work_size, int32_t* status) {
  rows(n2, *data, s1i, (*d)->input_stride, *d, *kernel, *workspace, *work_size, status);
}
