#!/usr/bin/env python3
"""Checks the rule that keeps the processor builds apart.

Usage: cross_build_check.py <list-dir>
<list-dir> holds baseline.txt and class_<k>.txt (k = 0..5), one object file per
line.  Fails (exit 1) when
  * a per-build object defines an external symbol that is neither an extern "C"
    name carrying its build's suffix nor a name inside its build's namespace
    (a weak template or inline instance there could be taken by another build);
  * an object of the SSE builds or the baseline contains an AVX (VEX-encoded)
    instruction.
"""
import concurrent.futures
import os
import re
import subprocess
import sys

SUFFIXES = ["sse2", "sse3", "ssse3", "sse42", "avx", "avx2"]
# Non-vector mnemonics that also start with 'v'.
NOT_VEX = re.compile(r"^v(err|erw|mcall|mlaunch|mresume|mxoff|mxon|mread|mwrite|mptrld|mptrst|mclear|mfunc)")


def read_list(path):
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return [line.strip() for line in f if line.strip()]


def defined_globals(obj):
    out = subprocess.run(["nm", "-g", "--defined-only", obj], capture_output=True, text=True, check=True)
    syms = []
    for line in out.stdout.splitlines():
        parts = line.split()
        if len(parts) >= 3:
            syms.append((parts[1], parts[2]))
    return syms


def symbol_belongs_to(sym, sfx):
    if sym.endswith("_" + sfx):
        return True  # extern "C" name of this build
    ns = "zeb_" + sfx
    return (str(len(ns)) + ns) in sym  # mangled name inside the build namespace


def vex_instructions(obj):
    out = subprocess.run(["objdump", "-d", "--no-show-raw-insn", obj], capture_output=True, text=True, check=True)
    found = []
    for line in out.stdout.splitlines():
        m = re.match(r"^\s*[0-9a-f]+:\s+([a-z][a-z0-9.]*)", line)
        if m and m.group(1).startswith("v") and not NOT_VEX.match(m.group(1)):
            found.append(line.strip())
        elif "%ymm" in line or "%zmm" in line:
            found.append(line.strip())
    return found


def check_object(job):
    obj, k = job  # k: processor class, or None for baseline code
    errors = []
    if k is not None:
        sfx = SUFFIXES[k]
        for kind, sym in defined_globals(obj):
            if not symbol_belongs_to(sym, sfx):
                errors.append("%s: %s symbol %s outside build %s" % (obj, kind, sym, sfx))
    if k is None or k < 4:
        where = "baseline code" if k is None else "an SSE build"
        for insn in vex_instructions(obj)[:3]:
            errors.append("%s: AVX instruction in %s: %s" % (obj, where, insn))
    return errors


def main():
    d = sys.argv[1]
    jobs = [(obj, None) for obj in read_list(os.path.join(d, "baseline.txt"))]
    for k in range(len(SUFFIXES)):
        jobs += [(obj, k) for obj in read_list(os.path.join(d, "class_%d.txt" % k))]
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        errors = [e for errs in pool.map(check_object, jobs) for e in errs]
    for e in errors:
        print(e)
    print("cross-build check: %d problem(s)" % len(errors))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
