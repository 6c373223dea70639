#!/usr/bin/env python3
"""Writes the small-length complex codelets (lengths 1 to 16) of one data
layout and their 64-slot tables for the builds that compile them.

usage: small_codelets.py {cplx|split} <output.cpp> <shared.cpp> <build suffix>...

The builds are those that compile the output, in class order, as the build
(cmake/ZebBuilds.cmake, from service/build/builds.txt) gives them.  The
output is one per-build source: compiled for build b it defines b's members
(the ZEB_SFX names) and its table.  A member that the table of a class below
its own build names runs on that class's processors, so it goes to the
shared source instead: baseline code, in the scalar form, under the name the
tables give it.  The interleaved output also holds batch loops (a table of
32 per build) for the unscaled powers of two that the build compiles
itself: each transform is the member's own call, or in the AVX build at
lengths 2 and 4 the member's recipe on two transforms at once, one in each
half of every four-double register.  What a member
computes comes from the recipe table below: for each build, layout and length
the recipe (the order and grouping of every operation), where the scale
enters, and the form of the code (one complex value per 128-bit register, or
one double per scalar operation).  Forms change instructions only; recipes
decide the result bits.

Recipes
  P     the paired recipe: odd-prime transforms add x_0 last, lengths 8 and 16
        split by radix 2 with the twiddles folded into real scalings; scale
        on the outputs.
  S     the scalar recipe: odd-prime transforms add x_0 with the first term,
        lengths 8 and 16 split by radix 4 with complex twiddle products;
        scale on the first-stage values.
  AVX   the interleaved lengths 8 and 16 of the AVX build: radix 4 with
        complex twiddle products, trivial factors passed through the product;
        scale on the inputs.  Written out on registers of two complex values
        (32-byte alignment test); the generator checks that form against the
        single-value form of the recipe, bit for bit, before writing.
  AVXS  the split lengths 8 and 16 of the AVX build: the S recipe with its
        trivial twiddles multiplied too; length 8 scales the outputs,
        length 16 the first-stage values.  Length 16 is written out with lane j
        of four-double registers holding radix-4 butterfly j (real and
        imaginary parts in separate registers), checked like the AVX recipe.
Backward members are the forward recipe with the outputs k and N - k
exchanged, except length 9 and the AVX recipe, whose backward members run
their own conjugate operations.
"""

import math
import os
import random
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from codegen_common import ComplexGraph, PairGraph, QuadGraph, exact_cos_sin, generated_header, write_generated  # noqa: E402
from radix_forms import radix16, radix16_halves, radix4, radix8  # noqa: E402
import trig_constants  # noqa: E402

BUILDS = []  # the builds compiling the output, in class order (from the command line)
SUBS = ["fwd", "scaled_fwd", "bwd", "scaled_bwd"]

# Stored constants (tools/codegen/trig_constants.py: the one table of them).
COS = trig_constants.COS
SIN = trig_constants.SIN
NINE = {1: (0.766044443118978, 0.6427876096865394), 2: (0.17364817766693036, 0.984807753012208),
        4: (-0.9396926207859084, 0.3420201433256687)}
R8 = trig_constants.SQRT_HALF  # cos(pi/4)
C16 = trig_constants.C16  # cos(pi/8)
S16 = trig_constants.S16  # sin(pi/8)


# ---- butterflies -------------------------------------------------------------

def odd(g, z, fwd, last, first_scaled):
    """Symmetric direct evaluation of an odd prime length over the pairs
    (j, N - j).  last: x_0 enters every chain last (else with the first
    term).  first_scaled: z_0 and the pair sums and differences times s."""
    n = len(z)
    h = (n - 1) // 2
    t = [None] + [g.add(z[j], z[n - j]) for j in range(1, h + 1)]
    d = [None] + [g.sub(z[j], z[n - j]) for j in range(1, h + 1)]
    z0 = z[0]
    if first_scaled:
        z0 = g.muls(z0)
        t = [None] + [g.muls(v) for v in t[1:]]
        d = [None] + [g.muls(v) for v in d[1:]]

    def chain(terms):
        if last:
            acc = terms[0]
            for v in terms[1:]:
                acc = g.add(acc, v)
            return g.add(acc, z0)
        acc = g.add(z0, terms[0])
        for v in terms[1:]:
            acc = g.add(acc, v)
        return acc

    y = [None] * n
    y[0] = chain(t[1:])
    for k in range(1, h + 1):
        cos_terms, w = [], None
        for j in range(1, h + 1):
            m = j * k % n
            r, sign = (m, 1) if m <= h else (n - m, -1)
            cos_terms.append(g.mulc(t[j], COS[n][r - 1]))
            s = SIN[n][r - 1]
            term = g.xmul(d[j], s, -s)  # s J(d_j)
            w = term if w is None else (g.add(w, term) if sign > 0 else g.sub(w, term))
        a = chain(cos_terms)
        y[k], y[n - k] = (g.add(a, w), g.sub(a, w)) if fwd else (g.sub(a, w), g.add(a, w))
    return y


def b3(g, base, p, q, fwd, first_scaled):
    return odd(g, [base, p, q], fwd, True, first_scaled)


def b4(g, x0, x1, x2, x3, fwd, first_scaled, turn=None, form=None):
    """The radix-4 butterfly, R = -i (g.J unless turn is given) with the
    signs of outputs 1 and 3 swapped backward."""
    ops = {"add": g.add, "sub": g.sub, "turn": turn or g.J}
    if first_scaled:
        ops["scale"] = g.muls
    return radix4(form or ("codelet_fwd" if fwd else "codelet_bwd"), (x0, x1, x2, x3), ops)


def twiddle(g, z, c, s, fwd):
    """z exp(-+i theta) with cos theta = c, sin theta = s."""
    return g.rot(z, c, s, c, -s) if fwd else g.rot(z, c, -s, c, s)


def four_multiply(g, z, alpha, beta):
    """z (alpha + i beta) = (alpha re - beta im, alpha im + beta re)."""
    return g.rot(z, alpha, -beta, alpha, beta)


# ---- recipes by length ---------------------------------------------------------
# Each takes the graph, the inputs, the direction, the recipe name and whether
# the first-stage values carry the scale, and returns the outputs in order.

def r_odd(g, x, fwd, rec, fs):
    return odd(g, x, fwd, rec != "S", fs)


def r_4(g, x, fwd, rec, fs):
    return b4(g, *x, fwd, fs)


def r_2p(g, x, fwd, rec, fs):
    """N = 2p (p = 3, 5, 7) by the prime-factor map: two odd transforms over
    x_(p h + 2 m), then 2-point butterflies into y_((p + 1) k) and
    y_((p + 1) k + p).  The scalar recipe's scaled members add x_p last."""
    n = len(x)
    p = n // 2
    e = odd(g, [x[2 * m % n] for m in range(p)], fwd, rec != "S", fs)
    o = odd(g, [x[(p + 2 * m) % n] for m in range(p)], fwd, rec != "S" or fs, fs)
    y = [None] * n
    for k in range(p):
        y[(p + 1) * k % n], y[((p + 1) * k + p) % n] = g.add(e[k], o[k]), g.sub(e[k], o[k])
    return y


def r_15(g, x, fwd, rec, fs):
    f = [odd(g, [x[(5 * j + 3 * m) % 15] for m in range(5)], fwd, rec != "S" or (fs and j > 0), fs)
         for j in range(3)]
    y = [None] * 15
    for q in range(5):
        g0, g1, g2 = b3(g, f[0][q], f[1][q], f[2][q], fwd, False)
        y[6 * q % 15], y[(10 + 6 * q) % 15], y[(5 + 6 * q) % 15] = g0, g1, g2
    return y


def r_12(g, x, fwd, rec, fs):
    gr = [b3(g, x[3 * m], x[(3 * m + 4) % 12], x[(3 * m + 8) % 12], fwd, fs) for m in range(4)]
    y = [None] * 12
    for k1 in range(3):
        z = b4(g, gr[0][k1], gr[1][k1], gr[2][k1], gr[3][k1], fwd, False)
        for k2 in range(4):
            y[(4 * k1 + 9 * k2) % 12] = z[k2]
    return y


def r_9(g, x, fwd, rec, fs):
    a = [b3(g, x[r], x[r + 3], x[r + 6], fwd, fs) for r in range(3)]
    tw = {(1, 1): 1, (2, 1): 2, (1, 2): 2, (2, 2): 4}
    y = [None] * 9
    for k1 in range(3):
        u1, u2 = a[1][k1], a[2][k1]
        if k1:
            u1 = twiddle(g, u1, *NINE[tw[(1, k1)]], fwd)
            u2 = twiddle(g, u2, *NINE[tw[(2, k1)]], fwd)
        y[k1], y[k1 + 3], y[k1 + 6] = b3(g, a[0][k1], u1, u2, fwd, False)
    return y


def radix2_8(g, x):
    """Length 8 by one radix-2 step, twiddles as real scalings (forward)."""
    ops = {"add": g.add, "sub": g.sub, "turn": g.J, "half": lambda a: g.mulc(a, R8),
           "even": lambda *a: b4(g, *a, True, False)}
    return radix8("codelet", x, ops)


def r_8(g, x, fwd, rec, fs):
    if rec == "P":
        return radix2_8(g, x)
    if rec == "AVX":
        return avx_8(g, x, fwd)
    # radix 4 (S, AVXS); AVXS takes the trivial factors 1 and -i as stored products
    stored = rec == "AVXS"
    ops = {"add": g.add, "sub": g.sub, "even": lambda *a: b4(g, *a, True, fs), "odd": lambda *a: b4(g, *a, True, fs),
           "times1": (lambda a: g.rot(a, 1.0, 0.0, 1.0, 0.0)) if stored else (lambda a: a),
           "turn": (lambda a: g.rot(a, 0.0, 1.0, 0.0, -1.0)) if stored else g.J,
           "eighth": lambda a: four_multiply(g, a, R8, -R8), "eighth3": lambda a: four_multiply(g, a, -R8, -R8)}
    return radix8("codelet_dit", x, ops)


def avx8_factor(n, fwd):
    """(k0, k1, k2, k3) of the twiddle product of odd term n, length 8."""
    c, s = [(1.0, 0.0), (R8, R8), (0.0, 1.0), (-R8, R8)][n]
    return (c, s, c, -s) if fwd else (c, -s, c, s)


def avx_8(g, x, fwd):
    ops = {"add": g.add, "sub": g.sub, "turn": g.J if fwd else g.nJ}
    for kind, n in (("times1", 0), ("eighth", 1), ("quarter", 2), ("eighth3", 3)):
        ops[kind] = lambda a, n=n: g.rot(a, *avx8_factor(n, fwd))
    return radix8("codelet_avx", x, ops)


def r_16(g, x, fwd, rec, fs):
    if rec == "P":
        ops = {"add": g.add, "sub": g.sub, "turn": g.J, "half": lambda a: g.mulc(a, R8),
               "c16": lambda a: g.mulc(a, C16), "s16": lambda a: g.mulc(a, S16),
               "eight": lambda *a: radix2_8(g, list(a))}
        return radix16_halves("codelet", x, ops)
    if rec == "AVX":
        return avx_16(g, x, fwd)
    # radix 4 (S, AVXS); AVXS takes every factor of outputs 1 to 3 as a
    # stored product (1 included), output by output
    four = lambda first: lambda *a: b4(g, *a, True, first)
    if rec == "AVXS":
        def twiddle(j, k, z):
            return z if k == 0 else four_multiply(g, z, *AVXS16[k][j])
        return radix16("by_output", x, four(fs), twiddle, four(False))

    def w2(z):  # sum first: (c (re + im), c (im - re))
        return g.mulc(g.add(z, g.J(z)), R8)

    by_turn = {0: lambda z: z, 1: lambda z: four_multiply(g, z, C16, -S16), 2: w2,
               3: lambda z: four_multiply(g, z, S16, -C16), 4: g.J, 6: lambda z: g.J(w2(z)),
               9: lambda z: four_multiply(g, z, -C16, S16)}  # W^jk by jk
    return radix16("by_column", x, four(fs), lambda j, k, z: by_turn[j * k](z), four(False))


# (alpha, beta) of the AVXS twiddle of column j, output k: AVXS16[k][j]
AVXS16 = {1: ((1.0, 0.0), (C16, -S16), (R8, -R8), (S16, -C16)), 2: ((1.0, 0.0), (R8, -R8), (0.0, -1.0), (-R8, -R8)),
          3: ((1.0, 0.0), (S16, -C16), (-R8, -R8), (-C16, S16))}


CS16 = {1: (C16, S16), 2: (R8, R8), 3: (S16, C16), 6: (-R8, R8), 9: (-C16, -S16)}


def avx16_factor(r, k, fwd):
    """(k0, k1, k2, k3) of the twiddle product of row r, column k, length 16;
    None where the value passes untouched."""
    if r == 0 or (k == 0 and r > 1):
        return None
    if (r, k) == (1, 0):  # the factor 1 passed through the product
        return (1.0, 0.0, 1.0, 0.0) if fwd else (1.0, -0.0, 1.0, -0.0)
    c, s = (0.0, 1.0) if (r, k) == (2, 2) else CS16[r * k]  # (2, 2): the factor -i as a product
    return (c, s, c, -s) if fwd else (c, -s, c, s)


def avx_16(g, x, fwd):
    def twiddle(r, k, z):
        f = avx16_factor(r, k, fwd)
        return z if f is None else g.rot(z, *f)
    four = lambda *a: b4(g, *a, fwd, False)
    return radix16("by_column", x, four, twiddle, four)


# ---- the AVX recipe on registers of two complex values ------------------------------
# The same operations as avx_8 and avx_16, lane for lane; only which values
# share a 256-bit register is chosen here.  The generator checks the two
# against each other before it writes anything.

def pair_rot(g, a, f_lo, f_hi):
    return g.add(g.mul(a, (f_lo[0], f_lo[2], f_hi[0], f_hi[2])), g.mul(g.swap(a), (f_lo[1], f_lo[3], f_hi[1], f_hi[3])))


def pair_b4(g, x0, x1, x2, x3, fwd):
    return b4(g, x0, x1, x2, x3, fwd, False, lambda h: g.flip(g.swap(h), (0, 1, 0, 1)))  # J


def pair_transpose(g, a, b):
    """(a_lo, a_hi), (b_lo, b_hi) -> (a_lo, b_lo), (a_hi, b_hi)."""
    return g.join(a, 0, b, 0), g.join(a, 1, b, 1)


def avx_8_pairs(g, x, fwd):
    """x: the pairs (x_0, x_1), (x_2, x_3), (x_4, x_5), (x_6, x_7)."""
    turn = lambda h: g.flip(g.swap(h), (0, 1, 0, 1) if fwd else (1, 0, 1, 0))  # J or -J
    eo = b4(g, *x[:4], fwd, False, turn, "codelet_quads")  # (E_n, O_n)
    e01, o01 = pair_transpose(g, eo[0], eo[1])
    e23, o23 = pair_transpose(g, eo[2], eo[3])
    t01 = pair_rot(g, o01, avx8_factor(0, fwd), avx8_factor(1, fwd))
    t23 = pair_rot(g, o23, avx8_factor(2, fwd), avx8_factor(3, fwd))
    return {0: g.add(e01, t01), 2: g.add(e23, t23), 4: g.sub(e01, t01), 6: g.sub(e23, t23)}


def avx_16_pairs(g, x, fwd):
    """x: the pairs (x_2m, x_2m+1), m = 0 .. 7."""
    y01 = pair_b4(g, x[0], x[2], x[4], x[6], fwd)  # (Y_0k, Y_1k)
    y23 = pair_b4(g, x[1], x[3], x[5], x[7], fwd)  # (Y_2k, Y_3k)
    rows = {}  # (row, first column) -> (Z_r,k, Z_r,k+1)
    for k in (0, 2):
        r0, r1 = pair_transpose(g, y01[k], y01[k + 1])
        rows[(0, k)] = r0
        rows[(1, k)] = pair_rot(g, r1, avx16_factor(1, k, fwd), avx16_factor(1, k + 1, fwd))
        w = [y23[c] if avx16_factor(2, c, fwd) is None else
             pair_rot(g, y23[c], avx16_factor(2, c, fwd), avx16_factor(3, c, fwd)) for c in (k, k + 1)]
        rows[(2, k)], rows[(3, k)] = pair_transpose(g, w[0], w[1])
    out = {}
    for k in (0, 2):
        res = pair_b4(g, rows[(0, k)], rows[(1, k)], rows[(2, k)], rows[(3, k)], fwd)
        for m in range(4):
            out[k + 4 * m] = res[m]
    return out


def r_1(g, x, fwd, rec, fs):
    return [x[0]]


def r_2(g, x, fwd, rec, fs):
    return [g.add(x[0], x[1]), g.sub(x[0], x[1])]


RECIPES = {1: r_1, 2: r_2, 3: r_odd, 4: r_4, 5: r_odd, 6: r_2p, 7: r_odd, 8: r_8, 9: r_9, 10: r_2p,
           11: r_odd, 12: r_12, 13: r_odd, 14: r_2p, 15: r_15, 16: r_16}


# ---- the recipe table -------------------------------------------------------------

def recipe_of(layout, build, n):
    """(recipe, form) of a member.  Forms change instructions, never bits:
    every operation acts lane by lane, so a recipe written on pairs gives the
    bits of the same recipe written on single doubles; the pairs halve the
    arithmetic instructions, also for the scalar recipe."""
    if n <= 2:
        return "S", "scalar"
    if layout == "cplx":
        if build == "sse2":
            return "S", "paired"
        return ("AVX" if build == "avx" and n in (8, 16) else "P"), "paired"
    if n in (8, 16):
        return {"sse2": "S", "avx": "AVXS"}.get(build, "P"), "paired"
    return "S", "paired"


def scale_place(rec, n):
    if n <= 2:
        return "out"
    return {"P": "out", "S": "first", "AVX": "in", "AVXS": "out" if n == 8 else "first"}[rec]


def member_name(layout, build, n, sub):
    """The member in slot 16 sub + n - 1 of the build's table."""
    base = "zeb_dft_small_%s_n%d" % (layout, n)
    scaled = sub % 2 == 1
    if n <= 2:
        if layout == "cplx" and n == 1 and not scaled:
            return base  # one copy serves every build (baseline code)
        if layout == "cplx":
            owner = build if build == "avx" or (n == 1 and build == "sse2") else "sse42"
        elif n == 1 and not scaled:
            owner = "sse2" if build == "sse2" else "avx"
        else:
            owner = build if build in ("avx", "sse2") else "sse42"
        return base + ("_scaled" if scaled else "") + "_" + owner
    if layout == "split" and n == 4 and build != "avx" and (build != "sse2" or scaled):
        return "%s_%s_sse42" % (base, SUBS[sub])
    return "%s_%s_%s" % (base, SUBS[sub], build)


# ---- emission -------------------------------------------------------------------------

def build_graph(layout, n, sub, rec):
    fwd_member = sub < 2
    scaled = sub % 2 == 1
    place = scale_place(rec, n) if scaled else None
    own_backward = n == 9 or rec == "AVX"
    g = ComplexGraph()
    x = [g.load(j) for j in range(n)]
    if place == "in":
        x = [g.muls(v) for v in x]
    y = RECIPES[n](g, x, fwd_member or not own_backward, rec, place == "first")
    if place == "out":
        y = [g.muls(v) for v in y]
    for k in range(n):
        target = k if fwd_member or own_backward else (n - k) % n
        g.store(target, y[k])
    return g


def avxs_16_quads(g, x, first_scaled):
    """The AVXS length-16 recipe (forward) with lane j holding radix-4
    butterfly j; x: the quads x_4m .. x_4m+3.  Returns the output quads."""
    p, q, r, t = b4(g, *x, True, first_scaled, form="codelet_quads")
    q = g.rot(q, (1.0, C16, R8, S16), (-0.0, S16, R8, C16), (1.0, C16, R8, S16), (0.0, -S16, -R8, -C16))
    r = g.rot(r, (1.0, R8, 0.0, -R8), (-0.0, R8, 1.0, R8), (1.0, R8, 0.0, -R8), (0.0, -R8, -1.0, -R8))
    t = g.rot(t, (1.0, S16, -R8, -C16), (-0.0, C16, R8, -S16), (1.0, S16, -R8, -C16), (0.0, -C16, -R8, S16))
    rows = [g.tr(p, q, r, t, i) for i in range(4)]
    return b4(g, *rows, True, False, form="codelet_quads")


def build_quad_graph(sub):
    g = QuadGraph()
    z = avxs_16_quads(g, [g.load(4 * m) for m in range(4)], sub % 2 == 1)
    for m in range(4):
        if sub < 2:
            g.store(4 * m, z[m])
        else:  # backward output k is forward output 16 - k
            g.store(4 * m, g.mirror(z[3 - m], z[(4 - m) % 4]))
    return g


def check_against_single(layout, n, sub, rec, other):
    """A recipe written on registers of several values (other: a function of
    the complex inputs and s giving {k: output}) must give the single-value
    recipe's bits."""
    rng = random.Random(n * 4 + sub)
    single = build_graph(layout, n, sub, rec).lower(lambda j: ("r%d" % j, "i%d" % j),
                                                    lambda k: ("R%d" % k, "I%d" % k))
    for _ in range(20):
        x = [complex(rng.uniform(-1, 1), rng.uniform(-1, 1)) for _ in range(n)]
        s = rng.uniform(0.1, 2)
        loads = {}
        for j, v in enumerate(x):
            loads["r%d" % j], loads["i%d" % j] = v.real, v.imag
        want = single.evaluate(loads, s)
        got = other(x, s)
        for k in range(n):
            for part, value in (("R", got[k].real), ("I", got[k].imag)):
                if struct.pack("<d", want["%s%d" % (part, k)]) != struct.pack("<d", value):
                    raise SystemExit("%s recipe of length %d, sub-table %d: the register form differs at %s%d"
                                     % (rec, n, sub, part, k))


def exact_roots(n):
    """exp(-2 pi i m/n), m = 0 .. n - 1, as (cos, sin) decimals to 48 digits."""
    out = []
    for m in range(n):
        c, s = exact_cos_sin(2 * m, n)
        out.append((c, -s))
    return out


DFT_CHECKED = set()


def check_dft(layout, n, sub, rec):
    """The single-value recipe is its direction's DFT, times s when scaled:
    every output within (log2 n + 2) 2^-52 of the inputs' 1-norm from the
    sums taken with correctly rounded roots (a wrong constant, a turn the
    wrong way or a lost term is far outside it)."""
    if (layout, n, sub, rec) in DFT_CHECKED:
        return
    DFT_CHECKED.add((layout, n, sub, rec))
    from decimal import Decimal, localcontext
    fwd, scaled = sub < 2, sub % 2 == 1
    g = build_graph(layout, n, sub, rec).lower(lambda j: ("r%d" % j, "i%d" % j), lambda k: ("R%d" % k, "I%d" % k))
    w = exact_roots(n)
    bound = (math.log2(n) + 2) * 2.0 ** -52
    rng = random.Random(1000 + 4 * n + sub)
    with localcontext() as ctx:
        ctx.prec = 40
        for _ in range(10):
            x = [complex(rng.uniform(-1, 1), rng.uniform(-1, 1)) for _ in range(n)]
            s = rng.uniform(0.1, 2) if scaled else 1.0
            loads = {}
            for j, v in enumerate(x):
                loads["r%d" % j], loads["i%d" % j] = v.real, v.imag
            got = g.evaluate(loads, s)
            norm = sum(abs(v) for v in x) * s
            for k in range(n):
                re = im = Decimal(0)
                for j, v in enumerate(x):
                    c, t = w[j * k % n]
                    t = t if fwd else -t
                    re += Decimal(v.real) * c - Decimal(v.imag) * t
                    im += Decimal(v.real) * t + Decimal(v.imag) * c
                err = max(abs(float(Decimal(got["R%d" % k]) - re * Decimal(s))),
                          abs(float(Decimal(got["I%d" % k]) - im * Decimal(s))))
                if err > bound * norm:
                    raise SystemExit("%s recipe of length %d, sub-table %d: output %d is off the DFT by %g, "
                                     "above %g" % (rec, n, sub, k, err, bound * norm))


def build_pair_graph(n, sub):
    fwd, scaled = sub < 2, sub % 2 == 1
    g = PairGraph()
    x = [g.load(2 * m) for m in range(n // 2)]
    if scaled:
        x = [g.muls(v) for v in x]
    y = (avx_8_pairs if n == 8 else avx_16_pairs)(g, x, fwd)
    for k in sorted(y):
        g.store(k, y[k])
    return g


def body_text(layout, n, sub, rec, form, fname):
    check_dft(layout, n, sub, rec)
    if rec == "AVXS" and n == 16:
        check_against_single(layout, n, sub, rec, lambda x, s: build_quad_graph(sub).evaluate(x, s))
        g = build_graph(layout, n, sub, rec)
        adds, muls = g.lower(lambda j: ("a%d" % j, "b%d" % j), lambda k: ("c%d" % k, "d%d" % k)).counts()
        sarg = ", double s" if sub % 2 == 1 else ""
        return ("// %s: %d additions, %d multiplications (real), four values per register pair\n"
                "inline void %s(const double* ir, const double* ii, double* or_, double* oi%s) {\n%s}\n"
                % (fname, adds, muls, fname, sarg, build_quad_graph(sub).emit()))
    if rec == "AVX":
        check_against_single(layout, n, sub, rec, lambda x, s: build_pair_graph(n, sub).evaluate(x, s))
        g = build_graph(layout, n, sub, rec)
        adds, muls = g.lower(lambda j: ("a%d" % j, "b%d" % j), lambda k: ("c%d" % k, "d%d" % k)).counts()
        sarg = ", double s" if sub % 2 == 1 else ""
        return ("// %s: %d additions, %d multiplications (real), two complex values per register\n"
                "template <class Io>\ninline void %s(const double* in, double* out%s) {\n%s}\n"
                % (fname, adds, muls, fname, sarg, build_pair_graph(n, sub).emit()))
    g = build_graph(layout, n, sub, rec)
    scaled = sub % 2 == 1
    sarg = ", double s" if scaled else ""
    if layout == "cplx":
        params = "const double* in, double* out" + sarg
        if form == "paired":
            code = g.emit_paired(lambda j: "Io::ld(in + %d)" % (2 * j),
                                 lambda k, v: "Io::st(out + %d, %s);" % (2 * k, v))
            head = "template <class Io>\ninline void %s(%s) {\n" % (fname, params)
        else:
            code = g.lower(lambda j: ("in[%d]" % (2 * j), "in[%d]" % (2 * j + 1)),
                           lambda k: ("out[%d]" % (2 * k), "out[%d]" % (2 * k + 1))).emit()
            head = "inline void %s(%s) {\n" % (fname, params)
    else:
        params = "const double* ir, const double* ii, double* or_, double* oi" + sarg
        head = "inline void %s(%s) {\n" % (fname, params)
        if form == "paired":
            code = g.emit_paired(lambda j: "vec::gather(ir + %d, ii + %d)" % (j, j),
                                 lambda k, v: "vec::scatter(or_ + %d, oi + %d, %s);" % (k, k, v))
        else:
            code = g.lower(lambda j: ("ir[%d]" % j, "ii[%d]" % j),
                           lambda k: ("or_[%d]" % k, "oi[%d]" % k)).emit()
    adds, muls = g.lower(lambda j: ("a%d" % j, "b%d" % j), lambda k: ("c%d" % k, "d%d" % k)).counts()
    note = "// %s: %d additions, %d multiplications (real)\n" % (fname, adds, muls)
    return note + head + code + "}\n"


def class_guard(builds):
    if len(builds) == len(BUILDS):
        return None
    return " || ".join("ZEB_BUILD_IS(%s)" % b for b in sorted(builds, key=BUILDS.index))


def guarded(guard, text):
    return text if guard is None else "#if %s\n%s#endif\n" % (guard, text)


def shared_down(layout):
    """The members that a class below their own build runs: name -> (n, sub)."""
    users = {}  # name -> (n, sub, lowest class whose table names it)
    for k, build in enumerate(BUILDS):
        for sub in range(4):
            for n in range(1, 17):
                name = member_name(layout, build, n, sub)
                users.setdefault(name, (n, sub, k))
    return {name: (n, sub) for name, (n, sub, k) in users.items()
            if name.rsplit("_", 1)[1] in BUILDS and k < BUILDS.index(name.rsplit("_", 1)[1])}


def table_parameters(layout):
    """The parameters of an unscaled and of a scaled table member."""
    if layout == "cplx":
        return "const double* in, double* out, const void*, void*", "const double* in, double* out, double s, void*"
    un = "const double* in_re, const double* in_im, double* out_re, double* out_im"
    return un, un + ", double s"


def generate_shared(layout):
    members = shared_down(layout)
    out = [generated_header(
        "tools/codegen/small_codelets.py %s <output.cpp> <shared.cpp> %s" % (layout, " ".join(BUILDS)),
        ["The %s small-length codelets that classes below their own build run;" % (
            "interleaved" if layout == "cplx" else "split"),
         "baseline code in the scalar form, which gives the bits of every other form."])]
    out.append('#include <stdint.h>\n\n#include "dft/primitive/codelets.h"\n\nnamespace {\n\n')
    un, sc = table_parameters(layout)
    definitions = []
    for name in sorted(members, key=lambda m: (members[m][0], members[m][1], m)):
        n, sub = members[name]
        rec, _ = recipe_of(layout, name.rsplit("_", 1)[1], n)
        fname = name.replace("zeb_dft_small_", "")
        out.append(body_text(layout, n, sub, rec, "scalar", fname) + "\n")
        scaled = sub % 2 == 1
        args = ("in_re, in_im, out_re, out_im" if layout == "split" else "in, out") + (", s" if scaled else "")
        definitions.append('extern "C" void %s(%s) { %s(%s); }\n' % (name, sc if scaled else un, fname, args))
    out.append("}  // namespace\n\n")
    return "".join(out + definitions)


# Lengths whose unscaled interleaved members get a batch loop: the powers of
# two, which the complex family's nodes run as one codelet call per transform
# (the other lengths have whole-transform codelets of their own there).
BATCH_LENGTHS = (2, 4, 8, 16)


# Lengths whose batch loop in the AVX build takes two transforms at once.
TWO_AT_ONCE = (2, 4)


def two_transform_text(n, sub, rec, fname):
    """The member's recipe on two transforms at once: the paired form with
    every value's register doubled, transform one in the low half."""
    g = build_graph("cplx", n, sub, rec)
    code = g.emit_paired(lambda j: "two::load_both(in + %d, in2 + %d)" % (2 * j, 2 * j),
                         lambda k, v: "two::store_both(out + %d, out2 + %d, %s);" % (2 * k, 2 * k, v), width="two")
    adds, muls = g.lower(lambda j: ("a%d" % j, "b%d" % j), lambda k: ("c%d" % k, "d%d" % k)).counts()
    return ("// %s: %d additions, %d multiplications (real) per transform, two transforms at once\n"
            "inline void %s(const double* in, const double* in2, double* out, double* out2) {\n%s}\n"
            % (fname, adds, muls, fname, code))


def batch_name(member):
    return member.replace("zeb_dft_small_cplx_n", "zeb_dft_small_cplx_batch_n", 1)


def generate(layout):
    # Every distinct member, the builds that define it (its name's suffix),
    # and the bodies those builds compile.
    shared = shared_down(layout)
    families = {}  # base name -> (n, sub, set of owner builds)
    for build in BUILDS:
        for sub in range(4):
            for n in range(1, 17):
                name = member_name(layout, build, n, sub)
                owner = name.rsplit("_", 1)[1]
                if owner not in BUILDS or name in shared:
                    continue  # baseline member
                base = name[: -len(owner) - 1]
                families.setdefault(base, (n, sub, set()))[2].add(owner)
    bodies = {}  # body name -> (text, builds)
    calls = {}  # (base, build) -> call statement
    for base, (n, sub, owners) in families.items():
        scaled = sub % 2 == 1
        for build in owners:
            rec, form = recipe_of(layout, build, n)
            fname = "%s_%s_%s" % (base.replace("zeb_dft_small_", ""), rec, form)
            if fname not in bodies:
                bodies[fname] = (body_text(layout, n, sub, rec, form, fname), set())
            bodies[fname][1].add(build)
            sarg = ", s" if scaled else ""
            if layout == "split":
                call = "codelets::%s(in_re, in_im, out_re, out_im%s);" % (fname, sarg)
            elif form == "scalar":
                call = "codelets::%s(in, out%s);" % (fname, sarg)
            elif rec == "AVX":
                call = ("if (vec4::aligned32(in, out))\n    codelets::%s<vec4::AlignedQuads>(in, out%s);\n"
                        "  else\n    codelets::%s<vec4::HalfQuads>(in, out%s);" % (fname, sarg, fname, sarg))
            elif build == "avx":
                call = "codelets::%s<vec::UnalignedPairs>(in, out%s);" % (fname, sarg)
            elif build == "sse2":  # no alignment test: 8-byte moves
                call = "codelets::%s<vec::HalfPairs>(in, out%s);" % (fname, sarg)
            else:
                call = ("if (vec::aligned16(in, out))\n    codelets::%s<vec::AlignedPairs>(in, out%s);\n"
                        "  else\n    codelets::%s<vec::HalfPairs>(in, out%s);" % (fname, sarg, fname, sarg))
            calls[(base, build)] = call

    out = []
    if layout == "cplx":
        summary = ["The interleaved small-length codelets of lengths 1 to 16, their 64-slot tables",
                   "and the batch loops of the unscaled powers of two;"]
    else:
        summary = ["The split small-length codelets of lengths 1 to 16 and their 64-slot tables;"]
    summary.append("compiled once per build (%s).  Recipes and forms: see the generator." % ", ".join(BUILDS))
    out.append(generated_header(
        "tools/codegen/small_codelets.py %s <output.cpp> <shared.cpp> %s" % (layout, " ".join(BUILDS)), summary))
    out.append('#include <stdint.h>\n\n#include "dft/primitive/codelets.h"\n%s'
               '#include "service/build/build.h"\n#include "service/build/vec128.h"\n'
               '#include "service/build/vec256.h"\n\n'
               % ('#include "dft/primitive/two_transform_batch.h"\n#include "dft/support/batch_ahead.h"\n'
                  if layout == "cplx" else ""))
    out.append("ZEB_BUILD_NS_BEGIN\nnamespace codelets {\n\n")
    for fname in sorted(bodies, key=lambda f: (int(f.split("_")[1][1:]), f)):
        text, builds = bodies[fname]
        out.append(guarded(class_guard(builds), text) + "\n")
    out.append("}  // namespace codelets\nZEB_BUILD_NS_END\n\n")
    out.append("using namespace ZEB_BUILD_NS;\n\n")

    un, sc = table_parameters(layout)

    def dispatch(base, owners):
        """The statements of a member's body: its build's call."""
        per_build = {b: calls[(base, b)] for b in owners}
        distinct = sorted(set(per_build.values()))
        if len(distinct) == 1:
            return "  " + distinct[0] + "\n"
        text, first = "", True
        for call in distinct:
            users = [b for b in owners if per_build[b] == call]
            text += "#%s %s\n  %s\n" % ("if" if first else "elif", class_guard(users) or "1", call)
            first = False
        return text + "#endif\n"

    for base in sorted(families, key=lambda b: (families[b][0], families[b][1], b)):
        n, sub, owners = families[base]
        params = sc if sub % 2 == 1 else un
        text = 'extern "C" void ZEB_SFX(%s)(%s) {\n' % (base, params) + dispatch(base, owners) + "}\n"
        out.append(guarded(class_guard(owners), text))
    out.append("\n")

    if layout == "cplx":
        # The batch loops: the member's own call statement once per transform,
        # inline in the loop of dft/support/batch_ahead.h; the AVX build's
        # lengths 2 and 4 take two transforms at once through the member's
        # recipe on register halves (dft/primitive/two_transform_batch.h).
        both = {}  # base -> two-transform body name
        texts = []
        for base in sorted(families, key=lambda b: (families[b][0], families[b][1], b)):
            n, sub, owners = families[base]
            if n in TWO_AT_ONCE and sub % 2 == 0 and "avx" in owners:
                both[base] = "%s_%s_two" % (base.replace("zeb_dft_small_", ""), recipe_of(layout, "avx", n)[0])
                texts.append(two_transform_text(n, sub, recipe_of(layout, "avx", n)[0], both[base]))
        out.append("ZEB_BUILD_NS_BEGIN\nnamespace codelets {\n\n#if ZEB_BUILD_IS(avx)\n%s#endif\n\n"
                   "}  // namespace codelets\nZEB_BUILD_NS_END\n\n" % "\n".join(texts))
        for base in sorted(families, key=lambda b: (families[b][0], families[b][1], b)):
            n, sub, owners = families[base]
            if n not in BATCH_LENGTHS or sub % 2 == 1:
                continue
            text = ('extern "C" void ZEB_SFX(%s)(const double* src, double* dst, int64_t count, int64_t in_step,\n'
                    '                                        int64_t out_step, int32_t stream) {\n' % batch_name(base))
            one_each = owners - {"avx"} if base in both else owners
            if base in both:
                text += ("%s  two::batch<%d>(\n      src, dst, count, in_step, out_step, stream != 0,\n"
                         "      [](const double* in, const double* in2, double* out, double* out2) {\n"
                         "        codelets::%s(in, in2, out, out2);\n      },\n"
                         "      [](const double* in, double* out) { %s });\n"
                         % ("#if ZEB_BUILD_IS(avx)\n" if one_each else "", n, both[base], calls[(base, "avx")]))
            if one_each:
                if base in both:
                    text += "#else\n"
                text += ('  zeb_batch_ahead<%d>(src, dst, count, in_step, out_step, stream != 0, '
                         '[](const double* in, double* out) {\n' % n)
                text += "".join("  " + line + "\n" if not line.startswith("#") else line + "\n"
                                for line in dispatch(base, one_each).rstrip("\n").split("\n"))
                text += "  });\n"
                if base in both:
                    text += "#endif\n"
            text += "}\n"
            out.append(guarded(class_guard(owners), text))
        out.append("\n")
        for k, build in enumerate(BUILDS):
            names = []
            for sub in (0, 2):
                for n in range(1, 17):
                    nm = member_name(layout, build, n, sub)
                    owned = nm.rsplit("_", 1)[1] == build and nm not in shared and n in BATCH_LENGTHS
                    names.append(batch_name(nm) if owned else "nullptr")
            rows = "".join("    %s,\n" % nm for nm in names)
            out.append("#%s ZEB_BUILD_IS(%s)\n" % ("if" if k == 0 else "elif", build))
            out.append('extern "C" const zeb_dft_small_cplx_batch_table zeb_dft_small_cplx_batch_table_%s = {{\n%s}};\n'
                       % (build, rows))
        out.append("#endif\n\n")

    table = "zeb_dft_small_%s_table" % layout
    for k, build in enumerate(BUILDS):
        names = [member_name(layout, build, n, sub) for sub in range(4) for n in range(1, 17)]
        rows = "".join("    %s,\n" % nm for nm in names)
        out.append("#%s ZEB_BUILD_IS(%s)\n" % ("if" if k == 0 else "elif", build))
        out.append('extern "C" const zeb_dft_small_codelet_table %s_%s = {{\n%s}};\n' % (table, build, rows))
    out.append("#endif\n")
    return "".join(out)


def main():
    layout = sys.argv[1]
    BUILDS.extend(sys.argv[4:])
    for path, text in ((sys.argv[2], generate(layout)), (sys.argv[3], generate_shared(layout))):
        write_generated(path, text)


if __name__ == "__main__":
    main()
