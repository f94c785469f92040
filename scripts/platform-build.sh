#!/usr/bin/env bash
# The calculator for another platform than this machine's, PLATFORM, built
# against a Qt of ours: that Qt made or reused (scripts/qt-from-source.sh),
# then the preset PLATFORM configured and built in build-PLATFORM/, inside
# the Debian 13 root, whose Qt 6.8 supplies the build tools (moc, rcc, uic)
# of the same version:
#
#   web      with Debian 13's emscripten: the program (calculatrice.js and
#            .wasm beside Qt's loader, qtloader.js), calc-replay for node,
#            and the bare window of the page's benchmark
#   windows  with MinGW-w64: the program with its window and the window's
#            suites; the Qt-free parts and their tests are the preset
#            windows-lean's, built on this machine
#
#   scripts/platform-build.sh PLATFORM [TARGET...]   (every target by default)
#   CALC_WEB_QT=PREFIX scripts/platform-build.sh web ...         with that Qt
#   CALC_WINDOWS_QT=PREFIX scripts/platform-build.sh windows ... with that Qt
#
# Prints Qt's prefix on its last line (the build's own lines go to standard
# error).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh
PLATFORM=${1:?usage: $0 web|windows [TARGET...]}
shift
ROOT=$PWD
BUILD=build-$PLATFORM
# The preset reads Qt's prefix from this variable.
QT_VARIABLE=CALC_${PLATFORM^^}_QT
QT=${!QT_VARIABLE:-$(bash scripts/qt-from-source.sh "$PLATFORM" | tail -n 1)}
[[ -f $QT/.calculatrice-qt-made ]] ||
  { echo "platform-build: no Qt for $(platform_title "$PLATFORM") at «$QT»" >&2; exit 1; }
start_afresh_for_qt "$BUILD" "$QT"

# What a platform's build needs besides: CONFIGURE, the preset's further
# options; AFTER, a shell snippet run in the root after the build.
configure=()
after=
if [[ $PLATFORM == windows ]]; then
  # The font the program ships (the list app/StandInFonts.txt, which the
  # build reads too), from this machine's fonts-dejavu-extra: the root needs
  # no font package of its own.
  mkdir -p "$BUILD/fonts"
  while read -r font; do
    cp -u "/usr/share/fonts/truetype/dejavu/$font" "$BUILD/fonts/" ||
      { echo "platform-build: no $font: install fonts-dejavu-extra" >&2; exit 1; }
  done <app/StandInFonts.txt
  configure=(-DCALC_FONT_DIR="/src/$BUILD/fonts")
  # Qt's own texts (the editing menu) in every language, from the root's Qt
  # of the same version: the package ships them.
  after="mkdir -p $BUILD/translations && cp -u /usr/share/qt6/translations/qtbase_*.qm $BUILD/translations/"
fi

targets=()
for t in "$@"; do targets+=(--target "$t"); done
root_ccache_words
bash scripts/debian13-run.sh "$ROOT" "$QT_VARIABLE=$QT" QT_PREFIX="$QT" BUILD="$BUILD" PRESET="$PLATFORM" AFTER="$after" \
  "${root_ccache[@]}" bash -euo pipefail -c '
  configure=()
  while [ "$1" != -- ]; do configure+=("$1"); shift; done
  shift
  if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    cmake --preset "$PRESET" "${configure[@]}" >"$BUILD/configure.log" 2>&1 ||
      { tail -n 40 "$BUILD/configure.log"; exit 1; }
    echo "$QT_PREFIX" >"$BUILD/qt-prefix"
  fi
  cmake --build "$BUILD" -j"$(nproc)" "$@"
  eval "$AFTER"' - "${configure[@]}" -- "${targets[@]}" >&2
echo "$QT"
