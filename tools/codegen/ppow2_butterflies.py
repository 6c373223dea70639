#!/usr/bin/env python3
"""Writes the butterflies of the parallel power-of-two passes.

usage: ppow2_butterflies.py <output.h>

The 4-, 8- and 16-point recipes are those of the mixed-radix passes
(mixed_butterflies.py: r4, r8, r16); the 32-point one nests r16 for the even
outputs and rotates the odd half by real products with cos and sin of
pi/16, pi/8 and 3 pi/16 (sin(pi/16) one unit below the nearest double, as
the passes store it).  Each is emitted twice over a value type T (one
complex value in a register, or two transforms side by side with their
parts in separate registers):

    dftR<Fwd>(t, y)                       arrays of T, in place allowed
    passR<Fwd, Twiddled>(out, in, ...)    strided loads, optional twiddles

in the order of codegen_common.schedule() with eager=True: each load just
before its first use, an operation as soon as it is the last use of one of
its operands (so the first stage runs pairwise), each store as soon as its
value exists once every input is read.  That keeps a two-register value
butterfly within the sixteen xmm registers.  Every a + -i b is emitted as
add_j(a, b) and a - -i b as sub_j(a, b): the T vocabulary forms them without
a separate quarter turn.  Backward is the forward recipe with outputs p and
R - p exchanged.  The generator checks the 32-point recipe as
mixed_butterflies.py checks its own (register forms, counts, the DFT with
rounded roots, the impulse responses).
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from codegen_common import ComplexGraph, c_double, generated_header, schedule, spell, write_generated  # noqa: E402
import mixed_butterflies as mb  # noqa: E402
import trig_constants as tc  # noqa: E402

C32, S32 = tc.COS_PI32[2], tc.COS_PI32[14]  # cos and sin of pi/16
C3, S3 = tc.COS_PI32[6], tc.COS_PI32[10]  # cos and sin of 3 pi/16


def r32(g, z):
    a = [g.add(z[m], z[m + 16]) for m in range(16)]
    b = [g.sub(z[m], z[m + 16]) for m in range(16)]
    even = mb.r16(g, a)
    # u - i v = (b[m] - i b[m + 8]) exp(-2 pi i m / 32), kept apart up to the
    # last additions.
    u, v = [None] * 8, [None] * 8

    def rot(m, c, s):
        u[m] = g.sub(g.mulc(b[m], c), g.mulc(b[m + 8], s))
        v[m] = g.add(g.mulc(b[m], s), g.mulc(b[m + 8], c))

    u[0], v[0] = b[0], b[8]
    rot(1, C32, S32)
    rot(2, mb.C16, mb.S16)
    rot(3, C3, S3)
    h4, h12 = g.mulc(b[4], mb.C8), g.mulc(b[12], mb.C8)
    u[4], v[4] = g.sub(h4, h12), g.add(h4, h12)
    rot(5, S3, C3)
    rot(6, mb.S16, mb.C16)
    rot(7, S32, C32)
    su = [g.add(u[m], u[m + 4]) for m in range(4)]
    du = [g.sub(u[m], u[m + 4]) for m in range(4)]
    sv = [g.add(v[m], v[m + 4]) for m in range(4)]
    dv = [g.sub(v[m], v[m + 4]) for m in range(4)]
    y = [None] * 32
    for k in range(16):
        y[2 * k] = even[k]

    def pair(k, m, p, q):  # y[k], y[m] = p -+ i q
        jq = g.J(q)
        y[k], y[m] = g.add(p, jq), g.sub(p, jq)

    pa, pb, qa, qb = g.add(su[0], su[2]), g.add(su[1], su[3]), g.add(sv[0], sv[2]), g.add(sv[1], sv[3])
    pair(1, 31, g.add(pa, pb), g.add(qa, qb))
    pair(17, 15, g.sub(pa, pb), g.sub(qa, qb))
    la, lb, na, nb = g.sub(su[0], su[2]), g.sub(sv[1], sv[3]), g.sub(sv[0], sv[2]), g.sub(su[1], su[3])
    pair(9, 23, g.sub(la, lb), g.add(na, nb))
    pair(25, 7, g.add(la, lb), g.sub(na, nb))
    hu1, hu3, hv1, hv3 = (g.mulc(w, mb.C8) for w in (du[1], du[3], dv[1], dv[3]))
    d1, d2, d3, d4 = g.sub(hu1, hu3), g.add(hv1, hv3), g.sub(hv1, hv3), g.add(hu1, hu3)
    w1, w2, w3, w4 = g.sub(du[0], d1), g.sub(dv[2], d2), g.sub(dv[0], d3), g.sub(du[2], d4)
    pair(13, 19, g.add(w1, w2), g.sub(w3, w4))
    pair(21, 11, g.sub(w1, w2), g.add(w3, w4))
    x1, x2, x3, x4 = g.add(du[0], d1), g.add(dv[2], d2), g.add(dv[0], d3), g.add(du[2], d4)
    pair(5, 27, g.sub(x1, x2), g.add(x3, x4))
    pair(29, 3, g.add(x1, x2), g.sub(x3, x4))
    return y


# radix, recipe, checked here (the others are checked by mixed_butterflies.py)
RECIPES = [(4, mb.r4, None), (8, mb.r8, None), (16, mb.r16, None), (32, r32, (186, 42))]


def fused(g):
    """The live operations with each quarter turn folded into the sum or
    difference that uses it: ("add_j", a, b) is a + -i b."""
    ops = {}
    for n, op in enumerate(g.ops):
        kind = op[0]
        if kind in ("add", "sub") and g.ops[op[2]][0] == "J":
            ops[n] = (kind + "_j", op[1], g.ops[op[2]][1])
        elif kind == "add" and g.ops[op[1]][0] == "J":  # exact either way round
            ops[n] = ("add_j", op[2], g.ops[op[1]][1])
        else:
            ops[n] = op
    live, stack = set(), [a for _, a in g.stores]
    while stack:
        n = stack.pop()
        if n not in live:
            live.add(n)
            stack += operands(ops[n])
    if any(ops[n][0] == "J" for n in live):
        raise SystemExit("a quarter turn that no sum or difference takes")
    return ops, live


def operands(op):
    if op[0] == "load":
        return []
    if op[0] in ("mulc", "J"):
        return [op[1]]
    return [op[1], op[2]]


class _Fused:
    """The graph as schedule() reads it."""

    def __init__(self, g, ops):
        self.ops = [ops[n] for n in range(len(g.ops))]
        self.stores = g.stores


def body(radix, g, load, store):
    ops, live = fused(g)
    view = _Fused(g, ops)
    consts = {}
    name = lambda n: "v%d" % n

    def expr(op):
        kind = op[0]
        if kind == "load":
            return load(op[1])
        if kind == "mulc":
            key = c_double(op[2])
            consts.setdefault(key, "k%d" % len(consts))
            return "mul(%s, %s)" % (consts[key], name(op[1]))
        return "%s(%s, %s)" % (kind, name(op[1]), name(op[2]))

    lines = []
    for kind, n in schedule(view, live, operands, lambda op: op[0] == "load", eager=True):
        if kind == "node":
            lines.append("const T %s = %s;" % (name(n), expr(ops[n])))
        else:
            k, a = g.stores[n]
            lines.append(store("Fwd ? %d : %d" % (k, (radix - k) % radix), name(a)))
    head = ["const V %s = %s;" % (kn, spell("vec", "dup", c)) for c, kn in consts.items()]
    return ["  " + s for s in head + lines]


def emit(radix, g):
    adds, muls = g.counts()
    out = ["// %d points: %d complex additions, %d real-constant products" % (radix, adds, muls),
           "template <bool Fwd, class T> inline void dft%d(const T* t, T* y) {" % radix]
    out += body(radix, g, lambda j: "t[%d]" % j, lambda k, v: "y[%s] = %s;" % (k, v))
    out += ["}", "",
            "template <bool Fwd, bool Twiddled, class T>",
            "inline void pass%d(double* out, const double* in, ptrdiff_t is, ptrdiff_t os, const double* row,"
            % radix,
            "                  ptrdiff_t ob, ptrdiff_t ib, ptrdiff_t rb) {"]
    out += body(radix, g, lambda j: "input<Fwd, Twiddled, T>(in + %d * is, ib, row + %d, rb)" % (2 * j, 2 * j),
                lambda k, v: "store_at(out + 2 * (%s) * os, ob, %s);" % (k, v))
    out.append("}")
    return "\n".join(out) + "\n"


def main():
    out = sys.argv[1]
    parts = []
    for radix, recipe, counts in RECIPES:
        g = mb.graph_of(radix, recipe)
        if counts:
            mb.check("r%d" % radix, radix, g, counts)
        parts.append(emit(radix, g))
    summary = ["Butterflies of the parallel power-of-two passes, in scheduled order (see", "the generator's docstring)."]
    text = generated_header("tools/codegen/ppow2_butterflies.py <output.h>", summary)
    text += "// Included by dft/ppow2/pass_kernels.h after its value types.\n\n"
    text += "\n".join(parts)
    write_generated(out, text)


if __name__ == "__main__":
    main()
