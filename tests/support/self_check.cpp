#include "tests/support/self_check.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace zeb_test {
namespace {

cld wide(cd z) { return cld(z.real(), z.imag()); }
cd narrow(cld z) { return cd(static_cast<double>(z.real()), static_cast<double>(z.imag())); }
// The plain product, without the library call that handles infinities.
cld mul(cld a, cld b) {
  return cld(a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real());
}

// The transform as the checks see it: a complex N-point map.  run() answers
// false, with the reason in `r`, when a call failed or changed its input.
class Subject {
 public:
  virtual ~Subject() = default;
  virtual bool run(const std::vector<cd>& x, std::vector<cd>& y, SelfCheckResult& r) = 0;

 protected:
  static bool judge(int64_t status, bool input_kept, SelfCheckResult& r) {
    if (status != 0) {
      r.failed = Property::kStatus;
      r.status = status;
      return false;
    }
    if (!input_kept) {
      r.failed = Property::kInputKept;
      return false;
    }
    return true;
  }
};

class ComplexSubject : public Subject {
 public:
  ComplexSubject(size_t n, const ComplexCall& call) : in_(n), call_(call) {}
  bool run(const std::vector<cd>& x, std::vector<cd>& y, SelfCheckResult& r) override {
    in_ = x;
    const int64_t st = call_(in_.data(), y.data());
    return judge(st, std::memcmp(in_.data(), x.data(), x.size() * sizeof(cd)) == 0, r);
  }

 private:
  std::vector<cd> in_;
  const ComplexCall& call_;
};

// x + iy -> R(x) + iR(y), the upper half of each spectrum from its lower half.
class RealForwardSubject : public Subject {
 public:
  RealForwardSubject(size_t n, const RealForwardCall& call) : n_(n), in_(n), re_(n / 2 + 1), im_(n / 2 + 1), call_(call) {}
  bool run(const std::vector<cd>& x, std::vector<cd>& y, SelfCheckResult& r) override {
    if (!part(x, 0, re_, r) || !part(x, 1, im_, r)) return false;
    for (size_t k = 0; k < n_; ++k) {
      const bool low = 2 * k <= n_;
      const cd a = low ? re_[k] : std::conj(re_[n_ - k]), b = low ? im_[k] : std::conj(im_[n_ - k]);
      y[k] = cd(a.real() - b.imag(), a.imag() + b.real());
    }
    return true;
  }

 private:
  bool part(const std::vector<cd>& x, int which, std::vector<cd>& spectrum, SelfCheckResult& r) {
    for (size_t j = 0; j < n_; ++j) in_[j] = reinterpret_cast<const double*>(&x[j])[which];
    const int64_t st = call_(in_.data(), spectrum.data());
    bool kept = true;
    for (size_t j = 0; j < n_; ++j)
      kept = kept && std::memcmp(&in_[j], reinterpret_cast<const double*>(&x[j]) + which, sizeof(double)) == 0;
    return judge(st, kept, r);
  }
  size_t n_;
  std::vector<double> in_;
  std::vector<cd> re_, im_;
  const RealForwardCall& call_;
};

// Z = H1 + iH2 with H1_k = (Z_k + conj Z_-k)/2 and H2_k = (Z_k - conj Z_-k)/2i,
// both conjugate-even, so B(Z) = R(H1) + iR(H2).
class RealBackwardSubject : public Subject {
 public:
  RealBackwardSubject(size_t n, const RealBackwardCall& call) : n_(n), half_(n / 2 + 1), re_(n), im_(n), call_(call) {}
  bool run(const std::vector<cd>& x, std::vector<cd>& y, SelfCheckResult& r) override {
    if (!part(x, 0, re_, r) || !part(x, 1, im_, r)) return false;
    for (size_t j = 0; j < n_; ++j) y[j] = cd(re_[j], im_[j]);
    return true;
  }

 private:
  void split(const std::vector<cd>& z, int which) {
    for (size_t k = 0; k < half_.size(); ++k) {
      const cd a = z[k], b = z[(n_ - k) % n_];
      half_[k] = which == 0 ? cd((a.real() + b.real()) / 2, (a.imag() - b.imag()) / 2)
                            : cd((a.imag() + b.imag()) / 2, (b.real() - a.real()) / 2);
    }
  }
  bool part(const std::vector<cd>& z, int which, std::vector<double>& out, SelfCheckResult& r) {
    split(z, which);
    given_ = half_;
    const int64_t st = call_(half_.data(), out.data());
    return judge(st, std::memcmp(half_.data(), given_.data(), given_.size() * sizeof(cd)) == 0, r);
  }
  size_t n_;
  std::vector<cd> half_, given_;
  std::vector<double> re_, im_;
  const RealBackwardCall& call_;
};

// exp(sign 2 pi i m / N) for any m: exp(i t (qB + j)) = exp(i t qB) exp(i t j)
// from two tables of about sqrt(N) long-double roots, one long-double
// product per value; far cheaper than a sine and a cosine, and no table of N
// values to fill.
class Ramp {
 public:
  Ramp(size_t n, int sign) : n_(n) {
    while (block_ * block_ < n) ++block_;
    for (size_t q = 0; q * block_ < n; ++q) coarse_.push_back(unit_root(q * block_, n, sign));
    for (size_t j = 0; j < block_; ++j) fine_.push_back(unit_root(j, n, sign));
  }
  cld operator()(uint64_t m) const {
    m %= n_;
    return mul(coarse_[m / block_], fine_[m % block_]);
  }

 private:
  size_t n_, block_ = 1;
  std::vector<cld> coarse_, fine_;
};

class Checker {
 public:
  Checker(const Problem& p, Subject& s) : p_(p), s_(s), n_(p.n), ramp_(p.n, p.sign) { r_.bound = p.bound; }

  SelfCheckResult run() {
    const std::vector<cd> scalars = random_complex(3, 4 * p_.seed + 3);
    const std::vector<double> position = random_real(1, 4 * p_.seed);
    // a, b and the impulses' height h of modulus 1/2 to 3/2 and any phase;
    // the impulse's position p anywhere but 0.
    auto coefficient = [](cd v) { return std::polar(1 + v.real() / 2, M_PI * v.imag()); };
    const cd a = coefficient(scalars[0]), b = coefficient(scalars[1]), h = coefficient(scalars[2]);
    const cld c = wide(h) * (long double)p_.scale;
    const size_t p = n_ < 2 ? 0 : 1 + static_cast<size_t>((position[0] + 1) / 2 * (n_ - 1)) % (n_ - 1);
    std::vector<cd> x(n_), y(n_);

    x[0] = h;
    if (!apply(x, y) || !compare(Property::kImpulseAtZero, y, [&](size_t) { return c; })) return r_;
    std::swap(x[0], x[p]);
    if (!apply(x, y) ||
        !compare(Property::kImpulse, y, [&](size_t k) { return mul(c, ramp_((unsigned __int128)p * k % n_)); }))
      return r_;

    const std::vector<cd> in = random_complex(n_, 4 * p_.seed + 1);
    std::vector<cd> out(n_);
    if (!apply(in, out)) return r_;
    for (size_t j = 0; j < n_; ++j) x[j] = in[(j + n_ - 1) % n_];
    if (!apply(x, y) || !compare(Property::kTimeShift, y, [&](size_t k) { return mul(wide(out[k]), ramp_(k)); }))
      return r_;
    for (size_t j = 0; j < n_; ++j) x[j] = narrow(mul(wide(in[j]), ramp_(j)));
    if (!apply(x, y) || !compare(Property::kFrequencyShift, y, [&](size_t k) { return wide(out[(k + 1) % n_]); }))
      return r_;

    // F(aA + bB) against aF(A) + bF(B), the latter kept in `out`.
    x = random_complex(n_, 4 * p_.seed + 2);
    if (!apply(x, y)) return r_;
    for (size_t k = 0; k < n_; ++k) {
      out[k] = narrow(mul(wide(a), wide(out[k])) + mul(wide(b), wide(y[k])));
      x[k] = narrow(mul(wide(a), wide(in[k])) + mul(wide(b), wide(x[k])));
    }
    if (apply(x, y)) compare(Property::kLinearity, y, [&](size_t k) { return wide(out[k]); });
    return r_;
  }

 private:
  bool apply(const std::vector<cd>& x, std::vector<cd>& y) { return s_.run(x, y, r_); }

  // Relative RMS error of y against want(k); false, with the property
  // recorded, above the bound.
  template <class Want>
  bool compare(Property what, const std::vector<cd>& y, Want want) {
    long double num = 0, den = 0;
    for (size_t k = 0; k < n_; ++k) {
      const cld w = want(k);
      num += std::norm(wide(y[k]) - w);
      den += std::norm(w);
    }
    const double e = static_cast<double>(std::sqrt(num / den));
    if (!(e <= r_.bound)) {
      r_.failed = what;
      r_.error = e;
      return false;
    }
    r_.error = std::max(r_.error, e);
    return true;
  }

  const Problem& p_;
  Subject& s_;
  size_t n_;
  Ramp ramp_;
  SelfCheckResult r_;
};

}  // namespace

const char* property_name(Property p) {
  switch (p) {
    case Property::kNone: return "none";
    case Property::kStatus: return "status of the call";
    case Property::kInputKept: return "input left untouched";
    case Property::kImpulseAtZero: return "impulse at 0";
    case Property::kImpulse: return "impulse";
    case Property::kLinearity: return "linearity";
    case Property::kTimeShift: return "time shift";
    case Property::kFrequencyShift: return "frequency shift";
  }
  return "?";
}

std::ostream& operator<<(std::ostream& os, const SelfCheckResult& r) {
  if (r.ok()) return os << "self-check passed, worst error " << r.error << " (bound " << r.bound << ")";
  os << "self-check failed: " << property_name(r.failed);
  if (r.failed == Property::kStatus) return os << ", a call answered " << r.status;
  if (r.failed == Property::kInputKept) return os << ", an out-of-place call changed its input";
  return os << ", error " << r.error << " above the bound " << r.bound;
}

SelfCheckResult self_check(const Problem& p, const ComplexCall& call) {
  ComplexSubject s(p.n, call);
  return Checker(p, s).run();
}

SelfCheckResult self_check_real_forward(const Problem& p, const RealForwardCall& call) {
  RealForwardSubject s(p.n, call);
  return Checker(p, s).run();
}

SelfCheckResult self_check_real_backward(const Problem& p, const RealBackwardCall& call) {
  RealBackwardSubject s(p.n, call);
  return Checker(p, s).run();
}

}  // namespace zeb_test
