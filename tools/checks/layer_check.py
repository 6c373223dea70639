#!/usr/bin/env python3
"""Checks that no layer of the library reaches up.

Usage: layer_check.py <source-dir> [<binary-dir> <object-list-dir>]
       layer_check.py --self-test

Fails (exit 1) when
  * a library source (or a source generated into <binary-dir>) includes a
    header of a layer above its own, a header it cannot find, or one outside
    the layers;
  * the folders' includes form a cycle;
  * an object of the library refers to a symbol that a higher layer defines,
    other than through the references that SYMBOL_EXCEPTIONS admits.  The
    symbol check sees the calls that an include scan cannot, for instance a
    declaration written locally in a source file; <object-list-dir> holds the
    object lists of the cross-build check (baseline.txt, class_<k>.txt);
  * those lists name no object of the tree (the symbol check would read
    nothing), or name an object the tree does not hold.
"""
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from build_list import read_builds  # noqa: E402

# The layers, lowest first.  A source may include and call its own folder
# and the folders listed before it, nothing after.  The order is the one in
# which the parts of the library build on each other:
LAYERS = [
    "service",          # processor class, threads, memory, messages: needs nothing
    "dfti",             # entry points and descriptor core; reaches per-build code only by dispatch rows
    "trans",            # matrix copy and transposition: needs the service layer alone
    "dft/support",      # data movement: needs the service layer alone
    "dft/passes",       # mixed-radix passes, which the primitive's drivers call
    "dft/pow2",         # power-of-two transforms, which the primitive's planner calls; holds the
                        # stage-plan contract that the primitive implements (dft/pow2/stage_plan.h)
    "dft/primitive",    # the complex primitive: plans over the passes and the power-of-two transforms
    "dft/plan",         # the general plan object, built on the primitive's records and drivers
    "dft/realkernels",  # the real primitive's kernels, built on the complex primitive's records
    "dft/engine",       # the kernel-object engine, which one complex plan step uses
    "dft/fixed",        # whole-transform kernels by length, which the complex plan steps install
    "dft/large",        # the two-factor transform, which the complex plan steps install
    "dft/parallel",     # parallel and batch drivers, which the complex compute entries call
    "dft/ppow2",        # parallel power-of-two drivers, which the complex plan step installs
    "dft/complex1d",    # constructors, candidates and plan steps over all of the above
    "dft/realmd",       # real transforms of two and more dimensions, over the complex node kernels
    "dft/real1d",       # the real layer: complex-family descriptors with real candidates and planners
    "examples",         # programs over the public interface
]

# Where a quoted include is looked for after the including file's folder:
# the source root, the binary root, and the public header's folder (the
# examples, like a user's program, include "dfti.h" alone).
PUBLIC_HEADER_DIR = "dfti"

SOURCE_SUFFIXES = (".c", ".cpp", ".h")
BUILD_SUFFIXES = tuple(b.suffix for b in read_builds())

# References from a lower layer to a symbol of a higher one that are the
# design, not an accident.  Each row: referring layer, defining layer (a
# prefix), a pattern for the symbol, and why.
SYMBOL_EXCEPTIONS = [
    ("dfti", "dft/", r".*_(%s)$" % "|".join(BUILD_SUFFIXES),
     "dispatch rows (service/dispatch.h) and per-build records name each build's member of a higher "
     "layer: the one way the build-independent descriptor core reaches per-build code; a "
     "build-independent name of a higher layer would be a call reaching up"),
    ("dfti", "dft/", r"zeb_dft_family_\w+$",
     "the families' registration tables (dfti/algorithms.h), which the build lists for the descriptor "
     "core (family_list.h): the one way it reaches a family's rows"),
    ("dfti", "trans", r"zeb_trans_\w+_(%s)$" % "|".join(BUILD_SUFFIXES),
     "the dispatch rows of the matrix copy and transposition name each build's member"),
    ("dft/pow2", "dft/primitive",
     r"zeb_dft_prim_(scale_vector|twiddles_fill|stage_plan|mixed_(cplx|split)_(fwd|bwd))_\w+",
     "the power-of-two engine runs its large orders as the primitive's stage plan; the contract "
     "is declared in the lower layer (dft/pow2/stage_plan.h) and the primitive implements it"),
    ("dft/fixed", "dft/complex1d", r"zeb_dft_z1d_generic_(fwd|bwd)_\w+",
     "the codelets fall back to the complex family's generic node kernels, declared in the lower "
     "layer (dft/fixed/c2c_codelets.h)"),
    ("dft/fixed", "dft/complex1d", r"zeb_dft_z1d_row_fixed_(packed|scalar)$",
     "the fixed-size candidate records name their registration rows, which the complex family's table "
     "holds to order them in its candidate list; declared in the lower layer (dft/fixed/fixed_size.h)"),
    ("dft/complex1d", "dft/real1d", r"zeb_dft_d1d_candidate_list_\w+",
     "the real create of the complex family attaches the real layer's per-build candidate list, "
     "a record declared in dfti/builds.h"),
]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def layer_of(rel):
    """The layer of a path relative to a root, or None."""
    best = None
    for name in LAYERS:
        if rel == name or rel.startswith(name + "/"):
            if best is None or len(name) > len(best):
                best = name
    return best


def top_of(rel):
    """The folder a path belongs to, for the message about unknown folders."""
    parts = rel.split("/")
    return "/".join(parts[:2]) if parts[0] == "dft" and len(parts) > 2 else parts[0]


def sources_under(root):
    """Relative paths of the sources in the layers' top folders under root."""
    tops = sorted({name.split("/")[0] for name in LAYERS})
    found = []
    for top in tops:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames[:] = [d for d in dirnames if d != "CMakeFiles"]
            for f in filenames:
                if f.endswith(SOURCE_SUFFIXES):
                    found.append(os.path.relpath(os.path.join(dirpath, f), root))
    return sorted(found)


def resolve(include, rel, root, roots):
    """The path (relative to the roots) of a quoted include of root/rel, or None."""
    for base in [os.path.join(root, os.path.dirname(rel))] + roots + [os.path.join(roots[0], PUBLIC_HEADER_DIR)]:
        path = os.path.normpath(os.path.join(base, include))
        if os.path.isfile(path):
            # The binary root may lie inside the source root: the deeper one wins.
            for r in sorted(roots, key=len, reverse=True):
                if path.startswith(os.path.join(r, "")):
                    return os.path.relpath(path, r)
    return None


def include_problems(roots):
    """Upward, unresolved and stray includes, and the folder graph's cycles."""
    rank = {name: i for i, name in enumerate(LAYERS)}
    problems, edges = [], {}
    for root in roots:
        for rel in sources_under(root):
            own = layer_of(rel)
            if own is None:
                problems.append("%s: folder %s is not in the layer table" % (rel, top_of(rel)))
                continue
            with open(os.path.join(root, rel), errors="replace") as f:
                lines = f.read().splitlines()
            for number, line in enumerate(lines, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                where = "%s:%d" % (rel, number)
                target = resolve(m.group(1), rel, root, roots)
                if target is None:
                    problems.append('%s: cannot find "%s"' % (where, m.group(1)))
                    continue
                other = layer_of(target)
                if other is None:
                    problems.append("%s: includes %s, outside the layers" % (where, target))
                elif rank[other] > rank[own]:
                    problems.append("%s: %s includes %s of the higher layer %s" % (where, own, target, other))
                if other is not None and other != own:
                    edges.setdefault(own, set()).add(other)
    for cycle in cycles(edges):
        problems.append("include cycle between " + ", ".join(cycle))
    return problems


def cycles(edges):
    """The strongly connected components of more than one folder (Tarjan)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    for v in sorted(edges):
        if v not in index:
            visit(v)
    return found


def symbol_problems(defined, referenced):
    """defined: symbol -> set of layers; referenced: list of (layer, object, symbol)."""
    rank = {name: i for i, name in enumerate(LAYERS)}
    problems = []
    for own, obj, sym in referenced:
        for other in sorted(defined.get(sym, ())):
            if rank[other] <= rank[own]:
                continue
            admitted = any(own == a and other.startswith(b) and re.fullmatch(p, sym)
                           for a, b, p, _ in SYMBOL_EXCEPTIONS)
            if not admitted:
                problems.append("%s: %s refers to %s of the higher layer %s" % (obj, own, sym, other))
    return problems


def object_symbols(binary, list_dir):
    """Defined and referenced global symbols of the library's objects, by layer."""
    objects = set()
    for name in sorted(os.listdir(list_dir)) if os.path.isdir(list_dir) else []:
        with open(os.path.join(list_dir, name)) as f:
            objects.update(line.strip() for line in f if line.strip())
    # An object of the tree is one that stands under <binary-dir>; lists
    # written for another tree (a build folder moved or copied) hold none.
    inside = {obj for obj in objects if not os.path.relpath(obj, binary).startswith("..")}
    present = {obj for obj in inside if os.path.isfile(obj)}
    layers = {obj: layer_of(os.path.relpath(obj, binary).split("/CMakeFiles/")[0]) for obj in present}
    named = sorted(obj for obj in present if layers[obj])
    # A check that reads no object passes whatever the objects refer to: say so.
    if not named:
        return {}, [], ["%s: no object of the tree in the lists, so no object's symbols were checked "
                        "(build the library in %s first)" % (list_dir, binary)]
    problems = ["%s: listed, but not in the tree" % obj for obj in sorted(objects - present)]
    problems += ["%s: object outside the layers" % obj for obj in sorted(present) if not layers[obj]]
    defined, referenced = {}, []
    # One nm for all objects: -A puts the object's name before every symbol.
    out = subprocess.run(["nm", "-g", "-A"] + named, capture_output=True, text=True, check=True).stdout
    for line in out.splitlines():
        obj, _, rest = line.partition(".o:")
        obj += ".o"
        parts = rest.split()
        if len(parts) == 2 and parts[0] == "U":
            referenced.append((layers[obj], os.path.relpath(obj, binary), parts[1]))
        elif len(parts) == 3 and parts[1] not in "UwWvV":  # weak copies belong to no layer
            defined.setdefault(parts[2], set()).add(layers[obj])
    return defined, referenced, problems


def self_test():
    """The check must fail on each kind of fault and pass on a clean tree."""
    files = {
        "service/a.cpp": '#include "service/a.h"\n',
        "service/a.h": "",
        "dfti/d.h": '#include "service/a.h"\n',
        "dft/support/s.h": '#include "dfti/d.h"\n',
        "dft/primitive/p.h": '#include "dft/support/s.h"\n',
        "examples/e.c": '#include "d.h"\n',
    }
    faults = {
        "upward": ("service/up.cpp", '#include "dft/support/s.h"\n', "of the higher layer dft/support"),
        "cycle": ("dft/support/back.h", '#include "dft/primitive/p.h"\n', "include cycle between"),
        "missing": ("dfti/m.cpp", '#include "nowhere.h"\n', "cannot find"),
        "unknown": ("dft/novel/n.h", "", "not in the layer table"),
    }
    failures = []

    def run(extra):
        with tempfile.TemporaryDirectory() as root:
            for rel, text in list(files.items()) + extra:
                os.makedirs(os.path.join(root, os.path.dirname(rel)), exist_ok=True)
                with open(os.path.join(root, rel), "w") as f:
                    f.write(text)
            return include_problems([root])

    if run([]):
        failures.append("clean tree reported: %s" % run([]))
    for name, (rel, text, expected) in faults.items():
        if not any(expected in p for p in run([(rel, text)])):
            failures.append("%s include not reported" % name)
    defined = {"zeb_dft_prim_cplx_create_avx": {"dft/primitive"}, "zeb_dft_z1d_create_avx": {"dft/complex1d"},
               "zeb_dft_plan_par_dispatch": {"dft/complex1d"}, "zeb_serv_malloc": {"service"}}
    cases = [
        (("dfti", "o", "zeb_dft_z1d_create_avx"), False),     # a dispatch row
        (("dft/primitive", "o", "zeb_serv_malloc"), False),   # downward
        (("dfti", "o", "zeb_dft_plan_par_dispatch"), True),   # a build-independent name above
        (("service", "o", "zeb_dft_z1d_create_avx"), True),   # the service layer names nothing above
        (("dft/pow2", "o", "zeb_dft_prim_cplx_create_avx"), True),  # outside the stage-plan contract
    ]
    for ref, fails in cases:
        if bool(symbol_problems(defined, [ref])) != fails:
            failures.append("symbol reference %s: expected %s" % (ref, "a problem" if fails else "none"))
    with tempfile.TemporaryDirectory() as root:
        # A listed object that is gone, and one that stands in another tree.
        tree, lists = os.path.join(root, "tree"), os.path.join(root, "lists")
        elsewhere = os.path.join(root, "other", "dfti", "CMakeFiles", "o.dir", "d.o")
        os.makedirs(os.path.dirname(elsewhere))
        os.makedirs(lists)
        open(elsewhere, "w").close()
        with open(os.path.join(lists, "baseline.txt"), "w") as f:
            f.write(os.path.join(tree, "gone.o") + "\n" + elsewhere + "\n")
        for list_dir in (lists, os.path.join(root, "none")):
            if not any("no object of the tree in the lists" in p for p in object_symbols(tree, list_dir)[2]):
                failures.append("object lists naming no object of the tree not reported (%s)" % list_dir)
    for f in failures:
        print(f)
    print("layer check self-test: %d failure(s)" % len(failures))
    return 1 if failures else 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    if len(argv) not in (2, 4):
        print(__doc__)
        return 2
    source = os.path.abspath(argv[1])
    roots = [source]
    problems = []
    if len(argv) == 4:
        binary = os.path.abspath(argv[2])
        roots.append(binary)
        defined, referenced, problems = object_symbols(binary, argv[3])
        problems += symbol_problems(defined, referenced)
    problems = include_problems(roots) + problems
    for p in problems:
        print(p)
    print("layer check: %d problem(s)" % len(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
