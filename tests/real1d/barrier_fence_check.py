#!/usr/bin/env python3
"""Checks that the large real transform's team barrier fences stores.

Usage: barrier_fence_check.py <object-list-dir>

The members hand data to each other through the barrier, and the matrix
copies before it may use streaming stores, which a plain release store does
not order.  The barrier's object code must hold a store fence (sfence or
mfence) ahead of the store that publishes the member's arrival; fails
(exit 1) when it does not, or when the barrier is not found.
"""
import glob
import os
import re
import subprocess
import sys

FENCE = re.compile(r"\b(sfence|mfence)\b")
PAUSE = re.compile(r"\bpause\b")
FUNCTION = re.compile(r"^[0-9a-f]+ <(.+)>:$")
NAME = "zeb_dft_d1d_parallel_barrier"


def objects(list_dir):
    found = set()
    for path in glob.glob(os.path.join(list_dir, "*.txt")):
        with open(path) as f:
            found.update(line.strip() for line in f if "large_real_sync" in line)
    return sorted(o for o in found if o)


def barrier_lines(obj):
    text = subprocess.run(["objdump", "-d", "--no-show-raw-insn", "-C", obj], check=True,
                          capture_output=True, text=True).stdout
    lines, inside = [], False
    for line in text.splitlines():
        m = FUNCTION.match(line)
        if m:
            inside = m.group(1) == NAME
        elif inside:
            lines.append(line)
    return lines


def fenced(lines):
    """A fence, then (in address order) the last waiting loop: the arrival
    store lies between the children's loops and member 0's."""
    fences = [i for i, l in enumerate(lines) if FENCE.search(l)]
    pauses = [i for i, l in enumerate(lines) if PAUSE.search(l)]
    return bool(fences) and bool(pauses) and fences[0] < pauses[-1]


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    found = [barrier_lines(o) for o in objects(sys.argv[1])]
    found = [l for l in found if l]
    if not found:
        print("the barrier was not found in the objects")
        return 1
    if not all(fenced(l) for l in found):
        print("the barrier publishes its arrival without a store fence")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
