// Access to the complex family's internals for the tests that check which
// candidate took a descriptor and how the family handles faults: the records
// of the build serving this process's class, and counting allocation hooks.
#ifndef ZEB_TESTS_COMPLEX1D_INTERNALS_H
#define ZEB_TESTS_COMPLEX1D_INTERNALS_H

#include <atomic>
#include <cstdlib>

#include "dft/complex1d/candidates.h"
#include "dft/primitive/prim.h"
#include "dft/complex1d/pow2_select.h"
#include "dft/fixed/c2c_codelets.h"
#include "dfti/descriptor.h"
#include "service/service.h"

namespace z1d_test {

struct Build {
  const zeb_dft_commit_candidate* single;
  const zeb_dft_commit_candidate* generic;
  const zeb_dft_commit_candidate* bluestein;
  const zeb_dft_commit_candidate* split_batch;
  const zeb_dft_commit_candidate* split_subdesc;
  const zeb_dft_commit_candidate* split_multidim;
  int32_t (*ctor)(dfti_descriptor**, int32_t, int32_t, int32_t, const int64_t*);
  int (*thread_setup)(dfti_descriptor*, int32_t);
  int (*thread_estimate)(dfti_descriptor*);
  const zeb_dft_commit_candidate* const* list;
};

#define Z1D_TEST_BUILD(b)                                                                                   \
  {&zeb_dft_z1d_plan_candidate_##b, &zeb_dft_z1d_generic_candidate_record_##b,                             \
   &zeb_dft_z1d_bluestein_candidate_##b, &zeb_dft_z1d_split_batch_candidate_##b,                           \
   &zeb_dft_z_split_batch_subdesc_candidate_##b, &zeb_dft_z_split_multidim_candidate_##b,                  \
   zeb_dft_descriptor_ctor_##b, zeb_dft_z1d_thread_setup_##b, zeb_dft_z1d_thread_estimate_##b,  \
   zeb_dft_z1d_candidate_list_##b}

#define Z1D_TEST_ROW(b) Z1D_TEST_BUILD(b),

// The build that serves this process's processor class.
inline const Build& build() {
  static const Build builds[ZEB_BUILD_COUNT] = {ZEB_FOR_EACH_BUILD(Z1D_TEST_ROW)};
  return builds[zeb_serv_cpu_type()];
}

// Whether length n has a codelet of its own (not the generic kernel) in the
// forward table of the build serving this process.
inline bool has_codelet(int64_t n) {
#define Z1D_TEST_CODELETS(b) {&zeb_dft_c2c_codelet_table_fwd_##b, zeb_dft_z1d_generic_fwd_##b},
  static const struct {
    const zeb_dft_c2c_codelet_table* table;
    zeb_dft_kernel generic;
  } builds[ZEB_BUILD_COUNT] = {ZEB_FOR_EACH_BUILD(Z1D_TEST_CODELETS)};
#undef Z1D_TEST_CODELETS
  const auto& b = builds[zeb_serv_cpu_type()];
  return n >= 2 && n <= 64 && b.table->entry[n - 2] != b.generic;
}

// Allocation hooks that count live blocks and can fail the k-th allocation.
struct Allocations {
  static std::atomic<int64_t>& live() {
    static std::atomic<int64_t> n{0};
    return n;
  }
  static std::atomic<int64_t>& countdown() {
    static std::atomic<int64_t> n{0};
    return n;
  }
  static void* counting_malloc(size_t size) {
    if (countdown().load() > 0 && countdown().fetch_sub(1) == 1) return nullptr;
    void* p = std::malloc(size);
    if (p) ++live();
    return p;
  }
  static void counting_free(void* p) {
    if (p) --live();
    std::free(p);
  }
  Allocations() {
    zeb_serv_alloc_hooks.malloc = counting_malloc;
    zeb_serv_alloc_hooks.free = counting_free;
  }
  ~Allocations() {
    zeb_serv_alloc_hooks.malloc = std::malloc;
    zeb_serv_alloc_hooks.free = std::free;
  }
  // The k-th allocation from now fails (k >= 1); 0 disarms.
  void fail_at(int64_t k) { countdown() = k; }
  int64_t blocks() const { return live().load(); }
};

}  // namespace z1d_test

#endif
