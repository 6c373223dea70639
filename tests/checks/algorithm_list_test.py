#!/usr/bin/env python3
"""Faults planted in the families' algorithm lists: the list generator must
stop with a message naming the fault and write nothing.  A copy of the
lists as they stand must give the rows and source groups they say.

Usage: algorithm_list_test.py <source-dir>"""
import glob
import io
import os
import shutil
import sys
import tempfile
from contextlib import redirect_stderr

SOURCE = os.path.abspath(sys.argv[1])
sys.path.insert(0, os.path.join(SOURCE, "tools"))
import algorithm_list  # noqa: E402
from build_list import Build, read_builds  # noqa: E402

FIXED96 = ('candidate zeb_dft_z1d_row_fixed96         "fixed(96)"       FIXED      '
           'candidate=zeb_dft_z1d_n96_candidate describe=fixed96 listed')
FIXED_MAP = "map FIXED                  none  none  none  none  avx   avx2"
SCALE_ROW = ('dispatch zeb_dft_scale_z_strided "void (const int64_t* n, const double* factor, void* x, '
             'const int64_t* inc)" SCALE core')
CREATE_ROW = "dispatch zeb_dft_z1d_create CREATE own core"
SCALE_TABLE_ROW = ("X(void, zeb_dft_scale_z_strided, (const int64_t* n, const double* factor, void* x, "
                   "const int64_t* inc), (n, factor, x, inc), (zeb_dft_scale_z_strided_dispatch), ZEB_SCALE_BUILDS)")
R4_UNIT = 'unit plan_r4_fwd MR_R4_FWD dft/plan/pass_entries.h "ZEB_MR_TWIDDLE_KERNEL(4, fwd, true, bfly_r4<true>)"'
BAND_FORWARD = ('forward trans_d_block_name TRANS_D_BAND_BLOCK trans/trans.h zeb_trans_d_transpose_block '
                '"void (uint64_t h, uint64_t cols, const double* a, uint64_t lda, double* b, uint64_t ldb, int32_t)" '
                '"ZEB_SFX(zeb_trans_d_transpose_unscaled)(h, cols, a, lda, 1, b, ldb, 1)"')
# (list, line as it stands, line with the fault, what the message names)
FAULTS = {
    "unknown build": ("fixed", FIXED_MAP, FIXED_MAP.replace("avx2", "avx512"), "unknown build 'avx512'"),
    "entry per class": ("fixed", FIXED_MAP, FIXED_MAP.replace("none  none  none  none", "none  none  none"),
                        "not one per class"),
    "entry past the classes": ("fixed", FIXED_MAP, FIXED_MAP + " avx2", "not one per class"),
    "class served twice": ("complex1d", "sources z1d_fixed        FIXED       fixed_candidate.cpp",
                           "sources z1d_fixed        FIXED       fixed_candidate.cpp\n"
                           "sources z1d_fixed_again  own         fixed_candidate.cpp",
                           "fixed_candidate.cpp is compiled twice for class 4"),
    "missing entry symbol": ("complex1d", FIXED96, FIXED96.replace("candidate=zeb_dft_z1d_n96_candidate ", ""),
                             "row zeb_dft_z1d_row_fixed96 needs one entry symbol"),
    "unknown map": ("complex1d", FIXED96, FIXED96.replace(" FIXED ", " FIXED_96 "), "unknown map FIXED_96"),
    "map twice": ("complex1d", "map KAMC = PRIM", "map FIXED = PRIM", "map FIXED is already defined"),
    "unknown signature": ("complex1d", CREATE_ROW, CREATE_ROW.replace("CREATE", "CREATES"),
                          "unknown signature CREATES"),
    "unnamed parameter": ("support", SCALE_ROW, SCALE_ROW.replace("void* x", "void*"),
                          "parameter 'void*' of the signature has no name"),
    "dispatch to unknown map": ("support", SCALE_ROW, SCALE_ROW.replace("SCALE", "SCALES"), "unknown map SCALES"),
    "unit without a line": ("plan", R4_UNIT, R4_UNIT.split(' "')[0],
                            "a unit needs a group, a map, its headers and a line"),
    "unit group of two maps": ("plan", R4_UNIT, R4_UNIT + "\n" + R4_UNIT.replace("MR_R4_FWD", "MR_R4_BWD"),
                               "unit group plan_r4_fwd is listed with map MR_R4_FWD"),
    "group of another family": ("support", "sources support_rows SUP_ROWS rows.cpp",
                                "sources support_rows SUP_ROWS rows.cpp\nsources plan_r2 SUP_ROWS rows_again.cpp",
                                "group plan_r2 is already listed"),
    "call by name without parameter names": (None, BAND_FORWARD,
                                             BAND_FORWARD.rsplit(" ", 8)[0] + " zeb_trans_d_transpose_unscaled",
                                             "a call by name passes the signature's parameters"),
    "point twice": ("complex1d", CREATE_ROW, CREATE_ROW + " points=zeb_dft_d1d_create_dispatch",
                    "point zeb_dft_d1d_create_dispatch is already defined"),
}


def copy_tree(root):
    """The lists."""
    for pattern in ("dft/*/algorithms.txt", "trans/algorithms.txt"):
        for path in glob.glob(os.path.join(SOURCE, pattern)):
            rel = os.path.relpath(path, SOURCE)
            os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
            shutil.copy(path, os.path.join(root, rel))


def run(root):
    """The generator's status, its message and the files it wrote."""
    out = os.path.join(root, "out")
    err = io.StringIO()
    with redirect_stderr(err):
        status = algorithm_list.main(["algorithm_list.py", root, out])
    written = [os.path.relpath(os.path.join(d, f), out) for d, _, fs in os.walk(out) for f in fs]
    return status, err.getvalue(), written


def added_class():
    """A class after builds.txt's maps count: the maps that do not list it
    serve it as the class before, one that lists it as it says."""
    builds = read_builds()
    builds = builds + [Build(len(builds), "avx512", "zeb_avx512", "AVX-512", ["-mavx512f"])]
    with tempfile.TemporaryDirectory() as root:
        copy_tree(root)
        path = os.path.join(root, "dft", "fixed", "algorithms.txt")
        text = open(path).read()
        with open(path, "w") as f:
            f.write(text.replace(FIXED_MAP, FIXED_MAP + " avx512", 1))
        files = algorithm_list.outputs(root, builds)
    fixed = files[os.path.join("dft", "fixed", "algorithm_list.h")]
    passes = files[os.path.join("dft", "passes", "algorithm_list.h")]
    if "#define ZEB_FIXED_BUILDS none, none, none, none, avx, avx2, avx512\n" not in fixed \
            or "#define ZEB_PASSES_BUILDS sse2, sse3, ssse3, sse42, avx, avx, avx\n" not in passes:
        print("a seventh class: the maps do not serve it as the class before, or as they list it")
        return 1
    return 0


def main():
    failed = added_class()
    with tempfile.TemporaryDirectory() as root:
        copy_tree(root)
        status, message, written = run(root)
        rows = open(os.path.join(root, "out", "dft", "complex1d", "algorithm_rows.h")).read() if not status else ""
        groups = open(os.path.join(root, "out", "dft", "complex1d", "algorithm_list.cmake")).read() if not status else ""
        core = open(os.path.join(root, "out", "dfti", "dispatch_table.h")).read() if not status else ""
        maps = open(os.path.join(root, "out", "dfti", "dispatch_maps.h")).read() if not status else ""
        support = open(os.path.join(root, "out", "dft", "support", "algorithm_list.cmake")).read() if not status else ""
        unit = open(os.path.join(root, "out", "dft", "plan", "units", "plan_r4_fwd.cpp")).read() if not status else ""
        plan = open(os.path.join(root, "out", "dft", "plan", "algorithm_list.cmake")).read() if not status else ""
        # fixed(96) is the first candidate of the 256-bit builds and in no list of the others; the strided
        # scale's core dispatch row takes its arguments from its signature, and its map goes below the
        # families, as does a map marked core; a group naming two maps compiles where both are defined
        if status or "zeb_dft_z1d_candidate_list_avx2[] = {&zeb_dft_z1d_n96_candidate_avx2," not in rows \
                or "zeb_dft_z1d_n96_candidate_sse42" in rows \
                or "zeb_perbuild_sources(z1d_fixed fixed_candidate.cpp CLASSES 4 5)" not in groups \
                or SCALE_TABLE_ROW not in core \
                or "#define ZEB_SCALE_BUILDS sse2, sse2, sse2, sse42, avx, avx" not in maps \
                or "#define ZEB_DFT_CLASS_PARAMS_BUILDS " not in maps \
                or "zeb_perbuild_sources(support_twiddle_plan twiddle_plan.cpp CLASSES 1 3 4)" not in support \
                or not unit.startswith("/* Map MR_R4_FWD, builds sse2 sse42 avx.\n") \
                or '"dft/plan/pass_entries.h"\n\nZEB_MR_TWIDDLE_KERNEL(4, fwd, true, bfly_r4<true>)\n' not in unit \
                or "(plan_r4_fwd ${PROJECT_BINARY_DIR}/dft/plan/units/plan_r4_fwd.cpp CLASSES 0 3 4)" not in plan:
            print("the lists as they stand: status %d %s" % (status, message))
            failed = 1
    for name, (family, line, faulty, expected) in FAULTS.items():
        with tempfile.TemporaryDirectory() as root:
            copy_tree(root)
            path = os.path.join(root, "dft", family, "algorithms.txt") if family else \
                os.path.join(root, "trans", "algorithms.txt")
            text = open(path).read()
            if line not in text:
                print("%s: the line to plant the fault in is no longer in %s's list" % (name, family))
                failed = 1
                continue
            with open(path, "w") as f:
                f.write(text.replace(line, faulty, 1))
            status, message, written = run(root)
            if status != 1 or expected not in message or written:
                print("%s: status %d, message %r, wrote %s; expected a message naming %r and nothing written"
                      % (name, status, message.strip(), written, expected))
                failed = 1
    return failed


if __name__ == "__main__":
    sys.exit(main())
