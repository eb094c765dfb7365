#!/usr/bin/env bash
# The program alone, as "bash build.sh run" builds it: a Release build
# without tests, benchmarks and tools, of which only the program and its
# help library are made.
#
#   tools/build_program.sh BUILD_DIR [--dry-run] [CMAKE_OPTIONS...]
#
# --dry-run configures and lists the commands the build would run, without
# running them.
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [--dry-run] [CMAKE_OPTIONS...]" >&2
  exit 2
fi
BUILD=$1
shift
DRY=()
if [ "${1:-}" = --dry-run ]; then
  DRY=(-- -n)
  shift
fi
cmake -S "$(dirname "$(realpath "$0")")/.." -B "$BUILD" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_TESTING=OFF -DLEXITO_BENCHMARKS=OFF "$@" >/dev/null
cmake --build "$BUILD" --target lexitorium "${DRY[@]}"
