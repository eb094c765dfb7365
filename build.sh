#!/usr/bin/env bash
# Builds Lexitorium on Debian 12, installing what is missing first.
#   bash build.sh run [file.LXT]   build and start the program
#   bash build.sh test             build and run every test
#   bash build.sh fuzz-long [--runs N | --seconds S] [TARGET...]
#                                  build the fuzz targets and run each long
set -euo pipefail
cd "$(dirname "$0")"

# What building and running the program needs.
RUN_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-qpa-plugins qt6-translations-l10n fonts-liberation
  libpulse-dev libpugixml-dev
)
# Without a display, the program shows on a private Xvfb through x11vnc,
# with a session bus of its own.
HEADLESS_PACKAGES=(xvfb x11vnc xdotool dbus-daemon dbus-session-bus-common)
# What the tests need besides both.
TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  iproute2 strace
  at-spi2-core python3 python3-pyatspi
  # Where dbus-x11 is installed, a program given no session bus starts one
  # through dbus-launch that outlives it; the tests run with it installed.
  dbus-x11
  dpkg-dev file desktop-file-utils
  cups printer-driver-cups-pdf poppler-utils
)

install_missing() {  # packages...
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# The KVTML examples that Debian's kwordquiz package ships, for the tests
# that read files of another program: the package is downloaded (not
# installed) and unpacked into build/kwordquiz, where the tests look.
fetch_kvtml_examples() {
  local dir=build/kwordquiz
  [ -f "$dir/usr/share/kwordquiz/examples/example.kvtml" ] && return 0
  rm -rf "$dir" && mkdir -p "$dir/deb"
  local sudo=() apt=(apt-get download -q)
  # As root, apt would hand the download to its own user, which cannot write here.
  if [ "$(id -u)" -eq 0 ]; then apt+=(-o APT::Sandbox::User=root); else sudo=(sudo); fi
  if ! (cd "$dir/deb" && "${apt[@]}" kwordquiz); then
    # A fresh machine may not know the package yet.
    "${sudo[@]}" apt-get update -q
    (cd "$dir/deb" && "${apt[@]}" kwordquiz)
  fi
  dpkg-deb -x "$dir"/deb/kwordquiz_*.deb "$dir"
}

# The builds of the tests; warnings are errors where we build. GCC in
# Release; clang in Debug with AddressSanitizer and UndefinedBehaviorSanitizer,
# which is the clang build and the sanitizers' run at once; and the fuzz
# targets with clang, libFuzzer and both sanitizers. The benchmarks are
# built once, in Release.
RELEASE=(build/release -DCMAKE_BUILD_TYPE=Release -DLEXITO_WERROR=ON)
SANITIZE=(build/sanitize -DCMAKE_BUILD_TYPE=Debug -DLEXITO_SANITIZE=ON -DLEXITO_WERROR=ON -DLEXITO_BENCHMARKS=OFF)
FUZZ=(build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLEXITO_FUZZ=ON -DLEXITO_WERROR=ON)

configure_and_build() {  # dir, cmake options...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -Wno-dev "$@" >/dev/null
  cmake --build "$dir"
}

case "${1:-}" in
  run)
    shift
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
      install_missing "${RUN_PACKAGES[@]}" "${HEADLESS_PACKAGES[@]}"
    else
      install_missing "${RUN_PACKAGES[@]}"
    fi
    tools/build_program.sh build/program
    # Without a display: on a private Xvfb, seen through x11vnc on localhost.
    exec tools/run.sh build/program/shell/lexitorium "$@"
    ;;
  test)
    install_missing "${RUN_PACKAGES[@]}" "${HEADLESS_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    # The printing tests print on a CUPS queue of their own; here they must
    # not skip for want of it.
    export LEXITO_REQUIRE_CUPS=1
    fetch_kvtml_examples
    configure_and_build "${RELEASE[@]}"
    ctest --test-dir build/release --output-on-failure -j"$(nproc)"
    CC=clang CXX=clang++ configure_and_build "${FUZZ[@]}" -DLEXITO_FUZZ_SECONDS="${LEXITO_FUZZ_SECONDS:-60}"
    ctest --test-dir build/fuzz --output-on-failure
    CC=clang CXX=clang++ configure_and_build "${SANITIZE[@]}"
    ctest --test-dir build/sanitize --output-on-failure -j"$(nproc)"
    ;;
  fuzz-long)
    shift
    install_missing "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    CC=clang CXX=clang++ configure_and_build "${FUZZ[@]}"
    exec tests/fuzz/fuzz_long.sh build/fuzz "$@"
    ;;
  *)
    echo "usage: bash build.sh run [file.LXT] | bash build.sh test | bash build.sh fuzz-long [--runs N | --seconds S] [TARGET...]" >&2
    exit 2
    ;;
esac
