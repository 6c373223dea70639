/* How many bytes of thread buffers one thread of a real transform of two
 * or more dimensions holds at once, so that a driver can take them all in
 * one block before anything is written (service/team_slices.h).  Sizes
 * too large for 64 bits give INT64_MAX, memory there is not. */
#ifndef ZEB_DFT_REALMD_MD_BYTES_H
#define ZEB_DFT_REALMD_MD_BYTES_H

#include <stdint.h>

#include "dfti/descriptor.h"
#include "service/service.h"

/* The standard in-place forward layout of conjugate-even storage: one
 * address, unit first strides, every further real stride twice the
 * complex one, and for a batch the real distance twice the complex one.
 * The forward driver stages any other in-place layout before it writes. */
static inline bool zeb_rmd_standard_in_place(const dfti_descriptor* d, const double* in, const double* out) {
  if (in != out || d->input_stride != 1 || d->output_stride != 1) return false;
  for (const dfti_descriptor* q = d->next; q; q = q->next)
    if (q->input_stride != 2 * q->output_stride) return false;
  return d->transform_count <= 1 || d->input_distance == 2 * d->output_distance;
}

/* Complex values a*b + c, or INT64_MAX / 16 past the range. */
static inline int64_t zeb_rmd_cells(int64_t a, int64_t b, int64_t c) {
  int64_t p;
  if (__builtin_mul_overflow(a, b, &p) || __builtin_add_overflow(p, c, &p) || p > INT64_MAX / 16) return INT64_MAX / 16;
  return p;
}

/* Bytes of `cells` complex values in `buffers` buffers, each on its
 * alignment (at most a page), in page multiples. */
static inline int64_t zeb_rmd_pages(int64_t cells, int64_t buffers) {
  const int64_t page = 4096;
  if (cells >= (INT64_MAX - (buffers + 1) * page) / 16) return INT64_MAX;
  return (16 * cells + (buffers + 1) * page - 1) / page * page;
}

/* The largest buffer a worker takes for one line: a row or real column
 * (the longest length + 2), a block of eight lines of a further
 * dimension, or one strided column of dimension 1 with its alignment
 * slack. */
static inline int64_t zeb_rmd_line_cells(const dfti_descriptor* d) {
  int64_t longest = 0;
  for (const dfti_descriptor* q = d->next; q; q = q->next) longest = q->length > longest ? q->length : longest;
  int64_t line = zeb_rmd_cells(8, longest, 0);
  const int64_t row = d->max_length + 2, column = d->next ? d->next->length + zeb_serv_work_alignment() : 0;
  line = row > line ? row : line;
  return column > line ? column : line;
}

/* One thread inside one transform: two line buffers, and backward in
 * place with complex values an intermediate plane of (N/2 + 2) x M values
 * (the serial plane worker's; a team's only with three or more
 * dimensions). */
static inline int64_t zeb_rmd_plane_cells(const dfti_descriptor* d, bool forward, bool serial) {
  const int64_t two = zeb_rmd_cells(2, zeb_rmd_line_cells(d), 0);
  const bool plane = !forward && d->placement == DFTI_IN_PLACE_MODE &&
                     d->conjugate_even_storage == DFTI_COMPLEX_COMPLEX && (serial || d->normalised_rank > 2);
  return plane ? zeb_rmd_cells(d->length / 2 + 2, d->next->length, two) : two;
}

/* A member of a team's region inside one transform. */
static inline int64_t zeb_rmd_member_bytes(const dfti_descriptor* d, bool forward) {
  return zeb_rmd_pages(zeb_rmd_plane_cells(d, forward, false), 3);
}

/* The serial driver on a batch, which first takes its staging: forward in
 * place outside the standard layout the row results of a plane (two
 * dimensions) or the whole real input (more), backward with three or more
 * dimensions the dense work array; then a plane's buffers. */
static inline int64_t zeb_rmd_serial_bytes(const dfti_descriptor* d, bool forward, const double* in,
                                           const double* out) {
  int64_t staging = 0;
  if (d->conjugate_even_storage == DFTI_COMPLEX_COMPLEX) {
    int64_t further = 1;
    for (const dfti_descriptor* q = d->next; q; q = q->next) further = zeb_rmd_cells(further, q->length, 0);
    const int64_t h = d->length / 2 + 1;
    if (forward && d->placement == DFTI_IN_PLACE_MODE && !zeb_rmd_standard_in_place(d, in, out))
      staging = d->normalised_rank == 2 ? zeb_rmd_cells(h, further, 0)
                                        : zeb_rmd_cells(d->length, further, 1) / 2;
    else if (!forward && d->normalised_rank > 2)
      staging = zeb_rmd_cells(h, further, 0);
  }
  return zeb_rmd_pages(zeb_rmd_cells(1, staging, zeb_rmd_plane_cells(d, forward, true)), 4);
}

#endif
