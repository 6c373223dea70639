// Calling the parallel power-of-two drivers directly, on a descriptor that
// holds only what they read, for one part count and length.
#ifndef ZEB_TESTS_PPOW2_DRIVERS_H
#define ZEB_TESTS_PPOW2_DRIVERS_H

#include <cstdint>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "dft/ppow2/ppow2.h"
#include "service/service.h"
#include "tests/support/reference_dft.h"

namespace ppow2_test {

using zeb_test::cd;

struct Pair {
  zeb_dft_kernel fwd, inv;
  int32_t (*setup)(dfti_descriptor*);
};

// Token pasting builds the three names from N and K: K = 8 and N = 8192 give
// zeb_dft_dft_8192_8p_fwd. L is not used, and the trailing comma separates the rows.
#define ZEB_PPOW2_TEST_PAIR(K, L, N) {zeb_dft_dft_##N##_##K##p_fwd, zeb_dft_dft_##N##_##K##p_inv, zeb_dft_dft_##N##_##K##p_twiddle_setup},
inline const Pair& pair_of(int parts, int log2n) {
  static const Pair k8[] = {ZEB_PPOW2_LENGTHS(ZEB_PPOW2_TEST_PAIR, 8)};
  static const Pair k4[] = {ZEB_PPOW2_LENGTHS(ZEB_PPOW2_TEST_PAIR, 4)};
  static const Pair k2[] = {ZEB_PPOW2_LENGTHS(ZEB_PPOW2_TEST_PAIR, 2)};
  // Row 0 is log2n = 10, so 13 picks row 3; nothing checks the range, and a part count other than
  // 8 or 4 picks k2.
  return (parts == 8 ? k8 : parts == 4 ? k4 : k2)[log2n - 10];
}
#undef ZEB_PPOW2_TEST_PAIR

// A descriptor with a committed team, scales and the set-up's buffer.
class Driver {
 public:
  Driver(int parts, int log2n, int32_t threads) : pair_(pair_of(parts, log2n)), n_(size_t{1} << log2n) {
    // Must come before the assignments below: new leaves plain fields unset, and the kernels
    // should find zero in those not filled in here.
    std::memset(d_.get(), 0, sizeof(dfti_descriptor));
    d_->plan.team.count = threads;
    d_->plan.forward_scale = 1.0;
    d_->plan.backward_scale = 1.0;
    // A constructor cannot return the status, so tests check setup_status() before they transform.
    status_ = pair_.setup(d_.get());
  }
  ~Driver() { zeb_serv_free(d_->twiddle_buffer); }
  // The destructor frees the buffer through d_, so one object owns it. This also rules out moves,
  // which would leave d_ null there.
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  int32_t setup_status() const { return status_; }
  dfti_descriptor* descriptor() { return d_.get(); }
  // Changes the team but keeps the tables, so one set-up can be run at several team sizes.
  void set_threads(int32_t t) { d_->plan.team.count = t; }

  std::vector<cd> forward(const std::vector<cd>& x, double scale = 1.0) { return call(pair_.fwd, x, scale, true); }
  std::vector<cd> inverse(const std::vector<cd>& x, double scale = 1.0) { return call(pair_.inv, x, scale, false); }

 private:
  // x is a copy, so the caller's input survives whatever the kernel does to it.
  std::vector<cd> call(zeb_dft_kernel k, std::vector<cd> x, double scale, bool fwd) {
    (fwd ? d_->plan.forward_scale : d_->plan.backward_scale) = scale;
    std::vector<cd> y(n_);
    k(x.data(), y.data(), d_.get(), d_->twiddle_buffer);
    return y;
  }
  Pair pair_;
  size_t n_;
  std::unique_ptr<dfti_descriptor> d_{new dfti_descriptor};
  int32_t status_ = 0;
};

// Dynamic thread adjustment off for the test, so that the team follows the
// committed thread count.
class DynamicOff : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = zeb_serv_get_dynamic();
    zeb_serv_set_dynamic(0);
  }
  void TearDown() override { zeb_serv_set_dynamic(saved_); }
  int32_t saved_ = 0;
};

// Stricter than ==: 0.0 and -0.0 differ, while NaNs with equal bits match.
inline bool same_bits(const std::vector<cd>& a, const std::vector<cd>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(cd)) == 0;
}

}  // namespace ppow2_test

#endif
