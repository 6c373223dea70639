#!/usr/bin/env bash
# Configures, builds and runs a project that finds the installed CMake package
# and links one of its targets.
# Usage: cmake_consumer.sh <prefix> <generator> <language C|CXX> <target zeb|zeb_static> <source>
set -euo pipefail
prefix=$1
generator=$2
language=$3
target=$4
source=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake -S "$(dirname "$0")/cmake_consumer" -B "$work" -G "$generator" -DCMAKE_PREFIX_PATH="$prefix" \
  -DLANGUAGE="$language" -DTARGET="$target" -DSOURCE="$source" >/dev/null
cmake --build "$work" >/dev/null
"$work/consumer"
