#!/usr/bin/env python3
"""The fixed-length butterfly generator's checks: every recipe of its table
passes, and a recipe with a fault is refused with a message naming the check.
Usage: fixed_butterflies_test.py <generator>"""
import os
import sys

generator = sys.argv[1]
sys.path.insert(0, os.path.dirname(os.path.abspath(generator)))
import fixed_butterflies as fb  # noqa: E402
import trig_constants as tc  # noqa: E402
from codegen_common import StreamGraph  # noqa: E402


class Rewired(StreamGraph):
    """A graph whose inputs or outputs are taken from the wrong places."""

    def __init__(self, inputs=None, outputs=None):
        super().__init__()
        self.inputs, self.outputs = inputs or {}, outputs or {}

    def input(self, i):
        return super().input(self.inputs.get(i, i))

    def output(self, k, a):
        super().output(self.outputs.get(k, k), a)


def cos32_exchanged():
    fb.COS32[3], fb.COS32[5] = fb.COS32[5], fb.COS32[3]


def sqrt3_short():
    tc.SIN[3] = [0.8660254038]


def restore():
    fb.COS32[:] = ORIGINAL_COS32
    tc.SIN[3] = ORIGINAL_SIN3


ORIGINAL_COS32, ORIGINAL_SIN3 = list(fb.COS32), list(tc.SIN[3])
# (recipe, graph, planted fault, counts the table gives or None for the true ones, message part)
CASES = [
    ("b8", Rewired(outputs={7: 1, 1: 7}), None, None, "is off by"),      # two outputs exchanged
    ("b14", Rewired(inputs={7: 0}), None, None, "reads"),                # input 0 read twice, 7 never
    ("b12", StreamGraph(), sqrt3_short, None, "is off by"),              # sqrt(3)/2 to 10 digits
    ("s32", StreamGraph(), cos32_exchanged, None, "is off by"),          # the turn by 3 pi/16 by 5 pi/16
    ("b3", StreamGraph(), None, (6, 1, 1), "counts"),                    # one addition more in the table
]
failures = 0
recipes = {name: (n, recipe, counts) for name, n, recipe, _, counts in fb.RECIPES}
for name, (n, recipe, counts) in recipes.items():
    g = StreamGraph()
    recipe(g)
    try:
        fb.check(name, n, g, counts)
        print("ok   %s passes" % name)
    except SystemExit as e:
        failures += 1
        print("FAIL %s refused: %s" % (name, e))
for name, g, plant, table_counts, message in CASES:
    n, recipe, counts = recipes[name]
    if plant:
        plant()
    try:
        recipe(g)
        fb.check(name, n, g, table_counts or counts)
        ok, text = False, "accepted"
    except SystemExit as e:
        ok, text = message in str(e), str(e)
    finally:
        restore()
    failures += not ok
    print("%s %s with a fault: %s" % ("ok  " if ok else "FAIL", name, text))
sys.exit(1 if failures else 0)
