#!/usr/bin/env bash
# The web leg of ./build.sh test all: the calculator for a browser, built
# with Debian 13's emscripten and Qt for WebAssembly in the Debian 13 root,
# and checked in Debian's chromium there, headless, then in Firefox ESR
# and WebKit from this machine's Debian.
#
#   a. Qt for WebAssembly made once and kept (scripts/qt-from-source.sh
#      web), the program, calc-replay for node and the benchmark's bare
#      window built (scripts/platform-build.sh web);
#   b. the same bits: calc-replay under the root's node prints the bytes of
#      this machine's calc-replay (scripts/same-bits.sh);
#   c. the site and its zip (scripts/web_site.py, in the root, whose brotli
#      writes the precompressed files), as ./build.sh package web makes them;
#   d. the page in chromium (tests/web/test_web.py): it loads with no
#      console error and asks nothing of another origin, the keys by mouse
#      and keyboard, the error box, the separator of the browser's
#      language, the accessibility tree, offline after one visit, the
#      French message of a browser that cannot run it;
#   e. the page on phones, a tablet and desktop windows of every size, in
#      chromium's device emulation (tests/web/test_screens.py): the whole
#      window on the screen at every size and after a rotation, keys a
#      thumb can take, taps, the long press, the title bar's drag;
#   f. the window's pixels after 7 + 5 = and the division box's against
#      committed pictures (tests/web/test_pixels.py), which see a letter or
#      an icon that the drawing lost;
#   g. the page as a screen reader and a finger meet it
#      (tests/web/test_page_accessibility.py): the accessibility tree from
#      the start, the Tab order, the box as a dialog, the menu, taps, and
#      axe-core (tests/web/axe, pinned by its lock file) in four states;
#   h. the same core checks in Firefox ESR (WebDriver BiDi) and in WebKit,
#      WebKitGTK and WPE (WebDriver), from this machine's Debian
#      (tests/web/test_engines.py);
#   i. a new user's first visit (tests/web/test_first_visit.py), as the
#      server counts it: each file sent once, the service worker's filling
#      included, with or without validators; offline after it; the second
#      visit asks for nothing but the worker's check; the download bar on a
#      slow link; a download cut off halfway, then tried again; the
#      « Installer » button;
#   j. the page's benchmark against a bare Qt window (bench/web/web_bench.py),
#      which prints its figures and judges nothing.
#
# Skipped on a machine that is not Debian x86-64, and without root (the
# Debian 13 root needs it).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh
suite_start ci-web
BUILD=$ROOT/build-web
VERSION=$(project_version)

# a.
build_for_platform web "build"

# b. The root's node reads the operands from the standard input, which
# debian13-run.sh passes on.
source scripts/same-bits.sh
same_bits ci-web wasm "$HOST_BUILD" "$BUILD/same-bits" /src/build-web/tools/calc-replay.js \
  bash scripts/debian13-run.sh "$ROOT" node ||
  failed "calc-replay.js under node does not print the x86-64 bytes"
phase "same bits ($same_bits_compared operand runs)"

# c.
bash scripts/debian13-run.sh "$ROOT" python3 scripts/web_site.py build-web build-web/site \
  "dist/calculatrice-$VERSION-web.zip" "$VERSION" || failed "the site"
echo "ci-web: dist/calculatrice-$VERSION-web.zip, $(stat -c %s "dist/calculatrice-$VERSION-web.zip") bytes"
phase "site and zip"

# d. to g., i. and j. in the root, where chromium is.
bash scripts/debian13-run.sh "$ROOT" python3 tests/web/test_web.py build-web/site || failed "the page in chromium"
phase "page in chromium"
bash scripts/debian13-run.sh "$ROOT" python3 tests/web/test_screens.py build-web/site ||
  failed "the page on phones, a tablet and desktop windows of every size"
phase "screens in chromium"
bash scripts/debian13-run.sh "$ROOT" python3 tests/web/test_pixels.py build-web/site || failed "the window's pixels"
phase "pixels"
# axe-core from npm at its locked version: by the root's npm, or by this
# machine's where the root cannot reach the registry (a proxy whose
# certificate only this machine trusts); the root's try does not retry,
# which would take npm over a minute to give up.
npm_ci=(npm ci --prefix tests/web/axe --no-audit --no-fund)
if bash scripts/debian13-run.sh "$ROOT" "${npm_ci[@]}" --fetch-retries=0 >/dev/null 2>&1 ||
   { command -v npm >/dev/null && "${npm_ci[@]}" >/dev/null; }; then
  bash scripts/debian13-run.sh "$ROOT" python3 tests/web/test_page_accessibility.py build-web/site ||
    failed "the page's accessibility"
else
  failed "axe-core could not be installed from tests/web/axe/package-lock.json"
fi
phase "page accessibility"
# The same core checks in Firefox ESR and WebKit as this machine's Debian
# ships them (tests/web/test_engines.py), run by Debian's own Python, which
# has their WebSocket client.
bash scripts/install-web-host.sh
/usr/bin/python3 tests/web/test_engines.py build-web/site firefox || failed "the page in firefox"
phase "page in firefox"
/usr/bin/python3 tests/web/test_engines.py build-web/site webkitgtk wpe || failed "the page in webkit"
phase "page in webkit"
bash scripts/debian13-run.sh "$ROOT" python3 tests/web/test_first_visit.py build-web/site ||
  failed "the first visit in chromium"
phase "first visit"
bash scripts/debian13-run.sh "$ROOT" python3 bench/web/web_bench.py build-web/site build-web "${CALC_WEB_BENCH_LOADS:-3}" ||
  failed "the page's benchmark did not run"
phase "benchmark"

suite_end "calc-replay.js gives the x86-64 bytes, the site and its zip are made, and the page works in chromium (for a screen reader and under touch too, its first visit included), in Firefox and in WebKit"
