// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// The column phase of the two-factor split over columns c0 .. c0 + count - 1:
// each column of length n1 is transformed in place by the column kernel and
// twiddled into the layout of the plan's mode, or (columns out) with the
// buffered mode's twiddles into the direct mode's layout.
#include "dft/large/span_move.h"
#include "dft/large/twiddle_arith.h"
#include "dft/support/block_copy.h"
#include "dft/support/support_params.h"
#include "service/service.h"

ZEB_BUILD_NS_BEGIN
namespace {

using big2f::kGroupWidth;
constexpr int64_t kGather = ZEB_BIG2F_GATHER_COLUMNS;
static_assert(kGather % kGroupWidth == 0, "whole groups per gather");

using Twiddle = void (*)(int64_t, int64_t, const double*, int64_t, double*, int64_t,
                         const zeb_dft_big2f_plan_record*, int64_t, int64_t);

// The member for a block of w columns; the gathers here are at most 8 wide,
// so the 16-column member serves other callers.
Twiddle twiddle_kernel(int64_t w) {
  if (w == 16) return ZEB_SFX(zeb_dft_big2f_twiddle_kernel4);
  if (w == 8) return ZEB_SFX(zeb_dft_big2f_twiddle_kernel3);
  if (w == 4) return ZEB_SFX(zeb_dft_big2f_twiddle_kernel2);
  if (w == 2) return ZEB_SFX(zeb_dft_big2f_twiddle_kernel1);
  return ZEB_SFX(zeb_dft_big2f_twiddle_kernel5);
}

// Transforms w vectors `ld` apart; 0 or the first non-zero status.  `all`
// goes on past a failure (the buffered mode finishes every column).
int transform(double* v, int64_t w, int64_t ld, zeb_dft_kernel kernel, dfti_descriptor* sub, void* ws, bool all) {
  int status = 0;
  for (int64_t j = 0; j < w; ++j) {
    const int st = kernel(v + 2 * j * ld, v + 2 * j * ld, sub, ws);
    if (st != 0 && status == 0) status = st;
    if (status != 0 && !all) break;
  }
  return status;
}

// Column c's vector (contiguous, n1 values) times its twiddles into dst.
void twiddle_column(const double* c, int64_t n1, int64_t col, bool forward, const double* v, double* dst) {
  for (int64_t k = 0; k < n1; ++k) big2f::twiddle(c, k, col, forward, v + 2 * k, dst + 2 * k);
}

// Where the pass leaves the twiddled columns.
enum class Out { kModeLayout, kColumns };

int32_t pass(const dfti_descriptor* d, int64_t n1, int64_t n2, const double* src, double* work,
             zeb_dft_kernel kernel, int64_t count, void* workspace, double* gathered,
             const zeb_dft_big2f_plan_record* plan, int64_t c0, int64_t direction, Out out, int64_t work_ld) {
  const bool forward = direction == 1;
  const double* c = zeb_dft_big2f_chirp(plan);
  dfti_descriptor* sub = plan->column_desc;
  const int64_t cld = plan->column_ld;
  if (out == Out::kModeLayout && plan->transpose_mode == 1 && d->placement == DFTI_IN_PLACE_MODE) {
    // The driver made every column contiguous: column c at element c * n1.
    double* data = const_cast<double*>(src);
    for (int64_t g = 0; g < count; g += kGroupWidth) {
      const int64_t w = count - g < kGroupWidth ? count - g : kGroupWidth;
      double* v = data + 2 * g * n1;
      const int st = transform(v, w, n1, kernel, sub, workspace, false);
      if (st != 0) return st;
      for (int64_t j = 0; j < w; ++j) twiddle_column(c, n1, c0 + g + j, forward, v + 2 * j * n1, v + 2 * j * n1);
    }
    return 0;
  }
  // The source's columns are gathered kGather at a time, a multiple of the
  // group width, so that each of its pages is visited for whole cache lines
  // (span_move.h) into the caller's block; the groups are then transformed
  // and twiddled one by one.
  const bool buffered = out == Out::kColumns || plan->transpose_mode == 0;
  // The columns go to an array of N values that the row phase reads back
  // only after every column is done: out of place the output itself.
  const bool stream = out == Out::kColumns && big2f::streams(work, work_ld * n2, d->placement == DFTI_NOT_INPLACE);
  int status = 0;
  for (int64_t g = 0; g < count; g += kGroupWidth) {
    const int64_t w = count - g < kGroupWidth ? count - g : kGroupWidth;
    const int64_t at = g % kGather;
    if (at == 0) {
      const int64_t wide = count - g < kGather ? count - g : kGather;
      big2f::span_move<true>(n1, wide, gathered, cld, const_cast<double*>(src) + 2 * g, n2);
    }
    double* block = gathered + 2 * at * cld;
    const int st = transform(block, w, cld, kernel, sub, workspace, buffered);
    if (st != 0 && status == 0) status = st;
    // With the buffered twiddles every column is finished even after a
    // failure; the first failing status is the pass's answer.
    if (out == Out::kColumns) {
      (stream ? ZEB_SFX(zeb_dft_big2f_twiddle_streamed_columns) : ZEB_SFX(zeb_dft_big2f_twiddle_columns))(
          w, n1, block, cld, work + 2 * g * work_ld, work_ld, plan, 2 * (c0 + g), direction);
    } else if (buffered) {
      twiddle_kernel(w)(w, n1, block, cld, work + 2 * g, plan->row_ld, plan, 2 * (c0 + g), direction);
    } else {
      if (status != 0) break;
      for (int64_t j = 0; j < w; ++j) twiddle_column(c, n1, c0 + g + j, forward, block + 2 * j * cld, work + 2 * (g + j) * n1);
    }
  }
  return status;
}

}  // namespace
ZEB_BUILD_NS_END

extern "C" int32_t ZEB_SFX(zeb_dft_big2f_column_pass)(const dfti_descriptor* d, int64_t n1, int64_t n2,
                                                     const double* src, double* work, zeb_dft_kernel kernel,
                                                     int64_t count, void* workspace, double* block,
                                                     const zeb_dft_big2f_plan_record* plan, int64_t c0,
                                                     int64_t direction) {
  return ZEB_BUILD_NS::pass(d, n1, n2, src, work, kernel, count, workspace, block, plan, c0, direction,
                            ZEB_BUILD_NS::Out::kModeLayout, n1);
}

// The same into the columns layout, column c at work element (c - c0) work_ld.
extern "C" int32_t ZEB_SFX(zeb_dft_big2f_columns_out)(const dfti_descriptor* d, int64_t n1, int64_t n2,
                                                     const double* src, double* work, int64_t work_ld,
                                                     zeb_dft_kernel kernel, int64_t count, void* workspace,
                                                     double* block, const zeb_dft_big2f_plan_record* plan,
                                                     int64_t c0, int64_t direction) {
  return ZEB_BUILD_NS::pass(d, n1, n2, src, work, kernel, count, workspace, block, plan, c0, direction,
                            ZEB_BUILD_NS::Out::kColumns, work_ld);
}
