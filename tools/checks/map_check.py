#!/usr/bin/env python3
"""Checks that each class map and each dispatch point is written in one place.

Usage: map_check.py <source-dir> [<binary-dir>]
       map_check.py --self-test

Fails (exit 1) when, in the library's sources (service/, dfti/, trans/, dft/),
and in the headers the families' algorithm lists generate into <binary-dir>
(tools/algorithm_list.py):
  * a list of one entry per class (a build's suffix, none or baseline) stands
    anywhere but as the whole value of a macro, the map's one definition: a
    list written into a dispatch point, a registration row or a call is a
    second spelling, which the next change of the map misses;
  * a map is defined in a source rather than in a family's algorithm list
    (dft/<family>/algorithms.txt), or is defined twice;
  * dispatch points are defined outside a family's dispatch_points.cpp, which
    expands its dispatch rows (service/dispatch.h), or a point is written out
    by hand, outside service/dispatch.h.
"""
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from build_list import read_builds  # noqa: E402

AREAS = ("service", "dfti", "trans", "dft")
ENTRY = r"(?:%s|none|baseline)" % "|".join(b.suffix for b in read_builds())
COUNT = len(read_builds())
CLASS_LIST = re.compile(r"\b%s(?:\s*,\s*%s){%d}\b" % (ENTRY, ENTRY, COUNT - 1))
MAP_DEFINITION = re.compile(r"^\s*#\s*define\s+(\w+)\s+(?:%s(?:\s*,\s*%s){%d}|ZEB_\w+_BUILDS)\s*$"
                            % (ENTRY, ENTRY, COUNT - 1))
COMMENT = re.compile(r"^\s*(/\*|\*|//)")


GENERATED = ("algorithm_list.h", "algorithm_rows.h", "dispatch_maps.h")


def sources(root, generated_only=False):
    for area in AREAS:
        for folder, dirs, files in os.walk(os.path.join(root, area)):
            dirs[:] = sorted(d for d in dirs if d != "CMakeFiles")
            for name in sorted(files):
                if name in GENERATED if generated_only else name.endswith((".h", ".cpp")):
                    yield os.path.join(folder, name)


def faults(root, binary=None):
    found, defined = [], {}
    paths = [(root, p) for p in sources(root)]
    if binary:
        paths += [(binary, p) for p in sources(binary, generated_only=True)]
    for base, path in paths:
        rel = os.path.relpath(path, base)
        with open(path) as f:
            lines = f.read().splitlines()
        for number, line in enumerate(lines, 1):
            where = "%s:%d" % (rel, number)
            if COMMENT.match(line):
                continue
            definition = MAP_DEFINITION.match(line)
            if definition and base == root:
                found.append("%s: map %s defined by hand; write it in the family's algorithms.txt"
                             % (where, definition.group(1)))
            elif definition:
                name = definition.group(1)
                if name in defined:
                    found.append("%s: map %s is already defined at %s" % (where, name, defined[name]))
                defined.setdefault(name, where)
            elif CLASS_LIST.search(line):
                found.append("%s: a class map written out; name a map defined once instead" % where)
            if "ZEB_DISPATCH_ROW_POINTS)" in line and os.path.basename(rel) != "dispatch_points.cpp":
                found.append("%s: dispatch points defined outside a dispatch_points.cpp" % where)
            if "ZEB_DISPATCH_DEFINE_(" in line and rel != os.path.join("service", "dispatch.h"):
                found.append("%s: a dispatch point written out; make it a dispatch row" % where)
    return found


def self_test():
    cases = {
        "clean": ({"build/dft/a/algorithm_list.h": "#define ZEB_A_BUILDS sse2, sse3, ssse3, sse42, avx, avx\n"
                                                  "#define ZEB_B_BUILDS ZEB_A_BUILDS\n",
                   "dft/a/a_params.h": "/* like sse2, sse2, sse2, sse2, sse2, sse2 */\n",
                   "dft/a/dispatch_points.cpp": "ZEB_A_DISPATCH(ZEB_DISPATCH_ROW_POINTS)\n"}, 0),
        "map by hand": ({"dft/a/a_params.h": "#define ZEB_A_BUILDS sse2, sse3, ssse3, sse42, avx, avx\n"}, 1),
        "literal map": ({"dfti/p.cpp": "X(void, f, (), (), (g), sse2, sse2, sse2, sse42, avx, avx)\n"}, 1),
        "map twice": ({"build/dft/a/algorithm_list.h": "#define ZEB_A_BUILDS none, none, none, none, avx, avx\n",
                       "build/dft/b/algorithm_list.h": "#define ZEB_A_BUILDS none, none, none, none, avx, avx\n"},
                      1),
        "points elsewhere": ({"dft/a/rows.cpp": "ZEB_A_DISPATCH(ZEB_DISPATCH_ROW_POINTS)\n"}, 1),
        "hand-written point": ({"dft/a/p.cpp": "ZEB_DISPATCH_DEFINE_(int, f_dispatch, (), (), f_sse2)\n"}, 1),
    }
    failed = 0
    for name, (files, expected) in cases.items():
        with tempfile.TemporaryDirectory() as root:
            for rel, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
                with open(os.path.join(root, rel), "w") as f:
                    f.write(text)
            got = len(faults(root, os.path.join(root, "build")))
        if got != expected:
            print("self-test %s: %d faults, expected %d" % (name, got, expected))
            failed = 1
    return failed


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    if len(argv) not in (2, 3):
        print(__doc__)
        return 2
    found = faults(argv[1], argv[2] if len(argv) == 3 else None)
    for fault in found:
        print(fault)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
