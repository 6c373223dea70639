#!/usr/bin/env python3
"""No generator module imports, directly or not, a module that imports it:
an import inside a function hides such a circle from the reader and from the
build's dependency scan, so every import counts, wherever it stands.
Usage: import_circle_test.py <tools/codegen directory>"""
import ast
import os
import sys

directory = sys.argv[1]
modules = {f[:-3] for f in os.listdir(directory) if f.endswith(".py")}
imports = {}
for m in modules:
    tree = ast.parse(open(os.path.join(directory, m + ".py")).read())
    names = set()
    for node in ast.walk(tree):
        if isinstance(node, ast.Import):
            names.update(a.name for a in node.names)
        elif isinstance(node, ast.ImportFrom) and node.module:
            names.add(node.module)
    imports[m] = sorted(names & modules - {m})


def circle_from(start):
    """A path start -> ... -> start through the imports, or None."""
    stack, seen = [(start, [start])], set()
    while stack:
        m, path = stack.pop()
        for n in imports[m]:
            if n == start:
                return path + [n]
            if n not in seen:
                seen.add(n)
                stack.append((n, path + [n]))
    return None


circles = {tuple(sorted(set(c))): c for c in (circle_from(m) for m in sorted(modules)) if c}
for c in circles.values():
    print("import circle: " + " -> ".join(c))
if not circles:
    print("%d modules, no import circle" % len(modules))
sys.exit(1 if circles else 0)
