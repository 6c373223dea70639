#!/usr/bin/env python3
"""Checks that the matrix transpositions fence their streaming stores.

Usage: stream_fence_check.py <object-list-dir>

In every object of the transposition kernels (any build), every function
that issues a non-temporal store must issue a store fence after its last
one; fails (exit 1) naming the functions that do not, and also when no
object streams at all (the check would then prove nothing).
"""
import glob
import os
import re
import subprocess
import sys

STREAM = re.compile(r"\bv?movnt(pd|ps|dq|i)\b")
FENCE = re.compile(r"\b(sfence|mfence)\b")
FUNCTION = re.compile(r"^[0-9a-f]+ <(.+)>:$")


def objects(list_dir):
    found = set()
    for path in glob.glob(os.path.join(list_dir, "*.txt")):
        with open(path) as f:
            found.update(line.strip() for line in f if "zeb_trans_kernels" in line)
    return sorted(o for o in found if o)


def unfenced(obj):
    """Functions of obj whose last streaming store has no fence after it."""
    text = subprocess.run(["objdump", "-d", "--no-show-raw-insn", "-C", obj], check=True,
                          capture_output=True, text=True).stdout
    bad, streams, name, pending = [], 0, None, False
    for line in text.splitlines() + ["0 <end>:"]:
        m = FUNCTION.match(line)
        if m:
            if pending:
                bad.append(name)
            name, pending = m.group(1), False
        elif STREAM.search(line):
            streams += 1
            pending = True
        elif FENCE.search(line):
            pending = False
    return bad, streams


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    total, failures = 0, []
    for obj in objects(sys.argv[1]):
        bad, streams = unfenced(obj)
        total += streams
        failures += ["%s: %s" % (os.path.basename(obj), f) for f in bad]
    for f in failures:
        print("streaming stores without a fence after them:", f)
    if total == 0:
        print("no streaming store found in the transposition objects")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
