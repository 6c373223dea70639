// The 32-point real transform in straight-line form: forward into the
// packed half spectrum (X_0, X_16, Re X_1, Im X_1, ..., Re X_15, Im X_15) by
// split-radix decimation in frequency, backward from it by the mirrored
// decimation in time, unnormalised.  The scaled forms multiply the 32
// first-stage values by s, so s = 1 gives the unscaled bits and a power of
// two scales them exactly.  Every input is read before the first store, so
// the output may be the input.
#include "dft/realkernels/real32.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
#include "dft/support/trig_constants.h"
namespace {

// cos and sin of pi/16, pi/8 and 3 pi/16, and sqrt(1/2), sqrt(2).  The sine
// of pi/16 is that of the double nearest pi over 16, one unit below the
// correctly rounded value.
constexpr double C16 = 0.9807852804032304, S16 = 0.19509032201612825;
constexpr double C8 = kCosPi8, S8 = kSinPi8;
constexpr double C316 = 0.8314696123025452, S316 = 0.5555702330196022;
constexpr double H = kSqrtHalf, R2 = kSqrt2;

struct Cx {
  double re, im;
};
inline Cx operator+(Cx a, Cx b) { return {a.re + b.re, a.im + b.im}; }
inline Cx operator-(Cx a, Cx b) { return {a.re - b.re, a.im - b.im}; }
inline Cx conj(Cx a) { return {a.re, -a.im}; }
// a - i b and a + i b
inline Cx minus_i(Cx a, Cx b) { return {a.re + b.im, a.im - b.re}; }
inline Cx plus_i(Cx a, Cx b) { return {a.re - b.im, a.im + b.re}; }
// (c - i s)(u - i v), the forward rotation of u - i v.
inline Cx rot_fwd(double c, double s, double u, double v) { return {c * u - s * v, -s * u - c * v}; }
// (c + i s) z, the backward rotation.
inline Cx rot_bwd(double c, double s, Cx z) { return {c * z.re - s * z.im, s * z.re + c * z.im}; }

template <bool Scaled>
void forward(const double* x, double* out, double s) {
  double a[16], b[16];
  for (int n = 0; n < 16; ++n) {
    a[n] = x[n] + x[n + 16];
    b[n] = x[n] - x[n + 16];
    if (Scaled) a[n] *= s, b[n] *= s;
  }
  // Odd outputs of level 32: z_n = w^n (b_n - i b_(n+8)), then 8 points.
  Cx z[8];
  z[0] = {b[0], -b[8]};
  z[4] = {H * (b[4] - b[12]), -H * (b[4] + b[12])};
  z[1] = rot_fwd(C16, S16, b[1], b[9]);
  z[2] = rot_fwd(C8, S8, b[2], b[10]);
  z[3] = rot_fwd(C316, S316, b[3], b[11]);
  z[5] = rot_fwd(S316, C316, b[5], b[13]);
  z[6] = rot_fwd(S8, C8, b[6], b[14]);
  z[7] = rot_fwd(S16, C16, b[7], b[15]);
  Cx p[4], q[4];
  for (int n = 0; n < 4; ++n) p[n] = z[n] + z[n + 4], q[n] = z[n] - z[n + 4];
  Cx X[17];
  const Cx e0 = p[0] + p[2], e1 = p[1] + p[3], o0 = p[0] - p[2], o1 = p[1] - p[3];
  X[1] = e0 + e1;
  X[15] = conj(e0 - e1);
  X[9] = minus_i(o0, o1);
  X[7] = conj(plus_i(o0, o1));
  const Cx r0 = minus_i(q[0], q[2]), u = minus_i(q[1], q[3]);
  const Cx r1 = {H * (u.re + u.im), H * (u.im - u.re)};  // sqrt(1/2) (1 - i) u
  X[5] = r0 + r1;
  X[11] = conj(r0 - r1);
  const Cx r0p = plus_i(q[0], q[2]), v = plus_i(q[1], q[3]);
  const Cx r1p = {H * (v.im - v.re), -H * (v.re + v.im)};  // -sqrt(1/2) (1 + i) v
  X[13] = r0p + r1p;
  X[3] = conj(r0p - r1p);
  // Level 16 on the sums.
  double a1[8], b1[8];
  for (int n = 0; n < 8; ++n) a1[n] = a[n] + a[n + 8], b1[n] = a[n] - a[n + 8];
  const Cx y0 = {b1[0], -b1[4]}, y1 = rot_fwd(C8, S8, b1[1], b1[5]);
  const Cx y2 = {H * (b1[2] - b1[6]), -H * (b1[2] + b1[6])}, y3 = rot_fwd(S8, C8, b1[3], b1[7]);
  const Cx f0 = y0 + y2, f1 = y1 + y3, g0 = y0 - y2, g1 = y1 - y3;
  X[2] = f0 + f1;
  X[10] = minus_i(g0, g1);
  X[14] = conj(f0 - f1);
  X[6] = conj(plus_i(g0, g1));
  // Level 8.
  double a2[4], b2[4];
  for (int n = 0; n < 4; ++n) a2[n] = a1[n] + a1[n + 4], b2[n] = a1[n] - a1[n + 4];
  const Cx w0 = {b2[0], -b2[2]}, w1 = {H * (b2[1] - b2[3]), -H * (b2[1] + b2[3])};
  X[4] = w0 + w1;
  X[12] = conj(w0 - w1);
  // Levels 4 and 2.
  const double s02 = a2[0] + a2[2], s13 = a2[1] + a2[3];
  out[0] = s02 + s13;
  out[1] = s02 - s13;
  X[8] = {a2[0] - a2[2], a2[3] - a2[1]};
  for (int k = 1; k < 16; ++k) out[2 * k] = X[k].re, out[2 * k + 1] = X[k].im;
}

// The odd part of a level as (B_n, -B_(n+quarter)): twice the real part and
// twice the imaginary part of F_n, or, where F_n carries the rotation by
// pi/4 of w, sqrt(2) (Re w - Im w) and sqrt(2) (Re w + Im w).
struct Odd {
  double re, im_neg;
};
inline Odd doubled(Cx f) { return {f.re + f.re, f.im + f.im}; }
inline Odd doubled_rot(Cx w) { return {R2 * (w.re - w.im), R2 * (w.re + w.im)}; }

template <bool Scaled>
void backward(const double* X, double* y, double s) {
  auto R = [&](int k) { return k == 0 ? X[0] : k == 16 ? X[1] : X[2 * k]; };
  auto I = [&](int k) { return X[2 * k + 1]; };
  double sr[8], dr[8], si[8], di[8];
  for (int k = 1; k < 8; ++k) {
    sr[k] = R(k) + R(16 - k), dr[k] = R(k) - R(16 - k);
    si[k] = I(k) + I(16 - k), di[k] = I(k) - I(16 - k);
  }
  double q0 = R(0) + R(16), q1 = R(0) - R(16), r8 = R(8) + R(8), i8 = I(8) + I(8);
  if (Scaled) {
    q0 *= s, q1 *= s, r8 *= s, i8 *= s;
    for (int k = 1; k < 8; ++k) sr[k] *= s, dr[k] *= s, si[k] *= s, di[k] *= s;
  }
  // Level 4, then the odd parts of levels 8, 16 and 32 combined upward.
  double v[32];
  v[0] = q0 + r8, v[1] = q1 - i8, v[2] = q0 - r8, v[3] = q1 + i8;
  auto combine = [&](int half, const Odd* f) {
    const int quarter = half / 2;
    for (int n = 0; n < quarter; ++n) {
      const double lo = v[n], hi = v[n + quarter];
      v[n] = lo + f[n].re, v[n + half] = lo - f[n].re;
      v[n + quarter] = hi - f[n].im_neg, v[n + quarter + half] = hi + f[n].im_neg;
    }
  };
  const Odd f8[2] = {{sr[4] + sr[4], di[4] + di[4]}, doubled_rot({dr[4], si[4]})};
  combine(4, f8);
  const Cx t0 = {sr[2] - sr[6], di[2] + di[6]};
  const Odd f16[4] = {doubled({sr[2] + sr[6], di[2] - di[6]}),
                      doubled(rot_bwd(C8, S8, {dr[2] - si[6], si[2] - dr[6]})),
                      doubled({H * (t0.re - t0.im), H * (t0.re + t0.im)}),
                      doubled(rot_bwd(S8, C8, {dr[2] + si[6], si[2] + dr[6]}))};
  combine(8, f16);
  const Cx P = rot_bwd(C16, S16, {dr[1] - si[7], si[1] - dr[7]});
  const Cx Q = rot_bwd(S316, C316, {dr[5] - si[3], si[5] - dr[3]});
  const Cx Pp = rot_bwd(C316, S316, {dr[1] + si[7], si[1] + dr[7]});
  const Cx Qp = rot_bwd(-C16, S16, {dr[5] + si[3], si[5] + dr[3]});
  const Cx U = rot_bwd(C8, S8, {sr[1] - sr[7], di[1] + di[7]});
  const Cx V = rot_bwd(C8, S8, {sr[5] - sr[3], di[5] + di[3]});
  const Cx T0 = {sr[1] + sr[7], di[1] - di[7]}, T1 = {sr[5] + sr[3], di[5] - di[3]};
  const Odd f32[8] = {doubled(T0 + T1),      doubled(P + Q),      doubled(plus_i(U, V)),
                      doubled(Pp + Qp),      doubled_rot(T0 - T1), doubled_rot(P - Q),
                      doubled_rot(minus_i(U, V)), doubled_rot(Pp - Qp)};
  combine(16, f32);
  for (int n = 0; n < 32; ++n) y[n] = v[n];
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" void ZEB_SFX(zeb_dft_rkern_real32_fwd)(const double* in, double* out, const void*, void*) {
  forward<false>(in, out, 1.0);
}
extern "C" void ZEB_SFX(zeb_dft_rkern_real32_scaled_fwd)(const double* in, double* out, double s, void*) {
  forward<true>(in, out, s);
}
extern "C" void ZEB_SFX(zeb_dft_rkern_real32_bwd)(const double* in, double* out, const void*, void*) {
  backward<false>(in, out, 1.0);
}
extern "C" void ZEB_SFX(zeb_dft_rkern_real32_scaled_bwd)(const double* in, double* out, double s, void*) {
  backward<true>(in, out, s);
}
