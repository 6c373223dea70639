#!/usr/bin/env python3
"""Generator of the scalar fixed-size power-of-two kernels (4 to 64 points):
the width-1 form of the unrolled kernels, one double per operation.

usage: fixed_scalar_pow2.py <out.h>

Split-radix decimation in frequency, fully unrolled: halves s = y_j +
y_(j+n/2) and d = y_j - y_(j+n/2); quarter turns a_j = d_j + R d_(j+n/4) and
b_j = d_j - R d_(j+n/4) (R is -i forward, +i backward); a_j times w^j and
b_j times w^(3j); then the half transform of s gives the even results and
the quarter transforms of a and b the results 4k+1 and 4k+3.  A rotation
by cos t -/+ i sin t takes its constants from the unrolled kernels' table
(unrolled_pow2.cs), every product rounded before it is added; a constant's
sign is taken up by the addition, so no product by 1, 0 or a negative
constant is made.  Each body reads all its input before its first store.

Before writing, the generator runs every kernel in Python's doubles (the
same rounded operations) against the unrolled generator's 34-digit DFT and
checks that an impulse at 0 gives exactly 1 everywhere; it writes nothing
on a mismatch.
"""

import random
import sys

sys.path.insert(0, __import__("os").path.dirname(__file__))
from codegen_common import ScalarGraph, generated_header, write_generated  # noqa: E402
from unrolled_pow2 import check_run, cs  # noqa: E402

LENGTHS = [4, 8, 16, 32, 64]


def signed_sum(A, g1, p1, g2, p2):
    """g1 p1 + g2 p2 with the signs taken up by the addition."""
    if g1 > 0 and g2 > 0:
        return A.add(p1, p2)
    if g1 > 0:
        return A.sub(p1, p2)
    if g2 > 0:
        return A.sub(p2, p1)
    return A.neg(A.add(p1, p2))


def rotate(A, z, k, n, forward):
    """z times exp(-/+ 2 pi i k / n)."""
    c, s = cs(128 * k // n)
    assert c != 0 and s != 0 and 128 * k % n == 0
    gc, gs = (1 if c > 0 else -1), (1 if s > 0 else -1)
    c, s = abs(c), abs(s)
    cre, cim = A.mul(z[0], c), A.mul(z[1], c)
    sre, sim = (cre, cim) if s == c else (A.mul(z[0], s), A.mul(z[1], s))  # odd multiples of pi/4
    if forward:  # (c re + s im) + i (c im - s re)
        return (signed_sum(A, gc, cre, gs, sim), signed_sum(A, gc, cim, -gs, sre))
    return (signed_sum(A, gc, cre, -gs, sim), signed_sum(A, gc, cim, gs, sre))


def dif(A, y, forward):
    n = len(y)
    if n == 1:
        return y
    if n == 2:
        return [(A.add(y[0][0], y[1][0]), A.add(y[0][1], y[1][1])),
                (A.sub(y[0][0], y[1][0]), A.sub(y[0][1], y[1][1]))]
    h, q = n // 2, n // 4
    s = [(A.add(y[j][0], y[j + h][0]), A.add(y[j][1], y[j + h][1])) for j in range(h)]
    d = [(A.sub(y[j][0], y[j + h][0]), A.sub(y[j][1], y[j + h][1])) for j in range(h)]
    a, b = [], []
    for j in range(q):
        u, e = d[j], d[j + q]
        plus = (A.add(u[0], e[1]), A.sub(u[1], e[0]))   # u - i e
        minus = (A.sub(u[0], e[1]), A.add(u[1], e[0]))  # u + i e
        a.append(plus if forward else minus)
        b.append(minus if forward else plus)
    p = [a[0]] + [rotate(A, a[j], j, n, forward) for j in range(1, q)]
    r = [b[0]] + [rotate(A, b[j], 3 * j, n, forward) for j in range(1, q)]
    out = [None] * n
    for k, v in enumerate(dif(A, s, forward)):
        out[2 * k] = v
    for k, v in enumerate(dif(A, p, forward)):
        out[4 * k + 1] = v
    for k, v in enumerate(dif(A, r, forward)):
        out[4 * k + 3] = v
    return out


# --- length 64: split-radix decimation in time with merged quarters ---
#
# Values carry their sign, (value, +1 or -1), so that a minus sign falling on
# a whole term (a negative cosine, a multiplication by s i, a negated sum) is
# taken up by the addition that uses the term; a value stored to the staging
# half still negated is subtracted from +0.0.

H = cs(16)[0]  # cos(pi/4)


class Signed:
    def __init__(self, A, forward):
        self.A, self.s = A, -1 if forward else 1

    def add(self, x, y):
        (a, sa), (b, sb) = x, y
        if sa == sb:
            return self.A.add(a, b), sa
        return (self.A.sub(a, b), 1) if sa > 0 else (self.A.sub(b, a), 1)

    def sub(self, x, y):
        return self.add(x, (y[0], -y[1]))

    def mul(self, c, x):
        return self.A.mul(x[0], abs(c)), x[1] * (1 if c > 0 else -1)

    def positive(self, x):
        return x[0] if x[1] > 0 else self.A.sub(self.A.const(0.0), x[0])

    # complex values: pairs of signed values
    def cadd(self, x, y):
        return self.add(x[0], y[0]), self.add(x[1], y[1])

    def csub(self, x, y):
        return self.sub(x[0], y[0]), self.sub(x[1], y[1])

    def si(self, x):
        """s i x: forward (b, -a), backward (-b, a)."""
        (a, sa), (b, sb) = x
        return ((b, sb), (a, -sa)) if self.s < 0 else ((b, -sb), (a, sa))

    def si_diff(self, x, y):
        """s i (x - y), each part one subtraction in the orientation that
        needs no negation: forward (x.im - y.im, y.re - x.re)."""
        if self.s < 0:
            return self.sub(x[1], y[1]), self.sub(y[0], x[0])
        return self.sub(y[1], x[1]), self.sub(x[0], y[0])

    def cmul(self, x, t):
        """x times omega^t (t in 64ths of a turn): (c a - s sin b, s sin a + c b)."""
        c, sn = cs(2 * t)
        sn *= self.s
        (a, b) = x
        return (self.add(self.mul(c, a), self.mul(-sn, b)), self.add(self.mul(sn, a), self.mul(c, b)))

    def eighth1(self, x, t):
        """x times omega^8 or omega^24: p = H a, q = H b."""
        p, q = self.mul(H, x[0]), self.mul(H, x[1])
        neg = lambda v: (v[0], -v[1])  # noqa: E731
        if t == 8:
            return (self.add(p, q), self.sub(q, p)) if self.s < 0 else (self.sub(p, q), self.add(p, q))
        return (self.sub(q, p), neg(self.add(p, q))) if self.s < 0 else (neg(self.add(p, q)), self.sub(p, q))

    def eighth(self, d, e, form):
        """S and D of an eighth-turn site from d = Z1_k and e = Z3_k."""
        neg = lambda v: (v[0], -v[1])  # noqa: E731
        if form == "rotate":
            z, zt = self.cadd(d, self.si(e)), self.csub(d, self.si(e))
            p, q, pt, qt = self.mul(H, z[0]), self.mul(H, z[1]), self.mul(H, zt[0]), self.mul(H, zt[1])
            if self.s < 0:
                return (self.add(p, q), self.sub(q, p)), (self.sub(qt, pt), neg(self.add(pt, qt)))
            return (self.sub(p, q), self.add(p, q)), (neg(self.add(pt, qt)), self.sub(pt, qt))
        a, b, f, g = self.mul(H, d[0]), self.mul(H, d[1]), self.mul(H, e[0]), self.mul(H, e[1])
        if self.s < 0:
            P, Q, R, T = self.add(a, b), self.sub(b, a), self.add(f, g), self.sub(g, f)
            return (self.add(P, T), self.sub(Q, R)), (self.add(Q, R), self.sub(T, P))
        P, Q, R, T = self.add(a, b), self.sub(a, b), self.add(f, g), self.sub(f, g)
        return (self.sub(Q, R), self.add(P, T)), (self.sub(T, P), self.add(Q, R))

    def join(self, U, S, D):
        """Step 4: the transform of length m from U and the quarters' S, D."""
        q = len(S)
        out = [None] * (4 * q)
        for k in range(q):
            out[k], out[k + 2 * q] = self.cadd(U[k], S[k]), self.csub(U[k], S[k])
            out[k + q], out[k + 3 * q] = self.cadd(U[k + q], D[k]), self.csub(U[k + q], D[k])
        return out

    def step(self, y, form16="rotate"):
        """The split-radix step on y (length m); eighth turns in form16 at
        m = 16, rotate then scale at m = 8."""
        m = len(y)
        if m == 1:
            return y
        if m == 2:
            return [self.cadd(y[0], y[1]), self.csub(y[0], y[1])]
        U, Z1, Z3 = self.step(y[0::2]), self.step(y[1::4]), self.step(y[3::4])
        S, D = [], []
        for k in range(m // 4):
            if m >= 8 and k == m // 8:
                sk, dk = self.eighth(Z1[k], Z3[k], form16 if m == 16 else "rotate")
            else:
                A = Z1[k] if k == 0 else self.cmul(Z1[k], k * 64 // m)
                B = Z3[k] if k == 0 else self.cmul(Z3[k], 3 * k * 64 // m)
                sk, dk = self.cadd(A, B), self.si_diff(A, B)
            S.append(sk)
            D.append(dk)
        return self.join(U, S, D)

    def merged(self, v, c):
        """Step M on v_0 .. v_7 of the quarter c: T_0 .. T_7, and Q_4 apart."""
        G, J, K = self.step(v[0::2]), self.step([v[1], v[5]]), self.step([v[3], v[7]])
        B = [self.cadd(J[0], K[0]), self.cadd(J[1], self.si(K[1])), self.csub(J[0], K[0]),
             self.csub(J[1], self.si(K[1]))]
        Q0, Q4 = self.cadd(G[0], B[0]), self.csub(G[0], B[0])
        Q2, Q6 = self.cadd(G[2], self.si(B[2])), self.csub(G[2], self.si(B[2]))
        T = [None] * 8
        T[0], T[2], T[6] = Q0, self.cmul(Q2, 4 * c), self.cmul(Q6, 12 * c)
        for k in (1, 3):
            P, R = self.cmul(G[k], 2 * c * k), self.cmul(B[k], 2 * c * k + 8 * k)
            T[k], T[k + 4] = self.cadd(P, R), self.eighth1(self.csub(P, R), 8 * c)
        return T, Q4

    def whole(self, x):
        """The length-64 transform: E (length 32 of the even elements, its
        quarters merged), the odd quarters' S and D in the staging half, the
        final radix-2 pass."""
        (T1, q1), (T3, q3) = self.merged(x[2::8], 1), self.merged(x[6::8], 3)
        S, D = [], []
        for k in range(8):
            if k == 4:
                sk, dk = self.eighth(q1, q3, "scale")
            else:
                sk, dk = self.cadd(T1[k], T3[k]), self.si_diff(T1[k], T3[k])
            S.append(sk)
            D.append(dk)
        E = self.join(self.step(x[0::4], "rotate"), S, D)
        Z1, Z3 = self.step(x[1::4], "scale"), self.step(x[3::4], "scale")
        S, D = [], []
        for k in range(16):
            if k == 8:
                sk, dk = self.eighth(Z1[k], Z3[k], "scale")
            else:
                A = Z1[k] if k == 0 else self.cmul(Z1[k], k)
                B = Z3[k] if k == 0 else self.cmul(Z3[k], 3 * k)
                sk, dk = self.cadd(A, B), self.si_diff(A, B)
            S.append(sk)
            D.append(dk)
        L = [tuple(self.positive(v) for v in z) for z in E + S + D]
        A = self.A
        out = [None] * 64
        for k in range(32):
            out[k] = (A.add(L[k][0], L[k + 32][0]), A.add(L[k][1], L[k + 32][1]))
            out[k + 32] = (A.sub(L[k][0], L[k + 32][0]), A.sub(L[k][1], L[k + 32][1]))
        return out


def transform(A, x, forward):
    if len(x) == 64:
        return Signed(A, forward).whole([((re, 1), (im, 1)) for re, im in x])
    return dif(A, x, forward)


def kernel(n, forward):
    """The kernel as its program: the loads of in[0 .. 2n - 1] first, every
    operation in the recipe's order, the stores to out."""
    g = ScalarGraph(share=False)
    x = [(g.load("in[%d]" % (2 * j)), g.load("in[%d]" % (2 * j + 1))) for j in range(n)]
    for k, v in enumerate(transform(g, x, forward)):
        g.store("out[%d]" % (2 * k), v[0])
        g.store("out[%d]" % (2 * k + 1), v[1])
    return g


def run(g, x):
    """g on the complex values x, as (re, im) pairs."""
    y = g.evaluate({"in[%d]" % (2 * j + t): v[t] for j, v in enumerate(x) for t in range(2)})
    return [(y["out[%d]" % (2 * k)], y["out[%d]" % (2 * k + 1)]) for k in range(len(x))]


def check(n):
    rnd = random.Random(n)
    for forward in (True, False):
        g = kernel(n, forward)
        check_run("fixed_scalar_pow2", n, forward, rnd, lambda x: run(g, x))
        # at 64 an impulse at 1 gives the stored cosines and sines exactly
        one = [] if n != 64 else run(g, [(0.0, 0.0), (1.0, 0.0)] + [(0.0, 0.0)] * (n - 2))
        for k, v in enumerate(one):
            c, sn = cs(128 * k // n)
            if v != (c, -sn if forward else sn):
                raise SystemExit("fixed_scalar_pow2: length %d: impulse at 1 gives %r at %d" % (n, v, k))


def body(n, forward):
    g = kernel(n, forward)
    kinds = [op[0] if op[0] != "sub" or g.ops[op[1]][0] != "const" else "zsub" for op in g.ops]
    adds, subs, mults, zsubs = (kinds.count(k) for k in ("add", "sub", "mul", "zsub"))
    if n == 64 and (adds, subs, mults, zsubs) != (456, 456, 248, 5):
        raise SystemExit("fixed_scalar_pow2: length 64 %s: %d additions, %d subtractions, %d multiplications, "
                         "%d subtractions from zero" % ("forward" if forward else "backward", adds, subs,
                                                         mults, zsubs))
    return ("template <>\nstruct ScalarPow2<%d, %s> {\n  // %d additions, %d multiplications\n"
            "  static void run(const double* in, double* out) {\n%s  }\n};\n" %
            (n, "true" if forward else "false", adds + subs + zsubs, mults,
             g.emit_program(lambda i: "x%d" % i, "    ")))


def write(path):
    for n in LENGTHS:
        check(n)
    text = generated_header("tools/codegen/fixed_scalar_pow2.py", ["The scalar fixed-size power-of-two kernels."])
    text += "template <int N, bool Forward>\nstruct ScalarPow2;\n\n"
    text += "\n".join(body(n, f) for n in LENGTHS for f in (True, False))
    write_generated(path, text)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    write(sys.argv[1])
