#!/usr/bin/env bash
# Builds the thread tests with ThreadSanitizer and runs them on 8 threads:
# the large parallel real transform (its team bodies on the library's
# teams and on teams of plain threads, and its barrier) at the
# lowest and the highest processor class, and the complex four-step (its
# teams under dynamic adjustment, a failing member, and a held-back member
# whose lines the others take) at the highest; descriptors made by
# several threads at once; and, on 3 threads at the highest class, the
# thread-lifetime test's computes from a thread's exit work and from the
# main thread's, and with thread creation failing (its check for OpenMP
# runtime threads only repeats those computes, for minutes).
# The teams' start and join are the library's own atomics and futex
# waits, which the sanitizer sees, so nothing is suppressed; the longest
# history keeps the stacks of earlier accesses in a report.  The comparisons with the long-double reference and
# the four-step's comparisons over every thread count and past the caches
# are left to the plain suite: instrumented, each takes many minutes.
# Usage: tools/tsan.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-tsan}
jobs=${ZEB_JOBS:-$(nproc)}
# Warnings are errors, as in the plain build: g++ warns of what the
# sanitizer cannot follow.
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEB_WERROR=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DZEB_SANITIZE=thread -DZEB_BUILD_TESTS=ON -DZEB_BUILD_BENCH=OFF
cmake --build "$dir" -j "$jobs" --target large_real_test big2f_test dfti_concurrent_callers_test \
  service_thread_lifetime
export TSAN_OPTIONS="history_size=7 ${TSAN_OPTIONS:-}" ZEB_NUM_THREADS=8
for class in 0 5; do
  ZEB_DEBUG_CPU_TYPE=$class "$dir/tests/real1d/large_real_test" --gtest_filter='-*Beyond*:*MatchesTheReference*'
done
ZEB_DEBUG_CPU_TYPE=5 ZEB_DISABLE_FAST_MM=1 ZEB_DYNAMIC=false "$dir/tests/large/big2f_test" \
  --gtest_filter='Big2fFourStep.ThreadCapHoldsWithDynamicAdjustment:Big2fFourStep.FailingThreadDoesNotHangTheBarrier:Big2fFourStep.AHeldBackMemberHasItsLinesTakenByTheOthers'
ZEB_DEBUG_CPU_TYPE=5 "$dir/tests/dfti/dfti_concurrent_callers_test" --gtest_filter='MadeAtOnce.*'
ZEB_DEBUG_CPU_TYPE=5 ZEB_NUM_THREADS=3 "$dir/tests/service/service_thread_lifetime" \
  --gtest_filter='-*NoRuntimeThreadsInAProgramWithoutOpenMP*'
