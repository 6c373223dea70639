// Moves of k adjacent complex columns between the rows of a real array
// (unit element stride, row distance `dist` doubles; column c of row i is
// doubles 2c and 2c + 1 of the row) and a column buffer (column c at c m
// complex values, element i its row i).  Rows go in groups of four, then
// the rest singly; within a group row by row, each row's 2k doubles in one
// run.  Plain copies: the 64-bit pattern of every double travels
// unchanged; rows and buffer never overlap.  Included inside a namespace of
// the includer's own.
#ifndef ZEB_DFT_REALMD_COL_BLOCK_H
#define ZEB_DFT_REALMD_COL_BLOCK_H

namespace cols {

// Row i of the block to element i of every buffer column, and back.
template <int K> inline void row_to_columns(const double* __restrict r, double* __restrict b, int64_t m) {
  for (int c = 0; c < K; ++c) {
    b[2 * c * m] = r[2 * c];
    b[2 * c * m + 1] = r[2 * c + 1];
  }
}
template <int K> inline void columns_to_row(const double* __restrict b, double* __restrict r, int64_t m) {
  for (int c = 0; c < K; ++c) {
    r[2 * c] = b[2 * c * m];
    r[2 * c + 1] = b[2 * c * m + 1];
  }
}

// The four rows of a group are not unrolled: four rows' worth of column
// pointers do not fit the registers, and the spills cost a quarter of the
// copy's time.
template <int K> void gather(const double* __restrict rows, int64_t dist, int64_t m, double* __restrict buf) {
  const int64_t whole = m - m % 4;
  int64_t i = 0;
  for (; i < whole; i += 4)
#pragma GCC unroll 1
    for (int q = 0; q < 4; ++q) row_to_columns<K>(rows + (i + q) * dist, buf + 2 * (i + q), m);
  for (; i < m; ++i) row_to_columns<K>(rows + i * dist, buf + 2 * i, m);
}

template <int K> void scatter(double* __restrict rows, int64_t dist, int64_t m, const double* __restrict buf) {
  const int64_t whole = m - m % 4;
  int64_t i = 0;
  for (; i < whole; i += 4)
#pragma GCC unroll 1
    for (int q = 0; q < 4; ++q) columns_to_row<K>(buf + 2 * (i + q), rows + (i + q) * dist, m);
  for (; i < m; ++i) columns_to_row<K>(buf + 2 * i, rows + i * dist, m);
}

}  // namespace cols

#endif
