#!/usr/bin/env python3
"""Checks that the library's shared objects export the entry points alone.

Usage: export_check.py <dfti.h> <shared object>...
Fails (exit 1) when a shared object (libzeb.so, or one linked from libzeb.a)
defines a dynamic symbol that is not an entry point the public header declares
ZEB_API, or lacks one of them: an internal name exported there could be
interposed by a program's own, and the program's link could come to depend on
it.  Each difference is named (the first ten of each object, and the count).
"""
import re
import subprocess
import sys

DECLARATION = re.compile(r"^ZEB_API [^(]*[ *]([A-Za-z0-9_]+)\(", re.M)


def exported(path):
    out = subprocess.run(["nm", "-D", "--defined-only", path], capture_output=True, text=True, check=True).stdout
    return {line.split()[-1] for line in out.splitlines() if line.strip()}


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    with open(argv[1]) as f:
        entry_points = set(DECLARATION.findall(f.read()))
    if not entry_points:
        print("%s declares no ZEB_API entry point" % argv[1])
        return 1
    failed = False
    for path in argv[2:]:
        names = exported(path)
        for what, differ in (("exports", names - entry_points), ("does not export", entry_points - names)):
            if differ:
                failed = True
                shown = sorted(differ)[:10]
                print("%s %s %d name(s) against dfti.h's entry points: %s%s"
                      % (path, what, len(differ), ", ".join(shown), ", ..." if len(differ) > len(shown) else ""))
        if not names - entry_points and not entry_points - names:
            print("%s exports the %d entry points alone" % (path, len(names)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
