// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// Serial block operations over chain-node kernels: strided vectors are
// gathered into an aligned buffer of the calling thread, transformed there in
// place and scattered back; unit-stride data is transformed where it lies.
#include "dft/parallel/z_blocks.h"

#include "dft/parallel/parallel_params.h"
#include "dft/parallel/z_pow2_chunks.h"
#include "dft/support/block_copy.h"
#include "service/build/build.h"
#include "service/service.h"

ZEB_BUILD_NS_BEGIN
namespace {

constexpr int64_t kElem = 16;  // bytes of one complex double

char* at(const void* base, int64_t elements) {
  return static_cast<char*>(const_cast<void*>(base)) + elements * kElem;
}

// Transforms count vectors of n elements (vector i at src + i * sd, elements at
// ss) into dst (vector i at dst + i * dd, elements at ds), 2^k vectors at a
// time through one buffer; the leftover goes in power-of-two blocks, largest
// first.  src and dst may be the same array.  The buffer is taken even when
// there is nothing to do, so a call answers 1 exactly when it cannot be had.
int blocked(const void* src, int64_t ss, int64_t sd, void* dst, int64_t ds, int64_t dd, int64_t count, int k,
            zeb_dft_kernel kernel, dfti_descriptor* node, void* workspace) {
  const int64_t n = node->length, block = int64_t{1} << k;
  char* buf = static_cast<char*>(
      zeb_serv_thread_buffer_alloc(static_cast<uint64_t>(n * block * kElem), zeb_serv_work_alignment()));
  if (!buf) return 1;
  int status = 0;
  int64_t done = 0;
  for (int64_t v = block; v >= 1 && status == 0; v /= 2) {
    // Full blocks of v vectors while at least v remain; each smaller size at most once.
    while (count - done >= v && status == 0) {
      ZEB_SFX(zeb_dft_block_gather)(n, v, buf, n, at(src, done * sd), ss, sd);
      for (int64_t i = 0; i < v && status == 0; ++i) status = kernel(buf + i * n * kElem, buf + i * n * kElem, node, workspace);
      if (status == 0) ZEB_SFX(zeb_dft_block_scatter)(n, v, buf, n, at(dst, done * dd), ds, dd);
      done += v;
      if (v < block) break;
    }
  }
  zeb_serv_thread_buffer_free(buf);
  return status;
}

int batch_block_exponent(const dfti_descriptor* node, int64_t count) {
  return (!kParallel.small_batch_blocks || count > 16384 || node->length > 32) ? 3 : 2;
}

bool pow2(int64_t n) { return n > 0 && (n & (n - 1)) == 0; }

// Whether the rows of a 2-D slab are transformed where they lie (given unit
// strides): always on AVX; on the SSE builds a power-of-two row only while the
// slab fits the last-level cache, and in place a row of other length only in
// unordered output (an ordered one runs better from the aligned buffer).
bool rows_direct(const dfti_descriptor* row, int64_t rows, bool in_place) {
  if (!kParallel.cache_direct_rows) return true;
  const int64_t n = row->length;
  if (!pow2(n)) return !in_place || row->output_ordering != DFTI_ORDER_NATURAL;
  return n * rows * kElem < zeb_serv_cache_size(0);
}

// One vector of n elements at v (element stride s) through the buffer.
int buffered(char* buf, void* in, int64_t is, void* out, int64_t os, zeb_dft_kernel kernel, dfti_descriptor* node,
             void* workspace) {
  const int64_t n = node->length;
  ZEB_SFX(zeb_dft_block_gather)(n, 1, buf, 0, in, is, 0);
  const int status = kernel(buf, buf, node, workspace);
  if (status == 0) ZEB_SFX(zeb_dft_block_scatter)(n, 1, buf, 0, out, os, 0);
  return status;
}

// The work buffer of a slab: one row or one column.
char* slab_buffer(const dfti_descriptor* row, const dfti_descriptor* column) {
  const int64_t n = row->length > column->length ? row->length : column->length;
  return static_cast<char*>(zeb_serv_thread_buffer_alloc(static_cast<uint64_t>(n * kElem), zeb_serv_work_alignment()));
}

// The in-place loops first offer adjacent transforms (distance 1) at the
// node's own stride to the engine's cached plans.  The direction is the
// one of the node's kernels that the loop was given; any other kernel is
// not the engine's to replace.  ZEB_DFT_CHUNKS_DECLINED when the engine
// path does not take the batch (or the build has none).
int32_t engine_chunks(void* data, int64_t stride, int64_t distance, zeb_dft_kernel kernel, dfti_descriptor* node,
                      int64_t count) {
  const bool fwd = kernel == node->plan.node_forward, bwd = kernel == node->plan.node_backward;
  if constexpr (ZEB_HAS_Z_CHUNKS)
    if (distance == 1 && fwd != bwd)
      return ZEB_MEMBER_OR_NULL(zeb_dft_z_pow2_chunks, Z_CHUNKS)(data, node, count, stride, fwd ? 1 : 0);
  return ZEB_DFT_CHUNKS_DECLINED;
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" int ZEB_SFX(zeb_dft_z_batch_block_out)(dfti_descriptor* node, void* in, void* out,
                                                  zeb_dft_kernel kernel, int64_t count, void* workspace) {
  return blocked(in, node->input_stride, node->input_distance, out, node->output_stride, node->output_distance,
                 count, batch_block_exponent(node, count), kernel, node, workspace);
}

extern "C" int ZEB_SFX(zeb_dft_z_batch_block)(dfti_descriptor* node, void* data, zeb_dft_kernel kernel,
                                              int64_t count, void* workspace) {
  const int32_t engine = engine_chunks(data, node->input_stride, node->input_distance, kernel, node, count);
  if (engine != ZEB_DFT_CHUNKS_DECLINED) return engine;
  return blocked(data, node->input_stride, node->input_distance, data, node->input_stride, node->input_distance,
                 count, batch_block_exponent(node, count), kernel, node, workspace);
}

extern "C" int ZEB_SFX(zeb_dft_z_columns_block)(void* data, int64_t stride, zeb_dft_kernel kernel,
                                                dfti_descriptor* node, int64_t count, int64_t distance,
                                                void* reserved, int32_t block_exponent, void* workspace) {
  (void)reserved;
  const int32_t engine = engine_chunks(data, stride, distance, kernel, node, count);
  if (engine != ZEB_DFT_CHUNKS_DECLINED) return engine;
  return blocked(data, stride, distance, data, stride, distance, count, block_exponent, kernel, node, workspace);
}

extern "C" int ZEB_SFX(zeb_dft_z_columns_block_strided)(const void* in, int64_t in_stride, void* out,
                                                        int64_t out_stride, zeb_dft_kernel kernel,
                                                        dfti_descriptor* node, int64_t count, int64_t in_distance,
                                                        int64_t out_distance, void* reserved,
                                                        int32_t block_exponent, void* workspace) {
  (void)reserved;
  return blocked(in, in_stride, in_distance, out, out_stride, out_distance, count, block_exponent, kernel, node,
                 workspace);
}

extern "C" int ZEB_SFX(zeb_dft_z_slab2d)(void* data, const int64_t* s1, const int64_t* s2, zeb_dft_kernel row_kernel,
                                         zeb_dft_kernel column_kernel, dfti_descriptor* row, void* workspace) {
  dfti_descriptor* column = row->next;
  const int64_t n1 = row->length, n2 = column->length;
  char* buf = slab_buffer(row, column);
  if (!buf) return 1;
  int status = 0;
  const bool direct = *s1 == 1 && (n2 < 1 || rows_direct(row, n2, true));
  for (int64_t i = 0; i < n2 && status == 0; ++i) {
    void* r = at(data, i * *s2);
    status = direct ? row_kernel(r, r, row, workspace) : buffered(buf, r, *s1, r, *s1, row_kernel, row, workspace);
  }
  if (status == 0 && n2 > 1) {
    if (*s1 == 1) {
      status = ZEB_SFX(zeb_dft_z_columns_block)(data, *s2, column_kernel, column, n1, 1, buf,
                                                kParallel.column_exponent, workspace);
    } else {
      for (int64_t j = 0; j < n1 && status == 0; ++j) {
        void* c = at(data, j * *s1);
        status = buffered(buf, c, *s2, c, *s2, column_kernel, column, workspace);
      }
    }
  }
  zeb_serv_thread_buffer_free(buf);
  return status;
}

extern "C" int ZEB_SFX(zeb_dft_z_slab2d_out)(void* in, void* out, const int64_t* s_in, const int64_t* d_in,
                                             const int64_t* s_out, const int64_t* d_out, zeb_dft_kernel row_kernel,
                                             zeb_dft_kernel column_kernel, dfti_descriptor* row, void* workspace) {
  dfti_descriptor* column = row->next;
  const int64_t n1 = row->length, n2 = column->length;
  char* buf = slab_buffer(row, column);
  if (!buf) return 1;
  int status = 0;
  const bool direct = *s_in == 1 && *s_out == 1 && (n2 < 1 || rows_direct(row, n2, false));
  for (int64_t i = 0; i < n2 && status == 0; ++i) {
    void* r_in = at(in, i * *d_in);
    void* r_out = at(out, i * *d_out);
    status = direct ? row_kernel(r_in, r_out, row, workspace)
                    : buffered(buf, r_in, *s_in, r_out, *s_out, row_kernel, row, workspace);
  }
  if (status == 0 && n2 > 1) {
    const int32_t k = *s_out != 1 ? 3 : kParallel.column_exponent;
    status = ZEB_SFX(zeb_dft_z_columns_block)(out, *d_out, column_kernel, column, n1, *s_out, buf, k, workspace);
  }
  zeb_serv_thread_buffer_free(buf);
  return status;
}
