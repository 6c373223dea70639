#!/usr/bin/env python3
"""Checks that every per-build unit says in its first line the map and the
builds that compile it.

Usage: unit_heads.py <source-dir> [<binary-dir>]

The hand-written sources the families' sources lines name (dft/<family>/
algorithms.txt, trans/algorithms.txt) must begin with the line

  // Map <MAP>, builds <suffix>...

(Maps <MAP>&<MAP>... for a group of several maps), the builds being those
the list compiles the group in; the units the lists write into <binary-dir>
(units/<group>.cpp) must begin with the same words after "/* ".  Fails
(exit 1) naming each source whose head is missing or says other builds.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import algorithm_list  # noqa: E402
from build_list import map_classes, read_builds  # noqa: E402


def faults(root, binary=None):
    builds = read_builds()
    families = [algorithm_list.parse(path, name, folder, builds, map_classes())
                for name, folder, path in algorithm_list.list_paths(root)]
    lib = algorithm_list.Library(families, builds)
    found = []
    for family in families:
        for group, expression, files, where in family.sources:
            head = "// %s.\n" % algorithm_list.unit_head(lib, expression, where)
            for name in files:
                if "$" in name or not name.endswith((".cpp", ".c")):
                    continue  # generated elsewhere, or a header named for its dependency
                path = os.path.join(root, family.folder, name)
                with open(path) as f:
                    first = f.readline()
                if first != head:
                    found.append("%s: the first line should read %r (%s)" % (path, head.strip(), where))
        for group, unit in family.units.items():
            if not binary:
                continue
            path = os.path.join(binary, algorithm_list.unit_path(family, group))
            head = "/* %s.\n" % algorithm_list.unit_head(lib, unit["map"], unit["where"])
            with open(path) as f:
                if f.readline() != head:
                    found.append("%s: the first line should read %r" % (path, head.strip()))
    return found


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__)
        return 2
    found = faults(*argv[1:])
    for fault in found:
        print(fault)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
