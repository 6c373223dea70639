#!/usr/bin/env python3
"""Counts the hand-kept entries that decide which code runs for a class.

Usage: list_counts.py <source-dir>

Prints, for the library's sources (service/, dfti/, trans/, dft/), how many
of each are written by hand in C and CMake sources, and how many the
families' algorithm lists (dft/*/algorithms.txt) hold instead:
  class maps          #define ZEB_..._BUILDS / ZEB_DFT_SERVES_... rows
  dispatch rows       X(...) rows of a ZEB_..._DISPATCH(X) table
  SERVING lines       zeb_perbuild_sources(... SERVING ...) calls (listed:
                      sources lines and the groups of unit and forward lines)
  registration rows   ZEB_DFT_ROW(...) definitions
  build tests         ZEB_BUILD_HAS(...) uses
  defining guards     ZEB_BUILD_DEFINES(...) / ZEB_DFT_DEFINES(...) uses
and how many tests of the per-class constants the lists generate
(ZEB_HAS_<map>, ZEB_DEFINES_<map>) stand in their place.
"""
import os
import re
import sys

AREAS = ("service", "dfti", "trans", "dft")
MAP = re.compile(r"^\s*#\s*define\s+ZEB_\w*(_BUILDS|SERVES_\w+)\s+\S")
DISPATCH_TABLE = re.compile(r"^\s*#\s*define\s+ZEB_\w+_DISPATCH\(X\)")
DISPATCH_ROW = re.compile(r"^\s*X\(")
SERVING = re.compile(r"\bSERVING\b")
ROW = re.compile(r"^\s*ZEB_DFT_ROW\(\w+\)\s*=")
HAS = re.compile(r"\bZEB_BUILD_HAS\(")
DEFINES = re.compile(r"\bZEB_(BUILD|DFT)_DEFINES\(")
CONSTANT = re.compile(r"\bZEB_(HAS|DEFINES)_[A-Z0-9_]+\b(?!\()")
COMMENT = re.compile(r"^\s*(/\*|\*|//|#\s*(?!define|if|elif))")


def files(root):
    for area in AREAS:
        for folder, _, names in os.walk(os.path.join(root, area)):
            for name in sorted(names):
                yield os.path.join(folder, name)


def count(root):
    hand = dict.fromkeys(("class maps", "dispatch rows", "SERVING lines", "registration rows",
                          "build tests", "defining guards"), 0)
    listed = dict.fromkeys(hand, 0)
    generated = 0
    for path in files(root):
        name = os.path.basename(path)
        with open(path, errors="replace") as f:
            lines = f.read().splitlines()
        if name == "algorithms.txt":
            groups, unit_groups = set(), set()
            for line in lines:
                fields = line.split("#", 1)[0].split()
                if not fields:
                    continue
                if fields[0] == "map":
                    listed["class maps"] += 1
                elif fields[0] == "dispatch":
                    listed["dispatch rows"] += 1
                elif fields[0] == "sources":
                    listed["SERVING lines"] += 1
                    groups.add(fields[1] if len(fields) > 1 else "")
                elif fields[0] in ("unit", "forward"):
                    unit_groups.add(fields[1] if len(fields) > 1 else "")
                elif fields[0] in ("candidate", "generic", "node_plans", "large", "node", "real", "entry"):
                    listed["registration rows"] += 1
            listed["SERVING lines"] += len(unit_groups - groups)  # a group the list writes a unit for
            continue
        if name == "CMakeLists.txt":
            hand["SERVING lines"] += sum(1 for line in lines
                                         if SERVING.search(line.split("#", 1)[0]))
            continue
        if not name.endswith((".h", ".cpp")) or name == "build.h":
            continue
        in_table = False
        for line in lines:
            code = line.split("//", 1)[0]
            if DISPATCH_TABLE.match(code):
                in_table = True
            elif in_table and DISPATCH_ROW.match(code):
                hand["dispatch rows"] += 1
            if in_table and not code.rstrip().endswith("\\"):
                in_table = False
            if COMMENT.match(line):
                continue
            hand["class maps"] += bool(MAP.match(code))
            hand["registration rows"] += bool(ROW.match(code))
            hand["build tests"] += len(HAS.findall(code))
            hand["defining guards"] += len(DEFINES.findall(code))
            generated += len(CONSTANT.findall(code))
    return hand, listed, generated


def main(argv):
    if len(argv) != 2:
        print(__doc__)
        return 2
    hand, listed, generated = count(argv[1])
    print("%-18s %8s %8s" % ("", "by hand", "listed"))
    for key in hand:
        print("%-18s %8d %8d" % (key, hand[key], listed[key]))
    print("%-18s %8d" % ("constant tests", generated))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
