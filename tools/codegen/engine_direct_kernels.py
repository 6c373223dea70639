"""Writes the engine's direct kernels: for every length of
engine_direct_lengths.py the strided and the contiguous member, forward and
backward (one 2-point member per layout serves both), and the four tables by
length index that the direct-kernel node selects from.

usage: engine_direct_kernels.py OUTPUT.cpp

Each description is built into a graph of two-lane vector operations, run
in Python's doubles (the same rounded operations) on random inputs of both
directions and compared with a DFT whose roots are correctly rounded; a
length that misses its bound stops the build.  Both layouts of a member
share one body, so they perform the same operations in the same grouping.
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from codegen_common import generated_header, run_pairs, spell, pair_body, write_generated  # noqa: E402
from engine_direct_blocks import Graph  # noqa: E402
from engine_direct_lengths import COUNTS, LENGTHS  # noqa: E402


def build(n, backward):
    desc = LENGTHS[n]
    if isinstance(desc, tuple):
        desc = desc[1 if backward else 0]
    g = Graph(n)
    outs = desc(g, list(g.x))
    if len(outs) != n or any(not isinstance(o, int) for o in outs):
        raise SystemExit("length %d: the description gives no complete output" % n)
    return g, outs


def evaluate(g, outs, x, backward):
    sign = -1.0 if backward else 1.0
    kinds = {"mul": lambda a, op, val: (a[0] * op[2], a[1] * op[2]),
             "imul": lambda a, op, val: (a[1] * -(sign * op[2]), a[0] * (sign * op[2])),
             "rot": lambda a, op, val: (-a[1], a[0]) if sign * op[2] > 0 else (a[1], -a[0])}
    val = run_pairs(g, lambda j: x[j], kinds)
    return [val[o] for o in outs]


def check(n, g, outs, backward):
    """Random inputs against the DFT with roots from the math library, apart
    from the descriptions' constants; the bound grows like log2 n."""
    rng = random.Random(3 * n + backward)
    roots = [(math.cos(2 * math.pi * e / n), math.sin(2 * math.pi * e / n)) for e in range(n)]
    sign = 1 if backward else -1
    worst = 0.0
    for _ in range(3):
        x = [(rng.uniform(-1, 1), rng.uniform(-1, 1)) for _ in range(n)]
        got = evaluate(g, outs, x, backward)
        for k in range(n):
            re, im = [], []
            for j in range(n):
                c, s = roots[j * k % n]
                s *= sign
                re += [x[j][0] * c, -x[j][1] * s]
                im += [x[j][0] * s, x[j][1] * c]
            worst = max(worst, abs(math.fsum(re) - got[k][0]), abs(math.fsum(im) - got[k][1]))
    bound = 4 * max(1, n.bit_length()) * n ** 0.5 * 2.0 ** -52
    if worst > bound:
        raise SystemExit("length %d %s: error %g above %g" % (n, "bwd" if backward else "fwd", worst, bound))


def check_counts(n, backward, counts):
    """The operations of a length's body against its description's stated
    counts (engine_direct_lengths.COUNTS)."""
    want = COUNTS[n]
    if isinstance(want[0], tuple):
        want = want[1 if backward else 0]
    got = tuple(counts[w] for w in ("add/sub", "mul", "swap", "flip"))
    if got != want:
        raise SystemExit("length %d %s: counts %s, not the stated %s (add/sub, mul, swap, flip)"
                         % (n, "bwd" if backward else "fwd", got, want))


def emit_body(g, outs, backward):
    """Statements of one transform; in element j at in + j is, out element k
    at out + k os (steps in doubles).  Every load comes before every store."""
    sign = -1.0 if backward else 1.0
    counts = {"add/sub": 0, "mul": 0, "swap": 0, "flip": 0}

    def expr(v, op, k):
        kind, a = op[0], "v%d" % op[1]
        if kind in ("add", "sub"):
            counts["add/sub"] += 1
            return spell("vec", kind, a, "v%d" % op[2])
        if kind == "mul":
            counts["mul"] += 1
            return spell("vec", "mul", a, k(op[2], op[2]))
        if kind == "imul":
            counts["mul"] += 1
            counts["swap"] += 1
            s = sign * op[2]
            return spell("vec", "mul", spell("vec", "swap", a), k(-s, s))
        if kind == "neg":
            counts["flip"] += 2
            return spell("vec", "flip", a, k(-0.0, -0.0))
        counts["swap"] += 1
        counts["flip"] += 1
        mask = k(-0.0, 0.0) if sign * op[2] > 0 else k(0.0, -0.0)
        return spell("vec", "flip", spell("vec", "swap", a), mask)
    return pair_body("vec", g, outs, expr), counts


MEMBERS = """\
extern "C" int64_t zeb_dft_mr_direct_strided_n{n}{sfx}(const zeb_dft_mr_direct_node* node, double* out,
                                                   const double* in, zeb_dft_arena*, int64_t in_first,
                                                   int64_t count, int64_t out_first) {{
  const int64_t is = 2 * node->in_step, os = 2 * node->out_step;
  for (int64_t t = 0; t < count; ++t) {body}(in + 2 * (in_first + t), is, out + 2 * (out_first + t), os);
  return 0;
}}
extern "C" int64_t zeb_dft_mr_direct_contig_n{n}{sfx}(const zeb_dft_mr_direct_node* node, double* out,
                                                  const double* in, zeb_dft_arena*, int64_t in_first,
                                                  int64_t count, int64_t out_first) {{
  const int64_t is = node->in_step, os = node->out_step;
  for (int64_t t = 0; t < count; ++t) {body}(in + 2 * (in_first + t * is), 2, out + 2 * (out_first + t * os), 2);
  return 0;
}}
"""


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    lengths = sorted(LENGTHS)
    summary, bodies, members = [], [], []
    for n in lengths:
        for backward in ([False] if n == 2 else [False, True]):
            g, outs = build(n, backward)
            check(n, g, outs, backward)
            body, counts = emit_body(g, outs, backward)
            check_counts(n, backward, counts)
            sfx = "" if n == 2 else ("_bwd" if backward else "_fwd")
            name = "body_n%d%s" % (n, sfx)
            summary.append("length %d%s: %s" % (n, sfx, ", ".join("%d %s" % (c, w) for w, c in counts.items())))
            # The multiplications by the strides are invariant over the
            # batch loop that inlines the body: the compiler forms them once.
            bodies.append("inline __attribute__((always_inline)) void %s(const double* in, int64_t is, double* out,"
                          " int64_t os) {\n" % name + "".join("  %s\n" % line for line in body) + "}\n")
            members.append(MEMBERS.format(n=n, sfx=sfx, body=name))
    tables = []
    for layout in ("strided", "contig"):
        for d, sfx in ((0, "_fwd"), (1, "_bwd")):
            cells = ["nullptr"] + ["zeb_dft_mr_direct_%s_n%d%s" % (layout, n, "" if n == 2 else sfx) for n in lengths]
            tables.append("extern \"C\" const zeb_dft_mr_direct_kernel zeb_dft_mr_direct_%s_table%s[46] = {\n    %s};\n"
                          % (layout, sfx, ",\n    ".join(cells)))
    out = [generated_header("tools/codegen/engine_direct_kernels.py mr_direct_kernels.cpp",
                            ["descriptions: tools/codegen/engine_direct_lengths.py",
                             "counts per transform (add/sub, multiplies, lane swaps, sign flips):"] + summary)]
    out.append('#include <stdint.h>\n\n#include "dft/engine/mr_direct.h"\n#include "service/build/vec128.h"\n\n')
    out.append("namespace {\n\nnamespace vec = zeb_baseline::vec;\n\n" + "\n".join(bodies) + "\n}  // namespace\n\n")
    out.append("\n".join(members) + "\n" + "\n".join(tables))
    write_generated(sys.argv[1], "".join(out))


if __name__ == "__main__":
    main()
