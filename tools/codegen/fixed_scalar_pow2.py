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
import struct
import sys

sys.path.insert(0, __import__("os").path.dirname(__file__))
from codegen_common import c_double, generated_header  # noqa: E402
from unrolled_pow2 import cs, reference  # noqa: E402

LENGTHS = [4, 8, 16, 32, 64]


class Floats:
    """The arithmetic in Python's doubles."""

    def add(self, a, b):
        return a + b

    def sub(self, a, b):
        return a - b

    def neg(self, a):
        return -a

    def mul(self, c, a):
        return c * a


class Emit:
    """The same arithmetic as C++ statements, one value per statement."""

    def __init__(self):
        self.lines, self.count, self.mults, self.adds = [], 0, 0, 0

    def _new(self, expr):
        name = "t%d" % self.count
        self.count += 1
        self.lines.append("    const double %s = %s;" % (name, expr))
        return name

    def add(self, a, b):
        self.adds += 1
        return self._new("%s + %s" % (a, b))

    def sub(self, a, b):
        self.adds += 1
        return self._new("%s - %s" % (a, b))

    def neg(self, a):
        return self._new("-%s" % a)

    def mul(self, c, a):
        self.mults += 1
        return self._new("%s * %s" % (c_double(c), a))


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
    cre, cim = A.mul(c, z[0]), A.mul(c, z[1])
    sre, sim = (cre, cim) if s == c else (A.mul(s, z[0]), A.mul(s, z[1]))  # odd multiples of pi/4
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


def check(n):
    rnd = random.Random(n)
    for forward in (True, False):
        x = [(rnd.uniform(-1, 1), rnd.uniform(-1, 1)) for _ in range(n)]
        got, ref = dif(Floats(), x, forward), reference(n, forward, x)
        norm = sum(abs(a) + abs(b) for a, b in x)
        bound = 2.0 * max(1, n.bit_length() - 1) * 2.0 ** -52 * norm
        err = max(max(abs(g[0] - r[0]), abs(g[1] - r[1])) for g, r in zip(got, ref))
        if not err <= bound:
            raise SystemExit("fixed_scalar_pow2: length %d %s: error %g above %g" %
                             (n, "forward" if forward else "backward", err, bound))
        imp = dif(Floats(), [(1.0, 0.0)] + [(0.0, 0.0)] * (n - 1), forward)
        if any(struct.pack("<dd", *v) != struct.pack("<dd", 1.0, 0.0) for v in imp):
            raise SystemExit("fixed_scalar_pow2: length %d: impulse at 0 is not exactly 1" % n)


def body(n, forward):
    e = Emit()
    loads = ["    const double x%d = in[%d];" % (i, i) for i in range(2 * n)]
    y = dif(e, [("x%d" % (2 * j), "x%d" % (2 * j + 1)) for j in range(n)], forward)
    stores = ["    out[%d] = %s;\n    out[%d] = %s;" % (2 * k, v[0], 2 * k + 1, v[1]) for k, v in enumerate(y)]
    return ("template <>\nstruct ScalarPow2<%d, %s> {\n  // %d additions, %d multiplications\n"
            "  static void run(const double* in, double* out) {\n%s\n  }\n};\n" %
            (n, "true" if forward else "false", e.adds, e.mults, "\n".join(loads + e.lines + stores)))


def write(path):
    for n in LENGTHS:
        check(n)
    text = generated_header("tools/codegen/fixed_scalar_pow2.py", ["The scalar fixed-size power-of-two kernels."])
    text += "template <int N, bool Forward>\nstruct ScalarPow2;\n\n"
    text += "\n".join(body(n, f) for n in LENGTHS for f in (True, False))
    with open(path, "w") as f:
        f.write(text)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    write(sys.argv[1])
