// Dispatch points of the real multi-dimensional workers and thread bodies
// under the names the parallel regions of the real drivers are written
// against: the planes and lines of a forward or backward sweep, and a
// second point for each thread body of the 2-D teams (each point keeps its
// own remembered target; both of a pair reach one body).
#include "dft/realmd/realmd.h"
#include "service/dispatch.h"

// Gives callers one suffix-free name per worker or thread body and passes the call on to the body
// chosen for the build. Each macro use states the parameters twice, typed and then as bare
// arguments; the two lists must keep the same order, since swapping two pointers of one type, such
// as is0 and is1, would still compile. The four sweep workers return an int32_t, while the thread
// bodies return void and are handed a status pointer instead. The packed phase2 and
// bwd_inplace_columns points both name zeb_dft_par_2d_d_phase2_thread, so a change to that body
// reaches both.
ZEB_DISPATCH_POINT(int32_t, zeb_dft_rmd_fwd_dz_inplace,
                   (double* in, double* out, const int64_t* count, zeb_dft_kernel real_kernel,
                    zeb_dft_kernel complex_kernel, dfti_descriptor* d, void* work),
                   (in, out, count, real_kernel, complex_kernel, d, work))
ZEB_DISPATCH_POINT(int32_t, zeb_dft_rmd_fwd_dz_inplace2,
                   (double* out, const int64_t* count, const int64_t* j, dfti_descriptor* d, zeb_dft_kernel kernel,
                    dfti_descriptor* node, void* work),
                   (out, count, j, d, kernel, node, work))
ZEB_DISPATCH_POINT(int32_t, zeb_dft_rmd_bwd_zd_alt,
                   (double* in, double* out, const int64_t* count, const int64_t* j, zeb_dft_kernel kernel,
                    dfti_descriptor* chain, dfti_descriptor* node, void* work),
                   (in, out, count, j, kernel, chain, node, work))
ZEB_DISPATCH_POINT(int32_t, zeb_dft_rmd_bwd_zd_wrap,
                   (double* in, double* out, const int64_t* count, dfti_descriptor* d, dfti_descriptor* node,
                    void* work),
                   (in, out, count, d, node, work))

ZEB_DISPATCH_POINT_NAMED(void, zeb_dft_par_2d_dz_rows_thread_dispatch, zeb_dft_par_2d_dz_rows_thread,
                         (double* in, double* out, const int64_t* is0, const int64_t* is1, const int64_t* os0,
                          const int64_t* os1, const int64_t* count, zeb_dft_kernel kernel, dfti_descriptor* d,
                          int32_t* status, void* work),
                         (in, out, is0, is1, os0, os1, count, kernel, d, status, work), ZEB_BUILD_SUFFIXES)
ZEB_DISPATCH_POINT_NAMED(void, zeb_dft_par_2d_zd_phase1_thread_dispatch, zeb_dft_par_2d_zd_phase1_thread,
                         (double* in, double* out, const int64_t* count, zeb_dft_kernel kernel, dfti_descriptor* d,
                          int32_t* status, void* work),
                         (in, out, count, kernel, d, status, work), ZEB_BUILD_SUFFIXES)
ZEB_DISPATCH_POINT_NAMED(void, zeb_dft_par_2d_zd_phase2_thread_dispatch, zeb_dft_par_2d_zd_phase2_thread,
                         (double* out, const int64_t* os0, const int64_t* os1, const int64_t* count,
                          zeb_dft_kernel kernel, dfti_descriptor* d, int32_t* status, void* work),
                         (out, os0, os1, count, kernel, d, status, work), ZEB_BUILD_SUFFIXES)

// The packed rows and one-array pair columns share one body signature.
#define ZEB_PAR_2D_D_THREAD_POINT(point, body)                                                              \
  ZEB_DISPATCH_POINT_NAMED(void, point, body,                                                               \
                           (double* data, const int64_t* s0, const int64_t* s1, const int64_t* count,       \
                            zeb_dft_kernel kernel, dfti_descriptor* d, int32_t* status, void* work),        \
                           (data, s0, s1, count, kernel, d, status, work), ZEB_BUILD_SUFFIXES)
ZEB_PAR_2D_D_THREAD_POINT(zeb_dft_par_2d_d_phase1_thread_dispatch, zeb_dft_par_2d_d_phase1_thread)
ZEB_PAR_2D_D_THREAD_POINT(zeb_dft_par_2d_d_bwd_phase2_thread_dispatch, zeb_dft_par_2d_d_bwd_phase2_thread)
ZEB_PAR_2D_D_THREAD_POINT(zeb_dft_par_2d_d_phase2_thread_dispatch, zeb_dft_par_2d_d_phase2_thread)
ZEB_PAR_2D_D_THREAD_POINT(zeb_dft_par_2d_d_bwd_inplace_columns_thread_dispatch, zeb_dft_par_2d_d_phase2_thread)
#undef ZEB_PAR_2D_D_THREAD_POINT
ZEB_DISPATCH_POINT_NAMED(void, zeb_dft_par_2d_d_bwd_phase1_thread_dispatch, zeb_dft_par_2d_d_bwd_phase1_thread,
                         (double* in, double* out, const int64_t* count, zeb_dft_kernel kernel, dfti_descriptor* d,
                          int32_t* status, void* work),
                         (in, out, count, kernel, d, status, work), ZEB_BUILD_SUFFIXES)
