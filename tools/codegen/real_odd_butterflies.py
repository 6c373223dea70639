#!/usr/bin/env python3
"""Writes the butterflies of the real odd-length passes as C++ templates.

usage: real_odd_butterflies.py <output.h>

For each radix p = 3, 5, 7, 11, 13 (h = (p - 1)/2) six straight-line
recipes, each a template over a lane type L with +, - and * (a double, or a
vector of doubles whose lanes are independent columns or groups), so one
recipe serves the scalar and the vector loops and alone decides the bits:

  first_fwd  x[0..p-1] -> the half-complex block y = R0, R1, I1, .., Rh, Ih;
             the pair values s, t; x0 added after the last term of R0 and of
             every cosine sum.
  first_bwd  the block -> x[0..p-1], unnormalised; the doubled bins formed as
             a + a; R0 added last.
  col0_fwd   the legs' real bin 0 -> the block's column 0 (same order of y
             as first_fwd); x0 first in R0 and right after the first product
             of every cosine sum.
  col0_bwd   its mirror: column 0 of the block -> bin 0 of the p legs.
  col_fwd    a column j >= 1: x[2n], x[2n+1] the bin j of leg n, t[2n-2],
             t[2n-1] its twiddle (n >= 1), applied as stored before the
             butterfly; y[0..1] bin j, y[2k..2k+1] bin k m + j and
             y[2(h+k)..2(h+k)+1] bin k m - j (k = 1 .. h); z0 added last.
  col_bwd    its mirror: x in the order col_fwd writes, y[2n..2n+1] the bin j
             of leg n, the twiddle conjugated after the butterfly.

Coefficients fold as e = q k mod p, v = e or p - e; the product with the
stored s_v is subtracted when e > h.  The constants are the stored c_v and
s_v = -sin (small_codelets.COS, SIN).  Before writing, the generator runs
every recipe in Python's doubles and checks it bit for bit against a second,
direct transcription of the same sums evaluated value by value, checks that
an impulse at x_1 yields the stored constants, that the forward recipes are
the DFT, and that backward after forward gives p times the input.
"""

import cmath
import os
import random
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from codegen_common import _Graph, c_double, generated_header, spell, write_generated  # noqa: E402
from small_codelets import COS, SIN  # noqa: E402

RADICES = (3, 5, 7, 11, 13)


def const_c(p, v):
    return COS[p][v - 1]


def const_s(p, v):
    return -SIN[p][v - 1]


def fold(p, q, k):
    """(v, minus): the coefficient index of pair q at output k."""
    e = q * k % p
    return (e, False) if e <= (p - 1) // 2 else (p - e, True)


class Graph(_Graph):
    """Real operations in SSA form, each node formed once; loads name an
    array slot ("x", i) or ("t", i)."""

    def load(self, arr, i):
        return self._node("load", arr, i)

    def mulc(self, a, c):
        return self._node("mulc", a, float(c))

    def mul(self, a, b):
        return self._node("mul", a, b)

    def evaluate(self, arrays):
        val = []
        for op in self.ops:
            k = op[0]
            if k == "load":
                val.append(arrays[op[1]][op[2]])
            elif k == "add":
                val.append(val[op[1]] + val[op[2]])
            elif k == "sub":
                val.append(val[op[1]] - val[op[2]])
            elif k == "mulc":
                val.append(val[op[1]] * op[2])
            else:
                val.append(val[op[1]] * val[op[2]])
        out = [None] * len(self.stores)
        for i, a in self.stores:
            out[i] = val[a]
        return out

    def counts(self):
        adds = sum(1 for op in self.ops if op[0] in ("add", "sub"))
        return adds, sum(1 for op in self.ops if op[0] in ("mulc", "mul"))


# ---- the recipes ---------------------------------------------------------------

def chain(g, terms):
    acc = terms[0]
    for v in terms[1:]:
        acc = g.add(acc, v)
    return acc


def cos_sum(g, p, vals, k, x0, x0_after_first):
    """sum over q of c(q k) vals[q]; x0 after the first product or last."""
    h = (p - 1) // 2
    acc = g.mulc(vals[1], const_c(p, fold(p, 1, k)[0]))
    if x0_after_first:
        acc = g.add(acc, x0)
    for q in range(2, h + 1):
        acc = g.add(acc, g.mulc(vals[q], const_c(p, fold(p, q, k)[0])))
    return acc if x0_after_first else g.add(acc, x0)


def sin_sum(g, p, vals, k):
    h = (p - 1) // 2
    acc = g.mulc(vals[1], const_s(p, fold(p, 1, k)[0]))
    for q in range(2, h + 1):
        v, minus = fold(p, q, k)
        term = g.mulc(vals[q], const_s(p, v))
        acc = g.sub(acc, term) if minus else g.add(acc, term)
    return acc


def pairs(g, x, p):
    h = (p - 1) // 2
    s = [None] + [g.add(x[q], x[p - q]) for q in range(1, h + 1)]
    d = [None] + [g.sub(x[q], x[p - q]) for q in range(1, h + 1)]
    return s, d


def first_fwd(g, p, col0):
    h = (p - 1) // 2
    x = [g.load("x", n) for n in range(p)]
    s, d = pairs(g, x, p)
    g.store(0, chain(g, [x[0]] + s[1:]) if col0 else g.add(chain(g, s[1:]), x[0]))
    for k in range(1, h + 1):
        g.store(2 * k - 1, cos_sum(g, p, s, k, x[0], col0))
        g.store(2 * k, sin_sum(g, p, d, k))


def first_bwd(g, p, col0):
    h = (p - 1) // 2
    r0 = g.load("x", 0)
    u = [None] + [g.add(g.load("x", 2 * k - 1), g.load("x", 2 * k - 1)) for k in range(1, h + 1)]
    v = [None] + [g.add(g.load("x", 2 * k), g.load("x", 2 * k)) for k in range(1, h + 1)]
    g.store(0, chain(g, [r0] + u[1:]) if col0 else g.add(chain(g, u[1:]), r0))
    for m in range(1, h + 1):
        a, b = cos_sum(g, p, u, m, r0, col0), sin_sum(g, p, v, m)
        g.store(m, g.add(a, b))
        g.store(p - m, g.sub(a, b))


def col_fwd(g, p):
    h = (p - 1) // 2
    zr = [g.load("x", 0)]
    zi = [g.load("x", 1)]
    for n in range(1, p):
        ar, ai = g.load("x", 2 * n), g.load("x", 2 * n + 1)
        tr, ti = g.load("t", 2 * n - 2), g.load("t", 2 * n - 1)
        zr.append(g.sub(g.mul(ar, tr), g.mul(ti, ai)))
        zi.append(g.add(g.mul(tr, ai), g.mul(ar, ti)))
    sr, dr = pairs(g, zr, p)
    si, di = pairs(g, zi, p)
    g.store(0, g.add(chain(g, sr[1:]), zr[0]))
    g.store(1, g.add(chain(g, si[1:]), zi[0]))
    for k in range(1, h + 1):
        a, b = cos_sum(g, p, sr, k, zr[0], False), sin_sum(g, p, di, k)
        e, f = sin_sum(g, p, dr, k), cos_sum(g, p, si, k, zi[0], False)
        g.store(2 * k, g.sub(a, b))
        g.store(2 * k + 1, g.add(e, f))
        g.store(2 * (h + k), g.add(a, b))
        g.store(2 * (h + k) + 1, g.sub(e, f))


def col_bwd(g, p):
    h = (p - 1) // 2
    zr, zi = g.load("x", 0), g.load("x", 1)
    SR, DI, DR, SI = [None], [None], [None], [None]
    for q in range(1, h + 1):
        pr, pi = g.load("x", 2 * q), g.load("x", 2 * q + 1)
        mr, mi = g.load("x", 2 * (h + q)), g.load("x", 2 * (h + q) + 1)
        SR.append(g.add(pr, mr))
        DI.append(g.sub(pi, mi))
        DR.append(g.sub(pr, mr))
        SI.append(g.add(pi, mi))
    g.store(0, g.add(chain(g, SR[1:]), zr))
    g.store(1, g.add(chain(g, DI[1:]), zi))
    yr, yi = [None] * p, [None] * p
    for k in range(1, h + 1):
        a, gg = cos_sum(g, p, SR, k, zr, False), cos_sum(g, p, DI, k, zi, False)
        u, v = sin_sum(g, p, SI, k), sin_sum(g, p, DR, k)
        yr[k], yi[k] = g.add(a, u), g.sub(gg, v)
        yr[p - k], yi[p - k] = g.sub(a, u), g.add(gg, v)
    for n in range(1, p):
        tr, ti = g.load("t", 2 * n - 2), g.load("t", 2 * n - 1)
        g.store(2 * n, g.add(g.mul(tr, yr[n]), g.mul(ti, yi[n])))
        g.store(2 * n + 1, g.sub(g.mul(tr, yi[n]), g.mul(ti, yr[n])))


RECIPES = [
    ("first_fwd", lambda g, p: first_fwd(g, p, False)),
    ("first_bwd", lambda g, p: first_bwd(g, p, False)),
    ("col0_fwd", lambda g, p: first_fwd(g, p, True)),
    ("col0_bwd", lambda g, p: first_bwd(g, p, True)),
    ("col_fwd", col_fwd),
    ("col_bwd", col_bwd),
]


def graph_of(p, recipe):
    g = Graph()
    recipe(g, p)
    return g


# ---- self-checks: a direct transcription evaluated value by value -------------

def d_cos(p, vals, k):
    return [vals[q] * const_c(p, fold(p, q, k)[0]) for q in range(1, len(vals))]


def d_sin(p, vals, k):
    acc = vals[1] * const_s(p, fold(p, 1, k)[0])
    for q in range(2, len(vals)):
        v, minus = fold(p, q, k)
        acc = acc - vals[q] * const_s(p, v) if minus else acc + vals[q] * const_s(p, v)
    return acc


def d_sum(terms):
    acc = terms[0]
    for v in terms[1:]:
        acc += v
    return acc


def d_with(terms, x0, after_first):
    return d_sum([terms[0], x0] + terms[1:]) if after_first else d_sum(terms) + x0


def direct(name, p, x, t):
    h = (p - 1) // 2
    y = [None] * (2 * p if name.startswith("col_") else p)
    if name in ("first_fwd", "col0_fwd"):
        col0 = name == "col0_fwd"
        s = [None] + [x[q] + x[p - q] for q in range(1, h + 1)]
        d = [None] + [x[q] - x[p - q] for q in range(1, h + 1)]
        y[0] = d_sum([x[0]] + s[1:]) if col0 else d_sum(s[1:]) + x[0]
        for k in range(1, h + 1):
            y[2 * k - 1], y[2 * k] = d_with(d_cos(p, s, k), x[0], col0), d_sin(p, d, k)
    elif name in ("first_bwd", "col0_bwd"):
        col0 = name == "col0_bwd"
        u = [None] + [x[2 * k - 1] + x[2 * k - 1] for k in range(1, h + 1)]
        v = [None] + [x[2 * k] + x[2 * k] for k in range(1, h + 1)]
        y[0] = d_sum([x[0]] + u[1:]) if col0 else d_sum(u[1:]) + x[0]
        for m in range(1, h + 1):
            a, b = d_with(d_cos(p, u, m), x[0], col0), d_sin(p, v, m)
            y[m], y[p - m] = a + b, a - b
    elif name == "col_fwd":
        z = [(x[0], x[1])] + [(x[2 * n] * t[2 * n - 2] - t[2 * n - 1] * x[2 * n + 1],
                               t[2 * n - 2] * x[2 * n + 1] + x[2 * n] * t[2 * n - 1]) for n in range(1, p)]
        sr = [None] + [z[q][0] + z[p - q][0] for q in range(1, h + 1)]
        si = [None] + [z[q][1] + z[p - q][1] for q in range(1, h + 1)]
        dr = [None] + [z[q][0] - z[p - q][0] for q in range(1, h + 1)]
        di = [None] + [z[q][1] - z[p - q][1] for q in range(1, h + 1)]
        y[0], y[1] = d_sum(sr[1:]) + z[0][0], d_sum(si[1:]) + z[0][1]
        for k in range(1, h + 1):
            a, b = d_sum(d_cos(p, sr, k)) + z[0][0], d_sin(p, di, k)
            e, f = d_sin(p, dr, k), d_sum(d_cos(p, si, k)) + z[0][1]
            y[2 * k], y[2 * k + 1], y[2 * (h + k)], y[2 * (h + k) + 1] = a - b, e + f, a + b, e - f
    else:
        P = [None] + [(x[2 * q], x[2 * q + 1]) for q in range(1, h + 1)]
        M = [None] + [(x[2 * (h + q)], x[2 * (h + q) + 1]) for q in range(1, h + 1)]
        SR = [None] + [P[q][0] + M[q][0] for q in range(1, h + 1)]
        DI = [None] + [P[q][1] - M[q][1] for q in range(1, h + 1)]
        DR = [None] + [P[q][0] - M[q][0] for q in range(1, h + 1)]
        SI = [None] + [P[q][1] + M[q][1] for q in range(1, h + 1)]
        y[0], y[1] = d_sum(SR[1:]) + x[0], d_sum(DI[1:]) + x[1]
        yr, yi = [None] * p, [None] * p
        for k in range(1, h + 1):
            a, gg = d_sum(d_cos(p, SR, k)) + x[0], d_sum(d_cos(p, DI, k)) + x[1]
            u, v = d_sin(p, SI, k), d_sin(p, DR, k)
            yr[k], yi[k], yr[p - k], yi[p - k] = a + u, gg - v, a - u, gg + v
        for n in range(1, p):
            tr, ti = t[2 * n - 2], t[2 * n - 1]
            y[2 * n], y[2 * n + 1] = tr * yr[n] + ti * yi[n], tr * yi[n] - ti * yr[n]
    return y


def bits(vs):
    return b"".join(struct.pack("<d", v) for v in vs)


def spectrum(x):
    n = len(x)
    return [sum(x[t] * cmath.exp(-2j * cmath.pi * k * t / n) for t in range(n)) for k in range(n)]


def stated_counts(p, name):
    """(additions, multiplications) of each butterfly, h = (p - 1)/2: the
    first columns 2h(h + 1) additions forward and 2h(h + 2) backward with
    2h^2 products; a twiddled column 4h(h + 3) and 4h(h + 2), its twiddle
    products included."""
    h = (p - 1) // 2
    if name.startswith("col_"):
        return 4 * h * (h + 3), 4 * h * (h + 2)
    return (2 * h * (h + 1) if name.endswith("fwd") else 2 * h * (h + 2)), 2 * h * h


def check(p, graphs):
    h = (p - 1) // 2
    for name, g in graphs.items():
        if g.counts() != stated_counts(p, name):
            raise SystemExit("r%d %s: counts %d additions, %d multiplications, not the stated %d and %d"
                             % ((p, name) + tuple(g.counts()) + stated_counts(p, name)))
    rnd = random.Random(p)
    for _ in range(100):
        x = [rnd.uniform(-1, 1) for _ in range(2 * p)]
        t = [rnd.uniform(-1, 1) for _ in range(2 * p)]
        for name, g in graphs.items():
            if bits(g.evaluate({"x": x, "t": t})) != bits(direct(name, p, x, t)):
                raise SystemExit("r%d %s: the recipe and the direct sums differ" % (p, name))
        # forward recipes are the DFT; backward after forward gives p x
        X = spectrum(x[:p])
        for name in ("first_fwd", "col0_fwd"):
            y = graphs[name].evaluate({"x": x})
            want = [X[0].real] + [v for k in range(1, h + 1) for v in (X[k].real, X[k].imag)]
            back = graphs[name.replace("fwd", "bwd")].evaluate({"x": y})
            if max(abs(a - b) for a, b in zip(y, want)) > 1e-14 * p or \
               max(abs(a - p * b) for a, b in zip(back, x)) > 1e-14 * p * p:
                raise SystemExit("r%d %s: not the DFT and its inverse" % (p, name))
        # a column: the twiddled legs' DFT, its bins k m +- j; back gives p z
        z = [complex(x[0], x[1])] + [complex(x[2 * n], x[2 * n + 1]) * complex(t[2 * n - 2], t[2 * n - 1])
                                     for n in range(1, p)]
        Z = spectrum(z)
        y = graphs["col_fwd"].evaluate({"x": x, "t": t})
        want = [Z[0]] + Z[1:h + 1] + [Z[p - k].conjugate() for k in range(1, h + 1)]
        if max(abs(complex(y[2 * i], y[2 * i + 1]) - w) for i, w in enumerate(want)) > 1e-14 * p:
            raise SystemExit("r%d col_fwd: not the twiddled DFT" % p)
        # with twiddles on the unit circle, col_bwd after col_fwd gives p x
        tu = [v for n in range(1, p) for w in (cmath.exp(-2j * cmath.pi * rnd.random()),) for v in (w.real, w.imag)]
        back = graphs["col_bwd"].evaluate({"x": graphs["col_fwd"].evaluate({"x": x, "t": tu}), "t": tu})
        if max(abs(a - p * b) for a, b in zip(back, x)) > 1e-14 * p * p:
            raise SystemExit("r%d col_bwd: not the inverse of col_fwd" % p)
    impulse = [0.0, 1.0] + [0.0] * (2 * p - 2)
    want = [1.0] + [v for k in range(1, h + 1) for v in (const_c(p, k), const_s(p, k))]
    for name in ("first_fwd", "col0_fwd"):
        if bits(graphs[name].evaluate({"x": impulse})) != bits(want):
            raise SystemExit("r%d %s: an impulse at x1 does not give the constants" % (p, name))


# ---- emission ------------------------------------------------------------------

def emit(p, name, g):
    v = lambda n: "v%d" % n
    lines = []
    for n, op in enumerate(g.ops):
        k = op[0]
        if k == "load":
            e = "%s[%d]" % (op[1], op[2])
        elif k in ("add", "sub", "mul"):
            e = spell("scalar", k, v(op[1]), v(op[2]))
        else:
            e = spell("scalar", "mul", v(op[1]), c_double(op[2]))
        lines.append("const L %s = %s;" % (v(n), e))
    lines += ["y[%d] = %s;" % (i, v(a)) for i, a in g.stores]
    adds, muls = g.counts()
    args = "const L* x, const L* t, L* y" if name.startswith("col_") else "const L* x, L* y"
    head = ["  // %d additions, %d multiplications" % (adds, muls),
            "  template <class L>",
            "  static ZEB_RODD_INLINE void %s(%s) {" % (name, args)]
    return head + ["    " + s for s in lines] + ["  }"]


def main():
    out = sys.argv[1]
    text = generated_header("tools/codegen/real_odd_butterflies.py <output.h>",
                            ["Butterflies of the real odd-length passes (see the generator's docstring)."])
    text += "// Included inside a build namespace.\n"
    text += "#define ZEB_RODD_INLINE inline __attribute__((always_inline))\n\n"
    text += "template <int P>\nstruct RoddBfly;\n\n"
    for p in RADICES:
        graphs = {name: graph_of(p, recipe) for name, recipe in RECIPES}
        check(p, graphs)
        body = ["template <>", "struct RoddBfly<%d> {" % p]
        for name, g in graphs.items():
            body += emit(p, name, g)
        text += "\n".join(body + ["};", ""]) + "\n"
    write_generated(out, text)


if __name__ == "__main__":
    main()
