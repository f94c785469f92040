#!/usr/bin/env bash
# The Windows program read through UI Automation (uia_check.exe), under
# Wine 10, whose UI Automation answers a client; run in the Debian 13 root by
# scripts/ci-windows.sh, against the unzipped portable folder.
#
#   run_uia_windows.sh FOLDER CHECK ARTEFACTS
#
# Starts FOLDER/calculatrice.exe in a Wine prefix of its own, on an X server
# of its own, with Wine tracing the program's UI Automation calls into its
# log, then CHECK (uia_check.exe) with that log. The program's log and what
# the check printed are kept in ARTEFACTS. The prefix's Wine server,
# the program and the X server are stopped at the end, whatever happened.
set -uo pipefail
FOLDER=$1
CHECK=$2
ARTEFACTS=$3

fail() { echo "uia-windows: FAILED: $*" >&2; exit 1; }
# Wine makes a prefix slowly on a loaded machine: room for that, still only
# a bound on each wait.
TIME_LIMIT=240
. "$(dirname "$0")/../session_support.sh"
. "$(dirname "$0")/../e2e/keypad.sh"
require_tool Xvfb xvfb
require_tool wine wine
require_tool wineserver wine
[[ -f $FOLDER/calculatrice.exe ]] || fail "no program in $FOLDER"
[[ -f $CHECK ]] || fail "no $CHECK"

make_test_workdir
export WINEPREFIX=$WORKDIR/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
stop_wine() {
    wineserver -k 2>/dev/null
    mkdir -p "$ARTEFACTS"
    cp "$WORKDIR/calc.log" "$WORKDIR/check.out" "$ARTEFACTS/" 2>/dev/null
    clean_up
}
trap stop_wine EXIT

env -u DISPLAY timeout "$TIME_LIMIT" wineboot --init >"$WORKDIR/wineboot.log" 2>&1 ||
    fail "wineboot: $(tail -n 5 "$WORKDIR/wineboot.log")"
timeout "$TIME_LIMIT" wineserver -w
echo "uia-windows: $(wine --version) prefix made"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$WORKDIR/display" 2>"$WORKDIR/xvfb.log" &
XVFB_PID=$!
wait_until test -s "$WORKDIR/display" || fail "Xvfb did not start: $(cat "$WORKDIR/xvfb.log")"
export DISPLAY=:$(head -n1 "$WORKDIR/display")

# The program with every message of Wine's UI Automation (its calls into
# it, the stubs it meets), from its own folder.
(cd "$FOLDER" && exec env -u WINEPATH -u QT_QPA_PLATFORM WINEDEBUG=-all,+uiautomation wine ./calculatrice.exe) \
    >"$WORKDIR/calc.log" 2>&1 &
CALC_PID=$!

cp "$CHECK" "$WORKDIR/uia_check.exe"
timeout "$TIME_LIMIT" wine "$WORKDIR/uia_check.exe" "$(winepath -w "$WORKDIR/calc.log")" </dev/null 2>"$WORKDIR/check.log" |
    tr -d '\r' | tee "$WORKDIR/check.out"
code=${PIPESTATUS[0]}
if [[ $code != 0 ]]; then
    echo "== the check's errors"; tail -n 20 "$WORKDIR/check.log"
    echo "== the program's log (last lines)"; tail -n 20 "$WORKDIR/calc.log"
    fail "uia_check.exe ended with $code"
fi
echo "uia-windows: passed"
