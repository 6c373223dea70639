#!/usr/bin/env python3
"""Faults planted in the small-codelet, real odd-butterfly, scalar
power-of-two, trigonometric-constant and engine generators and in the shared
radix-4, radix-8 and radix-16 (4 x 4 and 2 x 8) butterflies: each must be
refused by the generator's own checks (a wrong constant, a turn the wrong way, an operation
more than the stated count, a form that is not the transform).
Usage: generator_faults_test.py <tools/codegen directory>"""
import math
import os
import sys
from fractions import Fraction

sys.path.insert(0, os.path.abspath(sys.argv[1]))
import engine_direct_blocks as edb  # noqa: E402
import engine_direct_kernels as ed  # noqa: E402
import engine_notw_codelets as en  # noqa: E402
import engine_notw_sizes as ens  # noqa: E402
import engine_tw_codelets as et  # noqa: E402
import fixed_scalar_pow2 as fsp  # noqa: E402
import mixed_butterflies as mb  # noqa: E402
import radix_forms as rf  # noqa: E402
import real_odd_butterflies as rob  # noqa: E402
import small_codelets as sc  # noqa: E402
import trig_constants as tc  # noqa: E402
import unrolled_pow2 as up  # noqa: E402


def replaced(table, key, value):
    """A copy of a dict or list with one entry replaced."""
    out = dict(table) if isinstance(table, dict) else list(table)
    out[key] = value
    return out


def small(layout, n, sub, rec):
    def run():
        sc.DFT_CHECKED.clear()
        sc.check_dft(layout, n, sub, rec)
    return run


def real_odd(p):
    return lambda: rob.check(p, {name: rob.graph_of(p, recipe) for name, recipe in rob.RECIPES})


def notw(n, backward):
    return lambda: en.check(n, *en.build(n, backward), backward)


def notw_written(n):
    """The generator's steps for size n forward: its check, its body and the
    body's counts."""
    def run():
        g, outs = en.build(n, False)
        en.check(n, g, outs, False)
        en.check_counts(n, False, en.emit_body(n, g, outs, False)[1])
    return run


def direct(n, backward):
    return lambda: ed.check(n, *ed.build(n, backward), backward)


def direct_written(n):
    """The generator's steps for length n forward: its check, its body and
    the body's counts."""
    def run():
        g, outs = ed.build(n, False)
        ed.check(n, g, outs, False)
        ed.check_counts(n, False, ed.emit_body(g, outs, False)[1])
    return run


def first_plus_zero(g, x):
    """The 4-point transform with x0 - x0 added to its first output: the DFT
    still, two operations more."""
    y = edb.dft4(g, x)
    return [g.add(y[0], g.sub(x[0], x[0]))] + y[1:]


def sizes_with(n, old, new):
    """The description of size n with its first `old` written `new`."""
    lines = ens.SIZES[n]()
    i = next(i for i, line in enumerate(lines) if old in line)
    changed = lines[:i] + [lines[i].replace(old, new, 1)] + lines[i + 1:]
    return replaced(ens.SIZES, n, lambda: changed)


def form_with(table, form, old, new):
    """The butterfly forms `table` with one step of `form` written `new`."""
    assert old in table[form]
    return replaced(table, form, table[form].replace(old, new))


def chain_plus_zero(g, terms):
    """The chain's sum plus x - x: the same values, two operations more."""
    return g.add(chain(g, terms), g.sub(terms[0], terms[0]))


def eighth_times_one(self, x, t):
    """The eighth turn of x after a product of its real part by 1: the same
    values, one multiplication more."""
    return eighth1(self, (self.mul(1.0, x[0]), x[1]), t)


def outputs_exchanged(order, x, first, twiddle, second):
    """The 4 x 4 butterfly with outputs 1 and 2 exchanged."""
    y = run16(order, x, first, twiddle, second)
    return y[:1] + [y[2], y[1]] + y[3:]


def network_parts():
    """The codelet network's patterns on the parts 1 .. 8, their first sums given."""
    ops = {"add": lambda a, b: a + b, "sub": lambda a, b: a - b, "given": lambda *_: (4.0, -2.0, 12.0, -2.0)}
    rf.radix4_parts("parts_net_given", [1.0, 2.0, 3.0, 4.0], [5.0, 6.0, 7.0, 8.0], ops)


def fresh(run):
    """run after forgetting the radix-16 orders already checked."""
    def go():
        rf._check16.cache_clear()
        run()
    return go


eighth1, rotate, cs, twiddle = fsp.Signed.eighth1, fsp.rotate, fsp.cs, sc.twiddle
direct_cs, direct_twiddle, const_s, chain = edb.cs, edb.twiddle, rob.const_s, rob.chain
run16 = rf._run16

# (generator module, name replaced, the replacement, the check run, what the refusal says)
CASES = [
    (sc, "C16", sc.S16, small("cplx", 16, 0, "P"), "off the DFT"),                 # cos(pi/8) as sin(pi/8)
    (sc, "NINE", replaced(sc.NINE, 2, sc.NINE[2][::-1]), small("split", 9, 3, "S"), "off the DFT"),
    (sc, "twiddle", lambda g, z, c, s, fwd: twiddle(g, z, c, s, not fwd), small("cplx", 9, 2, "P"), "off the DFT"),
    (rob, "COS", replaced(rob.COS, 7, rob.COS[7][::-1]), real_odd(7), "not the DFT"),
    (rob, "const_s", lambda p, v: -const_s(p, v), real_odd(11), "not the DFT"),        # the other direction
    (rob, "chain", chain_plus_zero, real_odd(5), "counts"),
    (fsp, "cs", lambda k: cs(k + 1 if k == 24 else k), lambda: fsp.check(16), "error"),  # 3 pi/8 off by pi/64
    (fsp, "rotate", lambda A, z, k, n, fwd: rotate(A, z, k, n, not fwd), lambda: fsp.check(32), "error"),
    (fsp.Signed, "eighth1", eighth_times_one, lambda: fsp.body(64, True), "length 64 forward"),
    (tc, "COS", replaced(tc.COS, 7, replaced(tc.COS[7], 1, math.nextafter(tc.COS[7][1], 0))), tc.check, ""),
    (tc, "SIN", replaced(tc.SIN, 5, [-v for v in tc.SIN[5]]), tc.check, ""),
    (tc, "COS_PI32", replaced(tc.COS_PI32, 3, math.nextafter(tc.COS_PI32[3], 1)), tc.check, ""),
    (ens, "CONSTANTS", replaced(ens.CONSTANTS, "S72", ("sin", Fraction(3, 7))), notw(7, False), "error"),
    (ens, "SIZES", sizes_with(5, "P(", "N("), notw(5, True), "error"),
    (ens, "SIZES", sizes_with(4, "y0 = Y_5", "y0 = Y_5 + (x0 - x0)"), notw_written(4), "counts"),  # the DFT still
    (ens, "CONSTANTS", replaced(ens.CONSTANTS, "SG", ("sin", Fraction(1, 5))), lambda: et.kernel(3, False), "error"),
    (edb, "cs", lambda e, n: direct_cs(e + 1 if (e, n) == (1, 16) else e, n), direct(16, False), "error"),
    (ed, "LENGTHS", replaced(ed.LENGTHS, 4, first_plus_zero), direct_written(4), "counts"),
    (edb, "twiddle", lambda g, z, e, n: direct_twiddle(g, z, -e, n), direct(9, True), "error"),
    # forms whose output 2 takes a difference for a sum and whose three
    # eighths turn by one, and the backward codelet form given the forward
    # signs (a valid form, the wrong direction)
    (rf, "FORMS4", form_with(rf.FORMS4, "direct", "y2 = sub s02 s13", "y2 = sub s02 d13"), direct(4, False),
     "not the 4-point"),
    (rf, "FORMS8", form_with(rf.FORMS8, "direct", "w3 = eighth3 t3", "w3 = eighth t3"), direct(8, False),
     "not the 8-point"),
    (rf, "FORMS4", replaced(rf.FORMS4, "codelet_bwd", rf.FORMS4["codelet_fwd"]), small("cplx", 4, 2, "AVX"), "off the DFT"),
    # a parts form whose output 3 keeps the sum of its b parts for their
    # difference, and the unrolled radix-8 row with y5 turned the other way
    # behind its prefix
    (rf, "FORMS4", form_with(rf.FORMS4, "parts_unrolled", "q3 = sub db02 da13", "q3 = add db02 da13"),
     lambda: up.check(32), "not the 4-point"),
    (rf, "FORMS4", form_with(rf.FORMS4, "parts_direct", "p1 = sub da02 db13", "p1 = add da02 db13"),
     direct(36, False), "not the 4-point"),
    (rf, "FORMS4", form_with(rf.FORMS4, "parts_net_given", "n3 = sub da13 db02", "n3 = sub db02 da13"),
     network_parts, "not the 4-point"),   # the part itself where the form says its negation
    (rf, "FORMS8", form_with(rf.FORMS8, "unrolled", "y5 = add P3 r", "y5 = sub P3 r"), lambda: up.check(32),
     "not the 8-point"),
    # the 4 x 4 butterfly with two outputs exchanged, and a stored twiddle of
    # the split AVX codelets a quarter turn off
    (rf, "_run16", outputs_exchanged, fresh(small("cplx", 16, 0, "AVX")), "not the 16-point"),
    (sc, "AVXS16", replaced(sc.AVXS16, 2, replaced(sc.AVXS16[2], 2, (-1.0, 0.0))), small("split", 16, 0, "AVXS"),
     "off the DFT"),
    # the 2 x 8 butterflies: a product by cos(pi/8) for sin(pi/8), an output
    # turned the other way, and a sum for a difference
    (rf, "FORMS16", form_with(rf.FORMS16, "codelet", "q = s16 n5", "q = c16 n5"), small("cplx", 16, 0, "P"),
     "not the 16-point"),
    (rf, "FORMS16", form_with(rf.FORMS16, "direct", "j1 = nturn i1", "j1 = turn i1"), direct(16, False),
     "not the 16-point"),
    (rf, "FORMS16", form_with(rf.FORMS16, "passes", "y9 = add u v", "y9 = sub u v"),
     lambda: mb.graph_of(16, mb.r16), "not the 16-point"),
]

failures = 0
for module, name, replacement, run, message in CASES:
    kept = getattr(module, name)
    setattr(module, name, replacement)
    try:
        run()
        ok, text = False, "accepted"
    except (SystemExit, AssertionError) as e:
        ok, text = message in str(e), str(e) or type(e).__name__
    finally:
        setattr(module, name, kept)
    failures += not ok
    print("%s %s with %s replaced: %s" % ("ok  " if ok else "FAIL", getattr(module, '__name__', ''), name, text))
sys.exit(1 if failures else 0)
