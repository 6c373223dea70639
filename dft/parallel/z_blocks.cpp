// Serial block operations over chain-node kernels: strided vectors are
// gathered into an aligned buffer of the calling thread, transformed there in
// place and scattered back; unit-stride data is transformed where it lies.
#include "dft/parallel/z_blocks.h"

#include "dft/parallel/parallel_params.h"
#include "dft/support/block_copy.h"
#include "service/build/build.h"
#include "service/service.h"

ZEB_BUILD_NS_BEGIN
namespace {

constexpr int64_t kElem = 16;  // bytes of one complex double

int buffer_alignment() { return zeb_serv_cpu_type() == 4 ? 4096 : 256; }

char* at(const void* base, int64_t elements) {
  return static_cast<char*>(const_cast<void*>(base)) + elements * kElem;
}

// Transforms count vectors of n elements (vector i at src + i * sd, elements at
// ss) into dst (vector i at dst + i * dd, elements at ds), block vectors at a
// time through one buffer; the leftover goes in power-of-two blocks, largest
// first.  src and dst may be the same array.
int blocked(const void* src, int64_t ss, int64_t sd, void* dst, int64_t ds, int64_t dd, int64_t count,
            int64_t block, zeb_dft_kernel kernel, dfti_descriptor* node, void* workspace) {
  const int64_t n = node->length;
  if (count <= 0) return 0;
  char* buf = static_cast<char*>(
      zeb_serv_thread_buffer_alloc(static_cast<uint64_t>(n * block * kElem), buffer_alignment()));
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

int64_t batch_block_size(const dfti_descriptor* node, int64_t count) {
  return (!kParallel.small_batch_blocks || count > 16384 || node->length > 32) ? 8 : 4;
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" int ZEB_SFX(zeb_dft_z_batch_block_out)(dfti_descriptor* node, void* in, void* out,
                                                  zeb_dft_kernel kernel, int64_t count, void* workspace) {
  return blocked(in, node->input_stride, node->input_distance, out, node->output_stride, node->output_distance,
                 count, batch_block_size(node, count), kernel, node, workspace);
}

extern "C" int ZEB_SFX(zeb_dft_z_batch_block)(dfti_descriptor* node, void* data, zeb_dft_kernel kernel,
                                              int64_t count, void* workspace) {
  return blocked(data, node->input_stride, node->input_distance, data, node->input_stride, node->input_distance,
                 count, batch_block_size(node, count), kernel, node, workspace);
}

extern "C" int ZEB_SFX(zeb_dft_z_columns_block)(void* data, int64_t stride, zeb_dft_kernel kernel,
                                                dfti_descriptor* node, int64_t count, int64_t distance,
                                                void* unused, int64_t block_exponent, void* workspace) {
  (void)unused;
  return blocked(data, stride, distance, data, stride, distance, count, int64_t{1} << block_exponent, kernel,
                 node, workspace);
}

extern "C" int ZEB_SFX(zeb_dft_z_slab2d)(void* data, const int64_t* s0, const int64_t* s1, zeb_dft_kernel k0,
                                         zeb_dft_kernel k1, dfti_descriptor* head, void* workspace) {
  dfti_descriptor* next = head->next;
  const int64_t n1 = next->length;
  int status;
  if (*s0 == 1) {
    status = 0;
    for (int64_t j = 0; j < n1 && status == 0; ++j) status = k0(at(data, j * *s1), at(data, j * *s1), head, workspace);
  } else {
    status = blocked(data, *s0, *s1, data, *s0, *s1, n1, 1, k0, head, workspace);
  }
  if (status != 0 || n1 < 2) return status;
  return ZEB_SFX(zeb_dft_z_columns_block)(data, *s1, k1, next, head->length, *s0, nullptr,
                                          kParallel.column_exponent, workspace);
}

extern "C" int ZEB_SFX(zeb_dft_z_slab2d_out)(void* in, void* out, const int64_t* is0, const int64_t* is1,
                                             const int64_t* os0, const int64_t* os1, zeb_dft_kernel k0,
                                             zeb_dft_kernel k1, dfti_descriptor* head, void* workspace) {
  dfti_descriptor* next = head->next;
  const int64_t n1 = next->length;
  int status = 0;
  if (*is0 == 1 && *os0 == 1) {
    for (int64_t j = 0; j < n1 && status == 0; ++j) status = k0(at(in, j * *is1), at(out, j * *os1), head, workspace);
  } else {
    status = blocked(in, *is0, *is1, out, *os0, *os1, n1, 1, k0, head, workspace);
  }
  if (status != 0 || n1 < 2) return status;
  const int64_t e = *os0 != 1 ? 3 : kParallel.column_exponent;
  return ZEB_SFX(zeb_dft_z_columns_block)(out, *os1, k1, next, head->length, *os0, nullptr, e, workspace);
}
