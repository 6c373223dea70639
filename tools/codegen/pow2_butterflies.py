#!/usr/bin/env python3
"""Writes the radix-4 and radix-8 butterflies of the power-of-two transforms
as C++ templates.

usage: pow2_butterflies.py <output.h>

Each butterfly is one straight-line recipe written once for both
directions (R is the quarter turn: -i forward, +i backward) as a template
over a lane type T, so that one recipe serves every register form of the
power-of-two kernels: one or two interleaved values per register, and the
real and imaginary parts of two or four values in separate registers.  A
lane type supplies

    a + b, a - b              part by part
    add_rot<fwd>(a, b)        a + R b, folded into the additions
    sub_rot<fwd>(a, b)        a - R b
    rot<fwd>(a)               R a, exact
    times(a, c)               both parts times the real constant c

Recipes
  dft4          y0 = (a0 + a2) + (a1 + a3), y2 = (a0 + a2) - (a1 + a3),
                y1 = (a0 - a2) + R (a1 - a3), y3 = (a0 - a2) - R (a1 - a3).
  dft8          decimation in frequency: the differences of the halves turned
                by one, two and three eighths ((t1 + R t1) c, R t2,
                (R t3 - t3) c, c the caller's stored sqrt(1/2)), then dft4 on
                the sums and on the turned differences (outputs 2k, 2k + 1).
  dit8_sum,     decimation in time over stored (bit-reversed) order: dft4 on
  dit8_prod     the legs 0 2 1 3 and 4 6 5 7 (both first levels before the
                second levels), then the odd half turned by an
                eighth and three eighths with the passes' sqrt(1/2) one unit
                low, the sum before the product ((b + R b) c) in the first
                form, the products first (p + R p, p = b c) in the second.

Before writing, the generator requires the operation counts of its table,
runs each recipe in Python's doubles in both directions, as the
parts-in-separate-registers form and as the exchange-and-flip form, requires
bit-identical results, requires that an impulse at x_1 yields exactly the
stored roots and one at x_0 all-equal outputs, and compares random inputs
with the exact DFT whose roots are the correctly rounded doubles, within
2 log2(radix) 2^-52 of the input's size.
"""

import os
import random
import struct
import sys
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from codegen_common import ComplexGraph, c_double, exact_cos_sin, generated_header, run_pairs, write_generated  # noqa: E402
from radix_forms import radix4, radix8  # noqa: E402
import trig_constants  # noqa: E402


class Graph(ComplexGraph):
    """The shared graph with the quarter-turn operations of the lane types,
    and calls of one recipe inside another."""

    def __init__(self):
        super().__init__()
        self.calls = []

    def addr(self, a, b):
        return self._node("addr", a, b)

    def subr(self, a, b):
        return self._node("subr", a, b)

    def rot(self, a):
        return self._node("rot", a)

    def times(self, a, c):
        """c: a float, or the name of the caller's constant."""
        return self._node("times", a, c)

    def call(self, name, recipe, args, target, base, step):
        """recipe on args, written as a call of its own template whose
        outputs land in target[base + k step]."""
        start = len(self.ops)
        out = recipe(self, *args)
        if min(out) < start:
            raise SystemExit("%s: a call's result was formed before it" % name)
        self.calls.append((start, len(self.ops), name, args, target, base, step, out))
        return out

    def counts(self):
        adds = sum(1 for op in self.ops if op[0] in ("add", "sub", "addr", "subr"))
        return adds, sum(1 for op in self.ops if op[0] == "times"), sum(1 for op in self.ops if op[0] == "rot")


def dft4(g, a0, a1, a2, a3):
    return radix4("template", (a0, a1, a2, a3), {"add": g.add, "sub": g.sub, "addt": g.addr, "subt": g.subr})


def dft8(g, a):
    ops = {"add": g.add, "sub": g.sub, "turn": g.rot,
           "eighth": lambda t: g.times(g.addr(t, t), "c"), "eighth3": lambda t: g.times(g.sub(g.rot(t), t), "c"),
           "even": lambda *u: g.call("dft4", dft4, u, "y", 0, 2), "odd": lambda *t: g.call("dft4", dft4, t, "y", 1, 2)}
    return radix8("template", a, ops)


def dit8(sum_first, c=trig_constants.SIN_PI4):

    def eighth(g, b, k, sub):
        f = g.subr if sub else g.addr
        if sum_first:
            return g.times(f(b, b), k)
        p = g.times(b, k)
        return f(p, p)

    def build(g, z):
        ops = {"add": g.add, "sub": g.sub, "addt": g.addr, "subt": g.subr,
               "eighth": lambda b: eighth(g, b, c, False), "eighth3": lambda b: eighth(g, b, -c, True)}
        return radix8("template_dit", [z[j] for j in stored_order(8)], ops)

    return build


def stored_order(radix):
    bits = radix.bit_length() - 1
    return [int(format(j, "0%db" % bits)[::-1], 2) for j in range(radix)]


# name, radix, recipe, signature, load expression, store expression, phase of
# input j, the values of sqrt(1/2) the eighth turns are made with (the
# caller's c for dft8), and (complex additions, products by a real constant,
# quarter turns)
SQRT_HALF, SIN_PI4 = trig_constants.SQRT_HALF, trig_constants.SIN_PI4
RECIPES = [
    ("dft4", 4, lambda g, x: dft4(g, *x), "T a0, T a1, T a2, T a3, T* y, int step = 1", "a%d", "y[%s]",
     list(range(4)), [None], (8, 0, 0)),
    ("dft8", 8, dft8, "const T* a, T* y, C c", "a[%d]", "y[%d]", list(range(8)), [SQRT_HALF, SIN_PI4], (26, 2, 2)),
    ("dit8_sum", 8, dit8(True), "const T* z, T* y", "z[%d]", "y[%d]", stored_order(8), [SIN_PI4], (26, 2, 0)),
    ("dit8_prod", 8, dit8(False), "const T* z, T* y", "z[%d]", "y[%d]", stored_order(8), [SIN_PI4], (26, 2, 0)),
]


def graph_of(radix, recipe, g=None):
    g = g or Graph()
    for k, v in enumerate(recipe(g, [g.load(j) for j in range(radix)])):
        g.store(k, v)
    return g


# ---- self-checks ---------------------------------------------------------------

def run(g, x, fwd, exchanged, c):
    """The recipe in Python's doubles.  exchanged: R b formed on its own as
    (im, -re) or (-im, re) and then added or subtracted, as a lane type that
    exchanges the halves of one register does; otherwise folded into the
    part-by-part additions."""
    turn = (lambda b: (b[1], -b[0])) if fwd else (lambda b: (-b[1], b[0]))

    def rotated(kind):
        def step(a, op, val):
            b = val[op[2]]
            if exchanged:
                rb = turn(b)
                return (a[0] + rb[0], a[1] + rb[1]) if kind == "addr" else (a[0] - rb[0], a[1] - rb[1])
            plus = (kind == "addr") == fwd  # a + (-i) b forward: (re + b im, im - b re)
            return (a[0] + b[1], a[1] - b[0]) if plus else (a[0] - b[1], a[1] + b[0])
        return step

    def times(a, op, val):
        k = c if op[2] == "c" else op[2]
        return (a[0] * k, a[1] * k)
    kinds = {"rot": lambda a, op, val: turn(a), "addr": rotated("addr"), "subr": rotated("subr"), "times": times}
    val = run_pairs(g, lambda j: (x[j].real, x[j].imag), kinds)
    out = [None] * len(g.stores)
    for k, a in g.stores:
        out[k] = val[a]
    return out


def rounded_root(m, radix, fwd):
    """exp(-+2 pi i m / radix) with correctly rounded parts."""
    cs, sn = (float(v) if abs(v) > 1e-40 else 0.0 for v in exact_cos_sin(2 * m, radix))
    return cs, -sn if fwd else sn


def bits(v):
    return struct.pack("<dd", *v)


def check(name, radix, g, phase, eighths, counts):
    if g.counts() != counts:
        raise SystemExit("%s: counts %r, the recipe table says %r" % (name, g.counts(), counts))
    logr = radix.bit_length() - 1
    rnd = random.Random(radix * 7919 + len(name))
    for fwd in (True, False):
        roots = [rounded_root(m, radix, fwd) for m in range(radix)]
        for c in eighths:
            for _ in range(100):
                x = [complex(rnd.uniform(-1, 1), rnd.uniform(-1, 1)) for _ in range(radix)]
                got = run(g, x, fwd, False, c)
                if [bits(v) for v in run(g, x, fwd, True, c)] != [bits(v) for v in got]:
                    raise SystemExit("%s: the register forms differ" % name)
                size = sum(abs(v.real) + abs(v.imag) for v in x)
                for k in range(radix):
                    re = im = Fraction(0)
                    for j in range(radix):
                        wr, wi = roots[phase[j] * k % radix]
                        re += Fraction(x[j].real) * Fraction(wr) - Fraction(x[j].imag) * Fraction(wi)
                        im += Fraction(x[j].real) * Fraction(wi) + Fraction(x[j].imag) * Fraction(wr)
                    err = abs(Fraction(got[k][0]) - re) + abs(Fraction(got[k][1]) - im)
                    if err > Fraction(2 * logr * size) / 2**52:
                        raise SystemExit("%s: y%d is not the DFT (fwd %d)" % (name, k, fwd))
            same = run(g, [complex(0.75, -1.5)] + [0j] * (radix - 1), fwd, False, c)
            if any(v != (0.75, -1.5) for v in same):
                raise SystemExit("%s: an impulse at x0 does not give equal outputs" % name)
            one = phase.index(1)
            imp = run(g, [1 + 0j if j == one else 0j for j in range(radix)], fwd, False, c)
            for k in range(radix):
                want = [v if abs(v) != SQRT_HALF else c * (1 if v > 0 else -1) for v in roots[k]]
                if bits(imp[k]) != bits(want) and imp[k] != tuple(want):
                    raise SystemExit("%s: an impulse at x1 gives %r at y%d" % (name, imp[k], k))


# ---- emission ------------------------------------------------------------------

def emit(name, radix, g, signature, load, store):
    """Statements in the recipe's order.  A value used once by a product or
    (a quarter turn) by an operation is written inside its user, one only
    stored is written to its place, a call's results land where it puts
    them; every other value is a constant of its own."""
    inside = set()
    for start, end, *_ in g.calls:
        inside.update(range(start, end))
    users = {}
    for n, op in enumerate(g.ops):
        if n not in inside and op[0] != "load":
            for a in op[1:3] if op[0] in ("add", "sub", "addr", "subr") else op[1:2]:
                users.setdefault(a, []).append(op[0])
    alias = {}
    for start, end, cname, args, target, base, step, out in g.calls:
        for a in args:
            users.setdefault(a, []).append("call")
        for k, o in enumerate(out):
            alias[o] = "%s[%d]" % (target, base + k * step)
    place = lambda k: store % (("0", "step", "2 * step", "3 * step")[k] if "%s" in store else k)
    stored = {a: place(k) for k, a in g.stores if alias.get(a) != place(k)}
    nested = {n for n, u in users.items()
              if len(u) == 1 and n not in stored and n not in alias
              and (u[0] == "times" or (g.ops[n][0] == "rot" and u[0] != "call"))}

    def ref(n):
        if g.ops[n][0] == "load":
            return load % g.ops[n][1]
        if n in alias:
            return alias[n]
        return expr(g.ops[n]) if n in nested else "v%d" % n

    def expr(op):
        kind = op[0]
        if kind in ("add", "sub"):
            return "%s %s %s" % (ref(op[1]), "+" if kind == "add" else "-", ref(op[2]))
        if kind in ("addr", "subr"):
            return "%s_rot<fwd>(%s, %s)" % (kind[:3], ref(op[1]), ref(op[2]))
        if kind == "rot":
            return "rot<fwd>(%s)" % ref(op[1])
        return "times(%s, %s)" % (ref(op[1]), op[2] if isinstance(op[2], str) else c_double(op[2]))

    calls = {c[0]: c for c in g.calls}
    body, arrays = [], set()
    for n, op in enumerate(g.ops):
        if n in calls:
            _, _, cname, args, target, base, step, out = calls[n]
            if target != "y" and target not in arrays:
                arrays.add(target)
                body.append("T %s[%d];" % (target, radix))
            dest = target if base == 0 else "%s + %d" % (target, base)
            body.append("%s<fwd>(%s, %s%s);" % (cname, ", ".join(ref(a) for a in args), dest,
                                                "" if step == 1 else ", %d" % step))
        if n in inside or op[0] == "load" or n in nested:
            continue
        if n in stored:
            body.append("%s = %s;" % (stored[n], expr(op)))
        elif n not in alias:
            body.append("const T v%d = %s;" % (n, expr(op)))

    adds, muls, rots = g.counts()
    params = "bool fwd, class T, class C" if "C c" in signature else "bool fwd, class T"
    lines = ["// %s: %d complex additions, %d products by a real constant, %d quarter turns" % (name, adds, muls, rots),
             "template <%s>" % params,
             "inline void %s(%s) {" % (name, signature)]
    lines += ["  " + line for line in body]
    lines.append("}")
    return "\n".join(lines) + "\n"


def main():
    out = sys.argv[1]
    parts = []
    for name, radix, recipe, signature, load, store, phase, eighths, counts in RECIPES:
        g = graph_of(radix, recipe)
        check(name, radix, g, phase, eighths, counts)
        parts.append(emit(name, radix, g, signature, load, store))
    text = generated_header("tools/codegen/pow2_butterflies.py <output.h>",
                            ["Radix-4 and radix-8 butterflies of the power-of-two transforms, one recipe",
                             "each (see the generator's docstring)."])
    text += "// Included inside a build namespace, after the lane types it is used with.\n"
    text += "#ifndef ZEB_DFT_POW2_POW2_BUTTERFLIES_H\n#define ZEB_DFT_POW2_POW2_BUTTERFLIES_H\n\n"
    text += ("// The lane types' quarter-turn operations are found by argument lookup;\n"
             "// these declarations only make their names templates here.\n"
             "struct bf_no_lane;\n"
             "template <bool fwd> void add_rot(bf_no_lane*);\n"
             "template <bool fwd> void sub_rot(bf_no_lane*);\n"
             "template <bool fwd> void rot(bf_no_lane*);\n\n")
    text += "\n".join(parts)
    text += "\n#endif\n"
    write_generated(out, text)


if __name__ == "__main__":
    main()
