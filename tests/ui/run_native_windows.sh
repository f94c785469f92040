#!/usr/bin/env bash
# Runs a window test built for Windows on Windows' own platform under Wine,
# on an X server of its own: the platform draws through Wine's X driver,
# which needs a display. Run by scripts/ci-windows.sh.
#
#   run_native_windows.sh PROGRAM.exe
#
# WINEPREFIX names the Wine prefix, WINEPATH where Qt's DLLs are.
set -uo pipefail
PROGRAM=$1

fail() { echo "native-windows: FAILED ($(basename "$PROGRAM")): $*" >&2; exit 1; }
# Wine starts slowly on a loaded machine: room for that, still only a bound.
TIME_LIMIT=240
. "$(dirname "$0")/../session_support.sh"
. "$(dirname "$0")/../e2e/keypad.sh"
require_tool Xvfb xvfb
require_tool wine wine64
[[ -n ${WINEPREFIX:-} ]] || fail "no WINEPREFIX"
[[ -f $PROGRAM ]] || fail "no $PROGRAM"

make_test_workdir
start_xvfb

# In the work folder: a failing comparison leaves its pictures there, which
# go to ARTEFACTS (if set).
# A windowed program's standard output reaches no terminal under Wine: Qt
# Test writes its report into a file.
(cd "$WORKDIR" && exec env -u QT_QPA_PLATFORM DISPLAY="$XVFB_DISPLAY" \
    timeout $((TIME_LIMIT * 2)) wine "$PROGRAM" -o "$(winepath -w "$WORKDIR/report.txt"),txt") >"$WORKDIR/test.log" 2>&1
code=$?
if ((code != 0)); then
  cat "$WORKDIR/test.log" "$WORKDIR/report.txt" >&2
  [[ -n ${ARTEFACTS:-} ]] && mkdir -p "$ARTEFACTS" && cp "$WORKDIR"/*.png "$ARTEFACTS/" 2>/dev/null
  fail "exit code $code"
fi
grep -qE '^Totals: [0-9]+ passed, 0 failed' "$WORKDIR/report.txt" || { cat "$WORKDIR/report.txt" >&2; fail "no report of passed tests"; }
echo "native-windows: passed ($(basename "$PROGRAM"): $(grep -E '^Totals' "$WORKDIR/report.txt" | tr -d '\r'))"
