#!/usr/bin/env python3
"""Checks in the object code that stores other threads rely on are fenced.

Usage:
  fence_check.py streams <object-list-dir> <object-name-part>
      Every function of the matching objects that issues a non-temporal store
      must issue a store fence after its last one.  Fails naming those that
      do not, and also when no object streams at all (the check would then
      prove nothing).
  fence_check.py barrier <object-list-dir> <object-name-part> <function>
      The function (a team barrier whose members hand data to each other,
      possibly written with streaming stores, which a plain release store does
      not order) must hold a store fence ahead of its last waiting loop: the
      arrival store lies between the children's loops and member 0's.  Fails
      when it does not, or when the function is not found.

Exit status 0 when the check holds, 1 when it fails, 2 on bad usage.
"""
import glob
import os
import re
import subprocess
import sys

FENCE = re.compile(r"\b(sfence|mfence)\b")
STREAM = re.compile(r"\bv?movnt(pd|ps|dq|i)\b")
PAUSE = re.compile(r"\bpause\b")
FUNCTION = re.compile(r"^[0-9a-f]+ <(.+)>:$")


def objects(list_dir, part):
    found = set()
    for path in glob.glob(os.path.join(list_dir, "*.txt")):
        with open(path) as f:
            found.update(line.strip() for line in f if part in line)
    return sorted(o for o in found if o)


def functions(obj):
    """(name, instruction lines) of every function of obj, in order."""
    text = subprocess.run(["objdump", "-d", "--no-show-raw-insn", "-C", obj], check=True,
                          capture_output=True, text=True).stdout
    name, lines = None, []
    for line in text.splitlines():
        m = FUNCTION.match(line)
        if m:
            if name is not None:
                yield name, lines
            name, lines = m.group(1), []
        elif name is not None:
            lines.append(line)
    if name is not None:
        yield name, lines


def unfenced_streams(lines):
    """Streaming stores in lines, and whether the last one lacks a fence."""
    streams, pending = 0, False
    for line in lines:
        if STREAM.search(line):
            streams, pending = streams + 1, True
        elif FENCE.search(line):
            pending = False
    return streams, pending


def fenced_arrival(lines):
    fences = [i for i, l in enumerate(lines) if FENCE.search(l)]
    pauses = [i for i, l in enumerate(lines) if PAUSE.search(l)]
    return bool(fences) and bool(pauses) and fences[0] < pauses[-1]


def check_streams(list_dir, part):
    total, failures = 0, []
    for obj in objects(list_dir, part):
        for name, lines in functions(obj):
            streams, pending = unfenced_streams(lines)
            total += streams
            if pending:
                failures.append("%s: %s" % (os.path.basename(obj), name))
    for f in failures:
        print("streaming stores without a fence after them:", f)
    if total == 0:
        print("no streaming store found in the objects named", part)
        return 1
    return 1 if failures else 0


def check_barrier(list_dir, part, function):
    found = [lines for obj in objects(list_dir, part) for name, lines in functions(obj) if name == function]
    if not found:
        print("the barrier", function, "was not found in the objects")
        return 1
    if not all(fenced_arrival(l) for l in found):
        print("the barrier publishes its arrival without a store fence")
        return 1
    return 0


def main():
    args = sys.argv[1:]
    if len(args) == 3 and args[0] == "streams":
        return check_streams(args[1], args[2])
    if len(args) == 4 and args[0] == "barrier":
        return check_barrier(args[1], args[2], args[3])
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
