#!/usr/bin/env bash
# The installation and the Debian package of a build:
#
#   tests/install/check_install.sh BUILD_DIR VERSION
#
# Installs with cmake --install into a temporary DESTDIR (prefix /usr) and
# checks what lands where: the program in bin/, the help library in
# share/lexitorium/ where the installed program looks for it, the desktop
# entry (desktop-file-validate) that starts that program with that icon, the
# icon. Then makes the package with cpack -G DEB into a temporary folder and
# checks its fields, that it holds the same files, and that its Depends names
# Qt's widgets library and the packages the program needs at run time.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR VERSION" >&2
  exit 2
fi
BUILD=$(realpath "$1")
VERSION=$2

WORK=$(mktemp -d /tmp/lexito-install.XXXXXX)
trap 'rm -rf "$WORK"' EXIT

failed=0
fail() {
  echo "FAILED: $*" >&2
  failed=1
}
step() { echo "--- $*"; }

# The files (not folders) under a tree, as ./path, sorted.
files_of() { (cd "$1" && find . \( -type f -o -type l \) | LC_ALL=C sort); }

EXPECTED_FILES="./usr/bin/lexitorium
./usr/share/applications/lexitorium.desktop
./usr/share/icons/hicolor/scalable/apps/lexitorium.svg
./usr/share/lexitorium/LEXITO.HLP"

step "cmake --install into DESTDIR"
ROOT=$WORK/root
DESTDIR=$ROOT cmake --install "$BUILD" --prefix /usr >"$WORK/install.log" ||
  { cat "$WORK/install.log" >&2; echo "FAILED: cmake --install" >&2; exit 1; }
installed=$(files_of "$ROOT")
[ "$installed" = "$EXPECTED_FILES" ] ||
  fail "installed files differ from what is expected:
$(diff <(echo "$EXPECTED_FILES") <(echo "$installed") || true)"

BIN=$ROOT/usr/bin/lexitorium
[ -x "$BIN" ] || fail "usr/bin/lexitorium is not executable"
file -b "$BIN" | grep -q '^ELF .*executable' || fail "usr/bin/lexitorium is no executable: $(file -b "$BIN")"
cmp -s "$ROOT/usr/share/lexitorium/LEXITO.HLP" "$BUILD/shell/LEXITO.HLP" ||
  fail "the installed LEXITO.HLP is not the one built beside the program"
# Where the help manager looks for an installed program's library:
# BIN/../share/NAME/ for the executable BIN/NAME.
[ -f "$(dirname "$BIN")/../share/$(basename "$BIN")/LEXITO.HLP" ] ||
  fail "the help library is not in BIN/../share/lexitorium/ of the installed program"

step "desktop entry"
DESKTOP=$ROOT/usr/share/applications/lexitorium.desktop
if ! desktop-file-validate "$DESKTOP" >"$WORK/validate.log" 2>&1 || [ -s "$WORK/validate.log" ]; then
  cat "$WORK/validate.log" >&2
  fail "desktop-file-validate reports on the installed desktop entry"
fi
key() { sed -n "s/^$1=//p" "$DESKTOP"; }
[ "$(key Type)" = Application ] || fail "Type is '$(key Type)'"
[ "$(key Name)" = Lexitorium ] || fail "Name is '$(key Name)'"
[ "$(key GenericName)" = Vokabeltrainer ] || fail "GenericName is '$(key GenericName)'"
[ -n "$(key Comment)" ] || fail "no Comment"
[ "$(key Terminal)" = false ] || fail "Terminal is '$(key Terminal)'"
[[ ";$(key Categories)" == *";Education;"* ]] || fail "Categories '$(key Categories)' lack Education"
# It starts the installed program and shows the installed icon.
[ "$(key Exec)" = "$(basename "$BIN") %f" ] || fail "Exec '$(key Exec)' does not start the installed program with a file"
icon=$(key Icon)
[ "$icon" = lexitorium ] || fail "Icon is '$icon'"
[ -f "$ROOT/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no icon $icon in the hicolor theme"

step "icon"
SVG=$ROOT/usr/share/icons/hicolor/scalable/apps/lexitorium.svg
file -b "$SVG" | grep -q 'SVG' || fail "the icon is no SVG image: $(file -b "$SVG")"

step "cpack -G DEB"
PKGDIR=$WORK/package
cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$PKGDIR" >"$WORK/cpack.log" 2>&1 ||
  { cat "$WORK/cpack.log" >&2; echo "FAILED: cpack -G DEB" >&2; exit 1; }
debs=("$PKGDIR"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { ls -la "$PKGDIR" >&2; echo "FAILED: not one .deb made" >&2; exit 1; }
DEB=${debs[0]}
echo "$(basename "$DEB")"
field() { dpkg-deb -f "$DEB" "$1"; }
[ "$(field Package)" = lexitorium ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$VERSION" ] || fail "Version is '$(field Version)', not the project's $VERSION"
[ "$(field Section)" = education ] || fail "Section is '$(field Section)'"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"

step "the package's files"
dpkg-deb -c "$DEB" >"$WORK/contents" || fail "dpkg-deb -c cannot list the package"
for f in ./usr/bin/lexitorium ./usr/share/lexitorium/LEXITO.HLP ./usr/share/applications/lexitorium.desktop \
  ./usr/share/icons/hicolor/scalable/apps/lexitorium.svg; do
  awk -v f="$f" '$6 == f { found = 1 } END { exit !found }' "$WORK/contents" || fail "the package lacks $f"
done
awk '$6 == "./usr/bin/lexitorium" && $1 ~ /^-rwx/ { ok = 1 } END { exit !ok }' "$WORK/contents" ||
  fail "usr/bin/lexitorium is not executable in the package"
# The same install rules: unpacked, the same files as cmake --install.
dpkg-deb -x "$DEB" "$WORK/unpacked"
packed=$(files_of "$WORK/unpacked")
[ "$packed" = "$EXPECTED_FILES" ] || fail "the package's files differ from the installation:
$(diff <(echo "$EXPECTED_FILES") <(echo "$packed") || true)"
cmp -s "$WORK/unpacked/usr/share/lexitorium/LEXITO.HLP" "$BUILD/shell/LEXITO.HLP" ||
  fail "the packaged LEXITO.HLP is not the one built"

step "the package's dependencies"
DEPENDS=$(field Depends)
echo "Depends: $DEPENDS"
# One dependency a line, without version or alternatives.
names=$(echo "$DEPENDS" | tr ',' '\n' | sed 's/[|(].*//; s/^ *//; s/ *$//')
for p in libqt6widgets6 libqt6gui6 libqt6core6 libqt6printsupport6 libpugixml1v5 libc6 fonts-liberation qt6-qpa-plugins qt6-translations-l10n; do
  grep -qx "$p" <<<"$names" || fail "Depends does not name $p"
done
# shlibdeps gives the Qt libraries with the lowest version that serves.
grep -q 'libqt6widgets6 (>= 6' <<<"$DEPENDS" || fail "Depends names Qt's widgets library without its version"

[ $failed -eq 0 ] || exit 1
echo "PASSED: installation and package $(basename "$DEB")"
