// Moves of k adjacent complex columns between the rows of a real array
// (unit element stride, row distance `dist` doubles; column c of row i is
// doubles 2c and 2c + 1 of the row) and a column buffer (column c at c m
// complex values, element i its row i).  Rows go four at a time, so that
// each column of the buffer is read or written in runs of eight doubles,
// then the rest singly.  Plain copies: the 64-bit pattern of every double
// travels unchanged.  Included inside a namespace of the includer's own.
#ifndef ZEB_DFT_REALMD_COL_BLOCK_H
#define ZEB_DFT_REALMD_COL_BLOCK_H

namespace cols {

template <int K> void gather(const double* rows, int64_t dist, int64_t m, double* buf) {
  const int64_t whole = m - m % 4;
  for (int64_t i = 0; i < whole; i += 4) {
    const double* r = rows + i * dist;
    for (int c = 0; c < K; ++c) {
      double* b = buf + 2 * (c * m + i);
      for (int q = 0; q < 4; ++q) {
        b[2 * q] = r[q * dist + 2 * c];
        b[2 * q + 1] = r[q * dist + 2 * c + 1];
      }
    }
  }
  for (int64_t i = whole; i < m; ++i)
    for (int c = 0; c < K; ++c) {
      buf[2 * (c * m + i)] = rows[i * dist + 2 * c];
      buf[2 * (c * m + i) + 1] = rows[i * dist + 2 * c + 1];
    }
}

template <int K> void scatter(double* rows, int64_t dist, int64_t m, const double* buf) {
  const int64_t whole = m - m % 4;
  for (int64_t i = 0; i < whole; i += 4) {
    double* r = rows + i * dist;
    for (int c = 0; c < K; ++c) {
      const double* b = buf + 2 * (c * m + i);
      for (int q = 0; q < 4; ++q) {
        r[q * dist + 2 * c] = b[2 * q];
        r[q * dist + 2 * c + 1] = b[2 * q + 1];
      }
    }
  }
  for (int64_t i = whole; i < m; ++i)
    for (int c = 0; c < K; ++c) {
      rows[i * dist + 2 * c] = buf[2 * (c * m + i)];
      rows[i * dist + 2 * c + 1] = buf[2 * (c * m + i) + 1];
    }
}

}  // namespace cols

#endif
