#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs the
# suite on the lowest and highest processor classes (the others share their
# code paths at this level).  Usage: tools/sanitize.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-asan}
jobs=${ZEB_JOBS:-$(nproc)}
# Warnings are not fatal here: the sanitizers' instrumentation can make g++
# warn where the plain build, which fails on any warning, does not.
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEB_WERROR=OFF \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DZEB_SANITIZE=address,undefined -DZEB_BUILD_TESTS=ON -DZEB_BUILD_BENCH=OFF
cmake --build "$dir" -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir "$dir" -j "$jobs" --output-on-failure \
  -E cross_build_check -LE 'no_sanitize|inner_class|long'
# The tests left out of the default suite for their gigabytes, which take
# seconds (one at a time: they share a resource lock).
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir "$dir" -j "$jobs" --output-on-failure \
  -L gigabytes -LE 'no_sanitize|inner_class'
