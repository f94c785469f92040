#!/usr/bin/env bash
# The web leg of ./build.sh test all: the calculator for a browser, built
# with Debian 13's emscripten and Qt for WebAssembly in the Debian 13 root,
# and checked in Debian's chromium there, headless.
#
#   a. Qt for WebAssembly made once and kept (scripts/web-qt.sh), the
#      program, calc-replay for node and the benchmark's bare window built
#      (scripts/web-build.sh);
#   b. the same bits: calc-replay under the root's node prints the bytes of
#      this machine's calc-replay (scripts/same-bits.sh);
#   c. the site and its zip (scripts/web_site.py), as ./build.sh package web
#      makes them;
#   d. the page in chromium (tests/web/test_web.py): it loads with no
#      console error and asks nothing of another origin, the keys by mouse
#      and keyboard, the error box, the separator of the browser's
#      language, the accessibility tree, offline after one visit, the
#      French message of a browser that cannot run it;
#   d2. the page on phones, a tablet and desktop windows of every size, in
#      chromium's device emulation (tests/web/test_screens.py): the whole
#      window on the screen at every size and after a rotation, keys a
#      thumb can take, taps, the long press, the title bar's drag;
#   e. the page's benchmark against a bare Qt window (bench/web/web_bench.py),
#      which prints its figures and judges nothing.
#
# Skipped on a machine that is not Debian x86-64, and without root (the
# Debian 13 root needs it).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
HOST=${BUILD_DIR:-$ROOT/build}
BUILD=$ROOT/build-web
VERSION=$(sed -n 's/^project(Calculatrice VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

. scripts/lib.sh
amd64_host_only ci-web "the web build is"
if [[ $(id -u) -ne 0 ]]; then
  echo "ci-web: SKIPPED: the web build is made in the Debian 13 root, which needs root" >&2
  exit 0
fi

start_phases
status=0
failed() { echo "ci-web: FAILED: $*" >&2; status=1; }

# a.
QT=$(bash scripts/web-qt.sh | tail -n 1)
phase "Qt for WebAssembly"
CALC_WEB_QT=$QT bash scripts/web-build.sh >/dev/null
phase "build"

# b. The root's node reads the operands from the standard input, which
# debian13-run.sh passes on.
source scripts/same-bits.sh
same_bits ci-web wasm "$HOST" "$BUILD/same-bits" /src/build-web/tools/calc-replay.js \
  bash scripts/debian13-run.sh "$ROOT" node ||
  failed "calc-replay.js under node does not print the x86-64 bytes"
phase "same bits ($same_bits_compared operand runs)"

# c.
python3 scripts/web_site.py "$BUILD" "$BUILD/site" "dist/calculatrice-$VERSION-web.zip" "$VERSION" ||
  failed "the site"
echo "ci-web: dist/calculatrice-$VERSION-web.zip, $(stat -c %s "dist/calculatrice-$VERSION-web.zip") bytes"
phase "site and zip"

# d., d2. and e., in the root, where chromium is.
bash scripts/debian13-run.sh "$ROOT" python3 tests/web/test_web.py build-web/site || failed "the page in chromium"
phase "page in chromium"
bash scripts/debian13-run.sh "$ROOT" python3 tests/web/test_screens.py build-web/site ||
  failed "the page on phones, a tablet and desktop windows of every size"
phase "screens in chromium"
bash scripts/debian13-run.sh "$ROOT" python3 bench/web/web_bench.py build-web/site build-web "${CALC_WEB_BENCH_LOADS:-3}" ||
  failed "the page's benchmark did not run"
phase "benchmark"

print_phases ci-web
if ((status == 0)); then
  echo "ci-web: passed: calc-replay.js gives the x86-64 bytes, the site and its zip are made, and the page works in chromium"
else
  echo "ci-web: FAILED"
fi
exit $status
