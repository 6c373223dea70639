/* The dispatchers' decoding of their letters and their checks of sizes and
 * leading dimensions, shared by the out-of-place and in-place dispatchers.
 * Per-build (inline, inside the build's namespace). */
#ifndef ZEB_TRANS_LETTERS_H
#define ZEB_TRANS_LETTERS_H

#include <stdint.h>

#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
namespace trans {

/* A letter of the low 8 bits, upper case. */
inline char upper(char c) { return (c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c; }

/* One operation letter and the kernel or body it calls. */
template <class Kernel>
struct OpRow {
  char letter;
  bool transposes;
  Kernel kernel;
};

template <class Kernel, int N>
const OpRow<Kernel>* find_op(const OpRow<Kernel> (&rows)[N], char op) {
  for (const OpRow<Kernel>& r : rows)
    if (r.letter == upper(op)) return &r;
  return nullptr;
}

/* 'R' keeps the sizes, 'C' exchanges them (a column-major rows x cols matrix
 * is the row-major cols x rows one); any other letter is refused. */
inline bool row_major(char ordering, uint64_t* rows, uint64_t* cols) {
  const char o = upper(ordering);
  if (o == 'C') {
    const uint64_t t = *rows;
    *rows = *cols;
    *cols = t;
  }
  return o == 'R' || o == 'C';
}

/* Non-empty, and each leading dimension holds the rows it separates: the
 * source's rows of cols, the destination's of cols (copies) or of rows
 * (transpositions).  A zero leading dimension fails here too. */
inline bool leading_dims_fit(uint64_t rows, uint64_t cols, uint64_t lda, uint64_t ldb, bool transposes) {
  return rows && cols && lda >= cols && ldb >= (transposes ? rows : cols);
}

}  // namespace trans
ZEB_BUILD_NS_END

#endif
