"""Writes the engine's no-twiddle codelets: for every size of
engine_notw_sizes.py, the in-place and out-of-place members of instances a
and b, forward and backward, all from the size's one description.

usage: engine_notw_codelets.py OUTPUT.cpp

Each description is parsed into two-lane vector operations (one rounded
SSE2 operation each, never regrouped), run in Python's doubles on random
inputs of both directions and compared with a DFT in 50-digit decimals
before anything is written; a size that misses its bound stops the build.
"""

import os
import random
import re
import sys
from decimal import Decimal, getcontext

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from codegen_common import (Nodes, cos_sin_series, generated_header, run_pairs, spell, pair_body,  # noqa: E402
                            write_generated)
import engine_notw_sizes as sizes  # noqa: E402

getcontext().prec = 50
PI = Decimal("3.14159265358979323846264338327950288419716939937510")


_trig = cos_sin_series


def constant_value(name):
    spec = sizes.CONSTANTS[name]
    if not isinstance(spec, tuple):
        return float(spec)
    kind, turns = spec
    if kind == "rho5":
        return float(Decimal(5).sqrt() / 4)
    c, s = _trig(2 * PI * Decimal(turns.numerator) / Decimal(turns.denominator))
    return float({"cos": c, "sin": s, "abscos": abs(c)}[kind])


class Graph(Nodes):
    """Vector operations in order, each identical operation formed once."""

    def __init__(self, n):
        super().__init__()
        self.names = {"x%d" % j: self.node(("load", j)) for j in range(n)}

    def node(self, op):
        return self._node(*op)


TOKEN = re.compile(r"\s*(swap\(|[PNZWK]\(|[A-Za-z_]\w*|\d+\.?\d*|[-+*()])")


def parse(g, text):
    toks = TOKEN.findall(text)
    if "".join(toks).replace(" ", "") != text.replace(" ", ""):
        raise ValueError("cannot read: " + text)
    pos = [0]

    def peek():
        return toks[pos[0]] if pos[0] < len(toks) else None

    def take(expected=None):
        t = toks[pos[0]]
        if expected is not None and t != expected:
            raise ValueError("expected %s in %s" % (expected, text))
        pos[0] += 1
        return t

    def const():
        t = take()
        if t in ("P(", "N(", "Z(", "W(", "K("):
            name = take()
            take(")")
            return (t[0], name)
        if t == "-":
            return ("-C", take())
        return ("C", t)

    def factor():
        t = take()
        if t == "(":
            v = expr()
            take(")")
            return v
        if t == "swap(":
            v = expr()
            take(")")
            return g.node(("swap", v))
        if t not in g.names:
            raise ValueError("unknown name %s in %s" % (t, text))
        return g.names[t]

    def term():
        v = factor()
        while peek() == "*":
            take()
            mode, name = const()
            v = g.node(("mul", v, mode, name))
        return v

    def expr():
        v = term()
        while peek() in ("+", "-"):
            op = "add" if take() == "+" else "sub"
            v = g.node((op, v, term()))
        return v

    v = expr()
    if peek() is not None:
        raise ValueError("left over in " + text)
    return v


def build(n, backward):
    g = Graph(n)
    for line in sizes.SIZES[n]():
        if line.startswith("fwd:") or line.startswith("bwd:"):
            if (line[:3] == "bwd") != backward:
                continue
            line = line[4:]
        name, text = [p.strip() for p in line.split("=", 1)]
        g.names[name] = parse(g, text)
    outs = [g.names["y%d" % k] for k in range(n)]
    return g, outs


def lanes(mode, name, backward):
    c = constant_value(name)
    if mode == "C":
        return (c, c)
    if mode == "-C":
        return (-c, -c)
    if mode == "K":
        return (-c, c)
    if mode in ("Z", "W"):
        v = c if (mode == "Z") == backward else -c
        return (v, v)
    flip = (mode == "N") != backward
    return (-c, c) if flip else (c, -c)


def evaluate(g, outs, x, backward):
    def mul(a, op, val):
        k = lanes(op[2], op[3], backward)
        return (a[0] * k[0], a[1] * k[1])
    val = run_pairs(g, lambda j: x[j], {"swap": lambda a, op, val: (a[1], a[0]), "mul": mul})
    return [val[o] for o in outs]


def check(n, g, outs, backward):
    """Random inputs against the 50-digit DFT; the bound grows like log2 n."""
    rng = random.Random(n * 2 + backward)
    sign = 1 if backward else -1
    worst = 0.0
    for _ in range(4):
        x = [(rng.uniform(-1, 1), rng.uniform(-1, 1)) for _ in range(n)]
        got = evaluate(g, outs, x, backward)
        for k in range(n):
            re, im = Decimal(0), Decimal(0)
            for j in range(n):
                c, s = _trig(sign * 2 * PI * Decimal(j * k % n) / n)
                xr, xi = Decimal(x[j][0]), Decimal(x[j][1])
                re += xr * c - xi * s
                im += xr * s + xi * c
            worst = max(worst, abs(float(re) - got[k][0]), abs(float(im) - got[k][1]))
    bound = 4 * max(1, n.bit_length()) * n ** 0.5 * 2.0 ** -52
    if worst > bound:
        raise SystemExit("size %d %s: error %g above %g" % (n, "bwd" if backward else "fwd", worst, bound))


def check_counts(n, backward, counts):
    """The operations of a size's body against its description's stated
    counts (engine_notw_sizes.COUNTS)."""
    want = sizes.COUNTS[n]
    if isinstance(want[0], tuple):
        want = want[1 if backward else 0]
    got = (counts["add"], counts["sub"], counts["mul"], counts["swap"])
    if got != want:
        raise SystemExit("size %d %s: counts %s, not the stated %s (additions, subtractions, multiplications, "
                         "swaps)" % (n, "bwd" if backward else "fwd", got, want))


def emit_body(n, g, outs, backward, load=None):
    """The size's operations in the vec vocabulary; load(v, j) gives the
    statement that forms value v from input j (a plain unaligned load by
    default)."""
    counts = {"add": 0, "sub": 0, "mul": 0, "swap": 0}

    def expr(v, op, k):
        counts[op[0]] += 1
        if op[0] in ("add", "sub"):
            return spell("vec", op[0], "v%d" % op[1], "v%d" % op[2])
        if op[0] == "swap":
            return spell("vec", "swap", "v%d" % op[1])
        return spell("vec", "mul", "v%d" % op[1], k(*lanes(op[2], op[3], backward)))
    return pair_body("vec", g, outs, expr, load), counts


MEMBERS = """\
extern "C" int64_t zeb_dft_mr_notw_ip_{inst}_n{n}{sfx}(const zeb_dft_mr_ip_node* node, double* data, zeb_dft_arena*,
                                          int64_t first, int64_t count) {{
  const int64_t s = 2 * node->stride, d = 2 * node->distance;
  double* p = data + 2 * first;
  for (int64_t t = 0; t < count; ++t, p += d) {kernel}(p, s, p, s);
  return 0;
}}
extern "C" int64_t zeb_dft_mr_notw_oop_{inst}_n{n}{sfx}(const zeb_dft_mr_oop_node* node, double* out, const double* in,
                                           zeb_dft_arena*, int64_t in_first, int64_t count, int64_t out_first) {{
  const int64_t is = 2 * node->in_stride, id = 2 * node->in_distance;
  const int64_t os = 2 * node->out_stride, od = 2 * node->out_distance;
  const double* p = in + 2 * in_first;
  double* q = out + 2 * out_first;
  for (int64_t t = 0; t < count; ++t, p += id, q += od) {kernel}(p, is, q, os);
  return 0;
}}
"""


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    summary, kernels, members, tables = [], [], [], {}
    for n in sorted(sizes.SIZES):
        directions = [False] if n == 2 else [False, True]
        for backward in directions:
            g, outs = build(n, backward)
            check(n, g, outs, backward)
            body, counts = emit_body(n, g, outs, backward)
            check_counts(n, backward, counts)
            sfx = "" if n == 2 else ("_bwd" if backward else "_fwd")
            kernel = "kernel_n%d%s" % (n, sfx)
            summary.append("size %d%s: %d additions, %d subtractions, %d multiplications, %d swaps" %
                           (n, sfx, counts["add"], counts["sub"], counts["mul"], counts["swap"]))
            kernels.append("inline void %s(const double* in, int64_t is, double* out, int64_t os) {\n" % kernel +
                           "".join("  %s\n" % line for line in body) + "}\n")
            for inst in ("a", "b"):
                members.append(MEMBERS.format(inst=inst, n=n, sfx=sfx, kernel=kernel))
            for d in ([0, 1] if n == 2 else [1 if backward else 0]):
                tables[(n, d)] = sfx
    index = {n: sizes_index(n) for n in sizes.SIZES}
    out = [generated_header("tools/codegen/engine_notw_codelets.py mr_notw_codelets.cpp",
                            ["descriptions: tools/codegen/engine_notw_sizes.py"] + summary)]
    out.append('#include <stdint.h>\n\n#include "dft/engine/mr_nodes.h"\n#include "service/build/vec128.h"\n\n')
    out.append("namespace {\n\nnamespace vec = zeb_baseline::vec;\n\n" + "\n".join(kernels) + "\n}  // namespace\n\n")
    out.append("\n".join(members))
    for shape in ("ip", "oop"):
        for inst in ("a", "b"):
            kind = "zeb_dft_mr_%s_execute" % shape
            rows = []
            for d in (0, 1):
                cells = ["nullptr"] * 20
                for n in sizes.SIZES:
                    cells[index[n]] = "zeb_dft_mr_notw_%s_%s_n%d%s" % (shape, inst, n, tables[(n, d)])
                rows.append("{" + ", ".join(cells) + "}")
            out.append("\nextern \"C\" const %s zeb_dft_mr_notw_%s_%s_table[2][20] = {\n    %s};\n" %
                       (kind, shape, inst, ",\n    ".join(rows)))
    write_generated(sys.argv[1], "".join(out))


def sizes_index(n):
    return n - 1 if n <= 16 else {20: 16, 25: 17, 32: 18, 64: 19}[n]


if __name__ == "__main__":
    main()
