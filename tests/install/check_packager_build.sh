#!/usr/bin/env bash
# A packager's build, and the build of "bash build.sh run": the project
# configured without tests and benchmarks
#
#   tests/install/check_packager_build.sh SOURCE_DIR CXX_COMPILER
#
# configures in a temporary folder as tools/build_program.sh does for the run
# command (-DBUILD_TESTING=OFF -DLEXITO_BENCHMARKS=OFF) while GoogleTest,
# Google Benchmark and Qt's test library cannot be found (CMake is told not
# to look for them), and checks that the build still makes and installs the
# program, its help library, desktop entry and icon, and links nothing of the
# three; and that what the run command builds is the program and its help
# library, and no test, benchmark or tool. It does not build;
# check_install.sh checks what a build installs.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 SOURCE_DIR CXX_COMPILER" >&2
  exit 2
fi
SOURCE=$(realpath "$1")

WORK=$(mktemp -d /tmp/lexito-packager.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
BUILD=$WORK/build

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

echo "--- configure as the run command does, with BUILD_TESTING=OFF, LEXITO_BENCHMARKS=OFF"
"$SOURCE/tools/build_program.sh" "$BUILD" --dry-run -DCMAKE_CXX_COMPILER="$2" \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=ON >"$WORK/commands.log" 2>&1 ||
  { cat "$WORK/commands.log" >&2; fail "the build does not configure without the test and benchmark libraries"; }

echo "--- the run command builds the program and its help library, and nothing else runs"
grep -q 'Linking CXX executable shell/lexitorium$' "$WORK/commands.log" || fail "the run command does not build the program"
grep -q 'LEXITO.HLP' "$WORK/commands.log" || fail "the run command does not build the help library"
others=$(grep 'Linking CXX executable' "$WORK/commands.log" | grep -v 'shell/lexitorium$' || true)
[ -z "$others" ] || fail "the run command builds other programs: $others"

echo "--- what it builds and installs"
targets=$(cmake --build "$BUILD" --target help | sed -n 's/^\([A-Za-z0-9_]*\):.*/\1/p' | sort -u)
for t in lexitorium lexi_help_library install; do
  grep -qx "$t" <<<"$targets" || fail "no target $t"
done
for t in lexi_pm_test test_install_icon bench_store floor_window; do
  if grep -qx "$t" <<<"$targets"; then fail "target $t is built without tests and benchmarks"; fi
done
install_rules=$(cat "$BUILD"/cmake_install.cmake "$BUILD"/*/cmake_install.cmake)
for f in '/lexitorium"' LEXITO.HLP lexitorium.desktop lexitorium.svg; do
  grep -qF "$f" <<<"$install_rules" || fail "nothing installs $f"
done
[ -f "$BUILD/CPackConfig.cmake" ] || fail "no package configuration"
[ ! -f "$BUILD/CTestTestfile.cmake" ] || fail "tests are configured"

echo "--- nothing links GoogleTest, Google Benchmark or Qt Test"
if grep -nE 'gtest|gmock|libbenchmark|Qt6Test|Qt6::Test' "$BUILD"/build.* "$BUILD"/CMakeFiles/*.ninja 2>/dev/null |
  head -n 5 >&2; then
  fail "the build refers to a test or benchmark library"
fi

echo "PASSED: a build without tests and benchmarks makes and installs the program"
