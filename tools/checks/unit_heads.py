#!/usr/bin/env python3
"""Checks that every per-build unit says in its first line the map and the
builds that compile it.

Usage: unit_heads.py <source-dir> [<binary-dir>]

The hand-written sources the families' sources lines name (dft/<family>/
algorithms.txt, trans/algorithms.txt) must begin with the line

  // Map <MAP>, builds <suffix>...

(Maps <MAP>&<MAP>... for a group of several maps), the builds being those
the list compiles the group in; a source a generator writes into
<binary-dir> (${CMAKE_CURRENT_BINARY_DIR}/<file> in a sources line) must
begin with the same line, and the units the lists write there
(units/<group>.cpp) with the same words after "/* ".  A group that a
CMakeLists.txt compiles per build by hand, in an area without a list
(zeb_perbuild_sources(<group> <file>... [CLASSES k...])), has no map: its
sources begin with

  // Group <group>, builds <suffix>...

Fails (exit 1) naming each source whose head is missing or says other
builds.
"""
import os
import re
import shlex
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import algorithm_list  # noqa: E402
from build_list import map_classes, read_builds  # noqa: E402


GENERATED = "${CMAKE_CURRENT_BINARY_DIR}/"
HAND_GROUP = re.compile(r"zeb_perbuild_sources\(([^)]*)\)")
HAND_AREAS = ("dft", "dfti", "service", "trans")  # the library's code, not the tests' probes


def source_path(root, binary, folder, name):
    """Where a source of a group is, or None for one the check does not read:
    a header named for its dependency, a generated source without the
    binary directory, a list of them in a CMake variable."""
    if not name.endswith((".cpp", ".c")):
        return None
    if name.startswith(GENERATED):
        return os.path.join(binary, folder, name[len(GENERATED):]) if binary else None
    if "$" in name:
        return None
    return os.path.join(root, folder, name)


def head_fault(path, head, where):
    with open(path) as f:
        first = f.readline()
    if first != head:
        return "%s: the first line should read %r (%s)" % (path, head.strip(), where)
    return None


def hand_groups(root, builds):
    """(folder, group, files, builds' suffixes, where) of every group that a
    CMakeLists.txt of the library compiles per build by hand."""
    for area in HAND_AREAS:
        for folder, _, names in sorted(os.walk(os.path.join(root, area))):
            if "CMakeLists.txt" not in names:
                continue
            path = os.path.join(folder, "CMakeLists.txt")
            with open(path) as f:
                text = f.read()
            for match in HAND_GROUP.finditer(text):
                group, *rest = shlex.split(match.group(1), comments=True)
                files, classes = (rest[:rest.index("CLASSES")], rest[rest.index("CLASSES") + 1:]) \
                    if "CLASSES" in rest else (rest, [str(b.cls) for b in builds])
                suffixes = [b.suffix for b in builds if str(b.cls) in classes]
                where = "%s:%d" % (path, text.count("\n", 0, match.start()) + 1)
                yield os.path.relpath(folder, root), group, files, suffixes, where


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
                path = source_path(root, binary, family.folder, name)
                if path:
                    found.append(head_fault(path, head, where))
        for group, unit in family.units.items():
            if not binary:
                continue
            path = os.path.join(binary, algorithm_list.unit_path(family, group))
            head = "/* %s.\n" % algorithm_list.unit_head(lib, unit["map"], unit["where"])
            with open(path) as f:
                if f.readline() != head:
                    found.append("%s: the first line should read %r" % (path, head.strip()))
    for folder, group, files, suffixes, where in hand_groups(root, builds):
        head = "// Group %s, builds %s.\n" % (group, " ".join(suffixes))
        for name in files:
            path = source_path(root, binary, folder, name)
            if path:
                found.append(head_fault(path, head, where))
    return [fault for fault in found if fault]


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
