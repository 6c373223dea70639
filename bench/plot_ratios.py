#!/usr/bin/env python3
"""Draws zeb_bench --csv output as an SVG picture: per problem, one bar per
processor class, its height our time over FFTW's (ratio of the minima), on
a logarithmic axis with FFTW at 1.  Written without any plotting library,
so that it runs on any Python 3.

    zeb_bench --all-classes --csv > ratios.csv
    python3 bench/plot_ratios.py ratios.csv ratios.svg "title line"
"""
import csv
import math
import sys

CLASS_NAMES = ["SSE2", "SSE3", "SSSE3", "SSE4.2", "AVX", "AVX2"]
COLOURS = ["#8c564b", "#9467bd", "#2ca02c", "#17becf", "#1f77b4", "#d62728"]


NO_FFTW_ADVICE = ("the zeb_bench that wrote it was built without FFTW 3. Install it "
                  "(apt-get install libfftw3-dev on Debian), configure and build again "
                  "(cmake -S . -B build && cmake --build build) and rerun zeb_bench --csv")


def read_rows(path):
    """(problems in order of appearance, {(problem, class): ratio}, whether
    the rows say the driver ran without FFTW)."""
    problems, ratios, without_fftw = [], {}, False
    with open(path, newline="") as f:
        for row in csv.DictReader(line for line in f if not line.startswith("#")):
            if row["problem"] == "problem":
                continue
            without_fftw = without_fftw or row.get("fftw") == "none" or row["zeb_per_fftw"] == "no FFTW"
            if row["zeb_per_fftw"] in ("", "-", "no FFTW"):
                continue
            if row["problem"] not in problems:
                problems.append(row["problem"])
            ratios[(row["problem"], int(row["class"]))] = float(row["zeb_per_fftw"])
    return problems, ratios, without_fftw


def svg(problems, ratios, title):
    classes = sorted({c for _, c in ratios})
    left, right, top, bottom, height = 60, 20, 40, 90, 420
    width = max(640, left + right + len(problems) * (10 * len(classes) + 16))
    plot_w, plot_h = width - left - right, height - top - bottom
    lo, hi = 0.25, 4.0
    values = list(ratios.values())
    while values and min(values) < lo:
        lo /= 2
    while values and max(values) > hi:
        hi *= 2

    def y(r):
        return top + plot_h * (math.log(hi) - math.log(r)) / (math.log(hi) - math.log(lo))

    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" font-family="sans-serif" '
           f'font-size="11">', f'<rect width="{width}" height="{height}" fill="white"/>',
           f'<text x="{width / 2}" y="18" text-anchor="middle" font-size="13">{title}</text>']
    r = lo
    while r <= hi * 1.0001:
        out.append(f'<line x1="{left}" x2="{width - right}" y1="{y(r):.1f}" y2="{y(r):.1f}" '
                   f'stroke="{"black" if abs(r - 1) < 1e-9 else "#dddddd"}"/>')
        out.append(f'<text x="{left - 6}" y="{y(r) + 4:.1f}" text-anchor="end">{r:g}</text>')
        r *= 2
    out.append(f'<text x="14" y="{top + plot_h / 2}" transform="rotate(-90 14 {top + plot_h / 2})" '
               f'text-anchor="middle">zeb time / FFTW time (minima; below 1: zeb faster)</text>')
    group = plot_w / max(1, len(problems))
    bar = group * 0.8 / max(1, len(classes))
    for i, p in enumerate(problems):
        x0 = left + i * group + group * 0.1
        for j, c in enumerate(classes):
            if (p, c) not in ratios:
                continue
            v = ratios[(p, c)]
            y1, y0 = sorted((y(v), y(1.0)))
            out.append(f'<rect x="{x0 + j * bar:.1f}" y="{y1:.1f}" width="{bar * 0.9:.1f}" '
                       f'height="{max(y0 - y1, 0.5):.1f}" fill="{COLOURS[c % len(COLOURS)]}">'
                       f'<title>{p} {CLASS_NAMES[c]}: {v:.2f}</title></rect>')
        cx = left + i * group + group / 2
        out.append(f'<text x="{cx:.1f}" y="{top + plot_h + 12}" text-anchor="end" '
                   f'transform="rotate(-45 {cx:.1f} {top + plot_h + 12})">{p}</text>')
    for j, c in enumerate(classes):
        lx = left + j * 80
        out.append(f'<rect x="{lx}" y="{height - 18}" width="10" height="10" fill="{COLOURS[c % len(COLOURS)]}"/>')
        out.append(f'<text x="{lx + 14}" y="{height - 9}">{CLASS_NAMES[c]}</text>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: plot_ratios.py <zeb_bench --csv output> <picture.svg> [title]")
    problems, ratios, without_fftw = read_rows(sys.argv[1])
    if not ratios:
        sys.exit(f"plot_ratios.py: no ratios in {sys.argv[1]}" + (f": {NO_FFTW_ADVICE}" if without_fftw else ""))
    title = sys.argv[3] if len(sys.argv) > 3 else "zeb time over FFTW time per problem and processor class"
    with open(sys.argv[2], "w") as f:
        f.write(svg(problems, ratios, title))


if __name__ == "__main__":
    main()
