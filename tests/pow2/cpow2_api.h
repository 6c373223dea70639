// The power-of-two record operations and compute entries of the build that
// serves the processor class this test process runs as.
#ifndef ZEB_TESTS_POW2_CPOW2_API_H
#define ZEB_TESTS_POW2_CPOW2_API_H

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "dft/pow2/cpow2.h"
#include "dft/primitive/prim.h"
#include "tests/support/reference_dft.h"

namespace zeb_test {

struct cpow2_api {
  const char* name;
  int max_order;
  int (*get_size)(int32_t, int32_t, int32_t, int32_t*, int32_t*, int32_t*);
  int (*init)(zeb_dft_cpow2_plan**, int32_t, int32_t, int32_t, void*, void*);
  int (*create)(void**, int32_t, int32_t, int32_t);
  int (*fwd)(const void*, void*, const void*, void*);
  int (*bwd)(const void*, void*, const void*, void*);
  int (*work_size)(const void*, int32_t*);
  int (*free)(void*);
  /* The same record relabelled for split data, and its entries. */
  int (*split_create)(void**, int32_t, int32_t, int32_t);
  int (*split_fwd)(const double*, const double*, double*, double*, const void*, void*);
  int (*split_bwd)(const double*, const double*, double*, double*, const void*, void*);
  int (*split_free)(void*);
};

#define ZEB_CPOW2_TEST_API(b, shared, top)                                                        \
  cpow2_api {                                                                                     \
    #b, top, zeb_dft_cpow2_get_size_##b, zeb_dft_cpow2_init_##b, zeb_dft_prim_pow2_create_##b,    \
        zeb_dft_prim_pow2_cplx_fwd_##b, zeb_dft_prim_pow2_cplx_bwd_##b,                           \
        zeb_dft_prim_pow2_work_size_##shared, zeb_dft_prim_pow2_free_##shared,                    \
        zeb_dft_prim_pow2_split_create_##b, zeb_dft_prim_pow2_split_fwd_##b,                      \
        zeb_dft_prim_pow2_split_bwd_##b, zeb_dft_prim_pow2_split_free_##shared                    \
  }

inline cpow2_api cpow2_build(int k) {
  switch (k) {
    case 1: return ZEB_CPOW2_TEST_API(sse3, avx, 27);
    case 2: return ZEB_CPOW2_TEST_API(ssse3, avx, 27);
    case 3: return ZEB_CPOW2_TEST_API(sse42, avx, 27);
    case 4:
    case 5: return ZEB_CPOW2_TEST_API(avx, avx, 27);
    default: return ZEB_CPOW2_TEST_API(sse2, sse2, 26);
  }
}
// The orders a run covers: 1 to 22, or ZEB_POW2_ORDERS=a:b (the long runs).
inline void order_range(int* lo, int* hi) {
  *lo = 1;
  *hi = 22;
  if (const char* e = std::getenv("ZEB_POW2_ORDERS")) std::sscanf(e, "%d:%d", lo, hi);
}

inline cpow2_api cpow2_this_build() { return cpow2_build(forced_class() < 0 ? 0 : forced_class()); }

// The largest order of a run's self-checks: a class whose entries are the
// class below's (the AVX build serves AVX2) runs the same code at every
// order, which that class's run checks over the whole range, so its own
// run stops at 2^18.
inline int self_check_top(int hi) {
  const int k = forced_class();
  if (k <= 0) return hi;
  const cpow2_api a = cpow2_build(k), b = cpow2_build(k - 1);
  const bool same = a.init == b.init && a.fwd == b.fwd && a.bwd == b.bwd && a.split_fwd == b.split_fwd &&
                    a.split_bwd == b.split_bwd;
  return same && hi > 18 ? 18 : hi;
}

}  // namespace zeb_test

#endif
