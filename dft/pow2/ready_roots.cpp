// Map POW2_RADIX4, builds sse2.
// The ready roots of the radix-4 passes of the orders up to 10, made on
// first use: about 64 KiB a direction for all orders, 32 KiB of them for
// order 10, touched only for the orders a process runs, each made once
// (dft/support/lazy_table.h).
#include <emmintrin.h>
#include <stdint.h>

#include <utility>

#include "dft/pow2/radix4_steps.h"
#include "dft/support/lazy_table.h"
#include "dft/support/pow2_tables.h"
#include "dft/support/twiddle_read.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
#include "dft/pow2/ready_roots.h"

namespace {

constexpr int first_length(int k) { return k % 2 == 0 ? 16 : 32; }
constexpr int rows(int k) {
  int r = 0;
  for (int len = first_length(k); len <= 1 << k; len *= 4) r += len / 4;
  return r;
}

template <bool fwd>
void make(Root (*row)[3], int k) {
  const twiddle::Quarter q{zeb_dft_sup_sine_table_1024, 10};
  for (int len = first_length(k); len <= 1 << k; len *= 4)
    for (int j = 0; j < len / 4; ++j, ++row)
      for (int e = 0; e < 3; ++e) {
        double f[2];
        twiddle::factor(q, (e + 1) * j, len, f, f + 1);
        (*row)[e] = root<fwd>(f);
      }
}

template <bool fwd, int k>
struct roots_of_order {
  Root w[rows(k) > 0 ? rows(k) : 1][3];
  roots_of_order() { make<fwd>(w, k); }
};

template <bool fwd, int k>
const Root (*table())[3] {
  return made_once<roots_of_order<fwd, k>>().w;
}

// One table per order; the index is the order.
template <bool fwd, int... k>
const Root (*find(int order, std::integer_sequence<int, k...>))[3] {
  static const Root (*(*const made[])())[3] = {table<fwd, k>...};
  return made[order]();
}

}  // namespace

const Root (*ready_roots(bool fwd, int order))[3] {
  constexpr auto orders = std::make_integer_sequence<int, kReadyRootsTo + 1>{};
  return fwd ? find<true>(order, orders) : find<false>(order, orders);
}

ZEB_BUILD_NS_END
