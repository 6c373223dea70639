#!/usr/bin/env python3
"""Writes the butterflies of the mixed-radix passes as C++ templates.

usage: mixed_butterflies.py <output.h>

Each butterfly is one straight-line recipe (the order and grouping of every
operation) written as a template over a lane type L, so that one recipe
serves every data form of the passes: one complex value per 128-bit
register, two per 256-bit register, or the real and imaginary parts of two
or four values in separate registers (pair-blocked and split data).  The
passes adapt their layouts to L by loading and storing; the recipe alone
decides the result bits.  A lane type supplies

    bf_add(a, b), bf_sub(a, b)   part by part
    bf_mulc(a, c)                (c re, c im), c a stored constant
    bf_mi(a)                     (im, -re) = -i a, exact
    bf_xmul(a, p, q)             (p im, q re): with (S, -S) the product -i S a
    bf_rot(a, k0, k1, k2, k3)    (k0 re + k1 im, k2 im + k3 re): a complex
                                 product by constants, trivial factors
                                 multiplied like any other

Backward butterflies are the forward recipe with outputs p and R - p
exchanged (the template's fwd parameter); every recipe below has that
symmetry.  Before writing, the generator runs each recipe in Python's
doubles in the single-value form and in the two register forms (parts
exchanged inside one register; parts in separate registers) and requires
bit-identical results; requires the operation counts of the table; checks
that an impulse at x_1 yields exactly the stored constants (power-of-two
radices: within a unit of the nearest roots) and one at x_0 all-equal
outputs; and checks the DFT against the one with correctly rounded roots,
summed exactly, within log2(R) units of the inputs' sum of magnitudes.

Recipes
  r2, r4         y = a +- b; the 2 x 2 factorisation with -i d.
  r3, r7, r11,   symmetric pairs, x_0 added last to every chain, the sine
  r13            sums as -i S b terms added or subtracted in increasing n.
  r5_first       X0 = (x0 + a1) + a2, A1 = (x0 + C1 a1) + C2 a2, ..; B1 =
                 S1 b1 + S2 b2, B2 = S2 b1 - S1 b2 turned by -i.
  r5_last        the same with x0 added last: X0 = (a1 + a2) + x0, ..
  r8, r16        decimation in frequency, 2 x 4 and 2 x (2 x 4), the odd half
                 rotated by real products with c8, C16 and S16.
  r8_dit,        decimation in time, 4 x 2 and 4 x 4: radix-4 butterflies,
  r16_dit        explicit rotations by the roots, radix-2 or radix-4
                 butterflies; the AVX build's lone last position.
"""

import math
import os
import random
import struct
import sys
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from codegen_common import ComplexGraph, exact_cos_sin, generated_header, run_pairs, write_generated  # noqa: E402
from small_codelets import COS, SIN, b4, odd  # noqa: E402
from radix_forms import radix16, radix16_halves, radix8  # noqa: E402
import trig_constants  # noqa: E402


def r2(g, x):
    return [g.add(x[0], x[1]), g.sub(x[0], x[1])]


def r4(g, x):
    return b4(g, x[0], x[1], x[2], x[3], True, False)


def odd_last(g, x):
    return odd(g, x, True, True, False)


def r5(x0_last):
    c1, c2 = COS[5]
    s1, s2 = SIN[5]

    def build(g, x):
        a1, b1, a2, b2 = g.add(x[1], x[4]), g.sub(x[1], x[4]), g.add(x[2], x[3]), g.sub(x[2], x[3])

        def three(p, q):
            return g.add(g.add(p, q), x[0]) if x0_last else g.add(g.add(x[0], p), q)

        y0 = three(a1, a2)
        big_a1 = three(g.mulc(a1, c1), g.mulc(a2, c2))
        big_a2 = three(g.mulc(a1, c2), g.mulc(a2, c1))
        t1 = g.J(g.add(g.mulc(b1, s1), g.mulc(b2, s2)))
        t2 = g.J(g.sub(g.mulc(b1, s2), g.mulc(b2, s1)))
        return [y0, g.add(big_a1, t1), g.add(big_a2, t2), g.sub(big_a2, t2), g.sub(big_a1, t1)]

    return build


C8 = trig_constants.SQRT_HALF  # cos(pi/4)
C16 = trig_constants.C16  # cos(pi/8)
S16 = trig_constants.S16  # sin(pi/8)
# cos(2 pi t / 16), t = 0 .. 15, from the stored constants
COS16 = [1.0, C16, C8, S16, 0.0, -S16, -C8, -C16, -1.0, -C16, -C8, -S16, 0.0, S16, C8, C16]


def root(radix, k):
    """(cos, -sin) of 2 pi k / radix, radix 8 or 16, from the stored constants."""
    t = k * 16 // radix % 16
    return COS16[t], -COS16[(t - 4) % 16]


def r8(g, z):
    return radix8("passes", z, {"add": g.add, "sub": g.sub, "turn": g.J, "half": lambda a: g.mulc(a, C8)})


def r16(g, z):
    return radix16_halves("passes", z, {"add": g.add, "sub": g.sub, "turn": g.J, "half": lambda a: g.mulc(a, C8),
                                        "c16": lambda a: g.mulc(a, C16), "s16": lambda a: g.mulc(a, S16)})


def rotate(g, x, c, s):
    """(c + i s) x with all four products: (c re - s im, c im + s re)."""
    return g.rot(x, c, -s, c, s)


def r8_dit(g, z):
    ops = {"add": g.add, "sub": g.sub, "even": lambda *x: r4(g, x), "odd": lambda *x: r4(g, x)}
    for kind, k in (("times1", 0), ("eighth", 1), ("turn", 2), ("eighth3", 3)):
        ops[kind] = lambda a, k=k: rotate(g, a, *root(8, k))
    return radix8("passes_dit", z, ops)


def r16_dit(g, z):
    four = lambda *x: r4(g, x)
    return radix16("by_column", z, four, lambda q, k, a: a if q == 0 else rotate(g, a, *root(16, q * k)), four)


# name, radix, recipe, (complex additions, real-constant products)
RECIPES = [
    ("r2", 2, r2, (2, 0)),
    ("r3", 3, odd_last, (6, 2)),
    ("r4", 4, r4, (8, 0)),
    ("r5_first", 5, r5(False), (16, 8)),
    ("r5_last", 5, r5(True), (16, 8)),
    ("r7", 7, odd_last, (30, 18)),
    ("r11", 11, odd_last, (70, 50)),
    ("r13", 13, odd_last, (96, 72)),
    ("r8", 8, r8, (26, 2)),
    ("r8_dit", 8, r8_dit, (28, 8)),
    ("r16", 16, r16, (72, 12)),
    ("r16_dit", 16, r16_dit, (76, 24)),
]


def graph_of(radix, recipe):
    g = ComplexGraph()
    y = recipe(g, [g.load(j) for j in range(radix)])
    for k, v in enumerate(y):
        g.store(k, v)
    return g


# ---- self-checks ---------------------------------------------------------------

def bits(v):
    return struct.pack("<d", v)


def single_form(g, x):
    s = g.lower(lambda j: ("x%dr" % j, "x%di" % j), lambda k: ("y%dr" % k, "y%di" % k))
    loads = {}
    for j, z in enumerate(x):
        loads["x%dr" % j], loads["x%di" % j] = z.real, z.imag
    out = s.evaluate(loads)
    return [(out["y%dr" % k], out["y%di" % k]) for k in range(len(x))]


def register_form(g, x, exchanged):
    """The lane types' own operations: exchanged holds (re, im) in one
    register and exchanges its halves for bf_mi and bf_xmul; otherwise the
    parts sit in separate registers and trade roles."""
    def rot(a, op, val):
        k0, k1, k2, k3 = op[2:]
        if exchanged:  # (re, im) k_lo + (im, re) k_hi
            lo, hi = (a[0] * k0, a[1] * k2), (a[1] * k1, a[0] * k3)
            return (lo[0] + hi[0], lo[1] + hi[1])
        return (k0 * a[0] + k1 * a[1], k2 * a[1] + k3 * a[0])
    kinds = {"mulc": lambda a, op, val: (a[0] * op[2], a[1] * op[2]), "J": lambda a, op, val: (a[1], -a[0]),
             "xmul": lambda a, op, val: (a[1] * op[2], a[0] * op[3]), "rot": rot}
    val = run_pairs(g, lambda j: (x[j].real, x[j].imag), kinds)
    out = [None] * len(x)
    for k, a in g.stores:
        out[k] = val[a]
    return out


def rounded_roots(radix):
    """exp(-2 pi i k / radix), k = 0 .. radix - 1, each part the double
    nearest its exact value, as exact fractions (the series leaves some
    1e-50 where a part is zero)."""
    nearest = lambda v: 0.0 if abs(v) < 1e-40 else float(v)
    roots = []
    for k in range(radix):
        c, s = exact_cos_sin(2 * k, radix)
        roots.append((Fraction(nearest(c)), Fraction(-nearest(s))))
    return roots


def reference(x, roots):
    """The DFT of x with the given roots, summed exactly, rounded once."""
    n = len(x)
    xs = [(Fraction(z.real), Fraction(z.imag)) for z in x]
    out = []
    for k in range(n):
        re = im = Fraction(0)
        for j, (a, b) in enumerate(xs):
            c, s = roots[j * k % n]
            re += a * c - b * s
            im += a * s + b * c
        out.append((float(re), float(im)))
    return out


def ulp(v):
    return math.ulp(v) if v else 0.0


def check(name, radix, g, counts):
    if g.counts() != counts:
        raise SystemExit("%s: %d complex additions and %d products, the table says %d and %d"
                         % ((name,) + g.counts() + counts))
    rnd = random.Random(radix * 7919 + len(name))
    roots = rounded_roots(radix)
    for trial in range(200):
        x = [complex(rnd.uniform(-1, 1), rnd.uniform(-1, 1)) for _ in range(radix)]
        want = single_form(g, x)
        for exchanged in (True, False):
            got = register_form(g, x, exchanged)
            for k in range(radix):
                if bits(got[k][0]) + bits(got[k][1]) != bits(want[k][0]) + bits(want[k][1]):
                    raise SystemExit("%s: register form %d differs at y%d" % (name, exchanged, k))
        if trial >= 12:
            continue
        # within log2(radix) units of the inputs' sum of magnitudes
        bound = max(1.0, math.log2(radix)) * 2.0 ** -52 * sum(abs(z.real) + abs(z.imag) for z in x)
        for k, exact in enumerate(reference(x, roots)):
            if max(abs(want[k][0] - exact[0]), abs(want[k][1] - exact[1])) > bound:
                raise SystemExit("%s: y%d is not the DFT" % (name, k))
    impulse0 = single_form(g, [complex(0.75, -1.5)] + [0j] * (radix - 1))
    if any(v != (0.75, -1.5) for v in impulse0):
        raise SystemExit("%s: an impulse at x0 does not give equal outputs" % name)
    if radix > 2:
        impulse1 = single_form(g, [0j, 1 + 0j] + [0j] * (radix - 2))
        h = radix // 2
        for k in range(1, radix):
            if radix % 2:  # the table's values, which cos and sin give at the double argument
                j = min(k, radix - k)
                want1 = (COS[radix][j - 1], -SIN[radix][j - 1] if k <= h else SIN[radix][j - 1])
            else:  # a unit from the nearest root at most, the stored roots exactly
                c, s = (float(v) for v in roots[k])
                if abs(impulse1[k][0] - c) > ulp(c) or abs(impulse1[k][1] - s) > ulp(s):
                    raise SystemExit("%s: impulse at x1 gives %r at y%d, a unit from the root" % (name, impulse1[k], k))
                if 16 % radix:  # finer than the stored sixteenth turns: the unit bound alone
                    continue
                want1 = root(radix, k)
            if impulse1[k] != want1:  # == ignores the sign of zero
                raise SystemExit("%s: impulse at x1 gives %r at y%d" % (name, impulse1[k], k))


# ---- emission ------------------------------------------------------------------

def c_double(x):
    text = repr(float(x))
    return text if ("e" in text or "." in text) else text + ".0"


def emit(name, radix, g):
    vname = lambda n: "v%d" % n

    def expr(op):
        kind, a = op[0], vname(op[1])
        if kind in ("add", "sub"):
            return "bf_%s(%s, %s)" % (kind, a, vname(op[2]))
        if kind == "mulc":
            return "bf_mulc(%s, %s)" % (a, c_double(op[2]))
        if kind == "J":
            return "bf_mi(%s)" % a
        if kind == "xmul":
            return "bf_xmul(%s, %s, %s)" % (a, c_double(op[2]), c_double(op[3]))
        if kind == "rot":
            return "bf_rot(%s, %s)" % (a, ", ".join(c_double(v) for v in op[2:]))
        raise SystemExit("operation %s has no lane form" % kind)

    loads, body = g._declare("L", vname, lambda j: "x[%d]" % j, expr)
    stores = ["y[fwd ? %d : %d] = %s;" % (k, (radix - k) % radix, vname(a)) for k, a in g.stores]
    adds, muls = g.counts()
    lines = ["// %s: %d complex additions, %d real-constant products" % (name, adds, muls),
             "template <bool fwd, class L>",
             "ZEB_BFLY_INLINE void bfly_%s(const L* x, L* y) {" % name]
    lines += ["  " + s for s in loads + body + stores]
    lines.append("}")
    return "\n".join(lines) + "\n"


def main():
    out = sys.argv[1]
    parts = []
    summary = ["Butterflies of the mixed-radix passes, one recipe per radix (see the", "generator's docstring)."]
    for name, radix, recipe, counts in RECIPES:
        g = graph_of(radix, recipe)
        check(name, radix, g, counts)
        parts.append(emit(name, radix, g))
    text = generated_header("tools/codegen/mixed_butterflies.py <output.h>", summary)
    text += "// Included inside a build namespace, after the lane types.\n"
    text += "#define ZEB_BFLY_INLINE static inline __attribute__((always_inline))\n\n"
    text += "\n".join(parts)
    write_generated(out, text)


if __name__ == "__main__":
    main()
