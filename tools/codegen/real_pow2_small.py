#!/usr/bin/env python3
"""Writes the straight-line real transforms of the power-of-two lengths 2 to
64 that the direct node kernels of dft/real1d/direct_pow2.cpp run.

usage: real_pow2_small.py <output.h>

The forward transform of length N splits its input into the even- and the
odd-indexed samples, takes their real transforms of length N/2 (the same
method, down to the formulas of lengths 4 and 2) and joins them with one
rotation per frequency: X[k] = E[k] + W^k O[k], X[N/2 - k] =
conj(E[k] - W^k O[k]).  The backward transform is its transpose: the half
spectrum splits into C[k] = X[k] + conj X[N/2 - k], whose length-N/2 backward
transform gives the even samples, and D[k] = X[k] - conj X[N/2 - k], which
rotated by W^-k gives the odd ones.  Working on real half spectra throughout
keeps the count near 2 N log2 N operations.  A rotation by an odd multiple of
pi/4 is a sum, a difference and two products by cos(pi/4); the constants are
cos(pi j / 32), j = 0..16 (trig_constants.COS_PI32).

A complex value of a half spectrum is one 128-bit pair (real part low), whose
two lanes do what the scalar formula gives for each part; the real ends of a
half spectrum are doubles.  Each length is one struct Pow2Small<N> with
forward<P>(in, out, nyquist) and backward<P>(in, out, nyquist) on the packed
layout: R_0 at 0, R_N/2 at nyquist, the pairs (R_k, I_k) from position P;
every input is read before the first store, so out may be in.

Before writing, the generator runs every transform in Python's doubles (the
same rounded operations, lane by lane) on random data, compares it with the
DFT with correctly rounded roots, holds its operation counts to the budget
below, and refuses to write on a miss.
"""

import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from codegen_common import (WIDTHS, _Graph, c_double, declare, exact_cos_sin, generated_header, schedule, spell,  # noqa: E402
                            write_generated)
import trig_constants  # noqa: E402

LENGTHS = (2, 4, 8, 16, 32, 64)
COS = trig_constants.COS_PI32
# Vector additions, vector multiplications and scalar additions of each
# length, forward and backward: the budget each recipe must meet exactly.
BUDGET = {
    "fwd": {2: (0, 0, 2), 4: (0, 0, 6), 8: (4, 1, 15), 16: (18, 7, 33), 32: (58, 27, 69), 64: (162, 83, 141)},
    "bwd": {2: (0, 0, 2), 4: (1, 0, 6), 8: (7, 1, 15), 16: (25, 7, 33), 32: (73, 27, 69), 64: (193, 83, 141)},
}


LOADS = ("x", "end", "pair")
# What each operation does, lane by lane; a pair is (real lane, imaginary lane).
BINARY = {
    "sadd": lambda a, b: a + b,
    "ssub": lambda a, b: a - b,
    "pack": lambda a, b: (a, b),
    "vadd": lambda a, b: (a[0] + b[0], a[1] + b[1]),
    "vsub": lambda a, b: (a[0] - b[0], a[1] - b[1]),
    "lows": lambda a, b: (a[0], b[0]),
    "highs": lambda a, b: (a[1], b[1]),
}
UNARY = {
    "lo": lambda a: a[0],
    "hi": lambda a: a[1],
    "swap": lambda a: (a[1], a[0]),
    "conj": lambda a: (a[0], -a[1]),
    "dup_lo": lambda a: (a[0], a[0]),
    "dup_hi": lambda a: (a[1], a[1]),
}


class LaneGraph(_Graph):
    """Doubles and 128-bit pairs of doubles.  Loads: x (input sample i), end
    (input end k), pair (input pair k); the operations of BINARY and UNARY,
    ("ssub", None, b) being 0.0 - b; ("vmul", a, lanes, first), a pair times
    a constant pair, the constant the first operand if first."""

    SCALAR = {"x", "end", "sadd", "ssub", "lo", "hi"}

    def op(self, *key):
        return self._node(*key)

    def is_vector(self, n):
        return self.ops[n][0] not in self.SCALAR

    def _inputs(self, op):
        if op[0] in LOADS:
            return []
        if op[0] in BINARY:
            return [a for a in op[1:3] if a is not None]
        return [op[1]]

    def counts(self):
        kinds = [self.ops[n][0] for n in self.live()]
        return (sum(k in ("vadd", "vsub") for k in kinds), kinds.count("vmul"),
                sum(k in ("sadd", "ssub") for k in kinds))

    def evaluate(self, x, ends, pairs):
        """The stored values, in Python's doubles: x the samples, ends and
        pairs the packed spectrum's values by index."""
        val = []
        for op in self.ops:
            k = op[0]
            if k in LOADS:
                val.append({"x": x, "end": ends, "pair": pairs}[k][op[1]])
            elif k in BINARY:
                val.append(BINARY[k](0.0 if op[1] is None else val[op[1]], val[op[2]]))
            elif k in UNARY:
                val.append(UNARY[k](val[op[1]]))
            else:  # vmul
                a = val[op[1]]
                val.append((op[2][0] * a[0], op[2][1] * a[1]))
        return {where: val[n] for where, n in self.stores}


# ---------------------------------------------------------------- recipes

def rotate(g, a, fwd, x):
    """x times exp(-i pi a / 32) (fwd) or exp(+i pi a / 32), 0 < a < 16."""
    if a == 8:
        # exp(-i pi/4) = c (1 - i): with u = re + im and v = im - re the
        # results are c (u, v) and, backward, c (-v, u)
        sw = g.op("swap", x)
        uu, vw = g.op("vadd", x, sw), g.op("vsub", sw, x)
        pick = g.op("lows", uu, vw) if fwd else g.op("highs", vw, uu)
        return g.op("vmul", pick, (COS[8], COS[8]), True)
    c, s = COS[a], COS[16 - a]
    r, i = g.op("dup_lo", x), g.op("dup_hi", x)
    # forward (re c + im s, im c - re s), backward (re c - im s, im c + re s)
    kr, ki = ((c, -s), (s, c)) if fwd else ((c, s), (-s, c))
    return g.op("vadd", g.op("vmul", r, kr, False), g.op("vmul", i, ki, False))


def forward(g, n, stride, off):
    """The half spectrum {k: node} of x[off], x[off + stride], ...: doubles
    at 0 and n/2, pairs between."""
    x = lambda j: g.op("x", off + j * stride)
    if n == 2:
        return {0: g.op("sadd", x(0), x(1)), 1: g.op("ssub", x(0), x(1))}
    if n == 4:
        s, t = g.op("sadd", x(0), x(2)), g.op("sadd", x(1), x(3))
        return {0: g.op("sadd", s, t), 2: g.op("ssub", s, t),
                1: g.op("pack", g.op("ssub", x(0), x(2)), g.op("ssub", x(3), x(1)))}
    h, q = n // 2, n // 4
    e, o = forward(g, h, 2 * stride, off), forward(g, h, 2 * stride, off + stride)
    out = {0: g.op("sadd", e[0], o[0]), h: g.op("ssub", e[0], o[0]),
           q: g.op("pack", e[q], g.op("ssub", None, o[q]))}
    for j in range(1, q):
        t = rotate(g, 64 * j // n, True, o[j])
        out[j] = g.op("vadd", e[j], t)
        out[h - j] = g.op("conj", g.op("vsub", e[j], t))
    return out


def backward(g, n, stride, off, half):
    """Stores y[off], y[off + stride], ... of the half spectrum {k: node}."""
    y = lambda j, v: g.store(("y", off + j * stride), v)
    if n == 2:
        y(0, g.op("sadd", half[0], half[1]))
        y(1, g.op("ssub", half[0], half[1]))
        return
    if n == 4:
        s, d = g.op("sadd", half[0], half[2]), g.op("ssub", half[0], half[2])
        twice = g.op("vadd", half[1], half[1])
        r, i = g.op("lo", twice), g.op("hi", twice)
        y(0, g.op("sadd", s, r))
        y(2, g.op("ssub", s, r))
        y(1, g.op("ssub", d, i))
        y(3, g.op("sadd", d, i))
        return
    h, q = n // 2, n // 4
    twice = g.op("vadd", half[q], half[q])
    c = {0: g.op("sadd", half[0], half[h]), q: g.op("lo", twice)}
    d = {0: g.op("ssub", half[0], half[h]), q: g.op("ssub", None, g.op("hi", twice))}
    for j in range(1, q):
        a, b = half[j], g.op("conj", half[h - j])
        c[j] = g.op("vadd", a, b)
        d[j] = rotate(g, 64 * j // n, False, g.op("vsub", a, b))
    backward(g, h, 2 * stride, off, c)
    backward(g, h, 2 * stride, off + stride, d)


def packed_inputs(g, n):
    half = {0: g.op("end", 0), n // 2: g.op("end", n // 2)}
    for k in range(1, n // 2):
        half[k] = g.op("pair", k)
    return half


def build(direction, n):
    g = LaneGraph()
    if direction == "fwd":
        for k, v in sorted(forward(g, n, 1, 0).items()):
            g.store(("end" if k in (0, n // 2) else "pair", k), v)
    else:
        backward(g, n, 1, 0, packed_inputs(g, n))
        g.stores.sort(key=lambda s: s[0][1])
    assert g.counts() == BUDGET[direction][n], (direction, n, g.counts())
    check(direction, n, g)
    return g


# ---------------------------------------------------------------- self-check

def check(direction, n, g):
    """Random data against the DFT with correctly rounded roots, within
    8 log2(n) 2^-52 of the largest value (backward: n times the signal)."""
    rng = random.Random(n + (direction == "bwd"))
    x = [rng.uniform(-1.0, 1.0) for _ in range(n)]
    roots = [tuple(float(v) for v in exact_cos_sin(2 * m, n)) for m in range(n)]
    half = [complex(sum(x[j] * roots[j * k % n][0] for j in range(n)),
                    -sum(x[j] * roots[j * k % n][1] for j in range(n))) for k in range(n // 2 + 1)]
    tol = 8 * n.bit_length() * 2.0 ** -52 * n
    if direction == "fwd":
        got = g.evaluate(x, None, None)
        for k in range(n // 2 + 1):
            if k in (0, n // 2):
                assert abs(got[("end", k)] - half[k].real) <= tol, (n, k)
            else:
                re, im = got[("pair", k)]
                assert abs(complex(re, im) - half[k]) <= tol, (n, k)
    else:
        ends = {0: half[0].real, n // 2: half[n // 2].real}
        pairs = {k: (half[k].real, half[k].imag) for k in range(1, n // 2)}
        got = g.evaluate(None, ends, pairs)
        for j in range(n):
            assert abs(got[("y", j)] - n * x[j]) <= tol, (n, j)


# ---------------------------------------------------------------- output

def emit(direction, n, g):
    live = g.live()
    name = lambda m: ("v%d" if g.is_vector(m) else "t%d") % m
    consts = {}

    def const(lanes):
        key = tuple(c_double(v) for v in lanes)
        if key not in consts:
            consts[key] = "k%d" % len(consts)
        return consts[key]

    def expr(op):
        k = op[0]
        if k == "x":
            return "in[%d]" % op[1]
        if k == "end":
            return "in[0]" if op[1] == 0 else "in[nyquist]"
        if k == "pair":
            return "vec::UnalignedPairs::ld(in + P + %d)" % (2 * op[1] - 2)
        a = "0.0" if op[1] is None else name(op[1])
        if k in ("sadd", "ssub"):
            return spell("scalar", "add" if k == "sadd" else "sub", a, name(op[2]))
        if k in UNARY:
            return spell("vec", k, a)
        if k in BINARY:
            return spell("vec", {"vadd": "add", "vsub": "sub"}.get(k, k), a, name(op[2]))
        kn = const(op[2])
        return spell("vec", "mul", *((kn, a) if op[3] else (a, kn)))

    def store(kind, k, m):
        if kind == "pair":
            return "vec::UnalignedPairs::st(out + P + %d, %s);" % (2 * k - 2, name(m))
        return "out[%s] = %s;" % ("nyquist" if kind == "end" and k else k, name(m))

    # The recursion's order, few values live at a time (codegen_common.schedule).
    body = []
    for kind, m in schedule(g, live, g._inputs, lambda op: op[0] in LOADS):
        if kind == "node":
            body.append("const %s %s = %s;" % (WIDTHS["vec"]["type"] if g.is_vector(m) else "double", name(m),
                                                expr(g.ops[m])))
        else:
            (where, k), v = g.stores[m]
            body.append(store(where, k, v))
    head = [declare("vec", kn, spell("vec", "set", ", ".join(v))) for v, kn in consts.items()]
    va, vm, sa = g.counts()
    lines = ["  // %s, %d points: %d pair additions, %d pair multiplications, %d double additions"
             % ("forward" if direction == "fwd" else "backward", n, va, vm, sa),
             "  template <int P>",
             "  static inline void %s(const double* in, double* out, int nyquist) {"
             % ("forward" if direction == "fwd" else "backward")]
    lines += ["    " + line for line in head + body]
    lines.append("  }")
    return "\n".join(lines) + "\n"


COMMAND = "python3 tools/codegen/real_pow2_small.py <output.h>"


def main():
    parts = [generated_header(COMMAND, ["the straight-line real transforms of 2 to 64 points, forward and backward",
                                        "recipe: split into even and odd samples; counts: one comment per routine"]),
             "// Include inside a build namespace, after service/build/vec128.h.\n",
             "#ifndef ZEB_DFT_REAL1D_POW2_SMALL_H\n#define ZEB_DFT_REAL1D_POW2_SMALL_H\n\n",
             "template <int N>\nstruct Pow2Small;\n"]
    for n in LENGTHS:
        parts.append("\ntemplate <>\nstruct Pow2Small<%d> {\n" % n)
        parts.append(emit("fwd", n, build("fwd", n)))
        parts.append(emit("bwd", n, build("bwd", n)))
        parts.append("};\n")
    parts.append("\n#endif\n")
    text = "".join(parts)
    write_generated(sys.argv[1], text)


if __name__ == "__main__":
    main()
