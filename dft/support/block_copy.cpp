// Gather and scatter of up to eight strided complex vectors, one build each.
#include "dft/support/block_copy.h"

#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
namespace {
// Two doubles make 16 bytes, so pointer steps below count whole complex elements and ld, stride
// and distance need no scaling.
struct cplx {
  double re, im;
};
}  // namespace
ZEB_BUILD_NS_END

using ZEB_BUILD_NS::cplx;

extern "C" void ZEB_SFX(zeb_dft_block_gather)(int64_t m, int64_t v, void* block, int64_t ld, const void* src,
                                              int64_t stride, int64_t distance) {
  cplx* out = static_cast<cplx*>(block);
  const cplx* in = static_cast<const cplx*>(src);
  for (int64_t i = 0; i < v; ++i) {
    cplx* row = out + i * ld;
    const cplx* col = in + i * distance;
    // With ld 4, stride 3 and distance 1, element 1 of vector 2 goes from src[5] to block[9]; a
    // zero or negative count copies nothing.
    for (int64_t j = 0; j < m; ++j) row[j] = col[j * stride];
  }
}

extern "C" void ZEB_SFX(zeb_dft_block_scatter)(int64_t m, int64_t v, const void* block, int64_t ld, void* dst,
                                               int64_t stride, int64_t distance) {
  const cplx* in = static_cast<const cplx*>(block);
  cplx* out = static_cast<cplx*>(dst);
  for (int64_t i = 0; i < v; ++i) {
    const cplx* row = in + i * ld;
    cplx* col = out + i * distance;
    // Where steps make targets coincide, the later vector's value stays.
    for (int64_t j = 0; j < m; ++j) col[j * stride] = row[j];
  }
}
