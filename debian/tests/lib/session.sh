# What the tests of the installed calculator share, sourced by each: an X
# server of the test's own, the program started in it, its keys clicked with
# the mouse and its display read back through the clipboard, as a user would
# copy it. Every wait is for something to happen, within TIME_LIMIT seconds.
PROGRAM=/usr/bin/calculatrice
TIME_LIMIT=${CALC_TEST_LIMIT:-60}
WINDOW_TITLE='Calculatrice V2.2'
# Error boxes are captioned with the application title, formed from the
# program's file name (its first letter as it stands, the rest in lower case).
BOX_TITLE=calculatrice
HERE=$(dirname "${BASH_SOURCE[0]}")

fail() { echo "FAILED: $*" >&2; exit 1; }
ok() { echo "ok: $*"; }

# wait_until and start_xvfb, and the keypad and clipboard helpers, from the tests of the
# source tree (autopkgtest runs these tests from it).
SOURCES=$(realpath "$HERE/../../..")
. "$SOURCES/tests/session_support.sh"
. "$SOURCES/tests/e2e/keypad.sh"

make_test_workdir "${AUTOPKGTEST_TMP:-}"

# Debian's own Python, where python3-xlib puts its module, whatever PATH holds.
PYTHON=/usr/bin/python3

# start_display: an X server of the test's own (start_xvfb), the
# display of what follows.
start_display() {
    start_xvfb
    export DISPLAY=$XVFB_DISPLAY
}

# start_calculator: the installed program on that display, in French;
# WINDOW is its main window once it is shown.
start_calculator() {
    env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u LC_ALL -u LC_NUMERIC HOME="$WORKDIR/home" XDG_RUNTIME_DIR="$WORKDIR/run" \
        LANG=fr_FR.UTF-8 "$PROGRAM" >"$WORKDIR/calc.log" 2>&1 &
    CALC_PID=$!
    WINDOW=$(timeout "$TIME_LIMIT" xdotool search --sync --onlyvisible --name "^${WINDOW_TITLE//./\\.}\$" | head -n1)
    [[ -n $WINDOW ]] || fail "the window «$WINDOW_TITLE» did not show: $(cat "$WORKDIR/calc.log")"
}

# close_window: asks the window to close as a window manager's close
# button does, and waits for the program to end; CODE is its exit code.
close_window() {
    "$PYTHON" "$HERE/close-window.py" "$WINDOW" || fail "could not ask the window to close"
    program_ended() { ! kill -0 "$CALC_PID" 2>/dev/null; }
    wait_until program_ended || fail "the program did not end when its window was closed"
    wait "$CALC_PID"
    CODE=$?
    CALC_PID=
}
