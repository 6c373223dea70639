// Dispatch points of the serial batch drivers (dfti/compute_dispatch.h).
#include "dfti/compute_dispatch.h"

#include "service/dispatch.h"

// Defines the entry points through which the parallel drivers reach the serial batch drivers and
// the strided complex copy, one per direction, storage form and placement. Each entry gives its
// parameters twice, as a typed list and as bare names; both must keep one order, since swapped in
// and out pointers of the same type would still compile. The MAP and NAMED forms add a list of six
// builds in class order, so classes can share a member: in the last class the packed drivers come
// from avx2 but the copy from avx. NAMED also separates the entry's name from its member's, here
// zeb_dft_z_vector_copy.
ZEB_DISPATCH_POINT(int, zeb_dft_compute_forward_z_out, (dfti_descriptor * d, void* in, void* out, int64_t count, void* work),
                   (d, in, out, count, work))
ZEB_DISPATCH_POINT(int, zeb_dft_compute_backward_z_out, (dfti_descriptor * d, void* in, void* out, int64_t count, void* work),
                   (d, in, out, count, work))
ZEB_DISPATCH_POINT(int, zeb_dft_compute_forward_z, (dfti_descriptor * d, void* data, int64_t count, void* work),
                   (d, data, count, work))
ZEB_DISPATCH_POINT(int, zeb_dft_compute_backward_z, (dfti_descriptor * d, void* data, int64_t count, void* work),
                   (d, data, count, work))

ZEB_DISPATCH_POINT(int32_t, zeb_dft_compute_forward_dz_out,
                   (dfti_descriptor * d, double* in, double* out, int64_t count, void* work), (d, in, out, count, work))
ZEB_DISPATCH_POINT(int32_t, zeb_dft_compute_forward_dz,
                   (dfti_descriptor * d, double* in, double* out, int64_t count, void* work), (d, in, out, count, work))
ZEB_DISPATCH_POINT(int32_t, zeb_dft_compute_backward_zd_out,
                   (dfti_descriptor * d, double* in, double* out, int64_t count, void* work), (d, in, out, count, work))
ZEB_DISPATCH_POINT(int32_t, zeb_dft_compute_backward_zd,
                   (dfti_descriptor * d, double* in, double* out, int64_t count, void* work), (d, in, out, count, work))

ZEB_DISPATCH_POINT_MAP(int32_t, zeb_dft_compute_forward_d_out,
                       (dfti_descriptor * d, double* in, double* out, int64_t count, void* work),
                       (d, in, out, count, work), ZEB_REAL_PACKED_FWD_OUT_BUILDS)
ZEB_DISPATCH_POINT_MAP(int32_t, zeb_dft_compute_backward_d_out,
                       (dfti_descriptor * d, double* in, double* out, int64_t count, void* work),
                       (d, in, out, count, work), ZEB_REAL_PACKED_BWD_OUT_BUILDS)
ZEB_DISPATCH_POINT_MAP(int32_t, zeb_dft_compute_forward_d,
                       (dfti_descriptor * d, double* data, int64_t count, void* work), (d, data, count, work),
                       ZEB_REAL_PACKED_FWD_IN_BUILDS)
ZEB_DISPATCH_POINT_MAP(int32_t, zeb_dft_compute_backward_d,
                       (dfti_descriptor * d, double* data, int64_t count, void* work), (d, data, count, work),
                       ZEB_REAL_PACKED_BWD_IN_BUILDS)

ZEB_DISPATCH_POINT_NAMED(void, zeb_dft_zcopy2_strided_dispatch, zeb_dft_z_vector_copy,
                         (const int64_t* n, const double* x, const int64_t* incx, double* y, const int64_t* incy),
                         (n, x, incx, y, incy), ZEB_ZCOPY_BUILDS)
