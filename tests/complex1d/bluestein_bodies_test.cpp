// The Bluestein team bodies called by name in every build the machine runs,
// on the state of a committed descriptor, as a team of three members called
// one after the other: each product against its long-double value from the
// state's tables, every item written once, nothing past its range.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dft/complex1d/bluestein_bodies.h"
#include "dft/complex1d/candidates.h"
#include "dft/real1d/bluestein_real.h"
#include "dfti/dfti.h"
#include "tests/support/reference_dft.h"

namespace {

using zeb_test::cd;
using zeb_test::cld;

typedef int64_t (*body_fn)(int64_t, int64_t, void*);
struct build_bodies {
  int cls;
  body_fn f[13];
};
#define ZEB_T_BODY(name, b) name##_##b,
#define ZEB_T_BUILD(b) build_bodies{-1, {ZEB_BLUESTEIN_BODIES(ZEB_T_BODY, b)}},
const build_bodies kBuilds[ZEB_BUILD_COUNT] = {ZEB_FOR_EACH_BUILD(ZEB_T_BUILD)};
enum { kMul, kMulConj, kFilterFwd, kFilterBwd, kZeroTail, kZPreF, kZPostF, kZPreB, kZPostB, kDPreF, kDPostF, kDPreB, kDPostB };

// The record every body reads (bluestein_args).
struct args {
  void* out;
  cd* work;
  const void* in;
  dfti_descriptor* d;
};

struct committed {
  dfti_descriptor* d = nullptr;
  const zeb_dft_commit_candidate* only[2] = {&zeb_dft_z1d_bluestein_candidate_sse2, nullptr};
  committed(int domain, int64_t n) {
    dfti_create_descriptor_1d_double(&d, domain, n);
    if (domain == DFTI_REAL) {
      only[0] = &zeb_dft_d1d_bluestein_candidate_sse2;
      dfti_set_value(d, DFTI_CONJUGATE_EVEN_STORAGE, DFTI_COMPLEX_COMPLEX);
    }
    dfti_set_value(d, DFTI_PLACEMENT, DFTI_NOT_INPLACE);
    d->candidate_list = only;
  }
  ~committed() { dfti_free_descriptor(&d); }
  const zeb_dft_bluestein_state& s() const { return *static_cast<const zeb_dft_bluestein_state*>(d->candidate_state); }
};

void run_team(body_fn f, args* a) {
  for (int64_t i = 0; i < 3; ++i) EXPECT_EQ(f(i, 3, a), 0);
}

cld times(cld a, cd b, bool conj) { return a * (conj ? cld(std::conj(b)) : cld(b)); }
void expect_near(const cd* got, const std::vector<cld>& want, long lo, long hi, const char* what) {
  for (long k = lo; k < hi; ++k)
    ASSERT_LE(std::abs(cld(got[k]) - want[k]), 4 * 0x1p-52 * (std::abs(want[k]) + 1e-300L)) << what << " item " << k;
}

TEST(BluesteinBodies, ProductsAndTailOverTheStateOfEveryBuild) {
  for (int64_t n : {5, 23, 97}) {
    committed c(DFTI_COMPLEX_DOMAIN, n), r(DFTI_REAL, n);
    ASSERT_EQ(dfti_commit_descriptor(c.d), 0);
    ASSERT_EQ(dfti_commit_descriptor(r.d), 0);
    const long m = c.s().padded_length;
    const cd* chirp = reinterpret_cast<const cd*>(c.s().chirp);
    const cd* filter = reinterpret_cast<const cd*>(c.s().filter);
    const auto w = zeb_test::random_complex(m, n), x = zeb_test::random_complex(m, n + 1);
    const auto xr = zeb_test::random_real(n, n + 2);
    for (int b = 0; b < ZEB_BUILD_COUNT; ++b) {
      if (!zeb_test::machine_supports_class(b)) continue;
      SCOPED_TRACE(testing::Message() << "N " << n << " build " << b);
      const auto& f = kBuilds[b].f;
      // Work times the filter or its conjugate, over the padded length.
      for (int k : {kMul, kMulConj, kFilterFwd, kFilterBwd}) {
        const bool conj = k == kMulConj || k == kFilterBwd;
        std::vector<cd> work(w.begin(), w.end());
        args a{nullptr, work.data(), nullptr, c.d};
        run_team(f[k], &a);
        std::vector<cld> want(m);
        for (long j = 0; j < m; ++j) want[j] = times(w[j], filter[j], conj);
        expect_near(work.data(), want, 0, m, conj ? "filter conj" : "filter");
      }
      {
        std::vector<cd> work(w.begin(), w.end());
        args a{nullptr, work.data(), nullptr, c.d};
        run_team(f[kZeroTail], &a);
        for (long j = 0; j < m; ++j) ASSERT_EQ(work[j], j < n ? w[j] : cd(0)) << "tail item " << j;
      }
      // The complex candidate: chirp products into the work and out of it.
      for (int k : {kZPreF, kZPreB, kZPostF, kZPostB}) {
        const bool conj = k == kZPreB || k == kZPostB, pre = k == kZPreF || k == kZPreB;
        std::vector<cd> work(m, cd(NAN, NAN)), out(n + 1, cd(-7.0));
        if (!pre) work.assign(w.begin(), w.end());
        args a{out.data(), work.data(), x.data(), c.d};
        run_team(f[k], &a);
        std::vector<cld> want(n);
        for (long j = 0; j < n; ++j) want[j] = times(pre ? x[j] : w[j], chirp[j], conj);
        expect_near(pre ? work.data() : out.data(), want, 0, n, pre ? "premul" : "postmul");
        if (pre) EXPECT_TRUE(std::isnan(work[n].real()));
        else EXPECT_EQ(out[n], cd(-7.0));
      }
      // The real candidate: real input times the chirp; X_0 .. X_N/2 out of
      // the work times the chirp; the conjugate-even extension of the half
      // spectrum times the conjugated chirp; the real part of work times it.
      const cd* rchirp = reinterpret_cast<const cd*>(r.s().chirp);
      {
        std::vector<cd> work(m, cd(NAN, NAN));
        args a{nullptr, work.data(), xr.data(), r.d};
        run_team(f[kDPreF], &a);
        std::vector<cld> want(n);
        for (long j = 0; j < n; ++j) want[j] = times(xr[j], rchirp[j], false);
        expect_near(work.data(), want, 0, n, "real premul fwd");
        std::vector<cd> out(n / 2 + 2, cd(-7.0));
        work.assign(w.begin(), w.end());
        a = args{out.data(), work.data(), nullptr, r.d};
        run_team(f[kDPostF], &a);
        for (long j = 0; j <= n / 2; ++j) want[j] = times(w[j], rchirp[j], false);
        expect_near(out.data(), want, 0, n / 2 + 1, "real postmul fwd");
        EXPECT_EQ(out[n / 2 + 1], cd(-7.0));
        work.assign(m, cd(NAN, NAN));
        a = args{nullptr, work.data(), x.data(), r.d};
        run_team(f[kDPreB], &a);
        for (long j = 0; j < n; ++j) {
          cd e = 2 * j > n ? std::conj(x[n - j]) : x[j];
          want[j] = times(e, rchirp[j], true);
        }
        expect_near(work.data(), want, 0, n, "real premul bwd");
        std::vector<double> y(n + 1, -7.0);
        work.assign(w.begin(), w.end());
        a = args{y.data(), work.data(), nullptr, r.d};
        run_team(f[kDPostB], &a);
        for (long j = 0; j < n; ++j) {
          const cld v = times(w[j], rchirp[j], true);
          ASSERT_LE(std::abs(y[j] - v.real()), 4 * 0x1p-52 * (std::abs(v) + 1e-300L)) << "real postmul bwd " << j;
        }
        EXPECT_EQ(y[n], -7.0);
      }
    }
  }
}

}  // namespace
