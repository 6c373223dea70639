#!/usr/bin/env python3
"""The power-of-two butterfly generator's checks: every recipe of its table
passes, and a recipe with a fault is refused with a message naming the check.
Usage: pow2_butterflies_test.py <generator>"""
import os
import sys

generator = sys.argv[1]
sys.path.insert(0, os.path.dirname(os.path.abspath(generator)))
import pow2_butterflies as pb  # noqa: E402


class Rewired(pb.Graph):
    """A graph that stores two outputs in each other's places."""

    def store(self, where, a):
        super().store({1: 7, 7: 1}.get(where, where), a)


class Unturned(pb.Graph):
    """A graph whose quarter turns in the additions go the other way."""

    def addr(self, a, b):
        return super().subr(a, b)

    def subr(self, a, b):
        return super().addr(a, b)


# (recipe, its graph, the recipe built with a fault or None, counts the table gives or None, message part)
CASES = [
    ("dft8", Rewired(), None, None, "is not the DFT"),                              # y1 and y7 exchanged
    ("dft4", Unturned(), None, None, "is not the DFT"),                             # -i taken for +i
    ("dit8_prod", pb.Graph(), pb.dit8(False, 0.7071067811), None, "is not the DFT"),  # sqrt(1/2) to 10 digits
    ("dit8_sum", pb.Graph(), pb.dit8(True, pb.SQRT_HALF), None, "impulse at x1"),   # the other sqrt(1/2)
    ("dft4", pb.Graph(), None, (9, 0, 0), "counts"),                                # one addition more in the table
]
failures = 0
recipes = {r[0]: r for r in pb.RECIPES}
for name, radix, recipe, _, _, _, phase, eighths, counts in pb.RECIPES:
    try:
        pb.check(name, radix, pb.graph_of(radix, recipe), phase, eighths, counts)
        print("ok   %s passes" % name)
    except SystemExit as e:
        failures += 1
        print("FAIL %s refused: %s" % (name, e))
for name, g, faulty, table_counts, message in CASES:
    _, radix, recipe, _, _, _, phase, eighths, counts = recipes[name]
    try:
        pb.check(name, radix, pb.graph_of(radix, faulty or recipe, g), phase, eighths, table_counts or counts)
        ok, text = False, "accepted"
    except SystemExit as e:
        ok, text = message in str(e), str(e)
    failures += not ok
    print("%s %s with a fault: %s" % ("ok  " if ok else "FAIL", name, text))
sys.exit(1 if failures else 0)
