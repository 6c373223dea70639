// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// The serial two-factor transforms, node kernels computing one transform of
// the node's length on the calling thread: the column phase, then the rows,
// scaled, scattered into natural order (buffered mode) or gathered and put
// back W at a time (direct mode, which takes no buffer of N values unless
// the output overlaps the input).
#include <cstring>

#include "dft/large/twiddle_arith.h"
#include "dft/support/block_copy.h"
#include "dft/support/support_params.h"
#include "service/memory_align.h"
#include "service/overlap.h"
#include "service/service.h"
#include "trans/trans.h"

ZEB_BUILD_NS_BEGIN
namespace {

using big2f::kGroupWidth;

void* take(int64_t bytes) { return bytes > 0 ? zeb_serv_thread_buffer_alloc(static_cast<uint64_t>(bytes), 64) : nullptr; }

// The row phase over rows of n2 values `ld` apart in `rows`: transform and
// scale each; the caller moves the rows.  0 or the first failing status.
int rows_pass(double* rows, int64_t count, int64_t ld, const zeb_dft_big2f_plan_record* p, bool forward,
              double scale, void* ws) {
  dfti_descriptor* sub = p->row_desc;
  const zeb_dft_kernel kernel = forward ? sub->plan.node_forward : sub->plan.node_backward;
  for (int64_t j = 0; j < count; ++j) {
    double* row = rows + 2 * j * ld;
    const int st = kernel(row, row, sub, ws);
    if (st != 0) return st;
    if (scale != 1.0) {
      const int64_t unit = 1;
      ZEB_MEMBER(zeb_dft_scale_z_strided, ZEB_SCALE_BUILDS)(&p->n2, &scale, row, &unit);
    }
  }
  return 0;
}


int transform(double* in, double* out, dfti_descriptor* node, bool forward) {
  const zeb_dft_big2f_plan_record* p = node->hook_data;
  const int64_t n1 = p->n1, n2 = p->n2, rld = p->row_ld, cld = p->column_ld;
  const bool in_place = node->placement == DFTI_IN_PLACE_MODE;
  const bool direct = p->transpose_mode == 1;
  double* result = in_place ? in : out;
  const double scale = forward ? node->plan.forward_scale : node->plan.backward_scale;
  const auto gather = ZEB_MEMBER(zeb_dft_block_gather, ZEB_BLOCK_MOVER_BUILDS);
  const auto scatter = ZEB_MEMBER(zeb_dft_block_scatter, ZEB_BLOCK_MOVER_BUILDS);
  dfti_descriptor* col = p->column_desc;
  const int64_t row_bytes = p->row_desc->plan.work_size;

  // One area for every buffer of the call, taken before anything is
  // written: the buffered mode's work matrix (the direct mode writes output
  // columns while later input columns are still to be read, so there an
  // input that the output overlaps is read from a copy), the larger of the
  // two sub-descriptors' workspaces, and the larger of the two phases'
  // gather blocks.
  const bool staged = direct && !in_place && zeb_serv_overlap(in, out, static_cast<uint64_t>(n1 * n2) * 16);
  constexpr int64_t kLine = 64;
  const int64_t temp_bytes = !direct || staged ? zeb_serv_round_up((direct ? n1 * n2 : n1 * rld) * 16, kLine) : 0;
  const int64_t ws_bytes = zeb_serv_round_up(col->plan.work_size > row_bytes ? col->plan.work_size : row_bytes, kLine);
  const int64_t columns = n2 < ZEB_BIG2F_GATHER_COLUMNS ? n2 : ZEB_BIG2F_GATHER_COLUMNS;
  const int64_t rows_wide = n1 < kGroupWidth ? n1 : kGroupWidth;
  const int64_t block_values = columns * cld > rows_wide * rld ? columns * cld : rows_wide * rld;
  auto* area = static_cast<char*>(take(temp_bytes + ws_bytes + block_values * 16));
  if (!area) return 1;
  double* temp = temp_bytes > 0 ? reinterpret_cast<double*>(area) : nullptr;
  void* ws = ws_bytes > 0 ? area + temp_bytes : nullptr;
  auto* block = reinterpret_cast<double*>(area + temp_bytes + ws_bytes);
  if (staged) std::memcpy(temp, in, static_cast<size_t>(n1 * n2) * 16);
  double* matrix = direct ? nullptr : temp;
  if (direct && in_place) {
    // Column c becomes the n1 contiguous values from c * n1.
    const double one[2] = {1.0, 0.0};
    ZEB_SFX(zeb_trans_zimatcopy_team)('C', 'T', static_cast<uint64_t>(n2), static_cast<uint64_t>(n1), one, in,
                                      static_cast<uint64_t>(n2), static_cast<uint64_t>(n1), 1);
  }
  const double* source = staged ? temp : in;
  double* work = direct ? (in_place ? nullptr : out) : matrix;
  int status = ZEB_SFX(zeb_dft_big2f_column_pass)(node, n1, n2, source, work,
                                                  forward ? col->plan.node_forward : col->plan.node_backward, n2, ws,
                                                  block, p, 0, forward ? 1 : -1);
  if (status == 0 && !direct) {
    for (int64_t k0 = 0; k0 < n1 && status == 0; k0 += kGroupWidth) {
      const int64_t w = n1 - k0 < kGroupWidth ? n1 - k0 : kGroupWidth;
      status = rows_pass(matrix + 2 * k0 * rld, w, rld, p, forward, scale, ws);
      if (status == 0) scatter(n2, w, matrix + 2 * k0 * rld, rld, result + 2 * k0, n1, 1);
    }
  } else if (status == 0) {
    for (int64_t k0 = 0; k0 < n1 && status == 0; k0 += kGroupWidth) {
      const int64_t w = n1 - k0 < kGroupWidth ? n1 - k0 : kGroupWidth;
      gather(n2, w, block, rld, result + 2 * k0, n1, 1);
      status = rows_pass(block, w, rld, p, forward, scale, ws);
      if (status == 0) scatter(n2, w, block, rld, result + 2 * k0, n1, 1);
    }
  }
  zeb_serv_thread_buffer_free(area);
  return status;
}

}  // namespace
ZEB_BUILD_NS_END

extern "C" int32_t ZEB_SFX(zeb_dft_big2f_fwd)(void* in, void* out, dfti_descriptor* node, void*) {
  return ZEB_BUILD_NS::transform(static_cast<double*>(in), static_cast<double*>(out), node, true);
}

extern "C" int32_t ZEB_SFX(zeb_dft_big2f_bwd)(void* in, void* out, dfti_descriptor* node, void*) {
  return ZEB_BUILD_NS::transform(static_cast<double*>(in), static_cast<double*>(out), node, false);
}
