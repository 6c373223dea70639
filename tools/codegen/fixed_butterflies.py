#!/usr/bin/env python3
"""Writes the butterflies of the fixed-length batch kernels as C++ templates.

usage: fixed_butterflies.py <output.h>

Two complex values per 256-bit register, one per 128-bit half; every recipe
is written once for both directions (Fwd: exp(-2 pi i nk / R)) and both
builds (products fused where the build has FMA, rounded first elsewhere).
Each recipe reads input i once, where it first needs it, and hands output k
on as soon as it is made, so the caller decides where inputs come from and
where results go, and no more values stay live than the recipe needs.  The
two-pass kernels' lengths and the 3-point step are Butterfly<R>::run<Fwd>(y,
x), with y(i) giving input i and x(k, v) taking output k; the 32-point
transform is SplitRadix32<Fwd>::run(in, out), with in.at<I>() and
out.put<K>(v), whose indices the pair kernels need at compile time.

Recipes
  b3    the length-3 step of the pairs: s = b + c, m = a - s/2 (fused),
        d = (sqrt(3)/2)(b - c) rounded; X0 = a + s, X1, X2 = m -+ sigma i d.
  b8    2 x 4: a = u + v on the multiplier, b = u - v; the length-4 transform
        of a; the odd outputs fuse the two products by sqrt(1/2) into both of
        their sums.
  b12   the prime-factor 3 x 4 split: length-3 transforms over {0,4,8},
        {3,7,11}, {6,10,2}, {9,1,5}, then length-4 transforms; sqrt(3)/2
        multiplies the differences once the length-4 stage has combined them,
        rounded for outputs 2, 4, 8, 10 and fused for 1, 5, 7, 11.
  b14   the prime-factor 2 x 7 split: pairs {2m, 2m + 7}, then two length-7
        transforms by symmetric sums and antisymmetric differences; the
        negative cosines are kept as magnitudes (16 digits) and their products
        subtracted.
  s32   split-radix decimation in time: the quarters of q = 1 and 3 mod 4
        first, then the half of even q, whose outputs K and K + L/4 go
        straight to their combine; the turns by exp(-sigma i pi e/16) exact for
        quarter turns, by products with sqrt(1/2) for eighth turns, else by the
        rounded sine product of the exchanged parts fused with the cosine one.

The generator runs every recipe in Python's doubles in both directions and
both builds and checks it against the DFT with correctly rounded roots
(within 2 log2(R) units of 2^-52 of the inputs' sum of magnitudes), that it
reads every input and makes every output once, and its operation counts.
"""

import functools
import math
import os
import random
import sys
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from codegen_common import StreamGraph, exact_cos_sin, generated_header, write_generated  # noqa: E402
from radix_forms import radix4, radix8  # noqa: E402
import trig_constants as tc  # noqa: E402


def pm_to(g, a, b, kp, km):
    plus, minus = g.pm(a, b)
    g.output(kp, plus)
    g.output(km, minus)


def outputs_to(g, keys):
    """A butterfly's bind that hands each output it names on to its key."""
    def bind(name, v):
        if name in keys:
            g.output(keys[name], v)
        return v
    return bind


def four(g, z, k0, k1, k2, k3):
    """X_q = sum over j of z_j exp(-sigma 2 pi i j q / 4) to output k_q."""
    keys = {"y0": k0, "y1": k1, "y2": k2, "y3": k3}
    return radix4("stream", z, {"add": g.add, "sub": g.sub, "pm": g.pm}, outputs_to(g, keys))


def b3(g):
    half, h3 = g.const(0.5), g.const(tc.SIN[3][0])
    a, b, c = g.input(0), g.input(1), g.input(2)
    s = g.add(b, c)
    m = g.nmadd(half, s, a)
    d = g.mul(h3, g.sub(b, c))
    g.output(0, g.add(a, s))
    pm_to(g, m, d, 2, 1)


def b8(g):
    h = g.const(tc.SQRT_HALF)
    ops = {"addm": g.add_m, "sub": g.sub, "add": g.add, "pm": g.pm, "even": lambda *a: four(g, a, 0, 2, 4, 6),
           "hmadd": lambda a, b: g.madd(h, a, b), "hnmadd": lambda a, b: g.nmadd(h, a, b),
           "hmsub": lambda a, b: g.msub(h, a, b)}
    radix8("stream", g.input, ops, outputs_to(g, {"y%d" % k: k for k in range(8)}))


def b12(g):
    half, h3 = g.const(0.5), g.const(tc.SIN[3][0])
    t, m, d = [], [], []
    for j in range(4):
        u0, u1, u2 = g.input(3 * j), g.input((3 * j + 4) % 12), g.input((3 * j + 8) % 12)
        s = g.add(u1, u2)
        t.append(g.add(u0, s))
        m.append(g.nmadd(half, s, u0))
        d.append(g.sub(u2, u1))
    four(g, t, 0, 9, 6, 3)
    ms02, ms13 = g.add(m[0], m[2]), g.add(m[1], m[3])
    md02, md13 = g.sub(m[0], m[2]), g.sub(m[1], m[3])
    ds02, ds13 = g.add(d[0], d[2]), g.add(d[1], d[3])
    dd02, dd13 = g.sub(d[0], d[2]), g.sub(d[1], d[3])
    msum, mdif = g.add(ms02, ms13), g.sub(ms02, ms13)
    psum, pdif = g.mul(h3, g.add(ds02, ds13)), g.mul(h3, g.sub(ds02, ds13))
    pm_to(g, msum, psum, 4, 8)
    pm_to(g, mdif, pdif, 10, 2)
    a, b = g.madd(h3, dd13, md02), g.msub(h3, dd02, md13)
    a2, b2 = g.nmadd(h3, dd13, md02), g.madd(h3, dd02, md13)
    pm_to(g, a, b, 1, 11)
    pm_to(g, a2, b2, 7, 5)


def seven(g, z, r):
    """Output q of the length-7 transform of z to output (r + 8 q) mod 14."""
    c1, c2, c3 = (g.const(v) for v in tc.COS7_16)
    s1, s2, s3 = (g.const(v) for v in tc.SIN7_16)
    p1, p2, p3 = g.add(z[1], z[6]), g.add(z[2], z[5]), g.add(z[3], z[4])
    q1, q2, q3 = g.sub(z[1], z[6]), g.sub(z[2], z[5]), g.sub(z[3], z[4])
    g.output(r, g.add(g.add(g.add(z[0], p1), p2), p3))
    a1 = g.nmadd(c3, p3, g.nmadd(c2, p2, g.madd(c1, p1, z[0])))
    a2 = g.madd(c1, p3, g.nmadd(c3, p2, g.nmadd(c2, p1, z[0])))
    a3 = g.nmadd(c2, p3, g.madd(c1, p2, g.nmadd(c3, p1, z[0])))
    b1 = g.madd(s3, q3, g.madd(s2, q2, g.mul(s1, q1)))
    b2 = g.nmadd(s1, q3, g.nmadd(s3, q2, g.mul(s2, q1)))
    b3_ = g.madd(s2, q3, g.nmadd(s1, q2, g.mul(s3, q1)))
    pm_to(g, a1, b1, (r + 48) % 14, (r + 8) % 14)
    pm_to(g, a2, b2, (r + 40) % 14, (r + 16) % 14)
    pm_to(g, a3, b3_, (r + 32) % 14, (r + 24) % 14)


def b14(g):
    s, e = [], []
    for k in range(7):
        u, v = g.input(2 * k), g.input((2 * k + 7) % 14)
        s.append(g.add(u, v))
        e.append(g.sub(u, v))
    seven(g, s, 0)
    seven(g, e, 7)


# cos(pi e / 16), e = 0 .. 7, correctly rounded.
COS32 = [float(exact_cos_sin(e, 16)[0]) for e in range(8)]
assert COS32[2] == tc.C16 and COS32[4] == tc.SQRT_HALF and COS32[6] == tc.S16


def turn(g, e, z):
    """z exp(-sigma i pi e / 16)."""
    e %= 32
    if e >= 16:
        return g.negate(turn(g, e - 16, z))
    if e >= 8:
        return g.turn_i(turn(g, e - 8, z))
    if e == 0:
        return z
    if e == 4:
        h = g.const(tc.SQRT_HALF)
        return g.mul(h, g.sub_fwd(z, g.times_i(z)))
    c, s = g.const(COS32[e]), g.const(COS32[8 - e])
    return g.turn_fused(z, c, g.mul(g.swap(z), s))


def split_radix(g, n, stride, read, write):
    """Output k = sum over q < n of read(q stride) exp(-sigma 2 pi i q k / n)."""
    if n == 1:
        write(0, read(0))
        return
    if n == 2:
        a, b = read(0), read(stride)
        write(0, g.add(a, b))
        write(1, g.sub(a, b))
        return
    m = n // 4
    p, q, held = [None] * m, [None] * m, [None] * m
    split_radix(g, m, 4 * stride, lambda i: read(stride + i), p.__setitem__)
    split_radix(g, m, 4 * stride, lambda i: read(3 * stride + i), q.__setitem__)

    def combine(j, u):
        if j < m:
            held[j] = u
            return
        k = j - m
        wp, wq = turn(g, k * 32 // n, p[k]), turn(g, 3 * k * 32 // n, q[k])
        s, d = g.add(wp, wq), g.sub(wp, wq)
        write(k, g.add(held[k], s))
        write(k + n // 2, g.sub(held[k], s))
        plus, minus = g.pm(u, d)
        write(k + m, minus)
        write(k + 3 * m, plus)

    split_radix(g, n // 2, 2 * stride, read, combine)


def s32(g):
    split_radix(g, 32, 1, g.input, g.output)


# name, length, recipe, C++ head, input form, output form, counts
# (additions, rounded products, fused operations)
CALLABLE = ("template <>\nstruct Butterfly<%d> {\n  template <bool Fwd, class In, class Out>\n"
            "  static void run(const In& y, const Out& x) {\n", "y(%d)", "x(%d, %s);")
TEMPLATED = ("template <bool Fwd>\nstruct SplitRadix%d {\n  template <class In, class Out>\n"
             "  static void run(const In& in, const Out& out) {\n", "in.template at<%d>()",
             "out.template put<%d>(%s);")
RECIPES = [
    ("b3", 3, b3, CALLABLE, (5, 1, 1)),
    ("b8", 8, b8, CALLABLE, (22, 0, 4)),
    ("b12", 12, b12, CALLABLE, (40, 2, 8)),
    ("b14", 14, b14, CALLABLE, (44, 6, 30)),
    ("s32", 32, s32, TEMPLATED, (170, 26, 16)),
]


@functools.lru_cache(maxsize=None)
def roots(n):
    """cos and sin of 2 pi t / n, t < n, correctly rounded."""
    return [tuple(Fraction(float(v)) for v in exact_cos_sin(2 * t, n)) for t in range(n)]


def reference(x, fwd):
    """The DFT of x with the correctly rounded roots, in exact arithmetic."""
    n, sign = len(x), -1 if fwd else 1
    out = []
    for k in range(n):
        re = im = Fraction(0)
        for j, z in enumerate(x):
            wr, wi = roots(n)[j * k % n]
            wi *= sign
            zr, zi = Fraction(z.real), Fraction(z.imag)
            re += zr * wr - zi * wi
            im += zr * wi + zi * wr
        out.append((re, im))
    return out


def check(name, n, g, counts):
    reads = [op[1] for op in g.ops if op[0] == "in"]
    writes = [op[1] for op in g.ops if op[0] == "out"]
    if sorted(reads) != list(range(n)) or sorted(writes) != list(range(n)):
        raise SystemExit("%s: reads %s, writes %s" % (name, reads, writes))
    got = g.counts()
    if (got["add"], got["mul"], got["fma"]) != counts:
        raise SystemExit("%s: counts %r, the recipe table says %r" % (name, got, counts))
    rnd = random.Random(n)
    bound = 2 * math.ceil(math.log2(n)) * 2.0 ** -52
    for _ in range(20):
        x = [complex(rnd.uniform(-1, 1), rnd.uniform(-1, 1)) for _ in range(n)]
        scale = sum(abs(z.real) + abs(z.imag) for z in x)
        for fwd in (True, False):
            want = reference(x, fwd)
            for fused in (True, False):
                y = g.evaluate(x, fwd, fused)
                for k in range(n):
                    err = max(abs(Fraction(y[k][t]) - want[k][t]) for t in range(2))
                    if err > bound * scale:
                        raise SystemExit("%s: output %d (fwd %d, fused %d) is off by %g" %
                                         (name, k, fwd, fused, float(err / Fraction(scale))))


def main():
    out = sys.argv[1]
    parts, summary = [], ["Butterflies of the fixed-length batch kernels (see the generator's",
                          "docstring); additions, rounded products, fused operations:"]
    for name, n, recipe, (head, read, write), counts in RECIPES:
        g = StreamGraph()
        recipe(g)
        check(name, n, g, counts)
        summary.append("  %s: %d, %d, %d" % ((name,) + counts))
        parts.append(head % n + g.emit(read, write, "    ") + "  }\n};\n")
    text = generated_header("tools/codegen/fixed_butterflies.py <output.h>", summary)
    text += "#ifndef ZEB_DFT_FIXED_FIXED_BUTTERFLIES_H\n#define ZEB_DFT_FIXED_FIXED_BUTTERFLIES_H\n\n"
    text += '#include "dft/fixed/fixed_arith.h"\n\nZEB_BUILD_NS_BEGIN\nnamespace fixed {\n\n'
    text += "template <int R>\nstruct Butterfly;\n\n" + "\n".join(parts)
    text += "\n}  // namespace fixed\nZEB_BUILD_NS_END\n\n#endif\n"
    write_generated(out, text)


if __name__ == "__main__":
    main()
