#!/usr/bin/env python3
"""The codelet generator's checks: a wrong stored constant makes it fail
with a message naming the check and leave the output unwritten; the true
table passes; so does a form whose counts are not the ones stated for its
build (the fused 37, 47 and backward 59 as they were before they took their
stated forms, and the 37 whose sine half leaves out the 9-point codelet's
fused sum), and a fused backward 59 that forms plainly the product its
forward fuses in other sums of two products than the stated ones; the
table itself refuses a stored value off its formula and two values for one
constant, and the counts refuse a correction of the fused 37's stated
multiplications or fused operations; a two-transforms-at-once body that
mixes the halves fails too.
Usage: c2c_generator_test.py <generator> <scratch directory>"""
import os
import signal
import subprocess
import sys

generator, scratch = sys.argv[1], sys.argv[2]
# (planted option and its value, or None; the message part (or parts) expected on failure)
CASES = [
    (None, None),
    (("--plant", "sin,1,9,0.6427876096"), "the DFT gives"),          # sin(2 pi/9) wrong from the 11th digit
    (("--plant", "cos,1,8,0.7071067811"), "the DFT gives"),           # h short by 1e-10: the power-of-two lengths
    (("--plant", "cos,3,32,0.5555702330196022"), "the DFT gives"),    # cos(3 pi/16) given the sine's value
    # the 11-point kernel of the multiplier 2 (re K_1): only the fused 47's halves of 23 hold it
    (("--plant-rader", "11,2,re1,0.6262"), "length 47 forward, build avx2: output"),
    # the fused 37's sine half by formed 3-point blocks, not the 9-point codelet's network
    (("--plant-site", "37,avx2,sine9,false"), "length 37 forward, build avx2: operation counts"),
    # the same network without the 9-point codelet's fused block sum
    (("--plant-site", '37,avx2,sine9,{"fuse_y0b": false}'),
     ("length 37 forward, build avx2: operation counts", "fma 180 where 182")),
    # a kernel constant of 59 wrong from the fifth digit
    (("--plant-rader", "59,1,re27,0.0542"), "length 59 forward, build sse2: output"),
    # the fused 47 with its nested F'' split in two products
    (("--plant-site", "47,avx2,split_f,true"), "length 47 forward, build avx2: operation counts"),
    # the fused backward 59 whose inner 58-point transform carries its values as backward, and so
    # forms other plain products there; the one whose sine half's spectrum forms forward's plain
    # products, then also its odd products
    (("--plant-site", "59,avx2,inner_forward,false"),
     "length 59 backward, build avx2: 53 sums of two products (elsewhere)"),
    (("--plant-site", '59,avx2,odd_from_forward,["odd products"]'), "0 sums of two products (sine-half spectrum)"),
    (("--plant-site", "59,avx2,odd_from_forward,[]"), "0 sums of two products (odd products)"),
    # the two-transform 11-point body loading its first value with the halves swapped
    (("--plant-two", "11,avx2"), "length 11 forward, build avx2, two transforms at once: transform 1 output"),
]
failures = 0
for plant, message in CASES:
    stem, hdr = os.path.join(scratch, "gen"), os.path.join(scratch, "gen.h")
    outputs = [hdr] + ["%s_%s_%d.cpp" % (stem, b, part) for b in ("sse2", "avx2") for part in (1, 2)]
    for p in outputs:
        if os.path.exists(p):
            os.remove(p)
    cmd = [sys.executable, generator, stem, hdr, "2", "sse2", "avx2"] + (list(plant) if plant else [])
    # In a session of its own, so that a generator left waiting goes with its workers.
    gen = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, start_new_session=True)
    try:
        stdout, stderr = gen.communicate(timeout=300)
    except subprocess.TimeoutExpired:
        os.killpg(gen.pid, signal.SIGKILL)
        gen.communicate()
        failures += 1
        print("FAIL plant=%s: no answer after 300 s" % (plant,))
        continue
    run = subprocess.CompletedProcess(cmd, gen.returncode, stdout, stderr)
    written = any(os.path.exists(p) for p in outputs)
    if plant is None:
        ok = run.returncode == 0 and all(os.path.exists(p) for p in outputs)
    else:
        parts = message if isinstance(message, tuple) else (message,)
        ok = run.returncode != 0 and not written and all(m in run.stderr for m in parts)
    if not ok:
        failures += 1
        print("FAIL plant=%s rc=%d written=%s stderr=%s" % (plant, run.returncode, written, run.stderr.strip()))
    else:
        print("ok   plant=%s %s" % (plant, run.stderr.strip()))
sys.path.insert(0, os.path.dirname(os.path.abspath(generator)))
import c2c_constants  # noqa: E402

TABLE_CASES = [
    (("cos", 1, 13, 0.8854560256532106), "units from"),  # about 6 units above the nearest double
    (("sin", 1, 20, 0.3090169943749475), "two stored values"),  # cos(2 pi/5) spelled as a sine, other value
]
for entry, message in TABLE_CASES:
    try:
        c2c_constants.table(c2c_constants.ENTRIES + [entry])
        ok, text = False, "accepted"
    except ValueError as e:
        ok, text = message in str(e), str(e)
    failures += not ok
    print("%s table entry %s: %s" % ("ok  " if ok else "FAIL", entry, text))
import c2c_lengths  # noqa: E402

# a correction planted on the fused 37's stated multiplications or fused operations
for at, kind, count in (((37, True), "fma", 181), ((37, False), "mul", 139)):
    kept = c2c_lengths.CORRECTED[at]
    c2c_lengths.CORRECTED[at] = dict(kept, **{kind: count})
    try:
        c2c_lengths.expected_counts(37, at[1], True)
        ok, text = False, "accepted"
    except ValueError as e:
        ok, text = "must be met as stated" in str(e), str(e)
    finally:
        c2c_lengths.CORRECTED[at] = kept
    failures += not ok
    print("%s correction %s %s %d: %s" % ("ok  " if ok else "FAIL", at, kind, count, text))
sys.exit(1 if failures else 0)
