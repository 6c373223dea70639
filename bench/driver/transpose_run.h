// Transposition problems of the benchmark driver:
//   t[c|r][i|o]<rows>x<cols>
// c complex, r real; i in place (complex only), o out of place.  Examples:
// tci4096x4096 (a square complex matrix transposed in place), tco1000x3000.
// The row gives our time per transposition and the time of a plain memcpy
// of the same bytes, each as GB/s of bytes read and written.
#ifndef ZEB_BENCH_DRIVER_TRANSPOSE_RUN_H
#define ZEB_BENCH_DRIVER_TRANSPOSE_RUN_H

#include <cstdint>
#include <string>

namespace zeb_bench {

bool is_transposition(const std::string& text);
// Whether a transposition problem is well formed.
bool transposition_valid(const std::string& text);
// Doubles of one of a valid transposition's matrices.
int64_t transposition_doubles(const std::string& text);
// threads: the in-place transposition's thread budget.
void run_transposition(const std::string& text, int threads);

}  // namespace zeb_bench

#endif
