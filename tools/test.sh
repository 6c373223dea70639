#!/usr/bin/env bash
# Builds the library and the tests and runs the whole test suite (every
# processor class the machine supports) but those labelled long, which take
# gigabytes or minutes (`ctest --test-dir build -L long` runs them).  The
# build treats warnings as errors (ZEB_WERROR) and builds the tests and the
# benchmark programs, whose driver the suite runs too.  The settings below
# are the defaults of the project's own build but for the tests, which a
# plain build leaves out, so after `cmake -S . -B build -G Ninja && cmake
# --build build` this compiles the tests alone; they are named so that a
# build directory configured otherwise (the library alone, with
# -DZEB_BUILD_BENCH=OFF) is set back and what the tests need is compiled.
# A run that finds no test fails.  Every entry runs under a launcher that
# records the memory of its largest process; one that reaches 400 MiB
# without the resource lock for large memory fails.
# Usage: tools/test.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
jobs=${ZEB_JOBS:-$(nproc)}
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEB_WERROR=ON -DZEB_BUILD_TESTS=ON -DZEB_BUILD_BENCH=ON
cmake --build "$dir" -j "$jobs"
# The largest peaks of this run's entries (tests/peaks) are listed whether
# the suite passed or failed: a failure may be one of memory.  The command
# ends with ctest's status, or fails where a passing run left none to list.
status=0
ctest --test-dir "$dir" -j "$jobs" --output-on-failure -LE long --no-tests=error || status=$?
echo "Largest processes of the entries:"
python3 tools/test_peaks.py "$dir" 5 || status=$((status ? status : 1))
exit "$status"
