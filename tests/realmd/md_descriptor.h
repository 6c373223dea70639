// Real descriptors of more than one dimension for the tests: made by the
// constructor (the public create makes rank-1 descriptors), lending the
// commit candidates of a public descriptor of the running build.
#ifndef ZEB_TESTS_REALMD_MD_DESCRIPTOR_H
#define ZEB_TESTS_REALMD_MD_DESCRIPTOR_H

#include <gtest/gtest.h>

#include <vector>

#include "dfti/builds.h"
#include "dfti/dfti.h"

namespace zeb_test {

struct Handle {
  dfti_descriptor* d = nullptr;
  Handle() = default;
  Handle(const Handle&) = delete;
  ~Handle() {
    if (d) dfti_free_descriptor(&d);
  }
};

// A real descriptor of lengths n (the real dimension, the chain's head,
// first).
inline void construct(Handle& h, const std::vector<int64_t>& n) {
  Handle lender;
  ASSERT_EQ(dfti_create_descriptor_1d_double(&lender.d, DFTI_REAL, int64_t{4}), 0);
  ASSERT_EQ(zeb_dft_descriptor_ctor_dispatch(&h.d, DFTI_DOUBLE, DFTI_REAL, static_cast<int>(n.size()), n.data()), 0);
  h.d->candidate_list = lender.d->candidate_list;
}

// The stride array of the public order (offset, last dimension first)
// from strides given dimension 0 first.
inline std::vector<int64_t> public_strides(const std::vector<int64_t>& s) {
  std::vector<int64_t> out{0};
  out.insert(out.end(), s.rbegin(), s.rend());
  return out;
}

// Calls f(index tuple, dense position) over extents e, dimension 0 fastest.
template <class F>
void each(const std::vector<int64_t>& e, F f) {
  std::vector<int64_t> idx(e.size(), 0);
  for (int64_t pos = 0;; ++pos) {
    f(idx, pos);
    size_t k = 0;
    for (; k < e.size() && ++idx[k] == e[k]; ++k) idx[k] = 0;
    if (k == e.size()) return;
  }
}

}  // namespace zeb_test

#endif
