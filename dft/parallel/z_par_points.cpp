// Second dispatch points of the complex parallel regions' thread bodies,
// under the names of the region each serves; each keeps its own
// remembered target and reaches the same per-build body as the point the
// drivers here use.
#include "dft/parallel/z_par.h"
#include "service/dispatch.h"

ZEB_DISPATCH_POINT_NAMED(void, zeb_dft_par_2d_rows_dispatch, zeb_dft_par_2d_rows_thread,
                         (void* data, const int64_t* stride, const int64_t* distance, const int64_t* count,
                          zeb_dft_kernel kernel, dfti_descriptor* top, int32_t* status, void* work),
                         (data, stride, distance, count, kernel, top, status, work), ZEB_BUILD_SUFFIXES)
ZEB_DISPATCH_POINT_NAMED(void, zeb_dft_par_2d_rows_out_dispatch, zeb_dft_par_2d_rows_out_thread,
                         (void* in, void* out, const int64_t* in_stride, const int64_t* in_distance,
                          const int64_t* out_stride, const int64_t* out_distance, const int64_t* count,
                          zeb_dft_kernel kernel, dfti_descriptor* top, int32_t* status, void* work),
                         (in, out, in_stride, in_distance, out_stride, out_distance, count, kernel, top, status, work),
                         ZEB_BUILD_SUFFIXES)
ZEB_DISPATCH_POINT_NAMED(void, zeb_dft_par_2d_columns_dispatch, zeb_dft_par_2d_columns_thread,
                         (void* data, const int64_t* distance, const int64_t* stride, const int64_t* count,
                          zeb_dft_kernel kernel, dfti_descriptor* top, int32_t* status, void* work),
                         (data, distance, stride, count, kernel, top, status, work), ZEB_BUILD_SUFFIXES)
ZEB_DISPATCH_POINT_NAMED(int32_t, zeb_dft_par_dd_first_dispatch, zeb_dft_par_dd_first_thread,
                         (void* data, const int64_t* count, zeb_dft_kernel k0, zeb_dft_kernel k1, dfti_descriptor* top,
                          void* work),
                         (data, count, k0, k1, top, work), ZEB_BUILD_SUFFIXES)
ZEB_DISPATCH_POINT_NAMED(int32_t, zeb_dft_par_dd_first_out_dispatch, zeb_dft_par_dd_first_out_thread,
                         (void* in, void* out, const int64_t* count, zeb_dft_kernel k0, zeb_dft_kernel k1,
                          dfti_descriptor* top, void* work),
                         (in, out, count, k0, k1, top, work), ZEB_BUILD_SUFFIXES)
// The line bodies of the later regions share one signature.
#define ZEB_PAR_DD_INNER_POINT(point, body)                                                                  \
  ZEB_DISPATCH_POINT_NAMED(int32_t, point, body,                                                             \
                           (void* data, const int64_t* count, const int64_t* dim, dfti_descriptor* top,      \
                            zeb_dft_kernel kernel, dfti_descriptor* node, void* work),                       \
                           (data, count, dim, top, kernel, node, work), ZEB_BUILD_SUFFIXES)
ZEB_PAR_DD_INNER_POINT(zeb_dft_par_dd_inner_dispatch, zeb_dft_par_dd_inner_thread)
ZEB_PAR_DD_INNER_POINT(zeb_dft_par_dd_inner_out_dispatch, zeb_dft_par_dd_inner_out_thread)
#undef ZEB_PAR_DD_INNER_POINT
