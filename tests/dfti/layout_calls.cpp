#include "tests/dfti/layout_calls.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "tests/support/reference_dft.h"

namespace zeb_layout {
namespace {

using zeb_test::cd;
using zeb_test::cld;

// One side of a call: element i of transform t at offset + i * stride + t *
// distance, elements of `unit` doubles (2: complex values), in one array or
// (split) in two at once.
struct Side {
  int64_t offset, stride, distance, count, elements, unit;
  bool split;
  // The rows' doubles in order: re, im of complex values, or real values.
  int64_t row_doubles() const { return elements * (split ? 2 : unit); }
  // Buffer index of double q of row t, from the side's array starts.
  int64_t index(const int64_t* starts, int64_t t, int64_t q) const {
    const int64_t element = unit == 2 || split ? q / 2 : q, part = unit == 2 || split ? q % 2 : 0;
    const int64_t at = offset + t * distance + element * stride;
    if (split) return starts[part] + at;
    return starts[0] + at * unit + part;
  }
};

struct Call {
  Side in, out;
  int64_t in_starts[2], out_starts[2];
};

bool split_of(const Layout& l) { return l.storage == SPLIT && l.domain == C; }

Call call_of(const Layout& l, const int64_t* at, bool forward) {
  const bool split = split_of(l);
  const int64_t h = l.n / 2 + 1;
  Side in{l.in[0], l.in[1], l.in_distance, l.count, l.n, split ? 1 : 2, split};
  Side out{l.out[0], l.out[1], l.out_distance, l.count, l.n, split ? 1 : 2, split};
  if (l.placement == IN) out = {in.offset, in.stride, in.distance, l.count, l.n, in.unit, split};
  if (l.domain == R) {
    const Side real_in{l.in[0], l.in[1], l.in_distance, l.count, l.n, 1, false};
    const Side real_out{l.out[0], l.out[1], l.out_distance, l.count, l.n, 1, false};
    // Complex values, or the same doubles packed (R_0, 0, R_1, I_1, ...).
    const int64_t elements = l.storage == CC ? h : 2 * h, unit = l.storage == CC ? 2 : 1;
    Side spectrum_in{l.in[0], l.in[1], l.in_distance, l.count, elements, unit, false};
    const Side spectrum_out{l.out[0], l.out[1], l.out_distance, l.count, elements, unit, false};
    in = forward ? real_in : spectrum_in;
    out = forward ? spectrum_out : real_out;
    // A packed row in place holds its spectrum where the real values were.
    if (l.placement == IN && l.storage == PACKED) {
      if (forward) out = spectrum_in;
      else out = {l.in[0], l.in[1], l.in_distance, l.count, l.n, 1, false};
    }
  }
  Call c{in, out, {at[0], at[1]}, {at[0], at[1]}};
  if (l.placement == OUT) {
    const int parts = split ? 2 : 1;
    for (int i = 0; i < parts; ++i) c.out_starts[i] = at[parts + i];
  }
  return c;
}

// The reference of one transform from its input row's doubles.
std::vector<long double> reference(const Layout& l, bool forward, const std::vector<double>& x) {
  const size_t n = (size_t)l.n, h = n / 2 + 1;
  std::vector<long double> y;
  if (l.domain == C) {
    std::vector<cd> v(n);
    for (size_t k = 0; k < n; ++k) v[k] = cd(x[2 * k], x[2 * k + 1]);
    for (const cld& z : zeb_test::ref_dft(v, forward ? -1 : 1)) {
      y.push_back(z.real());
      y.push_back(z.imag());
    }
  } else if (forward) {
    const std::vector<cld> z = zeb_test::ref_dft_real(x.data(), n, -1);
    for (size_t k = 0; k < h; ++k) {
      y.push_back(z[k].real());
      y.push_back(z[k].imag());
    }
  } else {
    // The spectrum the half stands for; the imaginary parts of X_0 and
    // X_N/2 are not read.
    std::vector<cd> v(n);
    for (size_t k = 0; k < h; ++k) v[k] = cd(x[2 * k], k == 0 || 2 * k == n ? 0.0 : x[2 * k + 1]);
    for (size_t k = h; k < n; ++k) v[k] = std::conj(v[n - k]);
    for (const cld& z : zeb_test::ref_dft(v, 1)) y.push_back(z.real());
  }
  return y;
}

// The reference of a row, computed once for all the rows of the same
// domain, direction and values (the layouts of one length share their data).
const std::vector<long double>& known_reference(const Layout& l, bool forward, const std::vector<double>& x) {
  static std::map<std::tuple<int32_t, bool, std::vector<double>>, std::vector<long double>> known;
  auto key = std::make_tuple(l.domain, forward, x);
  auto it = known.find(key);
  if (it == known.end()) it = known.emplace(std::move(key), reference(l, forward, x)).first;
  return it->second;
}

double rms_error(const std::vector<double>& got, const std::vector<long double>& want) {
  long double num = 0, den = 0;
  for (size_t i = 0; i < want.size(); ++i) {
    num += (got[i] - want[i]) * (got[i] - want[i]);
    den += want[i] * want[i];
  }
  return den == 0 ? (num == 0 ? 0.0 : 1.0) : (double)std::sqrt(num / den);
}

int64_t compute(dfti_descriptor* d, const Layout& l, const int64_t* at, int64_t shift, bool forward, double* b) {
  double* p[4];
  for (int i = 0; i < 4; ++i) p[i] = b + at[i];
  const bool split = split_of(l);
  if (l.placement == OUT) {
    double*& last = p[split ? 3 : 1];
    last = reinterpret_cast<double*>(reinterpret_cast<char*>(last) + shift);
  }
  auto go = [&](auto f) {
    if (l.placement == IN) return split ? f(d, p[0], p[1]) : f(d, p[0]);
    return split ? f(d, p[0], p[1], p[2], p[3]) : f(d, p[0], p[1]);
  };
  if (forward) return go([](auto... a) { return dfti_compute_forward(a...); });
  return go([](auto... a) { return dfti_compute_backward(a...); });
}

}  // namespace

Arrays arrays_for(const Layout& l) {
  const int64_t zero[4] = {0, 0, 0, 0};
  int64_t lo = 0, hi = 0;
  for (bool forward : {true, false}) {
    const Call c = call_of(l, zero, forward);
    for (const Side* s : {&c.in, &c.out})
      for (int64_t t = 0; t < s->count; ++t)
        for (int64_t q = 0; q < s->row_doubles(); ++q) {
          const int64_t i = s->index(zero, t, q);
          lo = std::min(lo, i);
          hi = std::max(hi, i);
        }
  }
  const int64_t gap = 16, span = hi - lo + 1 + gap, arrays = (l.placement == IN ? 1 : 2) * (split_of(l) ? 2 : 1);
  Arrays a{{0, 0, 0, 0}, gap - lo, 0};
  for (int64_t i = 0; i < arrays; ++i) a.at[i] = i * span;
  a.size = a.below + arrays * span;
  return a;
}

int64_t configure(dfti_descriptor* d, const Layout& l) {
  int64_t s = 0;
  if (l.domain == C) s = dfti_set_value(d, DFTI_COMPLEX_LAYOUT, l.storage);
  else if (l.storage == CC) s = dfti_set_value(d, DFTI_CONJUGATE_EVEN_STORAGE, int32_t{DFTI_COMPLEX_COMPLEX});
  if (s == 0) s = dfti_set_value(d, DFTI_PLACEMENT, l.placement);
  if (s == 0) s = dfti_set_value(d, DFTI_TRANSFORM_COUNT, l.count);
  if (s == 0) s = dfti_set_value(d, DFTI_INPUT_STRIDE_ARRAY, l.in);
  if (s == 0) s = dfti_set_value(d, DFTI_OUTPUT_STRIDE_ARRAY, l.out);
  if (s == 0) s = dfti_set_value(d, DFTI_INPUT_TRANSFORM_DISTANCE, l.in_distance);
  if (s == 0) s = dfti_set_value(d, DFTI_OUTPUT_TRANSFORM_DISTANCE, l.out_distance);
  return s;
}

Outcome run_direction(dfti_descriptor* d, const Layout& l, const Arrays& a, bool forward) {
  const Call c = call_of(l, a.at, forward);
  const double kUntouched = 0.375;
  Outcome o;
  o.buffer.assign((size_t)a.size, kUntouched);
  double* b = o.buffer.data() + a.below;
  const std::vector<double> data = zeb_test::random_real((size_t)(c.in.count * c.in.row_doubles()), 7);
  for (int64_t t = 0; t < c.in.count; ++t)
    for (int64_t q = 0; q < c.in.row_doubles(); ++q) b[c.in.index(c.in_starts, t, q)] = data[t * c.in.row_doubles() + q];
  // What each transform reads, after later rows may have written over it.
  std::vector<std::vector<double>> rows((size_t)c.in.count);
  for (int64_t t = 0; t < c.in.count; ++t)
    for (int64_t q = 0; q < c.in.row_doubles(); ++q) rows[t].push_back(b[c.in.index(c.in_starts, t, q)]);
  const std::vector<double> before = o.buffer;
  o.status = compute(d, l, a.at, a.shift, forward, b);
  o.unchanged = std::memcmp(o.buffer.data(), before.data(), o.buffer.size() * sizeof(double)) == 0;
  if (o.status != 0) return o;
  std::vector<bool> may_change(o.buffer.size(), false);
  for (int64_t t = 0; t < c.out.count; ++t) {
    std::vector<double> got;
    for (int64_t q = 0; q < c.out.row_doubles(); ++q) {
      const int64_t i = c.out.index(c.out_starts, t, q);
      got.push_back(b[i]);
      may_change[(size_t)(i + a.below)] = true;
    }
    const std::vector<long double>& want = known_reference(l, forward, rows[t]);
    got.resize(want.size());  // a packed row taken back holds N values
    o.error = std::max(o.error, rms_error(got, want));
  }
  if (l.placement == IN)
    for (int64_t t = 0; t < c.in.count; ++t)
      for (int64_t q = 0; q < c.in.row_doubles(); ++q) may_change[(size_t)(c.in.index(c.in_starts, t, q) + a.below)] = true;
  for (size_t i = 0; i < o.buffer.size() && o.wrote_outside < 0; ++i)
    if (!may_change[i] && std::memcmp(&o.buffer[i], &before[i], sizeof(double)) != 0) o.wrote_outside = (int64_t)i;
  return o;
}


}  // namespace zeb_layout
