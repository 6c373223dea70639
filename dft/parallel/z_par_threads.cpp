// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// Thread bodies of the complex parallel drivers: each runs a chain node's
// kernel over its thread's share of rows, columns, planes or lines of one
// transform.  Contiguous lines go straight to the kernel; strided ones are
// gathered into a buffer of the calling thread, transformed there and
// scattered back.  A body never asks for its thread number: its share is
// fixed by its arguments.
#include "dft/parallel/z_par.h"

#include "dft/parallel/parallel_params.h"
#include "dft/parallel/z_blocks.h"
#include "dft/support/block_copy.h"
#include "service/build/build.h"
#include "service/service.h"

ZEB_BUILD_NS_BEGIN
namespace {

constexpr int kMaxRank = 7;  // the commit refuses ranks above this

char* at(void* base, int64_t elements) { return static_cast<char*>(base) + elements * 16; }

void* line_buffer(int64_t elements) {
  return zeb_serv_thread_buffer_alloc(static_cast<uint64_t>(elements * 16), zeb_serv_work_alignment());
}

// count lines of n elements, line j at src + j * sd (stride ss), into dst
// (dst + j * dd, stride ds) through one line buffer.  A failed line is not
// written back.
int32_t lines_through_buffer(void* src, int64_t ss, int64_t sd, void* dst, int64_t ds, int64_t dd, int64_t count,
                             zeb_dft_kernel kernel, dfti_descriptor* node, void* work) {
  const int64_t n = node->length;
  char* buf = static_cast<char*>(line_buffer(n));
  if (!buf) return 1;
  int32_t status = 0;
  for (int64_t j = 0; j < count && status == 0; ++j) {
    ZEB_SFX(zeb_dft_block_gather)(n, 1, buf, 0, at(src, j * sd), ss, 0);
    status = kernel(buf, buf, node, work);
    if (status == 0) ZEB_SFX(zeb_dft_block_scatter)(n, 1, buf, 0, at(dst, j * dd), ds, 0);
  }
  zeb_serv_thread_buffer_free(buf);
  return status;
}

bool power_of_two(int64_t n) { return n > 0 && (n & (n - 1)) == 0; }

// Adjacent columns go 8 at a time; the SSE builds take 4 when the leading
// length is a power of two and the whole array stays in the last-level cache.
int64_t column_exponent(const dfti_descriptor* top) {
  if (!kParallel.cache_column_blocks || !power_of_two(top->length)) return 3;
  const int64_t cache = zeb_serv_cache_size(0);
  const int64_t footprint = (top->placement == DFTI_IN_PLACE_MODE ? 16 : 32) * top->length * top->next->length;
  return cache > footprint ? 2 : 3;
}

// Per-dimension walk tables of a transform of rank 3 to 7.
struct Walk {
  int rank;
  int64_t n[kMaxRank], s[kMaxRank], s_out[kMaxRank], last[kMaxRank], prod[kMaxRank];
  dfti_descriptor* node[kMaxRank];
  int64_t total;   // elements of one transform
  int64_t longest; // largest length
};

void walk_init(Walk& w, dfti_descriptor* top, bool output_strides) {
  w.rank = top->normalised_rank;
  w.longest = 0;
  dfti_descriptor* q = top;
  for (int k = 0; k < w.rank; ++k, q = q->next) {
    w.node[k] = q;
    w.n[k] = q->length;
    w.s[k] = output_strides ? q->output_stride : q->input_stride;
    w.s_out[k] = q->output_stride;
    w.last[k] = q->length - 1;
    w.prod[k] = k == 0 ? q->length : w.prod[k - 1] * q->length;
    if (q->length > w.longest) w.longest = q->length;
  }
  w.total = w.prod[w.rank - 1];
}

// Odometer over the dimensions from `first` up, skipping those `skip` marks,
// lowest fastest; offsets kept incrementally on one or two sides.
struct Odometer {
  int64_t pos[kMaxRank] = {0};
  int64_t off = 0, off_out = 0;
  void advance(const Walk& w, int first, unsigned skip) {
    for (int k = first; k < w.rank; ++k) {
      if (skip & (1u << k)) continue;
      if (pos[k] < w.last[k]) {
        ++pos[k];
        off += w.s[k];
        off_out += w.s_out[k];
        return;
      }
      off -= w.s[k] * pos[k];
      off_out -= w.s_out[k] * pos[k];
      pos[k] = 0;
    }
  }
};

// The planes of dimensions 0 and 1 for count indices of the last dimension;
// out == nullptr transforms in place.
int32_t dd_first(void* in, void* out, int64_t count, zeb_dft_kernel k0, zeb_dft_kernel k1, dfti_descriptor* top,
                 void* work) {
  Walk w;
  walk_init(w, top, false);
  w.last[w.rank - 1] = count - 1;
  const int64_t slabs = ((w.total / w.n[w.rank - 1]) * count) / (w.n[0] * w.n[1]);
  dfti_descriptor* second = top->next;
  Odometer odo;
  for (int64_t i = 0; i < slabs; ++i) {
    const int32_t st =
        out ? ZEB_SFX(zeb_dft_z_slab2d_out)(at(in, odo.off), at(out, odo.off_out), &top->input_stride,
                                            &second->input_stride, &top->output_stride, &second->output_stride, k0,
                                            k1, top, work)
            : ZEB_SFX(zeb_dft_z_slab2d)(at(in, odo.off), &top->input_stride, &second->input_stride, k0, k1, top,
                                        work);
    if (st != 0) return st;
    odo.advance(w, 2, 0);
  }
  return 0;
}

// Every line along dimension d inside count indices of the split dimension.
// The leading dimensions that lie densely (each stride the previous extent
// times the previous stride) form groups of equally spaced lines, each group
// handed whole to the column-block loop.
int32_t dd_inner(void* data, int64_t count, int d, dfti_descriptor* top, zeb_dft_kernel kernel,
                 dfti_descriptor* node, void* work, bool output_strides) {
  Walk w;
  walk_init(w, top, output_strides);
  int j = 1;
  while (j < w.rank && w.n[j] * w.s[j] == w.prod[j] * w.s[0]) ++j;
  const int c = d - 1 < j - 1 ? d - 1 : j - 1;
  const int s = d == w.rank - 1 ? w.rank - 2 : w.rank - 1;
  w.prod[s] = count * (w.prod[s] / w.n[s]);
  const int64_t group = w.prod[c];
  const int64_t a = w.s[0] == 1 ? (group < 8 ? group : 8) : 1;
  void* buf = zeb_serv_thread_buffer_alloc(static_cast<uint64_t>(w.longest * 16 * a), zeb_serv_work_alignment());
  if (!buf) return 1;
  const int64_t lines = ((w.total / w.n[d]) / w.n[s]) * count;
  w.last[s] = count - 1;
  Odometer odo;
  int32_t status = 0;
  for (int64_t done = 0; done < lines;) {
    if (w.n[d] != 1) {
      status = ZEB_SFX(zeb_dft_z_columns_block)(at(data, odo.off), w.s[d], kernel, node, group, w.s[0], buf, 3, work);
      if (status != 0) break;
    }
    done += group;
    odo.advance(w, c + 1, 1u << d);
  }
  zeb_serv_thread_buffer_free(buf);
  return status;
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" void ZEB_SFX(zeb_dft_par_2d_rows_thread)(void* data, const int64_t* stride, const int64_t* distance,
                                                   const int64_t* count, zeb_dft_kernel kernel, dfti_descriptor* top,
                                                   int32_t* status, void* work) {
  *status = 0;
  if (*stride != 1) {
    *status = lines_through_buffer(data, *stride, *distance, data, *stride, *distance, *count, kernel, top, work);
    return;
  }
  for (int64_t j = 0; j < *count && *status == 0; ++j) {
    char* row = at(data, j * *distance);
    *status = kernel(row, row, top, work);
  }
}

extern "C" void ZEB_SFX(zeb_dft_par_2d_rows_out_thread)(void* in, void* out, const int64_t* in_stride,
                                                       const int64_t* in_distance, const int64_t* out_stride,
                                                       const int64_t* out_distance, const int64_t* count,
                                                       zeb_dft_kernel kernel, dfti_descriptor* top, int32_t* status,
                                                       void* work) {
  *status = 0;
  if (*in_stride != 1 || *out_stride != 1) {
    *status = lines_through_buffer(in, *in_stride, *in_distance, out, *out_stride, *out_distance, *count, kernel,
                                   top, work);
    return;
  }
  for (int64_t j = 0; j < *count && *status == 0; ++j)
    *status = kernel(at(in, j * *in_distance), at(out, j * *out_distance), top, work);
}

extern "C" void ZEB_SFX(zeb_dft_par_2d_columns_thread)(void* data, const int64_t* distance, const int64_t* stride,
                                                      const int64_t* count, zeb_dft_kernel kernel,
                                                      dfti_descriptor* top, int32_t* status, void* work) {
  *status = 0;
  dfti_descriptor* second = top->next;
  if (*distance != 1) {
    *status = lines_through_buffer(data, *stride, *distance, data, *stride, *distance, *count, kernel, second, work);
    return;
  }
  const int64_t k = column_exponent(top);
  void* buf = line_buffer((int64_t{1} << k) * second->length);
  if (!buf) {
    *status = 1;
    return;
  }
  *status = ZEB_SFX(zeb_dft_z_columns_block)(data, *stride, kernel, second, *count, *distance, buf, k, work);
  zeb_serv_thread_buffer_free(buf);
}

extern "C" int32_t ZEB_SFX(zeb_dft_par_dd_first_thread)(void* data, const int64_t* count, zeb_dft_kernel k0,
                                                       zeb_dft_kernel k1, dfti_descriptor* top, void* work) {
  return dd_first(data, nullptr, *count, k0, k1, top, work);
}

extern "C" int32_t ZEB_SFX(zeb_dft_par_dd_first_out_thread)(void* in, void* out, const int64_t* count,
                                                           zeb_dft_kernel k0, zeb_dft_kernel k1,
                                                           dfti_descriptor* top, void* work) {
  return dd_first(in, out, *count, k0, k1, top, work);
}

extern "C" int32_t ZEB_SFX(zeb_dft_par_dd_inner_thread)(void* data, const int64_t* count, const int64_t* dim,
                                                       dfti_descriptor* top, zeb_dft_kernel kernel,
                                                       dfti_descriptor* node, void* work) {
  return dd_inner(data, *count, static_cast<int>(*dim), top, kernel, node, work, false);
}

extern "C" int32_t ZEB_SFX(zeb_dft_par_dd_inner_out_thread)(void* data, const int64_t* count, const int64_t* dim,
                                                           dfti_descriptor* top, zeb_dft_kernel kernel,
                                                           dfti_descriptor* node, void* work) {
  return dd_inner(data, *count, static_cast<int>(*dim), top, kernel, node, work, true);
}
