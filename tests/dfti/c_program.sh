#!/usr/bin/env bash
# Installs the build into a temporary prefix, then compiles c_program.c as
# strict C against the installed header and library found through
# pkg-config, and runs it.  Usage: c_program.sh <build-dir> <c-source>
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
pc=$(dirname "$(find "$work/prefix" -name zeb.pc | head -n 1)")
export PKG_CONFIG_PATH=$pc
cc -std=c99 -pedantic-errors -Wall -Wextra -Werror "$source" -o "$work/c_program" \
  $(pkg-config --cflags --libs zeb)
libdir=$(pkg-config --variable=libdir zeb)
LD_LIBRARY_PATH=$libdir "$work/c_program"
