"""Building blocks of the engine's direct kernels, on a graph of two-lane
complex vectors.  engine_direct_lengths.py composes them into one
description per length; engine_direct_kernels.py checks and writes them.

Every operation here is one rounded vector operation in the output, in the
grouping written, never regrouped.  The forward sign is built in: a product
by -i s or a rotation by -i carries its sign in the graph, and the backward
member is the same graph with the sign of every such term reversed, so both
directions and both layouts come from one description.

Values are node numbers of a Graph:
    g.add(a, b), g.sub(a, b)   two-lane sum and difference
    g.mul(a, c)                a times the real constant c in both lanes
    g.imul(a, s)               i s a forward, -i s a backward (a lane swap of
                               a lane-pair product)
    g.rot(a, k)                i a for k = 1, -i a for k = -1 forward, the
                               opposite backward (a lane swap and a sign flip)
    g.neg(a)                   -a (two sign flips)
"""

import os
import sys
from decimal import Decimal

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from codegen_common import Nodes  # noqa: E402
from engine_notw_codelets import PI, _trig  # noqa: E402
from radix_forms import radix16_halves, radix4, radix4_parts, radix8  # noqa: E402


def cs(e, n):
    """The doubles nearest to cos and sin of 2 pi e / n."""
    c, s = _trig(2 * PI * Decimal(e % n) / Decimal(n))
    return float(c), float(s)


class Graph(Nodes):
    def __init__(self, n):
        super().__init__()
        self.x = [self.node(("load", j)) for j in range(n)]

    def node(self, op):
        return self._node(*op)

    def add(self, a, b):
        return self.node(("add", a, b))

    def sub(self, a, b):
        return self.node(("sub", a, b))

    def mul(self, a, c):
        if c == 1.0:
            return a
        return self.node(("mul", a, float(c)))

    def imul(self, a, s):
        return self.node(("imul", a, float(s)))

    def rot(self, a, k):
        return self.node(("rot", a, k))

    def neg(self, a):
        return self.node(("neg", a))

    def total(self, terms):
        """Left-to-right sum of (sign, value) terms; the first sign is +."""
        acc = terms[0][1]
        for sign, v in terms[1:]:
            acc = self.add(acc, v) if sign > 0 else self.sub(acc, v)
        return acc

    def cmul(self, a, c):
        """a times a real constant, a negative one held as its magnitude and
        subtracted by the caller: returns (sign, product)."""
        return (1, self.mul(a, c)) if c >= 0 else (-1, self.mul(a, -c))


def twiddle(g, z, e, n):
    """W_n^e z: nothing, an exact rotation or negation, or c z - i s z."""
    e %= n
    if e == 0:
        return z
    if 4 * e % n == 0:
        q = 4 * e // n
        if q == 2:
            return g.neg(z)
        return g.rot(z, -1 if q == 1 else 1)
    c, s = cs(e, n)
    return g.add(g.mul(z, c), g.imul(z, -s))


def dft2(g, x):
    return [g.add(x[0], x[1]), g.sub(x[0], x[1])]


def dft3(g, x):
    u, v = g.add(x[1], x[2]), g.sub(x[1], x[2])
    a = g.sub(x[0], g.mul(u, 0.5))
    b = g.imul(v, -cs(1, 3)[1])
    return [g.add(x[0], u), g.add(a, b), g.sub(a, b)]


def dft4(g, x, form="direct"):
    return radix4(form, x, {"add": g.add, "sub": g.sub, "turn": lambda a: g.rot(a, -1)})


# Pair leaders of the symmetric forms: powers of a generator of the nonzero
# residues, so that the pairs {g^j, p - g^j} are taken in that order.
LEADERS = {5: (1, 3), 7: (1, 5, 4), 11: (1, 6, 3, 7, 9), 13: (1, 2, 4, 8, 3, 6)}


def odd_parts(g, x, real_sines=False):
    """The sums, cosine parts and sine parts (-i B_k, or B_k itself with
    real_sines) of the symmetric evaluation of an odd prime length: terms in
    leader order, output 0 nested from the last pair inwards to x_0, x_0
    added last to a cosine part (first for the second of length 5 and the
    second and third of length 7, whose second sine part nests its last two
    terms)."""
    p = len(x)
    lead = LEADERS[p]
    u = [g.add(x[e], x[p - e]) for e in lead]
    v = [g.sub(x[e], x[p - e]) for e in lead]
    x0 = x[0]
    for uj in reversed(u):
        x0 = g.add(uj, x0)
    A, B = [], []
    for k in range(1, len(lead) + 1):
        cos_terms = [g.cmul(u[j], cs(e * k, p)[0]) for j, e in enumerate(lead)]
        sin_terms = [g.cmul(v[j], cs(e * k, p)[1]) if real_sines else (1, g.imul(v[j], -cs(e * k, p)[1]))
                     for j, e in enumerate(lead)]
        if (p, k) in ((5, 2), (7, 2), (7, 3)):
            A.append(g.total([(1, x[0])] + cos_terms))
        else:
            # A leading negative cosine is held negative.
            first = (1, g.mul(u[0], cs(lead[0] * k, p)[0]))
            A.append(g.add(g.total([first] + cos_terms[1:]), x[0]))
        if (p, k) == (7, 2):
            # s2 Q1 + (s3 Q2 + s1 Q3)
            inner = g.total(sin_terms[1:])
            B.append(g.add(sin_terms[0][1], inner))
        else:
            B.append(g.total(sin_terms))
    return x0, A, B


def join(g, x0, A, B):
    """Output 0, then A_k + B_k at k and A_k - B_k at p - k."""
    p = 2 * len(A) + 1
    out = [x0] + [None] * (p - 1)
    for k in range(1, len(A) + 1):
        out[k], out[p - k] = g.add(A[k - 1], B[k - 1]), g.sub(A[k - 1], B[k - 1])
    return out


def odd(g, x):
    return join(g, *odd_parts(g, x))


RHO5 = 0.5590169943749475


def quarter5_parts(g, x, real_sines=False):
    """Output 0, the cosine parts A_1, A_2 and the sine parts: -i B_k, or
    with real_sines B_k itself, a sum of real products."""
    u1, u2 = g.add(x[1], x[4]), g.add(x[2], x[3])
    v1, v2 = g.sub(x[1], x[4]), g.sub(x[2], x[3])
    s = g.add(u1, u2)
    t = g.sub(x[0], g.mul(s, 0.25))
    d = g.mul(g.sub(u1, u2), RHO5)
    s1, s2 = cs(1, 5)[1], cs(2, 5)[1]
    if real_sines:
        b1 = g.add(g.mul(v1, s1), g.mul(v2, s2))
        b2 = g.sub(g.mul(v1, s2), g.mul(v2, s1))
    else:
        b1 = g.add(g.imul(v1, -s1), g.imul(v2, -s2))
        b2 = g.sub(g.imul(v1, -s2), g.imul(v2, -s1))
    return g.add(x[0], s), [g.add(t, d), g.sub(t, d)], [b1, b2]


def _five_pairs(g, first, a, b, c, d):
    """The five pairs of two quarter-split 5-point transforms, first the
    pair of their outputs 0, then (a - d, b + c) at m = 1, 2 and the
    mirrors (a + d, c - b) at m = 2, 1, m indexing the parts a, b, c, d
    from 1."""
    pairs = [first]
    for m in (1, 2):
        pairs.append((g.sub(a[m - 1], d[m - 1]), g.add(b[m - 1], c[m - 1])))
    for m in (2, 1):
        pairs.append((g.add(a[m - 1], d[m - 1]), g.sub(c[m - 1], b[m - 1])))
    return pairs


def quarter5(g, x):
    return join(g, *quarter5_parts(g, x))


def dft25(reps):
    """5 x 5 with the twiddles of each pair of frequencies shared: reps[q-1]
    is the frequency of the pair {q, 5 - q} whose column values are turned
    by W_25^(c r) as a pair rotation of their cosine and sine parts; the
    other frequency of the pair follows from the same products."""
    def run(g, x):
        cols = [quarter5_parts(g, [x[c + 5 * j] for j in range(5)], True) for c in range(5)]
        X = [None] * 25
        for m, val in enumerate(quarter5(g, [col[0] for col in cols])):
            X[5 * m] = val
        for q, r in zip((1, 2), reps):
            sigma = 1 if r == q else -1  # column output r is A - i (sigma B)
            P, R = [], []
            for c, col in enumerate(cols):
                a, b = col[1][q - 1], col[2][q - 1]
                if c == 0:
                    P.append(a)
                    R.append(b if sigma > 0 else None)
                    continue
                cc, ss = cs(c * r, 25)
                if sigma > 0:
                    P.append(g.sub(g.mul(a, cc), g.mul(b, ss)))
                    R.append(g.add(g.mul(a, ss), g.mul(b, cc)))
                else:
                    P.append(g.add(g.mul(a, cc), g.mul(b, ss)))
                    R.append(g.sub(g.mul(a, ss), g.mul(b, cc)))
            if R[0] is None:
                # The untwiddled column 0 enters with -B: negate once, exactly.
                R[0] = g.neg(cols[0][2][q - 1])
            CP0, CP, SP = quarter5_parts(g, P, True)
            CR0, CR, SR = quarter5_parts(g, R, True)
            # E - i F at X[r + 5 m], E + i F at X[25 - r - 5 m]; parts 3 and 4
            # are the mirrors of 2 and 1 with the sine parts negated.
            EF = _five_pairs(g, (CP0, CR0), CP, SP, CR, SR)
            for m, (e, f) in enumerate(EF):
                rf = g.rot(f, -1)
                X[(r + 5 * m) % 25], X[(25 - r - 5 * m) % 25] = g.add(e, rf), g.sub(e, rf)
        return X
    return run


def dft8(g, x):
    """2 x 4, first stage DFT-2, twiddles by two products each."""
    c = cs(1, 8)[0]
    ops = {"add": g.add, "sub": g.sub, "turn": lambda q: g.rot(q, -1), "even": lambda *p: dft4(g, p),
           "odd": lambda *q: dft4(g, q), "eighth": lambda q: g.add(g.mul(q, c), g.imul(q, -c)),
           "eighth3": lambda q: g.sub(g.imul(q, -c), g.mul(q, c))}
    return radix8("direct", x, ops)


def dft16(g, z):
    """2 x 8: the even half 2 x 4, the odd half in cosine-sine form."""
    c, c8, s8 = cs(1, 8)[0], cs(1, 16)[0], cs(1, 16)[1]
    ops = {"add": g.add, "sub": g.sub, "turn": lambda a: g.rot(a, -1), "nturn": lambda a: g.rot(a, 1),
           "even": lambda *p: dft4(g, p, "direct_even_first")}
    for kind, k in (("half", c), ("nhalf", -c), ("c16", c8), ("s16", s8), ("nc16", -c8), ("ns16", -s8)):
        ops[kind] = lambda a, k=k: g.mul(a, k)
    return radix16_halves("direct", z, ops)


def dft9(reps):
    """The 3 x 3 split whose output class rho is evaluated at reps[rho]."""
    def run(g, y):
        o = [dft3(g, [y[m], y[m + 3], y[m + 6]]) for m in range(3)]
        X = [None] * 9
        for rho in range(3):
            r = reps[rho]
            col = [o[0][rho]] + [twiddle(g, o[m][rho], m * r, 9) for m in (1, 2)]
            for mu, val in enumerate(dft3(g, col)):
                X[(r + 3 * mu) % 9] = val
        return X
    return run


def _sine_sums(g, c, t):
    """The convolution's odd part over the four groups modulo 13: the sums
    and differences of the groups' c and t values that its products take."""
    c0m1, t2m3, t1m0, c3m2 = g.sub(c[0], c[1]), g.sub(t[2], t[3]), g.sub(t[1], t[0]), g.sub(c[3], c[2])
    return g.add(c0m1, t2m3), g.sub(t1m0, c3m2), g.sub(c0m1, t2m3), g.add(t1m0, c3m2)


def _sine_terms(g, a1, a2, g1, g2, g3, g4, sg):
    """The odd part's terms after its products g1 .. g4 (sg = sin(pi/3)):
    g1 + g3 and the five that the outputs combine."""
    g13m, g24, g13 = g.sub(g1, g3), g.add(g2, g4), g.add(g1, g3)
    b1 = g.sub(g.mul(g13m, sg), g.mul(g24, 0.5))
    b2 = g.sub(a1, g.mul(g13, 0.5))
    b3 = g.mul(g.sub(g4, g2), sg)
    b4 = g.sub(g.mul(g13m, -0.4330127018922193), g.mul(g24, 0.7499999999999999))
    b5 = g.add(g.mul(b1, 0.5), a2)
    return g13, b1, b2, b3, b4, b5


def conv13(g, x):
    """The convolution form over the multiplicative group modulo 13."""
    sg = cs(1, 6)[1]
    groups = ((1, 3, 9), (12, 10, 4), (5, 2, 6), (8, 11, 7))
    s, c, t = [], [], []
    for e0, e1, e2 in groups:
        w = g.add(x[e1], x[e2])
        s.append(g.add(x[e0], w))
        c.append(g.sub(x[e0], g.mul(w, 0.5)))
        t.append(g.mul(g.sub(x[e1], x[e2]), sg))
    s01, s23 = g.add(s[0], s[1]), g.add(s[2], s[3])
    E = g.add(s01, s23)
    X = [g.add(x[0], E)] + [None] * 12
    z = g.sub(x[0], g.mul(E, 0.08333333333333333))
    u = g.mul(g.sub(s01, s23), 0.3004626062886657)
    c01, c23, t01, t23 = g.add(c[0], c[1]), g.add(c[2], c[3]), g.add(t[0], t[1]), g.add(t[2], t[3])
    P, Q = g.add(c01, c23), g.add(t01, t23)
    r1 = g.add(g.mul(P, 0.15180597207438773), g.mul(Q, 0.5814344829416822))
    r2 = g.sub(g.mul(P, 0.5035370328637666), g.mul(Q, 0.13146782826261083))
    P_, Q_ = g.sub(c01, c23), g.sub(t23, t01)
    w1 = g.add(g.mul(P_, 0.5165207806234897), g.mul(Q_, 0.30711137115908277))
    w2 = g.sub(g.mul(P_, 0.26596624921483725), g.mul(Q_, 0.4473201176025111))
    y1, y2 = g.sub(z, g.mul(r1, 0.5)), g.sub(u, g.mul(w1, 0.5))
    zr, wu, y12p, y2mw, y2pw, y12m = g.add(z, r1), g.add(w1, u), g.add(y1, r2), g.sub(y2, w2), g.add(y2, w2), \
        g.sub(y1, r2)
    A = {1: g.add(zr, wu), 5: g.sub(zr, wu), 2: g.sub(y12p, y2mw), 3: g.add(y12p, y2mw), 4: g.add(y12m, y2pw),
         6: g.sub(y12m, y2pw)}
    d01, d32 = g.sub(s[0], s[1]), g.sub(s[3], s[2])
    a1 = g.add(g.mul(d01, -0.1741386011521359), g.mul(d32, 0.5751407294740031))
    a2 = g.add(g.mul(d01, 0.5751407294740031), g.mul(d32, 0.1741386011521359))
    m1, m2, m3, m4 = _sine_sums(g, c, t)
    g1 = g.add(g.mul(m1, -0.31378278210316923), g.mul(m2, 0.5124953431658732))
    g2 = g.add(g.mul(m1, 0.5124953431658732), g.mul(m2, 0.31378278210316923))
    g3 = g.add(g.mul(m3, 0.02319821121153658), g.mul(m4, 0.6004772719326652))
    g4 = g.add(g.mul(m3, -0.6004772719326652), g.mul(m4, 0.02319821121153658))
    g13, b1, b2, b3, b4, b5 = _sine_terms(g, a1, a2, g1, g2, g3, g4, sg)
    for k, sign, im in ((1, 1, g.add(a1, g13)), (2, 1, g.sub(b1, a2)), (3, 1, g.add(b2, b3)),
                        (4, -1, g.sub(b2, b3)), (5, -1, g.add(b5, b4)), (6, 1, g.sub(b4, b5))):
        r = g.rot(im, sign)
        X[k], X[13 - k] = g.add(A[k], r), g.sub(A[k], r)
    return X


def _inverse(a, m):
    return next(i for i in range(m) if a * i % m == 1)


def pfa(a, b, first, second):
    """Prime-factor split n = a b, first stage DFT-a; second may be a list of
    one sub-transform per first-stage output."""
    def run(g, x):
        n = a * b
        Y = [first(g, [x[(b * j1 + a * j2) % n] for j1 in range(a)]) for j2 in range(b)]
        X = [None] * n
        ea, eb = b * _inverse(b, a), a * _inverse(a, b)
        for k1 in range(a):
            f = second[k1] if isinstance(second, list) else second
            for k2, val in enumerate(f(g, [Y[j2][k1] for j2 in range(b)])):
                X[(ea * k1 + eb * k2) % n] = val
        return X
    return run


def ct(a, b, first, second):
    """Cooley-Tukey split n = a b, first stage DFT-a over stride b."""
    def run(g, x):
        n = a * b
        Y = [first(g, [x[j2 + b * j1] for j1 in range(a)]) for j2 in range(b)]
        X = [None] * n
        for k1 in range(a):
            col = [twiddle(g, Y[j2][k1], j2 * k1, n) for j2 in range(b)]
            for k2, val in enumerate(second(g, col)):
                X[k1 + a * k2] = val
        return X
    return run



def pair_rotation(g, S, T, e, n):
    """(cos S - sin T, sin S + cos T) at the angle 2 pi e / n; two products
    where cos and sin are equal."""
    c, s = cs(e, n)
    if c == s:
        cS, cT = g.mul(S, c), g.mul(T, c)
        return g.sub(cS, cT), g.add(cS, cT)
    return g.sub(g.mul(S, c), g.mul(T, s)), g.add(g.mul(S, s), g.mul(T, c))


def pair_group(g, a, b, r, n):
    """Sixteen inputs a[m] = x[8m' + r], b[m] = x[n - 8m' - r] (m' the stride
    n / 8): G_r[k] and H_r[k], k = 0..7, the group's contribution to X[k]
    and i times the difference of its two twiddled 8-point transforms."""
    c = cs(1, 8)[0]
    e = [g.add(a[m], b[m]) for m in range(8)]
    f = [g.rot(g.sub(a[m], b[m]), 1) for m in range(8)]
    E, E_ = [g.add(e[m], e[m + 4]) for m in range(4)], [g.sub(e[m], e[m + 4]) for m in range(4)]
    F, F_ = [g.add(f[m], f[m + 4]) for m in range(4)], [g.sub(f[m], f[m + 4]) for m in range(4)]
    S, T = [None] * 8, [None] * 8
    e02, e13, f02, f13 = g.add(E[0], E[2]), g.add(E[1], E[3]), g.add(F[0], F[2]), g.add(F[1], F[3])
    S[0], S[4], T[0], T[4] = g.add(e02, e13), g.sub(e02, e13), g.add(f02, f13), g.sub(f02, f13)
    e02, e13, f02, f13 = g.sub(E[0], E[2]), g.sub(E[1], E[3]), g.sub(F[0], F[2]), g.sub(F[1], F[3])
    S[2], S[6], T[2], T[6] = g.sub(e02, f13), g.add(e02, f13), g.add(f02, e13), g.sub(f02, e13)
    cE1, cF1, mcE3, cF3 = g.mul(E_[1], c), g.mul(F_[1], c), g.mul(E_[3], -c), g.mul(F_[3], c)
    R1, I1, R3, I3 = g.sub(cE1, cF1), g.add(cE1, cF1), g.sub(mcE3, cF3), g.add(mcE3, cF3)
    A1, B1, A2, B2 = g.sub(E_[0], F_[2]), g.add(F_[0], E_[2]), g.add(E_[0], F_[2]), g.sub(F_[0], E_[2])
    R13, I13m, I13, R13m = g.add(R1, R3), g.sub(I1, I3), g.add(I1, I3), g.sub(R1, R3)
    S[1], T[1], S[5], T[5] = g.add(A1, R13), g.add(B1, I13m), g.sub(A1, R13), g.sub(B1, I13m)
    S[7], T[7], S[3], T[3] = g.add(A2, I13), g.sub(B2, R13m), g.sub(A2, I13), g.add(B2, R13m)
    G, H = [S[0]], [T[0]]
    for k in range(1, 8):
        gk, hk = pair_rotation(g, S[k], T[k], r * k, n)
        G.append(gk)
        H.append(hk)
    return G, H


def dft64(g, x):
    """A DFT-16 over every fourth input and three pair groups, no complex
    twiddle product."""
    c = cs(1, 8)[0]
    U = dft16(g, [x[4 * m] for m in range(16)])
    GH = {r: pair_group(g, [x[8 * m + r] for m in range(8)], [x[64 - 8 * m - r] for m in range(8)], r, 64)
          for r in (1, 2, 3)}
    X = [None] * 64
    for k in range(8):
        (G1, H1), (G2, H2), (G3, H3) = [(GH[r][0][k], GH[r][1][k]) for r in (1, 2, 3)]
        Z = [g.add(U[k], G2), g.sub(U[k + 8], H2), g.sub(U[k], G2), g.add(U[k + 8], H2)]
        p, q = g.mul(g.sub(G1, G3), c), g.mul(g.add(H1, H3), c)
        O = [(1, g.add(G1, G3)), (1, g.sub(p, q)), (1, g.sub(H3, H1)), (-1, g.add(p, q))]
        for t in range(4):
            sign, o = O[t]
            X[k + 8 * t] = g.add(Z[t], o) if sign > 0 else g.sub(Z[t], o)
            X[k + 8 * t + 32] = g.sub(Z[t], o) if sign > 0 else g.add(Z[t], o)
    return X


def dft128(g, x):
    """The length-64 evaluation over the even inputs and four pair groups
    over the odd ones, joined in one addition and subtraction per pair."""
    c, c8, s8 = cs(1, 8)[0], cs(1, 16)[0], cs(1, 16)[1]
    Ev = dft64(g, [x[2 * j] for j in range(64)])
    GH = {r: pair_group(g, [x[16 * m + r] for m in range(8)], [x[128 - 16 * m - r] for m in range(8)], r, 128)
          for r in (1, 3, 5, 7)}
    X = [None] * 128
    for k in range(8):
        (G1, H1), (G3, H3), (G5, H5), (G7, H7) = [(GH[r][0][k], GH[r][1][k]) for r in (1, 3, 5, 7)]
        KG, KH, LG, LH = g.add(G1, G7), g.sub(H1, H7), g.sub(G1, G7), g.add(H1, H7)
        MG, MH, NG, NH = g.add(G3, G5), g.sub(H3, H5), g.sub(G3, G5), g.add(H3, H5)
        p, q = g.mul(g.sub(KG, MG), c), g.mul(g.add(KH, MH), c)
        od = {0: (1, g.add(KG, MG)), 16: (1, g.sub(p, q)), 32: (1, g.sub(MH, KH)), 48: (-1, g.add(p, q))}
        P1, P2, Q1, Q2 = g.sub(LG, NH), g.sub(LH, NG), g.add(LG, NH), g.add(LH, NG)
        a, b = g.sub(g.mul(P1, c8), g.mul(P2, s8)), g.add(g.mul(P1, s8), g.mul(P2, c8))
        od[8], od[40] = (1, a), (-1, b)
        a, b = g.sub(g.mul(Q1, s8), g.mul(Q2, c8)), g.add(g.mul(Q1, c8), g.mul(Q2, s8))
        od[24], od[56] = (1, a), (-1, b)
        for t in range(8):
            sign, o = od[8 * t]
            ev = Ev[k + 8 * t]
            X[k + 8 * t] = g.add(ev, o) if sign > 0 else g.sub(ev, o)
            X[k + 8 * t + 64] = g.sub(ev, o) if sign > 0 else g.add(ev, o)
    return X


def dft32(g, x):
    """4 x 8, first stage DFT-4, the twiddles of the rows j and 8 - j taken
    as a pair through their sums and i times their differences."""
    c8 = cs(1, 8)[0]
    z = {0: dft4(g, [x[8 * m] for m in range(4)])}
    # Row 4: W_8 and W_8^3 on the two odd differences, shared by k1 = 1, 3.
    s0, s1 = g.add(x[4], x[20]), g.add(x[12], x[28])
    wa, wb = twiddle(g, g.sub(x[4], x[20]), 1, 8), twiddle(g, g.sub(x[12], x[28]), 3, 8)
    z[4] = [g.add(s0, s1), g.add(wa, wb), g.rot(g.sub(s0, s1), -1), g.rot(g.sub(wa, wb), -1)]
    # Rows j and 8 - j: P + Q and i (P - Q), Q the DFT-4 of row 8 - j taken
    # from x[32 - j], which is W_4^k1 times its row's output k1.
    pair = {}
    for j in (1, 2, 3):
        u = [x[j + 8 * m] for m in range(4)]
        y = [x[(32 - j + 8 * m) % 32] for m in range(4)]
        sums = dft4(g, [g.add(u[m], y[m]) for m in range(4)])
        difs = dft4(g, [g.rot(g.sub(u[m], y[m]), 1) for m in range(4)])
        pair[j] = (sums, difs)
    X = [None] * 32
    for k1 in range(4):
        S, D = {}, {}
        for j in (1, 2, 3):
            a, b = pair[j][0][k1], pair[j][1][k1]
            if k1 == 0:
                S[j], D[j] = a, b
                continue
            c, s = cs(j * k1, 32)
            if c == s:
                ca, cb = g.mul(a, c), g.mul(b, c)
                S[j], D[j] = g.sub(ca, cb), g.add(ca, cb)
            else:
                S[j], D[j] = g.sub(g.mul(a, c), g.mul(b, s)), g.add(g.mul(a, s), g.mul(b, c))
        # The DFT-8 over z_0 .. z_7 from z_0, z_4 and the partners' S and D.
        e0, e1 = g.add(z[0][k1], z[4][k1]), g.sub(z[0][k1], z[4][k1])
        p, q = g.mul(g.sub(S[1], S[3]), c8), g.mul(g.add(D[1], D[3]), c8)
        a, b = g.add(e0, S[2]), g.add(S[1], S[3])
        X[k1], X[k1 + 16] = g.add(a, b), g.sub(a, b)
        a, b = g.sub(e0, S[2]), g.sub(D[3], D[1])
        X[k1 + 8], X[k1 + 24] = g.add(a, b), g.sub(a, b)
        a, b = g.sub(e1, D[2]), g.sub(p, q)
        X[k1 + 4], X[k1 + 20] = g.add(a, b), g.sub(a, b)
        a, b = g.add(e1, D[2]), g.add(p, q)
        X[k1 + 12], X[k1 + 28] = g.sub(a, b), g.add(a, b)
    return X


def dft4_parts(g, A, B):
    """The DFT-4 of z_m = A_m - i B_m as the parts (A, B) of its outputs
    (also the DFT-4 over cosine and sine parts of length 52): its rotations
    exchange the parts with a change of sign."""
    return radix4_parts("parts_direct", A, B, {"add": g.add, "sub": g.sub})


def _dft3_parts(g, A, B):
    """The DFT-3 of z_m = A_m - i B_m as parts."""
    h = cs(1, 3)[1]
    ua, ub = g.add(A[1], A[2]), g.add(B[1], B[2])
    ra, rb = g.sub(A[0], g.mul(ua, 0.5)), g.sub(B[0], g.mul(ub, 0.5))
    da, db = g.mul(g.sub(A[1], A[2]), h), g.mul(g.sub(B[1], B[2]), h)
    return [(g.add(A[0], ua), g.add(B[0], ub)), (g.sub(ra, db), g.add(rb, da)), (g.add(ra, db), g.sub(rb, da))]


def _split36(g, x):
    """3 x 12 by decimation in frequency: the sums, and the cosine and sine
    parts A_j, B_j of the twiddled branches, W^j (R_j - i V_j) = A_j - i B_j."""
    h = cs(1, 3)[1]
    sig, R, V = [], [], []
    for j in range(12):
        u = g.add(x[j + 12], x[j + 24])
        sig.append(g.add(x[j], u))
        R.append(g.sub(x[j], g.mul(u, 0.5)))
        V.append(g.mul(g.sub(x[j + 12], x[j + 24]), h))
    A, B = [R[0]], [V[0]]
    for j in range(1, 12):
        if j == 9:
            A.append(g.neg(V[9]))
            B.append(R[9])
            continue
        c, s = cs(j, 36)
        A.append(g.sub(g.mul(R[j], c), g.mul(V[j], s)))
        B.append(g.add(g.mul(R[j], s), g.mul(V[j], c)))
    return sig, A, B


def dft36(g, x):
    """3 x 12 in cosine-sine form: every value before the output pairs has
    real coefficients, and the factor -i enters only when a pair is joined."""
    h = cs(1, 3)[1]
    sig, A, B = _split36(g, x)
    X = [None] * 36

    def pair(k, C, S):
        r = g.rot(S, -1)
        X[k], X[(36 - k) % 36] = g.add(C, r), g.sub(C, r)

    # X[3m]: the DFT-12 of the sums, 3 x 4 prime-factor, DFT-3 first; its
    # DFT-3s keep their outputs 1 and 2 as the parts r -/+ i t.
    o, r, t = [], [], []
    for j2 in range(4):
        a, b, c = (sig[(4 * j1 + 3 * j2) % 12] for j1 in range(3))
        u = g.add(b, c)
        o.append(g.add(a, u))
        r.append(g.sub(a, g.mul(u, 0.5)))
        t.append(g.mul(g.sub(b, c), h))
    m_of = lambda k1, k2: (4 * k1 + 9 * k2) % 12  # m = k1 mod 3, m = k2 mod 4
    e02, e13 = g.add(o[0], o[2]), g.add(o[1], o[3])
    X[0], X[18] = g.add(e02, e13), g.sub(e02, e13)
    pair(3 * m_of(0, 1), g.sub(o[0], o[2]), g.sub(o[1], o[3]))
    for k2, C, S in ((0, g.add(g.add(r[0], r[2]), g.add(r[1], r[3])), g.add(g.add(t[0], t[2]), g.add(t[1], t[3]))),
                     (2, g.sub(g.add(r[0], r[2]), g.add(r[1], r[3])), g.sub(g.add(t[0], t[2]), g.add(t[1], t[3]))),
                     (1, g.sub(g.sub(r[0], r[2]), g.sub(t[1], t[3])), g.add(g.sub(r[1], r[3]), g.sub(t[0], t[2]))),
                     (3, g.add(g.sub(r[0], r[2]), g.sub(t[1], t[3])), g.sub(g.sub(t[0], t[2]), g.sub(r[1], r[3])))):
        pair(3 * m_of(1, k2), C, S)
    # X[1 + 3m] and X[35 - 3m]: the DFT-12 of A_j - i B_j in parts, 4 x 3
    # prime-factor, DFT-4 first.
    Y = [dft4_parts(g, [A[(3 * j1 + 4 * j2) % 12] for j1 in range(4)], [B[(3 * j1 + 4 * j2) % 12] for j1 in range(4)])
         for j2 in range(3)]
    for k1 in range(4):
        for k2, (P, Q) in enumerate(_dft3_parts(g, [Y[j2][k1][0] for j2 in range(3)],
                                                [Y[j2][k1][1] for j2 in range(3)])):
            pair(1 + 3 * ((9 * k1 + 4 * k2) % 12), P, Q)
    return X


def _groups13(g, y):
    """The 3-point stage inside each coset of {1, 3, 9} modulo 13: the sums
    s, the cosine residues c and the sine differences t of the four groups."""
    sg = cs(1, 6)[1]
    s, c, t = [], [], []
    for e0, e1, e2 in ((1, 3, 9), (12, 10, 4), (5, 2, 6), (8, 11, 7)):
        w = g.add(y[e1], y[e2])
        s.append(g.add(y[e0], w))
        c.append(g.sub(y[e0], g.mul(w, 0.5)))
        t.append(g.mul(g.sub(y[e1], y[e2]), sg))
    return s, c, t


def conv13_parts26(g, y):
    """The 13-point convolution form of length 26, stopped before its final
    combination: output 0, the cosine parts A_1..6 and the sine parts
    S_1..6 (output k = A_k - i S_k, output 13 - k = A_k + i S_k)."""
    sg = cs(1, 6)[1]
    s, c, t = _groups13(g, y)
    s1p, s1m, c1p, c1m, t1p, t1m = g.add(s[0], s[1]), g.sub(s[0], s[1]), g.add(c[0], c[1]), g.sub(c[0], c[1]), \
        g.add(t[0], t[1]), g.sub(t[0], t[1])
    s2p, s2m, c2p, c2m, t2p, t2m = g.add(s[3], s[2]), g.sub(s[3], s[2]), g.add(c[3], c[2]), g.sub(c[3], c[2]), \
        g.add(t[3], t[2]), g.sub(t[3], t[2])
    tau = g.add(s1p, s2p)
    out0 = g.add(y[0], tau)
    delta = g.sub(y[0], g.mul(tau, 0.08333333333333333))
    E = g.mul(g.sub(s1p, s2p), -0.3004626062886657)
    cm, tm, cp, tp = g.sub(c1p, c2p), g.sub(t2p, t1p), g.add(c1p, c2p), g.add(t1p, t2p)
    F = g.add(g.mul(cm, 0.5242266395265821), g.mul(tm, -0.29376443202296976))
    J = g.sub(g.mul(cm, -0.25440746086019866), g.mul(tm, 0.4539935871705676))
    H = g.add(g.mul(cp, 0.42763404682657274), g.mul(tp, -0.42218506973345193))
    K = g.sub(g.mul(cp, -0.3656229954876741), g.mul(tp, 0.3703419480749562))
    U, V, U_, V_ = g.add(delta, H), g.sub(delta, g.mul(H, 0.5)), g.add(E, F), g.sub(E, g.mul(F, 0.5))
    VmK, VpK, VpJ, VmJ = g.sub(V, K), g.add(V, K), g.add(V_, J), g.sub(V_, J)
    A = [g.sub(VmK, VpJ), g.add(U, U_), g.sub(U, U_), g.sub(VpK, VmJ), g.add(VmK, VpJ), g.add(VpK, VmJ)]
    L = g.sub(g.mul(s1m, -0.1741386011521359), g.mul(s2m, -0.5751407294740031))
    M = g.add(g.mul(s1m, -0.5751407294740031), g.mul(s2m, -0.1741386011521359))
    p, q, r, w = g.sub(c1m, t2m), g.add(c2m, t1m), g.add(c1m, t2m), g.sub(c2m, t1m)
    N1 = g.add(g.mul(p, 0.28694259545128514), g.mul(q, -0.5279915321544382))
    N2 = g.sub(g.mul(p, -0.5279915321544382), g.mul(q, 0.28694259545128514))
    N3 = g.add(g.mul(r, 0.5316276774946329), g.mul(w, 0.28014839573478495))
    N4 = g.sub(g.mul(r, 0.28014839573478495), g.mul(w, 0.5316276774946329))
    V1, V2, V3, V4 = g.add(N2, N4), g.sub(N2, N4), g.add(N1, N3), g.sub(N3, N1)
    Z1 = g.sub(M, g.mul(V1, 0.5))
    Z2 = g.sub(g.mul(V2, sg), g.mul(V3, 0.5))
    Z3 = g.sub(g.mul(V2, -0.4330127018922193), g.mul(V3, 0.7499999999999999))
    Z4 = g.add(L, g.mul(Z2, 0.5))
    hv4 = g.mul(V4, sg)
    S = [g.sub(Z3, Z4), g.neg(g.add(M, V1)), g.neg(g.add(Z4, Z3)), g.sub(L, Z2), g.sub(hv4, Z1),
         g.neg(g.add(Z1, hv4))]
    return out0, A, S


def conv13_parts52(g, y):
    """The 13-point convolution form of length 52, stopped before its final
    combination, as conv13_parts26 with constants and groupings of its own."""
    sg = cs(1, 6)[1]
    s, c, t = _groups13(g, y)
    s01, s23 = g.add(s[0], s[1]), g.add(s[2], s[3])
    e = g.add(s01, s23)
    out0 = g.add(y[0], e)
    z = g.sub(y[0], g.mul(e, 0.08333333333333333))
    u = g.mul(g.sub(s01, s23), 0.3004626062886657)
    c01, c23, t01, t23 = g.add(c[0], c[1]), g.add(c[2], c[3]), g.add(t[0], t[1]), g.add(t[2], t[3])
    P, Q, P_, Q_ = g.add(c01, c23), g.add(t01, t23), g.sub(c01, c23), g.sub(t23, t01)
    r1 = g.sub(g.mul(P, -0.5794400189009605), g.mul(Q, 0.15924941320823022))
    r2 = g.add(g.mul(P, -0.13791403737609248), g.mul(Q, 0.5018097763375671))
    w1 = g.sub(g.mul(P_, 0.007705858903092427), g.mul(Q_, 0.6008758031820525))
    w2 = g.sub(g.mul(P_, -0.5203737100750359), g.mul(Q_, 0.00667346956805653))
    y1, y2 = g.sub(z, g.mul(r1, 0.5)), g.sub(u, g.mul(w1, 0.5))
    y1p, y1m, y2m, y2p, zr, wu = g.add(y1, r2), g.sub(y1, r2), g.sub(y2, w2), g.add(y2, w2), g.add(z, r1), \
        g.add(w1, u)
    A = [g.add(y1p, y2m), g.sub(y1m, y2p), g.add(y1m, y2p), g.add(zr, wu), g.sub(y1p, y2m), g.sub(zr, wu)]
    d01, d32 = g.sub(s[0], s[1]), g.sub(s[3], s[2])
    a1 = g.sub(g.mul(d01, 0.1741386011521359), g.mul(d32, 0.5751407294740031))
    a2 = g.sub(g.mul(d01, -0.5751407294740031), g.mul(d32, 0.1741386011521359))
    m1, m2, m3, m4 = _sine_sums(g, c, t)
    g1 = g.sub(g.mul(m1, -0.6007253775544543), g.mul(m2, 0.015496188988565052))
    g2 = g.add(g.mul(m1, -0.015496188988565052), g.mul(m2, 0.6007253775544543))
    g3 = g.add(g.mul(m3, -0.5084294662830963), g.mul(m4, 0.3203288761978803))
    g4 = g.sub(g.mul(m3, -0.3203288761978803), g.mul(m4, 0.5084294662830963))
    g13, b1, b2, b3, b4, b5 = _sine_terms(g, a1, a2, g1, g2, g3, g4, sg)
    S = [g.add(b2, b3), g.sub(b4, b5), g.sub(b2, b3), g.neg(g.add(a1, g13)), g.sub(b1, a2), g.neg(g.add(b5, b4))]
    return out0, A, S


def pfa13_parts(b, parts, second):
    """Prime-factor 13 x b whose DFT-13s stop before their final combination:
    second(g, A, S) is the DFT-b over the groups' cosine and sine parts,
    giving the parts (R, I) of its outputs, each joined last as R -/+ i I;
    output 0 of the groups goes through an ordinary DFT-b."""
    def run(g, x):
        n = 13 * b
        D, A, S = zip(*[parts(g, [x[(b * j1 + 13 * j2) % n] for j1 in range(13)]) for j2 in range(b)])
        X = [None] * n
        ea, eb = b * _inverse(b, 13), 13 * _inverse(13, b)
        f0 = {2: dft2, 3: dft3, 4: dft4}[b]
        for k2, val in enumerate(f0(g, list(D))):
            X[eb * k2 % n] = val
        for k in range(1, 7):
            for k2, (R, I) in enumerate(second(g, [A[j][k - 1] for j in range(b)], [S[j][k - 1] for j in range(b)])):
                kk = (ea * k + eb * k2) % n
                r = g.rot(I, -1)
                X[kk], X[n - kk] = g.add(R, r), g.sub(R, r)
        return X
    return run


def dft2_parts(g, A, S):
    return [(g.add(A[0], A[1]), g.add(S[0], S[1])), (g.sub(A[0], A[1]), g.sub(S[0], S[1]))]



def conv13_39(g, y):
    """The 13-point convolution form of length 39, complete."""
    sg = cs(1, 6)[1]
    s, c, d = _groups13(g, y)
    S1, S12, S5, S8 = s
    C1, C12, C5, C8 = c
    D1, D12, D5, D8 = d
    s112, s85, c112, c85, d112, d85 = g.add(S1, S12), g.add(S8, S5), g.add(C1, C12), g.add(C8, C5), \
        g.add(D1, D12), g.add(D8, D5)
    E = g.add(s112, s85)
    Y = [g.add(y[0], E)] + [None] * 12
    G1, G2, G3 = g.sub(S1, S12), g.sub(S8, S5), g.sub(s112, s85)
    U0, U2, V0, V2 = g.add(c112, c85), g.sub(c112, c85), g.add(d112, d85), g.sub(d85, d112)
    c1m12, d5m8, d12m1, c8m5 = g.sub(C1, C12), g.sub(D5, D8), g.sub(D12, D1), g.sub(C8, C5)
    H1, H2, L1, L2 = g.add(c1m12, d5m8), g.sub(c1m12, d5m8), g.add(d12m1, c8m5), g.sub(d12m1, c8m5)
    c0 = g.sub(y[0], g.mul(E, 0.08333333333333333))
    m1 = g.add(g.mul(U0, 0.42763404682657274), g.mul(V0, -0.42218506973345193))
    m2 = g.sub(g.mul(U0, -0.3656229954876741), g.mul(V0, 0.3703419480749562))
    m3 = g.add(g.mul(U2, -0.5242266395265821), g.mul(V2, 0.29376443202296976))
    m4 = g.sub(g.mul(U2, 0.25440746086019866), g.mul(V2, -0.4539935871705676))
    m5 = g.mul(G3, 0.3004626062886657)
    m6 = g.sub(g.mul(G1, 0.5751407294740031), g.mul(G2, -0.1741386011521359))
    m7 = g.add(g.mul(G1, -0.1741386011521359), g.mul(G2, 0.5751407294740031))
    m8 = g.sub(g.mul(H1, -0.5279915321544382), g.mul(L2, -0.28694259545128514))
    m9 = g.add(g.mul(H1, -0.28694259545128514), g.mul(L2, -0.5279915321544382))
    m10 = g.add(g.mul(H2, 0.28014839573478495), g.mul(L1, -0.5316276774946329))
    m11 = g.sub(g.mul(H2, -0.5316276774946329), g.mul(L1, 0.28014839573478495))
    a1, a2 = g.add(c0, m1), g.sub(c0, g.mul(m1, 0.5))
    a3, a4 = g.add(a2, m2), g.sub(a2, m2)
    b1, b2 = g.add(m3, m5), g.sub(m5, g.mul(m3, 0.5))
    b3, b4 = g.add(b2, m4), g.sub(b2, m4)
    A = [g.add(a4, b3), g.sub(a1, b1), g.add(a1, b1), g.add(a3, b4), g.sub(a4, b3), g.sub(a3, b4)]
    f1, f2, f3, f4 = g.sub(m9, m11), g.add(m8, m10), g.add(m9, m11), g.sub(m10, m8)
    f5 = g.add(g.mul(f1, sg), g.mul(f2, -0.5))
    f6 = g.sub(g.mul(f1, -0.4330127018922193), g.mul(f2, 0.7499999999999999))
    f7, f8 = g.sub(m7, g.mul(f3, 0.5)), g.add(m7, f3)
    f9, f10 = g.sub(f5, m6), g.add(g.mul(f5, 0.5), m6)
    hf4 = g.mul(f4, sg)
    f11, f12 = g.sub(f7, hf4), g.add(f7, hf4)
    f13, f14 = g.add(f10, f6), g.sub(f6, f10)
    for k, sign, f in ((1, 1, f11), (2, -1, f13), (3, 1, f8), (4, -1, f12), (5, 1, f14), (6, 1, f9)):
        r = g.rot(f, sign)
        Y[k], Y[13 - k] = g.add(A[k - 1], r), g.sub(A[k - 1], r)
    return Y


def dft55(g, x):
    """11 x 5 prime-factor whose 11-point outputs are never formed: the
    quarter-form 5-point steps run over their cosine and sine parts apart."""
    cols = [odd_parts(g, [x[(5 * j1 + 11 * j2) % 55] for j1 in range(11)], True) for j2 in range(5)]
    X = [None] * 55
    for k2, val in enumerate(quarter5(g, [col[0] for col in cols])):
        X[11 * k2 % 55] = val
    for k1 in range(1, 6):
        a0, a, b = quarter5_parts(g, [col[1][k1 - 1] for col in cols], True)
        c0, c, d = quarter5_parts(g, [col[2][k1 - 1] for col in cols], True)
        PQ = _five_pairs(g, (a0, c0), a, b, c, d)
        for k2, (P, Q) in enumerate(PQ):
            k = (45 * k1 + 11 * k2) % 55
            r = g.rot(Q, -1)
            X[k], X[55 - k] = g.add(P, r), g.sub(P, r)
    return X


def dft32_classes(g, x):
    """32 by index classes, written in the sign of the backward kernel (its
    i is rot(-1) here): the multiples of 4 through the 8-point form, the
    classes 2 mod 4, 1 and 7 mod 8, 3 and 5 mod 8 on conjugate pairs, and the
    odd part at k mod 8 = 4..7 from that at 0..3 by the eighth root."""
    c8 = cs(1, 8)[0]
    i_ = lambda v: g.rot(v, -1)
    P0 = dft8(g, [x[4 * m] for m in range(8)])

    def scaled(v, f):
        return v if f == 1.0 else g.mul(v, f)

    def combine(terms):
        """Sum of (factor, value) with factors 0 and 1 free and -1 a
        subtraction."""
        terms = [(f, v) for f, v in terms if f != 0.0]
        acc = scaled(terms[0][1], terms[0][0]) if terms[0][0] != -1.0 else g.neg(terms[0][1])
        for f, v in terms[1:]:
            acc = g.sub(acc, v) if f == -1.0 else g.add(acc, scaled(v, f))
        return acc

    def trig(e):
        e %= 32
        exact = {0: (1.0, 0.0), 8: (0.0, 1.0), 16: (-1.0, 0.0), 24: (0.0, -1.0)}
        return exact[e] if e in exact else cs(e, 32)

    value = {}
    for c in (2, 1, 3):
        p = [g.add(x[c + 8 * m], x[32 - c - 8 * m]) for m in range(4)]
        q = [g.sub(x[c + 8 * m], x[32 - c - 8 * m]) for m in range(4)]
        p02, p13, q02, q13 = g.add(p[0], p[2]), g.add(p[1], p[3]), g.add(q[0], q[2]), g.add(q[1], q[3])
        dp02, dp13, dq02, dq13 = g.sub(p[0], p[2]), g.sub(p[1], p[3]), g.sub(q[0], q[2]), g.sub(q[1], q[3])
        iq02, iq13 = i_(dq02), i_(dq13)
        UV = {1: (g.add(dp02, iq13), g.sub(iq02, dp13)), 3: (g.sub(dp02, iq13), g.add(iq02, dp13))}
        for k in (range(8) if c == 2 else (0, 1, 2, 3, 8, 9, 10, 11)):
            co, si = trig(c * k)
            if k % 4 in (0, 2):
                P, Q = (g.add(p02, p13), g.add(q02, q13)) if k % 4 == 0 else (g.sub(p02, p13), g.sub(q02, q13))
                terms = [(co, P)]
                if si != 0.0:
                    terms.append((1.0, i_(scaled(Q, si)) if si != -1.0 else g.neg(i_(Q))))
                value[c, k] = combine(terms)
            else:
                U, V = UV[k % 4]
                value[c, k] = combine([(co, U), (si, V)])
    O = {}
    for k in (0, 1, 2, 3, 8, 9, 10, 11):
        O[k] = g.add(value[1, k], value[3, k])
    for k in range(4):
        p = g.mul(g.sub(value[1, k], value[3, k]), c8)
        q = g.mul(g.sub(value[1, k + 8], value[3, k + 8]), c8)
        O[k + 4], O[k + 12] = g.add(p, q), g.sub(q, p)
    X = [None] * 32
    for k in range(8):
        E, E_ = g.add(P0[k], value[2, k]), g.sub(P0[k], value[2, k])
        X[k], X[k + 16] = g.add(E, O[k]), g.sub(E, O[k])
        X[k + 8], X[k + 24] = g.add(E_, O[k + 8]), g.sub(E_, O[k + 8])
    return X


def dft54_halves(g, x):
    """3 x 18 with the 18-point transforms split by the parity of their
    outputs: nine sums and nine signed differences of the pairs 9 apart,
    each through the 9-point form with the class representatives 0, 1, 2."""
    run9 = dft9((0, 1, 2))
    Y = [dft3(g, [x[j], x[j + 18], x[j + 36]]) for j in range(18)]
    X = [None] * 54
    for c in range(3):
        B = [twiddle(g, Y[j][c], j * c, 54) for j in range(18)]
        u = [g.add(B[j], B[j + 9]) for j in range(9)]
        w = [g.sub(B[j], B[j + 9]) if j % 2 == 0 else g.sub(B[j + 9], B[j]) for j in range(9)]
        for m, val in enumerate(run9(g, u)):
            X[6 * m + c] = val
        for m, val in enumerate(run9(g, w)):
            X[(27 + 6 * m) % 54 + c] = val
    return X


def odd5_sums30(g, x):
    """The symmetric 5-point form with the associations of the sums' stage of
    length 30: v0 = (P2 + P1) + x0, the cosine parts from x0 outwards."""
    c1, c2 = cs(1, 5)[0], -cs(2, 5)[0]
    s1, s2 = cs(1, 5)[1], cs(2, 5)[1]
    P1, P2, Q1, Q2 = g.add(x[1], x[4]), g.add(x[3], x[2]), g.sub(x[1], x[4]), g.sub(x[3], x[2])
    x0 = g.add(g.add(P2, P1), x[0])
    A = [g.add(g.sub(x[0], g.mul(P2, c2)), g.mul(P1, c1)), g.sub(g.add(x[0], g.mul(P2, c1)), g.mul(P1, c2))]
    B = [g.sub(g.imul(Q1, -s1), g.imul(Q2, -s2)), g.add(g.imul(Q1, -s2), g.imul(Q2, -s1))]
    return join(g, x0, A, B)


def dft36_transforms(g, x):
    """3 x 12 whose three 12-point transforms, of the sums and of the parts
    A and B, run as complex transforms; the branches join A and i B last."""
    sig, A, B = _split36(g, x)
    TS = pfa(3, 4, dft3, dft4)(g, sig)
    TA, TB = pfa(4, 3, dft4, dft3)(g, A), pfa(4, 3, dft4, dft3)(g, B)
    X = [None] * 36
    for k2 in range(12):
        X[3 * k2] = TS[k2]
        r = g.rot(TB[k2], -1)
        X[3 * k2 + 1], X[(3 * k2 - 1) % 36] = g.add(TA[k2], r), g.sub(TA[k2], r)
    return X
