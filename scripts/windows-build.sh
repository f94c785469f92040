#!/usr/bin/env bash
# The calculator for 64-bit Windows with its window: Qt for Windows made or
# reused (scripts/windows-qt.sh), then the preset windows configured and
# built in build-windows/, inside the Debian 13 root, whose Qt 6.8 supplies
# the build tools (moc, rcc, uic) of the same version. The Qt-free parts and
# their tests are the preset windows-lean's, built on this machine.
#
#   scripts/windows-build.sh [TARGET...]     (every target by default)
#   CALC_WINDOWS_QT=PREFIX scripts/windows-build.sh ...   with that Qt
#
# Prints Qt's prefix on its last line (the build's own lines go to standard
# error).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=$ROOT/build-windows
# CALC_WINDOWS_QT names a Qt for Windows made already; by default
# scripts/windows-qt.sh makes or reuses the cache's.
QT=${CALC_WINDOWS_QT:-$(bash scripts/windows-qt.sh | tail -n 1)}
[[ -f $QT/.calculatrice-qt-made ]] || { echo "windows-build: no Qt for Windows at «$QT»" >&2; exit 1; }

. scripts/lib.sh
start_afresh_for_qt "$BUILD" "$QT"

# The font the program ships (the list app/StandInFonts.txt, which the build
# reads too), from this machine's fonts-dejavu-extra: the root needs no font
# package of its own.
mkdir -p "$BUILD/fonts"
while read -r font; do
  cp -u "/usr/share/fonts/truetype/dejavu/$font" "$BUILD/fonts/" ||
    { echo "windows-build: no $font: install fonts-dejavu-extra" >&2; exit 1; }
done <app/StandInFonts.txt

targets=()
for t in "$@"; do targets+=(--target "$t"); done
root_ccache_words
bash scripts/debian13-run.sh "$ROOT" CALC_WINDOWS_QT="$QT" "${root_ccache[@]}" bash -euo pipefail -c '
  if [ ! -f build-windows/CMakeCache.txt ]; then
    cmake --preset windows -DCALC_FONT_DIR=/src/build-windows/fonts >build-windows/configure.log 2>&1 ||
      { tail -n 40 build-windows/configure.log; exit 1; }
    echo "$CALC_WINDOWS_QT" >build-windows/qt-prefix
  fi
  cmake --build build-windows -j"$(nproc)" "$@"
  # Qt'"'"'s own texts (the editing menu) in every language, from the root'"'"'s
  # Qt of the same version: the package ships them.
  mkdir -p build-windows/translations
  cp -u /usr/share/qt6/translations/qtbase_*.qm build-windows/translations/' - "${targets[@]}" >&2
echo "$QT"
