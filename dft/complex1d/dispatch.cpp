// Compute-time dispatch points of the complex family.
#include "dft/complex1d/strided_copy.h"
#include "dft/complex1d/z1d.h"
#include "service/dispatch.h"

// Defines the points through which callers reach the double-complex compute functions and the
// strided double copy without naming a build. Each point lists its return type, name, parameters
// and forwarded arguments, then six members in the order sse2, sse3, ssse3, sse42, avx, avx2; a
// member's place in that list ties it to its class, so the order must hold. The out-of-place
// points take separate input and output pointers, the in-place ones a single data pointer, and
// these four return an int while the copy returns nothing. The copy names its sse2 member three
// times, so sse3 and ssse3 share it and sse42 stays fourth.
ZEB_DISPATCH_POINT(int, zeb_dft_compute_forward_z_out_dispatch,
                   (dfti_descriptor * d, void* in, void* out, int64_t count, void* work), (d, in, out, count, work),
                   zeb_dft_compute_forward_z_out_sse2, zeb_dft_compute_forward_z_out_sse3,
                   zeb_dft_compute_forward_z_out_ssse3, zeb_dft_compute_forward_z_out_sse42,
                   zeb_dft_compute_forward_z_out_avx, zeb_dft_compute_forward_z_out_avx2)

ZEB_DISPATCH_POINT(int, zeb_dft_compute_backward_z_out_dispatch,
                   (dfti_descriptor * d, void* in, void* out, int64_t count, void* work), (d, in, out, count, work),
                   zeb_dft_compute_backward_z_out_sse2, zeb_dft_compute_backward_z_out_sse3,
                   zeb_dft_compute_backward_z_out_ssse3, zeb_dft_compute_backward_z_out_sse42,
                   zeb_dft_compute_backward_z_out_avx, zeb_dft_compute_backward_z_out_avx2)

ZEB_DISPATCH_POINT(int, zeb_dft_compute_forward_z_dispatch, (dfti_descriptor * d, void* data, int64_t count, void* work),
                   (d, data, count, work), zeb_dft_compute_forward_z_sse2, zeb_dft_compute_forward_z_sse3,
                   zeb_dft_compute_forward_z_ssse3, zeb_dft_compute_forward_z_sse42, zeb_dft_compute_forward_z_avx,
                   zeb_dft_compute_forward_z_avx2)

ZEB_DISPATCH_POINT(int, zeb_dft_compute_backward_z_dispatch, (dfti_descriptor * d, void* data, int64_t count, void* work),
                   (d, data, count, work), zeb_dft_compute_backward_z_sse2, zeb_dft_compute_backward_z_sse3,
                   zeb_dft_compute_backward_z_ssse3, zeb_dft_compute_backward_z_sse42, zeb_dft_compute_backward_z_avx,
                   zeb_dft_compute_backward_z_avx2)

ZEB_DISPATCH_POINT(void, zeb_dft_dcopy_strided_dispatch,
                   (const int64_t* n, const double* x, const int64_t* incx, double* y, const int64_t* incy),
                   (n, x, incx, y, incy), zeb_dft_dcopy_strided_sse2, zeb_dft_dcopy_strided_sse2,
                   zeb_dft_dcopy_strided_sse2, zeb_dft_dcopy_strided_sse42, zeb_dft_dcopy_strided_avx,
                   zeb_dft_dcopy_strided_avx2)
