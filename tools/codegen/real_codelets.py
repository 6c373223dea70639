#!/usr/bin/env python3
"""Emits the real codelets of lengths 1 to 16 and the five real codelet tables,
or the 32-point real codelets.

Usage: real_codelets.py <output-directory> <build suffix>...
       real_codelets.py --real32 <output.cpp>
The builds are those that compile rcodelets_all.cpp, in class order, as the
build (cmake/ZebBuilds.cmake, from service/build/builds.txt) gives them; each
gets a table.

Every codelet is one straight-line routine built from a recipe below: the
recipe is written once as operations on named values, and this script prints
those operations in C++ in exactly that order and grouping (one temporary per
operation, nothing regrouped), so the five builds that compile the output give
the same bits.  The forward codelets write the packed order R_0, [R_(N/2),]
R_1, I_1, R_2, I_2, ...; the backward ones read it.  A scaled codelet
multiplies each of the recipe's N first-stage values by the factor and
nothing else.

Files written (the per-build ones headed by the map of
dft/real1d/algorithms.txt that compiles them and its builds):
  rcodelets_all.cpp     members every build has, named with the build suffix
  rcodelets_avx.cpp     members only the AVX build has (lengths 1, 2 and 4)
  rcodelets_sse2.cpp    members only the SSE2 build has (length 1, 2 scaled)
  rcodelets_shared.cpp  members one instance of which serves several builds
  rcodelets_table.cpp   the 96-slot table of each build, and the table serving
                        each processor class (ZEB_RCODELET_BUILDS in
                        dft/real1d/real1d_params.h)
or, with --real32, the one file of the four 32-point routines of
dft/realkernels/real32.h (split radix: decimation in frequency forward, in
time backward), compiled per build and written in the recipe's order
(ScalarGraph.emit_scheduled), which keeps its many values from all being
live at once.

Before writing, every routine runs in Python's doubles on random data against
the DFT with correctly rounded roots, and its operation counts must meet the
budget below.
"""
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from codegen_common import ScalarGraph, exact_cos_sin, generated_header, write_generated  # noqa: E402
import trig_constants  # noqa: E402

# The stored constants (tools/codegen/trig_constants.py: the one table of
# them), as the literals the codelets use.
SQ3 = repr(-trig_constants.SIN[3][0])  # -sin(2 pi/3)
K3 = repr(trig_constants.SIN[3][0])
HALF = "0.5"
MHALF = "-0.5"
RT2 = repr(trig_constants.SQRT2)
H = repr(trig_constants.SQRT_HALF)
C8 = repr(trig_constants.C16)  # cos(pi/8)
S8 = repr(trig_constants.S16)  # sin(pi/8)

# cos(2 pi m/p) and -sin(2 pi m/p) for m = 1 .. (p-1)/2.
COS = {p: [repr(c) for c in cs] for p, cs in trig_constants.COS.items()}
NSIN = {p: [repr(-s) for s in ss] for p, ss in trig_constants.SIN.items()}


class Body:
    """One routine under construction: the recipe's operations on a
    ScalarGraph (which writes each as one rounded double operation, in the
    recipe's grouping), under the names the recipes below use."""

    def __init__(self, n, scaled, spot=lambda j: j):
        self.n = n
        self.scaled = scaled
        self.spot = spot
        self.graph = ScalarGraph()

    def x(self, i):
        return self.graph.load("in[%d]" % self.spot(i))

    def add(self, a, b):
        return self.graph.add(a, b)

    def sub(self, a, b):
        return self.graph.sub(a, b)

    def mul(self, k, a):
        """k times a, k a literal of the recipe."""
        return self.graph.mul(a, k)

    def neg(self, a):
        """Exact sign change; x + neg(y) gives the bits of x - y."""
        return self.graph.neg(a)

    def dbl(self, a):
        return self.add(a, a)

    def zero_minus(self, a):
        """0.0 - a: the negation that never yields -0.0."""
        return self.sub(self.graph.load("0.0"), a)

    def first(self, a):
        """A first-stage value: the scaled forms multiply it by the factor s."""
        return self.graph.mul(a, "s") if self.scaled else a

    def chain(self, terms):
        acc = terms[0]
        for t in terms[1:]:
            acc = self.add(acc, t)
        return acc


def fold(m, p):
    """Index m mod p reduced to 1..(p-1)/2, and whether it was folded."""
    m %= p
    return (p - m, True) if m > (p - 1) // 2 else (m, False)


def prime_sums(g, centre, evens, odds, p, centre_last=False):
    """The symmetric p-point sums over a centre value and h pairs.

    Returns the plain sum centre + evens and, per harmonic k = 1..h, the
    cosine sum (centre + sum C evens) and the sine sum (sum +-S odds, minus
    where the index was folded).  centre_last adds the centre after the pair
    terms instead of first."""
    h = len(evens)
    if centre_last:
        total = g.add(g.chain(evens), centre)
    else:
        total = g.chain([centre] + evens)
    harmonics = []
    for k in range(1, h + 1):
        terms = [g.mul(COS[p][fold(j * k, p)[0] - 1], evens[j - 1]) for j in range(1, h + 1)]
        if centre_last:
            re = g.add(g.chain(terms), centre)
        else:
            re = g.chain([centre] + terms)
        im = g.mul(NSIN[p][fold(k, p)[0] - 1], odds[0])
        for j in range(2, h + 1):
            r, folded = fold(j * k, p)
            term = g.mul(NSIN[p][r - 1], odds[j - 1])
            im = g.sub(im, term) if folded else g.add(im, term)
        harmonics.append((re, im))
    return total, harmonics


# ---------------------------------------------------------------- forward

def fwd_group(g, centre, q, p, centre_last=False):
    """p-point transform of the real group x_c, x_(c+q), ... (indices mod N):
    centre x_c, pairs (x_(c+jq), x_(c-jq))."""
    n = g.n
    c = g.first(g.x(centre))
    a, b = [], []
    for j in range(1, (p - 1) // 2 + 1):
        hi, lo = g.x((centre + j * q) % n), g.x((centre - j * q) % n)
        a.append(g.first(g.add(hi, lo)))
        b.append(g.first(g.sub(hi, lo)))
    return prime_sums(g, c, a, b, p, centre_last)


def fwd_prime(g):
    total, harm = fwd_group(g, 0, 1, g.n)
    return [total] + [v for pair in harm for v in pair]


def fwd_1(g):
    return [g.first(g.x(0))]


def fwd_2(g):
    return [g.first(g.add(g.x(0), g.x(1))), g.first(g.sub(g.x(0), g.x(1)))]


def fwd_4(g):
    a0 = g.first(g.add(g.x(0), g.x(2)))
    a1 = g.first(g.add(g.x(3), g.x(1)))
    b0 = g.first(g.sub(g.x(0), g.x(2)))
    b1 = g.first(g.sub(g.x(3), g.x(1)))
    return [g.add(a0, a1), g.sub(a0, a1), b0, b1]


def fwd_6(g):
    a = g.first(g.add(g.x(2), g.x(4)))
    b = g.first(g.add(g.x(1), g.x(5)))
    c = g.first(g.sub(g.x(2), g.x(4)))
    d = g.first(g.sub(g.x(1), g.x(5)))
    x0, x3 = g.first(g.x(0)), g.first(g.x(3))
    big_a, big_b = g.add(x0, a), g.add(x3, b)
    t = g.add(x0, g.mul(MHALF, a))
    u = g.add(x3, g.mul(MHALF, b))
    v, w = g.mul(SQ3, c), g.mul(SQ3, d)
    return [g.add(big_a, big_b), g.sub(big_a, big_b), g.sub(t, u), g.add(v, w), g.add(t, u), g.sub(w, v)]


def fwd_two_groups(g):
    """N = 2p, p = 5, 7: even and odd samples, joined without rotations."""
    n, p = g.n, g.n // 2
    h = (p - 1) // 2
    e_tot, e = fwd_group(g, 0, 2, p)
    o_tot, o = fwd_group(g, p, 2, p, centre_last=g.scaled)
    out = [g.add(e_tot, o_tot), g.sub(e_tot, o_tot)]
    for k in range(1, n // 2):
        j, plus = k % p, k % 2 == 0
        op = g.add if plus else g.sub
        if j <= h:
            out += [op(e[j - 1][0], o[j - 1][0]), op(e[j - 1][1], o[j - 1][1])]
        else:  # harmonic j is the conjugate of harmonic p - j
            jj = p - j - 1
            re = op(e[jj][0], o[jj][0])
            im = g.zero_minus(g.add(e[jj][1], o[jj][1])) if plus else g.sub(o[jj][1], e[jj][1])
            out += [re, im]
    return out


def fwd_8(g):
    a = [g.first(g.add(g.x(i), g.x(i + 4))) for i in range(4)]
    b = [g.first(g.sub(g.x(i), g.x(i + 4))) for i in range(4)]
    s02, s13 = g.add(a[0], a[2]), g.add(a[1], a[3])
    u = g.mul(H, g.sub(b[1], b[3]))
    v = g.mul("-" + H, g.add(b[1], b[3]))
    return [g.add(s02, s13), g.sub(s02, s13),
            g.add(b[0], u), g.sub(v, b[2]),
            g.sub(a[0], a[2]), g.zero_minus(g.sub(a[1], a[3])),
            g.sub(b[0], u), g.add(b[2], v)]


def fwd_9(g):
    c = [g.first(g.x(r)) for r in range(3)]
    a = [g.first(g.add(g.x(r + 3), g.x(r + 6))) for r in range(3)]
    b = [g.first(g.sub(g.x(r + 3), g.x(r + 6))) for r in range(3)]
    h0 = [g.add(c[r], a[r]) for r in range(3)]
    h1 = [(g.add(c[r], g.mul(MHALF, a[r])), g.mul(SQ3, b[r])) for r in range(3)]

    def rotate(z, cos, nsin):
        return (g.sub(g.mul(cos, z[0]), g.mul(nsin, z[1])), g.add(g.mul(cos, z[1]), g.mul(nsin, z[0])))

    t1 = rotate(h1[1], "0.766044443118978", "-0.6427876096865394")
    t2 = rotate(h1[2], "0.17364817766693036", "-0.984807753012208")
    # 3-point step over the zeroth harmonics (real): X_0 and X_3
    s, d = g.add(h0[1], h0[2]), g.sub(h0[1], h0[2])
    x0 = g.add(h0[0], s)
    t = g.add(h0[0], g.mul(MHALF, s))
    m = g.mul(SQ3, d)
    # 3-point step over the first harmonics: X_1, X_4, X_7
    s = (g.add(t1[0], t2[0]), g.add(t1[1], t2[1]))
    d = (g.sub(t1[0], t2[0]), g.sub(t1[1], t2[1]))
    x1 = (g.add(h1[0][0], s[0]), g.add(h1[0][1], s[1]))
    tt = (g.add(h1[0][0], g.mul(MHALF, s[0])), g.add(h1[0][1], g.mul(MHALF, s[1])))
    mm = (g.mul(SQ3, d[0]), g.mul(SQ3, d[1]))
    x4 = (g.sub(tt[0], mm[1]), g.add(tt[1], mm[0]))
    x7 = (g.add(tt[0], mm[1]), g.sub(tt[1], mm[0]))
    return [x0, x1[0], x1[1], x7[0], g.neg(x7[1]), t, m, x4[0], x4[1]]


def fwd_12(g):
    gr = {c: fwd_group(g, c, 4, 3) for c in (0, 3, 6, 9)}
    z = {c: gr[c][0] for c in gr}
    w = {c: gr[c][1][0] for c in gr}
    pp, pm = g.add(z[0], z[6]), g.sub(z[0], z[6])
    qp, qm = g.add(z[3], z[9]), g.sub(z[3], z[9])
    big_pp = (g.add(w[0][0], w[6][0]), g.add(w[0][1], w[6][1]))
    big_pm = (g.sub(w[0][0], w[6][0]), g.sub(w[0][1], w[6][1]))
    big_qp = (g.add(w[3][0], w[9][0]), g.add(w[3][1], w[9][1]))
    big_qm = (g.sub(w[3][0], w[9][0]), g.sub(w[3][1], w[9][1]))
    return [g.add(pp, qp), g.sub(pp, qp),
            g.add(big_pm[0], big_qm[1]), g.sub(big_pm[1], big_qm[0]),
            g.sub(big_pp[0], big_qp[0]), g.sub(big_qp[1], big_pp[1]),
            pm, qm,
            g.add(big_pp[0], big_qp[0]), g.add(big_pp[1], big_qp[1]),
            g.sub(big_pm[0], big_qm[1]), g.zero_minus(g.add(big_pm[1], big_qm[0]))]


def fwd_15(g):
    late = g.scaled
    g0, g5, g10 = fwd_group(g, 0, 3, 5), fwd_group(g, 5, 3, 5, late), fwd_group(g, 10, 3, 5, late)
    # zeroth harmonics (real): X_0 and X_5
    s0, d0 = g.add(g5[0], g10[0]), g.sub(g5[0], g10[0])
    r0 = g.add(g0[0], s0)
    t0 = g.add(g0[0], g.mul(MHALF, s0))
    m0 = g.mul(SQ3, d0)
    steps = []
    for j in (0, 1):  # harmonics 1 and 2 of the three groups
        c, p1, p2 = g0[1][j], g5[1][j], g10[1][j]
        s = (g.add(p1[0], p2[0]), g.add(p1[1], p2[1]))
        d = (g.sub(p1[0], p2[0]), g.sub(p1[1], p2[1]))
        t = (g.add(c[0], g.mul(MHALF, s[0])), g.add(c[1], g.mul(MHALF, s[1])))
        m = (g.mul(SQ3, d[0]), g.mul(SQ3, d[1]))
        steps.append((c, s, t, m))
    (c1, s1, t1, m1), (c2, s2, t2, m2) = steps
    x6 = (g.add(c1[0], s1[0]), g.add(c1[1], s1[1]))
    x1 = (g.sub(t1[0], m1[1]), g.add(t1[1], m1[0]))
    x4 = (g.add(t1[0], m1[1]), g.sub(m1[0], t1[1]))
    x2 = (g.add(t2[0], m2[1]), g.zero_minus(g.sub(m2[0], t2[1])))
    x7 = (g.sub(t2[0], m2[1]), g.add(t2[1], m2[0]))
    x3 = (g.add(c2[0], s2[0]), g.zero_minus(g.add(c2[1], s2[1])))
    return [r0] + list(x1) + list(x2) + list(x3) + list(x4) + [t0, g.neg(m0)] + list(x6) + list(x7)


def fwd_16(g):
    a = [g.first(g.add(g.x(i), g.x(i + 8))) for i in range(8)]
    b = [g.first(g.sub(g.x(i), g.x(i + 8))) for i in range(8)]
    s04, s26, s15, s37 = g.add(a[0], a[4]), g.add(a[2], a[6]), g.add(a[1], a[5]), g.add(a[3], a[7])
    lo, hi = g.add(s04, s26), g.add(s15, s37)
    e = g.mul(H, g.sub(a[1], a[5]))
    f = g.mul("-" + H, g.sub(a[3], a[7]))
    ef, fe = g.add(e, f), g.sub(f, e)
    d04, d26 = g.sub(a[0], a[4]), g.sub(a[2], a[6])
    p = g.mul(H, g.sub(b[2], b[6]))
    q = g.mul("-" + H, g.add(b[2], b[6]))
    e1 = g.sub(g.mul(C8, b[1]), g.mul(S8, b[5]))
    e2 = g.sub(g.mul(S8, b[3]), g.mul(C8, b[7]))
    f1 = g.sub(g.mul("-" + S8, b[1]), g.mul(C8, b[5]))
    f2 = g.sub(g.mul("-" + C8, b[3]), g.mul(S8, b[7]))
    bp, bm = g.add(b[0], p), g.sub(b[0], p)
    qb = g.sub(q, b[4])  # -b_4 + Q
    qm = g.sub(g.neg(b[4]), q)  # -b_4 - Q
    e12, e21, f12, f1m2 = g.add(e1, e2), g.sub(e2, e1), g.add(f1, f2), g.sub(f1, f2)
    return [g.add(lo, hi), g.sub(lo, hi),
            g.add(bp, e12), g.add(qb, f12),
            g.add(ef, d04), g.sub(fe, d26),
            g.sub(bm, f1m2), g.sub(e21, qm),
            g.sub(s04, s26), g.sub(s37, s15),
            g.add(bm, f1m2), g.add(e21, qm),
            g.sub(d04, ef), g.add(fe, d26),
            g.sub(bp, e12), g.sub(f12, qb)]


# --------------------------------------------------------------- backward

def packed(g):
    """(R, I) dictionaries of the input names in the packed order."""
    n = g.n
    r, i = {0: g.x(0)}, {}
    if n % 2 == 0:
        r[n // 2] = g.x(1)
        for k in range(1, n // 2):
            r[k], i[k] = g.x(2 * k), g.x(2 * k + 1)
    else:
        for k in range(1, (n + 1) // 2):
            r[k], i[k] = g.x(2 * k - 1), g.x(2 * k)
    return r, i


def bwd_symmetric(g, centre, ks, r, i, p, negate_im=False, centre_last=False, direct3=False):
    """p real outputs of the harmonics `ks` (taken as harmonics 1..h) around
    the centre: y_0 = centre + D..., y_n = A_n + B_n, y_(p-n) = A_n - B_n."""
    c = g.first(centre)
    d = [g.first(g.dbl(r[k])) for k in ks]
    e = [g.first(g.neg(g.dbl(i[k])) if negate_im else g.dbl(i[k])) for k in ks]
    if direct3:  # length 3: A_1 = R_0 - R_1, the same bits as R_0 + (-0.5) D_1
        y0 = g.add(c, d[0])
        a, b = g.sub(c, r[ks[0]]), g.mul(NSIN[3][0], e[0])
        return [y0, g.add(a, b), g.sub(a, b)]
    total, harm = prime_sums(g, c, d, e, p, centre_last)
    y = [total] + [None] * (p - 1)
    for n, (a, b) in enumerate(harm, 1):
        y[n], y[p - n] = g.add(a, b), g.sub(a, b)
    return y


def bwd_prime(g):
    r, i = packed(g)
    p = g.n
    return bwd_symmetric(g, r[0], range(1, (p + 1) // 2), r, i, p, direct3=(p == 3 and not g.scaled))


def bwd_two_groups(g):
    """N = 2p: even harmonics around R_0, odd ones around R_p (their
    imaginary parts negated), x_n = P +- Q."""
    r, i = packed(g)
    p = g.n // 2
    h = (p - 1) // 2
    big_p = bwd_symmetric(g, r[0], [2 * k for k in range(1, h + 1)], r, i, p)
    big_q = bwd_symmetric(g, r[p], [p - 2 * k for k in range(1, h + 1)], r, i, p, negate_im=True,
                          centre_last=g.scaled and p > 3)
    return [(g.add if n % 2 == 0 else g.sub)(big_p[n % p], big_q[n % p]) for n in range(g.n)]


def bwd_4(g):
    r, i = packed(g)
    a = g.first(g.add(r[0], r[2]))
    b = g.first(g.sub(r[0], r[2]))
    d1 = g.first(g.dbl(r[1]))
    e1 = g.first(g.dbl(i[1]))
    return [g.add(a, d1), g.sub(b, e1), g.sub(a, d1), g.add(b, e1)]


def bwd_8_scheme(g, r0, r4, r1, i1, r2, i2, r3, i3):
    s04 = g.first(g.add(r0, r4))
    d04 = g.first(g.sub(r0, r4))
    d2 = g.first(g.dbl(r2))
    e2 = g.first(g.dbl(i2))
    u = g.first(g.add(r1, r3))
    v = g.first(g.sub(r1, r3))
    w = g.first(g.add(i1, i3))
    z = g.first(g.sub(i1, i3))
    p = [g.add(s04, d2), g.sub(d04, e2), g.sub(s04, d2), g.add(d04, e2)]
    q = [g.dbl(u), g.mul(RT2, g.sub(v, w)), g.neg(g.dbl(z)), g.mul("-" + RT2, g.add(v, w))]
    return [g.add(p[n], q[n]) for n in range(4)] + [g.sub(p[n], q[n]) for n in range(4)]


def bwd_8(g):
    r, i = packed(g)
    return bwd_8_scheme(g, r[0], r[4], r[1], i[1], r[2], i[2], r[3], i[3])


def bwd_16(g):
    r, i = packed(g)
    p = bwd_8_scheme(g, r[0], r[8], r[2], i[2], r[4], i[4], r[6], i[6])
    u1, u2 = g.first(g.add(r[1], r[7])), g.first(g.add(r[3], r[5]))
    v1, v2 = g.first(g.sub(r[7], r[1])), g.first(g.sub(r[5], r[3]))
    w1, w2 = g.first(g.add(i[1], i[7])), g.first(g.add(i[3], i[5]))
    z1, z2 = g.first(g.sub(i[1], i[7])), g.first(g.sub(i[5], i[3]))
    du, dz = g.sub(u2, u1), g.sub(z1, z2)
    wv, wv2 = g.add(w1, v2), g.add(w2, v1)
    dwv, dwv2 = g.sub(w2, v1), g.sub(w1, v2)
    q = [None] * 8
    q[0] = g.dbl(g.add(u2, u1))
    q[4] = g.neg(g.dbl(g.add(z1, z2)))
    q[2] = g.neg(g.dbl(g.mul(H, g.add(du, dz))))
    q[6] = g.dbl(g.mul(H, g.sub(du, dz)))
    q[1] = g.neg(g.dbl(g.add(g.mul(S8, wv), g.mul(C8, wv2))))
    q[5] = g.neg(g.dbl(g.sub(g.mul(C8, wv), g.mul(S8, wv2))))
    q[3] = g.dbl(g.sub(g.mul(S8, dwv), g.mul(C8, dwv2)))
    q[7] = g.neg(g.dbl(g.add(g.mul(C8, dwv), g.mul(S8, dwv2))))
    return [g.add(p[n], q[n]) for n in range(8)] + [g.sub(p[n], q[n]) for n in range(8)]


def cplx_step(g, z0, s, t, p, re_centre_last=False):
    """The p-point complex sums G_0 .. G_(p-1) over centre z0 and pair sums s_j,
    differences t_j (j = 1..h), complex values as (re, im) name pairs."""
    h = (p - 1) // 2

    def centred(centre, terms, last):
        return g.add(g.chain(terms), centre) if last else g.chain([centre] + terms)

    out = [None] * p
    out[0] = (centred(z0[0], [sj[0] for sj in s], re_centre_last),
              centred(z0[1], [sj[1] for sj in s], False))
    for a in range(1, h + 1):
        idx = [fold(a * j, p) for j in range(1, h + 1)]
        are = centred(z0[0], [g.mul(COS[p][m - 1], s[j][0]) for j, (m, _) in enumerate(idx)], re_centre_last)
        aim = centred(z0[1], [g.mul(COS[p][m - 1], s[j][1]) for j, (m, _) in enumerate(idx)], False)
        br, bi = None, None
        for j, (m, folded) in enumerate(idx):
            tr, ti = g.mul(NSIN[p][m - 1], t[j][1]), g.mul(NSIN[p][m - 1], t[j][0])
            if j == 0:
                br, bi = tr, ti
            else:
                op = g.sub if folded else g.add
                br, bi = op(br, tr), op(bi, ti)
        out[a] = (g.add(are, br), g.sub(aim, bi))
        out[p - a] = (g.sub(are, br), g.add(aim, bi))
    return out


def bwd_9(g):
    r, i = packed(g)
    f = bwd_symmetric(g, r[0], [3], r, i, 3)
    z0 = (g.first(r[1]), g.first(i[1]))
    s_r, d_r = g.first(g.add(r[2], r[4])), g.first(g.sub(r[2], r[4]))
    s_i, d_i = g.first(g.add(i[2], i[4])), g.first(g.sub(i[2], i[4]))
    # z_1 = X_4, z_2 = conj X_2
    gg = cplx_step(g, z0, [(s_r, g.neg(d_i))], [(g.neg(d_r), s_i)], 3)

    def rotate(z, cos, sin):
        return (g.sub(g.mul(cos, z[0]), g.mul(sin, z[1])), g.add(g.mul(sin, z[0]), g.mul(cos, z[1])))

    t = [gg[0], rotate(gg[1], "0.766044443118978", "0.6427876096865394"),
         rotate(gg[2], "0.17364817766693036", "0.984807753012208")]
    x = [None] * 9
    for a in range(3):
        u, v, w = f[a], g.dbl(t[a][0]), g.dbl(t[a][1])
        base, kw = g.sub(u, g.mul(HALF, v)), g.mul(K3, w)
        x[a], x[a + 3], x[a + 6] = g.add(u, v), g.sub(base, kw), g.add(base, kw)
    return x


def bwd_12(g):
    r, i = packed(g)
    gg = bwd_symmetric(g, r[0], [4], r, i, 3)
    hh = bwd_symmetric(g, r[6], [2], r, i, 3, negate_im=True)
    z0 = (g.first(r[3]), g.neg(g.first(i[3])))
    s_r, d_r = g.first(g.add(r[1], r[5])), g.first(g.sub(r[1], r[5]))
    s_i, d_i = g.first(g.add(i[1], i[5])), g.first(g.sub(i[1], i[5]))
    w = cplx_step(g, z0, [(s_r, s_i)], [(d_r, d_i)], 3)
    plus = [g.add(gg[a], hh[a]) for a in range(3)]
    minus = [g.sub(gg[a], hh[a]) for a in range(3)]
    twice = [(g.dbl(w[a][0]), g.dbl(w[a][1])) for a in range(3)]
    x = []
    for n in range(12):
        a, quarter = n % 3, n % 4
        base = plus[a] if n % 2 == 0 else minus[a]
        term = twice[a][quarter % 2]
        x.append(g.add(base, term) if quarter < 2 else g.sub(base, term))
    return x


def bwd_15(g):
    r, i = packed(g)
    f = bwd_symmetric(g, r[0], [3, 6], r, i, 5)
    z0 = (g.first(r[5]), g.neg(g.first(i[5])))
    s27, d27 = g.first(g.add(r[2], r[7])), g.first(g.sub(r[2], r[7]))
    si27, di27 = g.first(g.add(i[2], i[7])), g.first(g.sub(i[2], i[7]))
    s14, d14 = g.first(g.add(r[1], r[4])), g.first(g.sub(r[1], r[4]))
    si14, di14 = g.first(g.add(i[1], i[4])), g.first(g.sub(i[1], i[4]))
    # z_1 = conj X_2, z_4 = X_7; z_2 = X_1, z_3 = X_4
    s = [(s27, g.neg(di27)), (s14, si14)]
    t = [(d27, g.neg(si27)), (d14, di14)]
    gg = cplx_step(g, z0, s, t, 5, re_centre_last=g.scaled)
    x = [None] * 15
    for a in range(5):
        u, v, w = f[a], g.dbl(gg[a][0]), g.dbl(gg[a][1])
        base, kw = g.sub(u, g.mul(HALF, v)), g.mul(K3, w)
        ops = [lambda: g.add(u, v), lambda: g.add(base, kw), lambda: g.sub(base, kw)]
        for n in (a, a + 5, a + 10):
            x[n] = ops[n % 3]()
    return x


# ------------------------------------------------------------ length 32
#
# The 32-point routines (dft/realkernels, the power-of-two sub-object's
# codelets): forward by split-radix decimation in frequency, backward by the
# mirrored decimation in time.  Complex values are (re, im) name pairs.

C32 = repr(trig_constants.COS_PI32[2])  # cos(pi/16)
S32 = repr(trig_constants.COS_PI32[14])  # sin(pi/16) at the double pi/16
C332 = repr(trig_constants.COS_PI32[6])  # cos(3 pi/16)
S332 = repr(trig_constants.COS_PI32[10])  # sin(3 pi/16)


def c_add(g, a, b):
    return (g.add(a[0], b[0]), g.add(a[1], b[1]))


def c_sub(g, a, b):
    return (g.sub(a[0], b[0]), g.sub(a[1], b[1]))


def c_conj(g, a):
    return (a[0], g.neg(a[1]))


def c_minus_i(g, a, b):
    """a - i b."""
    return (g.add(a[0], b[1]), g.sub(a[1], b[0]))


def c_plus_i(g, a, b):
    """a + i b."""
    return (g.sub(a[0], b[1]), g.add(a[1], b[0]))


def rot_fwd(g, c, s, u, v):
    """(c - i s)(u - i v) = (c u - s v, -s u - c v)."""
    return (g.sub(g.mul(c, u), g.mul(s, v)), g.sub(g.mul("-" + s, u), g.mul(c, v)))


def rot_bwd(g, c, s, z):
    """(c + i s) z; c may carry a sign."""
    return (g.sub(g.mul(c, z[0]), g.mul(s, z[1])), g.add(g.mul(s, z[0]), g.mul(c, z[1])))


def eighth_fwd(g, p, q):
    """(H (p - q), -H (p + q)): p - i q turned by -pi/4."""
    return (g.mul(H, g.sub(p, q)), g.mul("-" + H, g.add(p, q)))


def fwd_32(g):
    a, b = [None] * 16, [None] * 16
    for n in range(16):
        a[n], b[n] = g.first(g.add(g.x(n), g.x(n + 16))), g.first(g.sub(g.x(n), g.x(n + 16)))
    # odd outputs: z_n = w^n (b_n - i b_(n+8)), then 8 points
    z = [None] * 8
    z[0] = (b[0], g.neg(b[8]))
    z[4] = eighth_fwd(g, b[4], b[12])
    z[1] = rot_fwd(g, C32, S32, b[1], b[9])
    z[2] = rot_fwd(g, C8, S8, b[2], b[10])
    z[3] = rot_fwd(g, C332, S332, b[3], b[11])
    z[5] = rot_fwd(g, S332, C332, b[5], b[13])
    z[6] = rot_fwd(g, S8, C8, b[6], b[14])
    z[7] = rot_fwd(g, S32, C32, b[7], b[15])
    p = [c_add(g, z[n], z[n + 4]) for n in range(4)]
    q = [c_sub(g, z[n], z[n + 4]) for n in range(4)]
    X = [None] * 17
    e0, e1 = c_add(g, p[0], p[2]), c_add(g, p[1], p[3])
    o0, o1 = c_sub(g, p[0], p[2]), c_sub(g, p[1], p[3])
    X[1] = c_add(g, e0, e1)
    X[15] = c_conj(g, c_sub(g, e0, e1))
    X[9] = c_minus_i(g, o0, o1)
    X[7] = c_conj(g, c_plus_i(g, o0, o1))
    r0, u = c_minus_i(g, q[0], q[2]), c_minus_i(g, q[1], q[3])
    r1 = (g.mul(H, g.add(u[0], u[1])), g.mul(H, g.sub(u[1], u[0])))  # sqrt(1/2) (1 - i) u
    X[5] = c_add(g, r0, r1)
    X[11] = c_conj(g, c_sub(g, r0, r1))
    r0p, v = c_plus_i(g, q[0], q[2]), c_plus_i(g, q[1], q[3])
    r1p = (g.mul(H, g.sub(v[1], v[0])), g.mul("-" + H, g.add(v[0], v[1])))  # -sqrt(1/2) (1 + i) v
    X[13] = c_add(g, r0p, r1p)
    X[3] = c_conj(g, c_sub(g, r0p, r1p))
    # level 16 on the sums
    a1 = [g.add(a[n], a[n + 8]) for n in range(8)]
    b1 = [g.sub(a[n], a[n + 8]) for n in range(8)]
    y0, y1 = (b1[0], g.neg(b1[4])), rot_fwd(g, C8, S8, b1[1], b1[5])
    y2, y3 = eighth_fwd(g, b1[2], b1[6]), rot_fwd(g, S8, C8, b1[3], b1[7])
    f0, f1, g0, g1 = c_add(g, y0, y2), c_add(g, y1, y3), c_sub(g, y0, y2), c_sub(g, y1, y3)
    X[2] = c_add(g, f0, f1)
    X[10] = c_minus_i(g, g0, g1)
    X[14] = c_conj(g, c_sub(g, f0, f1))
    X[6] = c_conj(g, c_plus_i(g, g0, g1))
    # level 8
    a2 = [g.add(a1[n], a1[n + 4]) for n in range(4)]
    b2 = [g.sub(a1[n], a1[n + 4]) for n in range(4)]
    w0, w1 = (b2[0], g.neg(b2[2])), eighth_fwd(g, b2[1], b2[3])
    X[4] = c_add(g, w0, w1)
    X[12] = c_conj(g, c_sub(g, w0, w1))
    # levels 4 and 2
    s02, s13 = g.add(a2[0], a2[2]), g.add(a2[1], a2[3])
    X[8] = (g.sub(a2[0], a2[2]), g.sub(a2[3], a2[1]))
    return [g.add(s02, s13), g.sub(s02, s13)] + [v for k in range(1, 16) for v in X[k]]


def bwd_32(g):
    r, i = packed(g)
    sr, dr, si, di = {}, {}, {}, {}
    for k in range(1, 8):
        sr[k], dr[k] = g.add(r[k], r[16 - k]), g.sub(r[k], r[16 - k])
        si[k], di[k] = g.add(i[k], i[16 - k]), g.sub(i[k], i[16 - k])
    q0, q1 = g.first(g.add(r[0], r[16])), g.first(g.sub(r[0], r[16]))
    r8, i8 = g.first(g.dbl(r[8])), g.first(g.dbl(i[8]))
    for t in (sr, dr, si, di):
        for k in t:
            t[k] = g.first(t[k])
    # level 4, then the odd parts of levels 8, 16 and 32 joined upward; an
    # odd part is (B_n, -B_(n+quarter)): twice F_n, or where F_n carries the
    # eighth turn of w, sqrt(2) (Re w - Im w) and sqrt(2) (Re w + Im w)
    v = [g.add(q0, r8), g.sub(q1, i8), g.sub(q0, r8), g.add(q1, i8)]

    def doubled(f):
        return (g.dbl(f[0]), g.dbl(f[1]))

    def doubled_rot(w):
        return (g.mul(RT2, g.sub(w[0], w[1])), g.mul(RT2, g.add(w[0], w[1])))

    def combine(half, f):
        quarter = half // 2
        out = v + [None] * half
        for n in range(quarter):
            lo, hi = v[n], v[n + quarter]
            out[n], out[n + half] = g.add(lo, f[n][0]), g.sub(lo, f[n][0])
            out[n + quarter], out[n + quarter + half] = g.sub(hi, f[n][1]), g.add(hi, f[n][1])
        return out

    v = combine(4, [(g.dbl(sr[4]), g.dbl(di[4])), doubled_rot((dr[4], si[4]))])
    t0 = (g.sub(sr[2], sr[6]), g.add(di[2], di[6]))
    v = combine(8, [doubled((g.add(sr[2], sr[6]), g.sub(di[2], di[6]))),
                    doubled(rot_bwd(g, C8, S8, (g.sub(dr[2], si[6]), g.sub(si[2], dr[6])))),
                    doubled((g.mul(H, g.sub(t0[0], t0[1])), g.mul(H, g.add(t0[0], t0[1])))),
                    doubled(rot_bwd(g, S8, C8, (g.add(dr[2], si[6]), g.add(si[2], dr[6]))))])
    P = rot_bwd(g, C32, S32, (g.sub(dr[1], si[7]), g.sub(si[1], dr[7])))
    Q = rot_bwd(g, S332, C332, (g.sub(dr[5], si[3]), g.sub(si[5], dr[3])))
    Pp = rot_bwd(g, C332, S332, (g.add(dr[1], si[7]), g.add(si[1], dr[7])))
    Qp = rot_bwd(g, "-" + C32, S32, (g.add(dr[5], si[3]), g.add(si[5], dr[3])))
    U = rot_bwd(g, C8, S8, (g.sub(sr[1], sr[7]), g.add(di[1], di[7])))
    V = rot_bwd(g, C8, S8, (g.sub(sr[5], sr[3]), g.add(di[5], di[3])))
    T0, T1 = (g.add(sr[1], sr[7]), g.sub(di[1], di[7])), (g.add(sr[5], sr[3]), g.sub(di[5], di[3]))
    v = combine(16, [doubled(c_add(g, T0, T1)), doubled(c_add(g, P, Q)), doubled(c_plus_i(g, U, V)),
                     doubled(c_add(g, Pp, Qp)), doubled_rot(c_sub(g, T0, T1)), doubled_rot(c_sub(g, P, Q)),
                     doubled_rot(c_minus_i(g, U, V)), doubled_rot(c_sub(g, Pp, Qp))])
    return v


FORWARD = {1: fwd_1, 2: fwd_2, 3: fwd_prime, 4: fwd_4, 5: fwd_prime, 6: fwd_6, 7: fwd_prime, 8: fwd_8,
           9: fwd_9, 10: fwd_two_groups, 11: fwd_prime, 12: fwd_12, 13: fwd_prime, 14: fwd_two_groups,
           15: fwd_15, 16: fwd_16, 32: fwd_32}
BACKWARD = {3: bwd_prime, 4: bwd_4, 5: bwd_prime, 6: bwd_two_groups, 7: bwd_prime, 8: bwd_8, 9: bwd_9,
            10: bwd_two_groups, 11: bwd_prime, 12: bwd_12, 13: bwd_prime, 14: bwd_two_groups, 15: bwd_15,
            16: bwd_16, 32: bwd_32}
SCHEME = {1: "single value", 2: "sum and difference", 3: "odd prime", 4: "radix 2", 5: "odd prime",
          6: "prime factor 3 x 2", 7: "odd prime", 8: "radix 2", 9: "3 x 3 with rotations",
          10: "prime factor 5 x 2", 11: "odd prime", 12: "prime factor 3 x 4", 13: "odd prime",
          14: "prime factor 7 x 2", 15: "prime factor 5 x 3", 16: "radix 2", 32: "split radix"}
# Additions and multiplications of the unscaled forms: the budget each recipe
# must meet exactly (the scaled forms add N multiplications by the factor).
BUDGET = {
    "fwd": {1: (0, 0), 2: (2, 0), 3: (4, 2), 4: (6, 0), 5: (12, 8), 6: (14, 4), 7: (24, 18), 8: (21, 2),
            9: (32, 20), 10: (35, 16), 11: (60, 50), 12: (39, 8), 13: (84, 72), 14: (64, 36), 15: (66, 34),
            16: (58, 12), 32: (156, 42)},
    "bwd": {3: (6, 1), 4: (8, 0), 5: (16, 8), 6: (18, 4), 7: (30, 18), 8: (24, 2), 9: (40, 20), 10: (42, 16),
            11: (70, 50), 12: (48, 8), 13: (96, 72), 14: (74, 36), 15: (78, 34), 16: (70, 12),
            32: (178, 44)},
}

def halfspec_spot(n, j):
    """Where the half-spectrum layout (R_0, 0, R_1, I_1, ..., [R_(N/2), 0])
    holds value j of the packed order."""
    if j == 0:
        return 0
    if n % 2 == 0:
        return n if j == 1 else j
    return j + 1


def halfspec_zeros(n):
    """The positions of the half spectrum that hold exact zeros."""
    return [1, n + 1] if n % 2 == 0 else [1]


def build(direction, n, scaled, halfspec=False):
    """The graph of one routine, its outputs stored in order, and its counts
    held to the budget.  halfspec: the same operations reading (backward) or
    writing (forward) the half-spectrum layout in place of the packed order;
    lengths 1 and 2 run their one recipe both ways."""
    spot = (lambda j: halfspec_spot(n, j)) if halfspec else (lambda j: j)
    g = Body(n, scaled, spot if direction == "bwd" else (lambda j: j))
    out = (FORWARD if direction == "fwd" or n <= 2 else BACKWARD)[n](g)
    assert len(out) == n, (direction, n)
    for k, v in enumerate(out):
        g.graph.store("out[%d]" % (spot(k) if direction == "fwd" else k), v)
    if halfspec and direction == "fwd":
        for z in halfspec_zeros(n):
            g.graph.store("out[%d]" % z, g.graph.load("0.0"))
    adds, muls = g.graph.counts()
    budget = BUDGET["fwd" if n <= 2 else direction][n]
    if scaled:
        by_factor = sum(1 for op in g.graph.ops if op[0] == "mul" and op[2] == "s")
        assert by_factor == n and adds == budget[0], (direction, n, adds, by_factor)
    else:
        assert (adds, muls) == budget, (direction, n, adds, muls, budget)
    check(direction, n, scaled, g.graph, spot)
    return g.graph


def check(direction, n, scaled, graph, spot):
    """Runs a routine in Python's doubles on random data against the DFT with
    correctly rounded roots (backward: n times the signal whose spectrum it
    reads), within 16 n 2^-52 of the largest value; refuses on a miss.  spot
    places value j of the packed order in the routine's spectrum array."""
    rng = random.Random(n * 2 + (direction == "bwd"))
    s = 0.25 if scaled else 1.0
    x = [rng.uniform(-1.0, 1.0) for _ in range(n)]
    roots = [tuple(float(v) for v in exact_cos_sin(2 * m, n)) for m in range(n)]
    dft = [complex(sum(x[j] * roots[j * k % n][0] for j in range(n)),
                    -sum(x[j] * roots[j * k % n][1] for j in range(n))) for k in range(n // 2 + 1)]
    flat = [dft[0].real] + ([dft[n // 2].real] if n % 2 == 0 else [])
    for k in range(1, (n + 1) // 2):
        flat += [dft[k].real, dft[k].imag]
    if direction == "fwd" or n <= 2:
        src, want = x, [s * v for v in flat]
    else:
        src, want = flat, [s * n * v for v in x]
    fwd = direction == "fwd"
    loads = {"in[%d]" % (j if fwd else spot(j)): v for j, v in enumerate(src)}
    loads["0.0"] = 0.0
    got = graph.evaluate(loads, s)
    tol = 16 * n * 2.0 ** -52 * max(1.0, max(abs(v) for v in want))
    for k, w in enumerate(want):
        at = "out[%d]" % (spot(k) if fwd else k)
        assert abs(got[at] - w) <= tol, (direction, n, scaled, k, got[at], w)


# ------------------------------------------------------------------ members

def members():
    """Every routine: (name pattern, direction, length, scaled, where).

    `where` is "all" (one instance per build, name + build suffix), a single
    build (that build only, name + its suffix), or "shared" (one instance
    without suffix, serving the builds that the table gives it to)."""
    out = []
    for n in [3] + list(range(5, 17)):
        for d in ("fwd", "bwd"):
            out.append(("zeb_dft_rdft_%s_n%d" % (d, n), d, n, False, "all"))
            out.append(("zeb_dft_rdft_%s_n%d_scaled" % (d, n), d, n, True, "all"))
    out += [
        ("zeb_dft_rdft_n1_copy", "fwd", 1, False, "shared"),
        ("zeb_dft_rdft_n1_copy", "fwd", 1, False, "sse2"),
        ("zeb_dft_rdft_n1_scaled", "fwd", 1, True, "avx"),
        ("zeb_dft_rdft_n1_scaled", "fwd", 1, True, "shared"),
        ("zeb_dft_rdft_n1_scaled", "fwd", 1, True, "sse2"),
        ("zeb_dft_rdft_n2", "fwd", 2, False, "avx"),
        ("zeb_dft_rdft_n2", "fwd", 2, False, "shared"),
        ("zeb_dft_rdft_n2_scaled", "fwd", 2, True, "avx"),
        ("zeb_dft_rdft_n2_scaled", "fwd", 2, True, "shared"),
        ("zeb_dft_rdft_n2_scaled", "fwd", 2, True, "sse2"),
    ]
    for d in ("fwd", "bwd"):
        for scaled in (False, True):
            name = "zeb_dft_rdft_%s_n4%s" % (d, "_scaled" if scaled else "")
            out.append((name, d, 4, scaled, "avx"))
            out.append((name, d, 4, scaled, "shared"))
    return out


def symbol(pattern, where, build_name):
    """The exported name of a member as the table of `build_name` sees it."""
    if where == "shared":
        return pattern
    return pattern + "_" + (build_name if where == "all" else where)


def slot_member(build_name, sub, n):
    """The symbol in slot 16 sub + n - 1 of a build's table, for the real
    sub-tables 0, 1, 3, 4.  Lengths 1 and 2 serve both directions."""
    d = "fwd" if sub in (0, 1) or n <= 2 else "bwd"
    scaled = sub in (1, 4)
    candidates = [m for m in members() if m[1] == d and m[2] == n and m[3] == scaled]
    own = [m for m in candidates if m[4] in ("all", build_name)]
    m = own[0] if own else [m for m in candidates if m[4] == "shared"][0]
    return symbol(m[0], m[4], build_name)


def cplx_member(build_name, direction, n):
    if n == 1:
        return "zeb_dft_small_cplx_n1"
    if n == 2:
        return "zeb_dft_small_cplx_n2_" + ("avx" if build_name == "avx" else "sse42")
    return "zeb_dft_small_cplx_n%d_%s_%s" % (n, direction, build_name)


# ------------------------------------------------------------------ output

COMMAND = "python3 tools/codegen/real_codelets.py <output-directory> <build suffix>..."
COMMAND_32 = "python3 tools/codegen/real_codelets.py --real32 <output.cpp>"


def routine(name_expr, direction, n, scaled, scheduled=False, halfspec=False):
    graph = build(direction, n, scaled, halfspec)
    third = "double s" if scaled else "const void* plan"
    what = "both directions" if n <= 2 and not halfspec else "forward" if direction == "fwd" else "backward"
    adds, muls = graph.counts()
    lines = ["// %s, length %d%s%s: %s; %d additions, %d multiplications"
             % (what, n, ", scaled" if scaled else "", ", half-spectrum layout" if halfspec else "", SCHEME[n],
                adds, muls),
             'extern "C" void %s(const double* in, double* out, %s, void* work) {' % (name_expr, third)]
    if n == 1 and not scaled:
        # the 64-bit pattern, so that NaN payloads and -0.0 survive
        lines += ["  uint64_t bits;", "  std::memcpy(&bits, in, sizeof bits);", "  std::memcpy(out, &bits, sizeof bits);"]
        if halfspec and direction == "fwd":
            lines.append("  out[1] = 0.0;")
        body = ""
    else:
        body = graph.emit_scheduled("  ") if scheduled else graph.emit("  ")
    return "\n".join(lines) + "\n" + body + "}\n"


def unit_head(where, builds):
    """The first line of a per-build file: the map of dft/real1d/algorithms.txt
    that compiles it and its builds, as the unit_heads check reads it."""
    if where == "all":
        return "// Map RCODELET, builds %s.\n" % " ".join(builds)
    return "// Map RCODELET_%s, builds %s.\n" % (where.upper(), where)


def members_file(where, builds):
    summary = ["real codelets, " + {"all": "every build", "shared": "instances serving several builds"}.get(
        where, "%s build only" % where), "recipes and operation counts: one comment per routine"]
    chosen = [m for m in members() if m[4] == where]
    parts = [] if where == "shared" else [unit_head(where, builds)]
    parts.append(generated_header(COMMAND, summary))
    if where == "all" or any(n == 1 and not scaled for _, _, n, scaled, _ in chosen):  # the bit-pattern copy
        parts.append("#include <cstdint>\n#include <cstring>\n\n")
    if where != "shared":
        parts.append('#include "service/build/build.h"\n')
    parts.append('#include "dft/real1d/rcodelets.h"\n')
    for pattern, d, n, scaled, _ in chosen:
        name = pattern if where == "shared" else "ZEB_SFX(%s)" % pattern
        parts.append("\n" + routine(name, d, n, scaled))
    if where == "all":
        parts.append(halfspec_members())
    return "".join(parts)


HALFSPEC = "zeb_dft_rdft_%s_n%d_halfspec"


def halfspec_members():
    """The unscaled codelets of lengths 1 to 16 on the half-spectrum layout,
    both ways, their batch loops, and the build's table of them: the packed
    order's operations with other load or store positions, so the same
    bits."""
    parts = ["\n// Two transforms at once, one per lane: each lane runs a member's own\n"
             "// operations, so each transform gets the member's bits.\n"
             "typedef double lanes2 __attribute__((vector_size(16)));\n"]
    for d in ("fwd", "bwd"):
        for n in range(1, 17):
            single = "ZEB_SFX(%s)" % (HALFSPEC % (d, n))
            parts.append("\n" + routine(single, d, n, False, halfspec=True))
            parts.append("\n" + lanes2_batch("ZEB_SFX(%s_batch)" % (HALFSPEC % (d, n)), single, d, n))
    parts.append("\nextern \"C\" const zeb_dft_rdft_halfspec_table ZEB_SFX(zeb_dft_rdft_halfspec_table) = {\n")
    for d in ("fwd", "bwd"):
        for suffix in ("", "_batch"):
            parts.append("    .%s%s = {\n" % (d, suffix))
            parts += ["        ZEB_SFX(%s%s),\n" % (HALFSPEC % (d, n), suffix) for n in range(1, 17)]
            parts.append("    },\n")
    parts.append("};\n")
    return "".join(parts)


def lanes2_batch(name_expr, single_expr, direction, n):
    """The batch loop of a half-spectrum member: count transforms in_step and
    out_step doubles apart, two at a time on the member's graph with two
    lanes (every input of both read before any output is written), an odd
    last one through the member."""
    graph = build(direction, n, False, halfspec=True)
    name = lambda v: "t%d" % v

    def load(e):
        if e == "0.0":
            return "lanes2{0.0, 0.0}"
        j = e[len("in["):-1]
        return "lanes2{a[%s], b[%s]}" % (j, j)

    loads, body = graph._declare("lanes2", name, load, lambda op: ScalarGraph._expr(op, name))
    stores = []
    for e, v in graph.stores:
        k = e[len("out["):-1]
        stores += ["p[%s] = %s[0];" % (k, name(v)), "q[%s] = %s[1];" % (k, name(v))]
    lines = ["// %s, length %d, half-spectrum layout, batch of count transforms"
             % ("forward" if direction == "fwd" else "backward", n),
             'extern "C" void %s(const double* in, double* out, int64_t count, int64_t in_step, int64_t out_step,'
             % name_expr,
             "                   int32_t) {",
             "  int64_t t = 0;",
             "  for (; t + 2 <= count; t += 2) {",
             "    const double* a = in + t * in_step;",
             "    const double* b = a + in_step;",
             "    double* p = out + t * out_step;",
             "    double* q = p + out_step;"]
    lines += ["    " + line for line in loads + body + stores]
    lines += ["  }",
              "  if (t < count) %s(in + t * in_step, out + t * out_step, nullptr, nullptr);" % single_expr,
              "}"]
    return "\n".join(lines) + "\n"


def table_file(builds):
    subs = [("fwd", 0), ("fwd_scaled", 1), ("cplx_fwd", 2), ("bwd", 3), ("bwd_scaled", 4), ("cplx_bwd", 5)]
    summary = ["the real codelet table of each build: six sub-tables of 16 slots"]
    parts = [generated_header(COMMAND, summary), '#include "dft/real1d/rcodelets.h"\n#include "dft/primitive/codelets.h"\n'
             '#include "dft/real1d/real1d_params.h"\n']
    for b in builds:
        parts.append("\nextern \"C\" const zeb_dft_rdft_codelet_table zeb_dft_rdft_codelet_table_%s = {\n" % b)
        for field, sub in subs:
            if sub in (2, 5):
                names = [cplx_member(b, "fwd" if sub == 2 else "bwd", n) for n in range(1, 17)]
            else:
                names = [slot_member(b, sub, n) for n in range(1, 17)]
            parts.append("    .%s = {\n" % field)
            parts += ["        %s,\n" % s for s in names]
            parts.append("    },\n")
        parts.append("};\n")
    parts.append("\n#define ZEB_RCODELET_TABLE(k, ...) &ZEB_MAP_MEMBER(k, zeb_dft_rdft_codelet_table, ZEB_RCODELET_BUILDS),\n"
                 "extern \"C\" const zeb_dft_rdft_codelet_table* const zeb_dft_rdft_codelet_tables[ZEB_BUILD_COUNT] = {\n"
                 "    ZEB_FOR_EACH_CLASS(ZEB_RCODELET_TABLE, _)};\n")
    return "".join(parts)


def real32_file():
    """The four 32-point routines of dft/realkernels/real32.h, per build."""
    summary = ["the 32-point real codelets, forward and backward, plain and scaled",
               "recipes and operation counts: one comment per routine"]
    parts = [generated_header(COMMAND_32, summary), '#include "dft/realkernels/real32.h"\n'
             '#include "service/build/build.h"\n']
    for d in ("fwd", "bwd"):
        for scaled in (False, True):
            name = "ZEB_SFX(zeb_dft_rkern_real32_%s%s)" % ("scaled_" if scaled else "", d)
            parts.append("\n" + routine(name, d, 32, scaled, scheduled=True))
    return "".join(parts)


def main():
    if sys.argv[1] == "--real32":
        write_generated(sys.argv[2], real32_file())
        return
    outdir, builds = sys.argv[1], sys.argv[2:]
    os.makedirs(outdir, exist_ok=True)
    files = {
        "rcodelets_all.cpp": members_file("all", builds),
        "rcodelets_avx.cpp": members_file("avx", builds),
        "rcodelets_sse2.cpp": members_file("sse2", builds),
        "rcodelets_shared.cpp": members_file("shared", builds),
        "rcodelets_table.cpp": table_file(builds),
    }
    for name, text in files.items():
        write_generated(os.path.join(outdir, name), text)


if __name__ == "__main__":
    main()
