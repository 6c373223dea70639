#!/usr/bin/env python3
"""The unrolled power-of-two generator's checks: every kernel passes, and a
kernel with a fault is refused with a message naming the check.
Usage: unrolled_pow2_test.py <generator>"""
import os
import sys

generator = sys.argv[1]
sys.path.insert(0, os.path.dirname(os.path.abspath(generator)))
import unrolled_pow2 as up  # noqa: E402


def summed_across(t, R, E2, W):
    """The sum across the residues taken term by term, not split-radix: the
    DFT still, at the cost of more additions and products."""
    out = []
    for j in range(R):
        v = E2[j % 2]
        for r, x in W.items():
            c, s = up.cs_turns(r * j, R)
            v = t.add(v, t.add(t.mul(x.a, c), t.mul(x.b, s)))
        out.append(v)
    return out


def rotated_forth(t, x, c, s):
    """The residues' rotation by the conjugate angle."""
    return up.F(t.sub(t.mul(x.a, c), t.mul(x.b, s)), t.add(t.mul(x.b, c), t.mul(x.a, s)))


def stated(n, kind, extra):
    counts = {k: dict(v) for k, v in up.COUNTS.items()}
    a, m = counts[n][kind]
    counts[n][kind] = (a + extra, m)
    return counts


# (length, what to replace in the generator, the replacement, message part)
CASES = [
    (1024, "across", summed_across, "counts"),                  # the second pass not factored as stated
    (256, "across", summed_across, "counts"),
    (512, "COUNTS", stated(512, "step", 1), "counts"),          # a table that states one addition more
    (256, "rotate_back", rotated_forth, "error"),               # the twiddle of the other direction
    (512, "SIN64", up.SIN64[:12] + [up.SIN64[11]] + up.SIN64[13:], "error"),  # sin(3 pi/16) from the next angle
]
failures = 0
for n in up.COUNTS:
    try:
        up.check(n)
        print("ok   length %d passes" % n)
    except SystemExit as e:
        failures += 1
        print("FAIL length %d refused: %s" % (n, e))
for n, name, replacement, message in CASES:
    kept = getattr(up, name)
    setattr(up, name, replacement)
    try:
        up.check(n)
        ok, text = False, "accepted"
    except SystemExit as e:
        ok, text = message in str(e), str(e)
    finally:
        setattr(up, name, kept)
    failures += not ok
    print("%s length %d with %s replaced: %s" % ("ok  " if ok else "FAIL", n, name, text))
sys.exit(1 if failures else 0)
