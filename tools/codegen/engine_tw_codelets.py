"""Writes the engine's twiddle codelets: for every radix of
engine_tw_radices.py, one kernel per direction (the twiddle products, then
the radix's butterfly from its engine_notw_sizes.py description) and the
members of the eight families, which instantiate the walks of
dft/engine/mr_tw_walks.h with the kernel and the member's copy mask.

usage: engine_tw_codelets.py OUTPUT.cpp

Each kernel is run in Python's doubles on random groups and random twiddle
rows of both directions and compared with the DFT of the exactly twiddled
group in 50-digit decimals before anything is written; a radix that misses
its bound stops the build.
"""

import math
import os
import random
import sys
from decimal import Decimal

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from codegen_common import declare, generated_header, spell, write_generated  # noqa: E402
import engine_notw_codelets as notw  # noqa: E402
import engine_tw_radices as radices  # noqa: E402

SIGNATURES = {
    "ip_loop": ("(const zeb_dft_mr_tw_node* node, double* data, zeb_dft_arena*, int64_t index)",
                "node, data, index"),
    "ip_row": ("(const zeb_dft_mr_tw_node* node, double* data, zeb_dft_arena*, int64_t index, int64_t count, "
               "int64_t row)", "node, data, index, count, row"),
    "oop_loop": ("(const zeb_dft_mr_tw_node* node, double* out, const double* in, zeb_dft_arena*, "
                 "int64_t in_index, int64_t out_index)", "node, out, in, in_index, out_index"),
    "oop_row": ("(const zeb_dft_mr_tw_node* node, double* out, const double* in, zeb_dft_arena*, "
                "int64_t in_index, int64_t count, int64_t out_index, int64_t row)",
                "node, out, in, in_index, count, out_index, row"),
}


def twiddled(a, c, s):
    """a (c, c) + swap(a) (-s, s), lane by lane in doubles, as the kernels form it."""
    return (a[0] * c + a[1] * -s, a[1] * c + a[0] * s)


def check(r, g, outs, backward):
    rng = random.Random(1000 + r * 2 + backward)
    sign = 1 if backward else -1
    worst = 0.0
    for _ in range(3):
        a = [(rng.uniform(-1, 1), rng.uniform(-1, 1)) for _ in range(r)]
        t = [rng.uniform(-math.pi, math.pi) for _ in range(r)]
        w = [(math.cos(x), math.sin(x)) for x in t]
        x = [a[0]] + [twiddled(a[k], *w[k]) for k in range(1, r)]
        got = notw.evaluate(g, outs, x, backward)
        exact = [(Decimal(a[0][0]), Decimal(a[0][1]))]
        for k in range(1, r):
            c, s = Decimal(w[k][0]), Decimal(w[k][1])
            ar, ai = Decimal(a[k][0]), Decimal(a[k][1])
            exact.append((ar * c - ai * s, ai * c + ar * s))
        for j in range(r):
            re, im = Decimal(0), Decimal(0)
            for k in range(r):
                c, s = notw._trig(sign * 2 * notw.PI * Decimal(j * k % r) / r)
                re += exact[k][0] * c - exact[k][1] * s
                im += exact[k][0] * s + exact[k][1] * c
            worst = max(worst, abs(float(re) - got[j][0]), abs(float(im) - got[j][1]))
    bound = 6 * max(1, r.bit_length()) * r ** 0.5 * 2.0 ** -52
    if worst > bound:
        raise SystemExit("radix %d %s: error %g above %g" % (r, "bwd" if backward else "fwd", worst, bound))


def kernel(r, backward):
    g, outs = notw.build(r, backward)
    check(r, g, outs, backward)

    def load(v, j):
        if j == 0:
            return declare("vec", "v%d" % v, spell("vec", "ldu", "in"))
        return declare("vec", "v%d" % v, "zeb_mr_twiddled(%s, w + %d + ((M >> %d & 1) ? dd : 0))"
                       % (spell("vec", "ldu", "in + %d * is" % j), 4 * (j - 1), j))

    body, counts = notw.emit_body(r, g, outs, backward, load)
    sfx = "" if r == 2 else ("_bwd" if backward else "_fwd")
    name = "R%d%s" % (r, sfx.replace("_", "").capitalize())
    text = ("struct %s {\n  static constexpr int64_t radix = %d;\n  template <uint64_t M>\n"
            "  static inline void run(const double* in, int64_t is, double* out, int64_t os, const double* w,\n"
            "                         int64_t dd) {\n" % (name, r) + "".join("    %s\n" % line for line in body) +
            "  }\n};\n")
    summary = ("radix %d%s: %d additions, %d subtractions, %d multiplications, %d swaps, twiddle products included" %
               (r, sfx, counts["add"] + r - 1, counts["sub"], counts["mul"] + 2 * (r - 1), counts["swap"] + r - 1))
    return name, sfx, text, summary


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    summary, kernels, members = [], [], []
    names = {}
    for r in radices.RADICES:
        for backward in ([False] if r == 2 else [False, True]):
            kname, sfx, text, line = kernel(r, backward)
            kernels.append(text)
            summary.append(line)
            for family in radices.FAMILIES:
                walk = family[:-2]
                mask = radices.second_copy_mask(r, family, backward)
                params, args = SIGNATURES[walk]
                member = "zeb_dft_mr_tw_%s_r%d%s" % (family, r, sfx)
                members.append('extern "C" int64_t %s%s {\n  return zeb_mr_tw_%s<%s, 0x%xull>(%s);\n}\n' %
                               (member, params, walk, kname, mask, args))
                for d in ([0, 1] if r == 2 else [1 if backward else 0]):
                    names[(family, d, r)] = member
    out = [generated_header("tools/codegen/engine_tw_codelets.py mr_tw_codelets.cpp",
                            ["descriptions: tools/codegen/engine_tw_radices.py, tools/codegen/engine_notw_sizes.py"] +
                            summary)]
    out.append('#include <stdint.h>\n\n#include "dft/engine/mr_nodes.h"\n#include "dft/engine/mr_tw_walks.h"\n'
               '#include "service/build/vec128.h"\n\n')
    out.append("namespace {\n\nnamespace vec = zeb_baseline::vec;\n\n" + "\n".join(kernels) + "\n}  // namespace\n\n")
    out.append("\n".join(members))
    for walk in SIGNATURES:
        rows = []
        for d in (0, 1):
            for inst in ("a", "b"):
                cells = ["nullptr"] * 20
                for r in radices.RADICES:
                    cells[notw.sizes_index(r)] = names[("%s_%s" % (walk, inst), d, r)]
                rows.append("{" + ", ".join(cells) + "}")
        out.append('\nextern "C" const zeb_dft_mr_tw_%s zeb_dft_mr_tw_%s_members[2][2][20] = {\n    {%s, %s},\n'
                   '    {%s, %s}};\n' % (walk, walk, rows[0], rows[1], rows[2], rows[3]))
    write_generated(sys.argv[1], "".join(out))


if __name__ == "__main__":
    main()
