#!/usr/bin/env bash
# The calculator for a browser: Qt for WebAssembly made or reused
# (scripts/web-qt.sh), then the preset web configured and built in
# build-web/, inside the Debian 13 root, whose emscripten and Qt 6.8 (the
# build tools, moc, rcc and uic, of the same version) build it. It builds
# the program (calculatrice.js and .wasm beside Qt's loader, qtloader.js),
# calc-replay for node, and the bare window of the page's benchmark.
#
#   scripts/web-build.sh [TARGET...]     (every target by default)
#   CALC_WEB_QT=PREFIX scripts/web-build.sh ...   with that Qt
#
# Prints Qt's prefix on its last line (the build's own lines go to standard
# error).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=$ROOT/build-web
QT=${CALC_WEB_QT:-$(bash scripts/web-qt.sh | tail -n 1)}
[[ -f $QT/.calculatrice-qt-made ]] || { echo "web-build: no Qt for WebAssembly at «$QT»" >&2; exit 1; }

. scripts/lib.sh
start_afresh_for_qt "$BUILD" "$QT"

targets=()
for t in "$@"; do targets+=(--target "$t"); done
root_ccache_words
bash scripts/debian13-run.sh "$ROOT" CALC_WEB_QT="$QT" "${root_ccache[@]}" bash -euo pipefail -c '
  if [ ! -f build-web/CMakeCache.txt ]; then
    cmake --preset web >build-web/configure.log 2>&1 || { tail -n 40 build-web/configure.log; exit 1; }
    echo "$CALC_WEB_QT" >build-web/qt-prefix
  fi
  cmake --build build-web -j"$(nproc)" "$@"' - "${targets[@]}" >&2
echo "$QT"
