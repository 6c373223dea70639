#!/usr/bin/env python3
"""zeb_add_entry (tests/CMakeLists.txt) stops the configure on a pass
expression that CTest would split at a bare semicolon, naming the entry, and
takes one whose semicolon is bracketed.  Each case configures a small
project that defines the function as the suite's file does.

Usage: add_entry_test.py <cmake> <generator> <make-program> <source-dir>
"""
import os
import subprocess
import sys
import tempfile

PROJECT = """cmake_minimum_required(VERSION 3.20)
project(entries NONE)
enable_testing()
add_executable(zeb_entry_launcher IMPORTED)
set_target_properties(zeb_entry_launcher PROPERTIES IMPORTED_LOCATION /bin/true)
{function}
zeb_add_entry(NAME {name} PASS_REGULAR_EXPRESSION "{expression}" COMMAND /bin/true)
"""

# The expression as written in the CMake file, and whether it is taken.
CASES = [
    ("two_alternatives", "never;ok", False),
    ("an_empty_alternative", "ok;", False),
    ("a_bracketed_semicolon", "threads 3 [(]ours[;] FFTW's 3[)]", True),
]


def main(argv):
    cmake, generator, make_program, source = argv[1:5]
    text = open(os.path.join(source, "tests", "CMakeLists.txt")).read()
    start = text.index("function(zeb_add_entry)")
    function = text[start:text.index("endfunction()", start) + len("endfunction()")]
    failures = []
    for name, expression, taken in CASES:
        with tempfile.TemporaryDirectory() as d:
            with open(os.path.join(d, "CMakeLists.txt"), "w") as f:
                f.write(PROJECT.format(function=function, name=name, expression=expression))
            r = subprocess.run([cmake, "-S", d, "-B", os.path.join(d, "b"), "-G", generator,
                                f"-DCMAKE_MAKE_PROGRAM={make_program}"], capture_output=True, text=True)
            named = f"zeb_add_entry(NAME {name})" in r.stderr
            if taken and r.returncode != 0:
                failures.append(f"{name}: refused ({r.stderr.strip()})")
            if not taken and (r.returncode == 0 or not named):
                failures.append(f"{name}: taken, or refused without naming the entry (status {r.returncode}, "
                                f"said {r.stderr.strip()!r})")
    for line in failures:
        print("FAILED:", line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
