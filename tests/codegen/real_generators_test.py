#!/usr/bin/env python3
"""The real generators' own checks: with the stored cos(pi/16) off by 1e-10
the 32-point codelets and the direct power-of-two transforms fail their DFT
check, and with the true table they pass.
Usage: real_generators_test.py <tools/codegen directory>"""
import sys

sys.path.insert(0, sys.argv[1])
import real_codelets  # noqa: E402
import real_pow2_small  # noqa: E402
import trig_constants  # noqa: E402

CASES = [
    ("32-point forward", lambda: real_codelets.build("fwd", 32, False)),
    ("32-point backward, scaled", lambda: real_codelets.build("bwd", 32, True)),
    ("direct 32 points forward", lambda: real_pow2_small.build("fwd", 32)),
    ("direct 64 points backward", lambda: real_pow2_small.build("bwd", 64)),
]


def passes(make):
    try:
        make()
        return True
    except AssertionError:
        return False


failures = 0
true_c, true_lit = trig_constants.COS_PI32[2], real_codelets.C32
for what, make in CASES:
    clean = passes(make)
    trig_constants.COS_PI32[2] = true_c + 1e-10  # the direct transforms read the table
    real_codelets.C32 = repr(true_c + 1e-10)  # the codelets read the literal taken from it
    planted = passes(make)
    trig_constants.COS_PI32[2], real_codelets.C32 = true_c, true_lit
    ok = clean and not planted
    failures += not ok
    print("%s %s: true table %s, planted constant %s" % ("ok  " if ok else "FAIL", what,
          "passes" if clean else "fails", "passes" if planted else "fails"))
sys.exit(1 if failures else 0)
