// The strided batch row pass of the four-step body's direct mode: rows at
// stride n1 in the output, four at a time through a contiguous block.
#include "dft/large/big2f.h"
#include "dft/support/block_copy.h"
#include "dft/support/support_params.h"
#include "service/build/build.h"
#include "service/service.h"

extern "C" int32_t ZEB_SFX(zeb_dft_big2f_strided_batch)(double* data, int64_t stride, int64_t length, int64_t ld,
                                                        zeb_dft_kernel kernel, int64_t count, dfti_descriptor* sub,
                                                        void* workspace, double scale) {
  constexpr int64_t kGroup = 4;
  const int64_t width = count < kGroup ? count : kGroup;
  auto* block = static_cast<double*>(zeb_serv_thread_buffer_alloc(static_cast<uint64_t>(width * ld) * 16, 64));
  if (!block) return 1;
  const int64_t unit = 1;
  int32_t status = 0;
  for (int64_t j0 = 0; j0 < count && status == 0; j0 += kGroup) {
    const int64_t w = count - j0 < kGroup ? count - j0 : kGroup;
    ZEB_MEMBER(zeb_dft_block_gather, ZEB_BLOCK_MOVER_BUILDS)(length, w, block, ld, data + 2 * j0, stride, 1);
    for (int64_t v = 0; v < w && status == 0; ++v) {
      double* row = block + 2 * v * ld;
      status = kernel(row, row, sub, workspace);
      if (status == 0 && scale != 1.0) ZEB_MEMBER(zeb_dft_scale_z_strided, ZEB_SCALE_BUILDS)(&length, &scale, row, &unit);
    }
    if (status == 0)
      ZEB_MEMBER(zeb_dft_block_scatter, ZEB_BLOCK_MOVER_BUILDS)(length, w, block, ld, data + 2 * j0, stride, 1);
  }
  zeb_serv_thread_buffer_free(block);
  return status;
}
