// Calling one slot of a small-codelet table on test data, in either layout,
// out of place, in place or on arrays that sit 8 bytes off a 32-byte boundary.
#ifndef ZEB_TESTS_PRIMITIVE_CODELETS_SUPPORT_H
#define ZEB_TESTS_PRIMITIVE_CODELETS_SUPPORT_H

#include <cstring>
#include <vector>

#include "dft/primitive/codelets.h"
#include "tests/support/reference_dft.h"

namespace zeb_test {

enum class Layout { cplx, split };
enum class Place { apart, in_place, misaligned };

inline const char* build_name(int cls) {
  static const char* names[6] = {"sse2", "sse3", "ssse3", "sse42", "avx", "avx2"};
  return names[cls];
}

inline const zeb_dft_small_codelet_table& table_of(Layout layout, int cls) {
  return layout == Layout::cplx ? *zeb_dft_small_cplx_tables[cls] : *zeb_dft_small_split_tables[cls];
}

// Runs slot 16 sub + n - 1 of the table on x (n values) with scale s.
inline std::vector<cd> run_slot(const zeb_dft_small_codelet_table& t, Layout layout, int n, int sub,
                                const std::vector<cd>& x, double s, Place place = Place::apart) {
  const zeb_dft_small_codelet_slot& slot = t.slot[ZEB_SMALL_SLOT(sub, n)];
  const bool scaled = sub % 2 == 1;
  // 32-byte aligned pools; the misaligned place starts every array 8 bytes in.
  alignas(32) static double pool_in[4 * 16 + 8];
  alignas(32) static double pool_out[4 * 16 + 8];
  const size_t shift = place == Place::misaligned ? 1 : 0;
  double* in = pool_in + shift;
  double* out = place == Place::in_place ? in : pool_out + shift;
  std::vector<cd> y(n);
  if (layout == Layout::cplx) {
    std::memcpy(in, x.data(), sizeof(cd) * n);
    if (scaled)
      slot.cplx_scaled(in, out, s, nullptr);
    else
      slot.cplx(in, out, reinterpret_cast<const void*>(0x10), nullptr);  // plan is never read
    std::memcpy(static_cast<void*>(y.data()), out, sizeof(cd) * n);
  } else {
    double* in_re = in;
    double* in_im = in + 32;
    double* out_re = place == Place::in_place ? in_re : out;
    double* out_im = place == Place::in_place ? in_im : out + 32;
    for (int j = 0; j < n; ++j) {
      in_re[j] = x[j].real();
      in_im[j] = x[j].imag();
    }
    if (scaled)
      slot.split_scaled(in_re, in_im, out_re, out_im, s);
    else
      slot.split(in_re, in_im, out_re, out_im);
    for (int k = 0; k < n; ++k) y[k] = cd(out_re[k], out_im[k]);
  }
  return y;
}

inline bool same_bits(const std::vector<cd>& a, const std::vector<cd>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), sizeof(cd) * a.size()) == 0;
}

// The recipes a build uses for a length: the scalar recipe adds x_0 with the
// first term and scales the first-stage values; lengths 10, 14 and 15 of it
// group their scaled members differently from the unscaled ones.
inline bool scalar_recipe(Layout layout, int cls, int n) {
  if (cls == 0) return true;
  return layout == Layout::split && n != 8 && n != 16;
}

}  // namespace zeb_test

#endif
