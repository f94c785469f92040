#!/usr/bin/env bash
# The built program, end to end, on an X server of its own: the window's
# place and size, keys clicked with the mouse, the display read back through
# the clipboard as a user would copy it, an error box and what follows it,
# and the exit code when the window is closed. Screenshots are kept in the
# artefacts folder; the one of the window alone (window.png) is also copied
# to $CALC_E2E_SCREENSHOT when that is set (the README's picture).
#   run_e2e.sh PROGRAM ARTEFACTS_DIR CLOSE_WINDOW_HELPER [LAUNCHER]
# LAUNCHER, in a cross build, is the emulator that runs the program and the
# helper (for example qemu-aarch64).
set -uo pipefail
PROGRAM=$1
ARTEFACTS=$2
CLOSER=$3
read -r -a LAUNCHER <<<"${4:-}"

fail() { echo "e2e: FAILED: $*" >&2; exit 1; }
# Every wait is for something to happen, within a limit a loaded machine
# keeps to (seconds; four times longer under an emulator).
TIME_LIMIT=$((${#LAUNCHER[@]} ? 240 : 60))
. "$(dirname "$0")/../session_support.sh"
. "$(dirname "$0")/keypad.sh"
require_tool Xvfb xvfb
require_tool xdotool xdotool
require_tool xclip xclip
require_tool xwininfo x11-utils
require_tool import imagemagick
[[ -x $PROGRAM ]] || fail "no program at $PROGRAM"
[[ -x $CLOSER ]] || fail "no close helper at $CLOSER"

mkdir -p "$ARTEFACTS"
make_test_workdir

# An X server on the first free display, which it tells us itself, kept
# up between clients (start_xvfb).
start_xvfb
export DISPLAY=$XVFB_DISPLAY

# start_as NAME [ARG...]: starts the program copied under NAME (CALC_PID)
# and waits for its window (WINDOW).
start_as() {
    cp "$PROGRAM" "$WORKDIR/$1"
    env -u QT_QPA_PLATFORM HOME="$WORKDIR/home" XDG_RUNTIME_DIR="$WORKDIR/run" LC_ALL=fr_FR.UTF-8 \
        "${LAUNCHER[@]}" "$WORKDIR/$@" >"$WORKDIR/calc.log" 2>&1 &
    CALC_PID=$!
    WINDOW=$(find_window --all --onlyvisible --pid "$CALC_PID" --name '^Calculatrice V2\.2$')
    [[ -n $WINDOW ]] || fail "the window did not show: $(cat "$WORKDIR/calc.log")"
}
# close_and_expect_exit_0: closes the window; the program ends with code 0.
close_and_expect_exit_0() {
    "${LAUNCHER[@]}" "$CLOSER" "$WINDOW"
    expect_exit_0
}

# Run under a name with dots and capitals: the error box's caption, the
# application title, is formed from it. Qt's own options, given anyway,
# must change nothing checked below (title, place, size).
start_as CALC.V2.EXE -reverse -qwindowtitle Autre -qwindowgeometry 300x200+5+5 -style windows

# No window manager here: the window stands exactly where it asked to be.
INFO=$(xwininfo -id "$WINDOW")
geometry() { sed -n "s/^ *$1: *\([0-9-]*\).*/\1/p" <<<"$INFO"; }
[[ $(geometry 'Absolute upper-left X') == 198 && $(geometry 'Absolute upper-left Y') == 114 ]] ||
    fail "window at $(geometry 'Absolute upper-left X'),$(geometry 'Absolute upper-left Y'), not 198,114"
[[ $(geometry Width) == 259 && $(geometry Height) == 352 ]] ||
    fail "window of $(geometry Width)x$(geometry Height), not 259x352"

click_keys 7 + 5 =
expect_display 12
import -window root "$ARTEFACTS/e2e-calculatrice.png" || fail "no screenshot"

# The window alone, for the README: Tab takes the focus to the key "1", which
# hides the display's selection and its caret, so the picture does not
# depend on the caret's blinking. No date in the file, so that it only
# changes when the window does.
xdotool key Tab
sleep 0.5
import -window "$WINDOW" -define png:exclude-chunks=date,time "$ARTEFACTS/window.png" ||
    fail "no screenshot of the window"
if [[ -n ${CALC_E2E_SCREENSHOT:-} ]]; then
    cp "$ARTEFACTS/window.png" "$CALC_E2E_SCREENSHOT" || fail "cannot write $CALC_E2E_SCREENSHOT"
fi

# A division by zero: the error box, captioned with the application title;
# the program carries on.
expect_division_box Calc "$ARTEFACTS/e2e-error-box.png"

# A held Space clicks the focused key once, on its release, however often
# the X server repeats it meanwhile: "1" focused (Tab from the display),
# Space held past the server's auto-repeat delay (660 ms unless set), then
# released.
click_keys Clear
xdotool mousemove --window "$WINDOW" 128 50 click 1 key Tab
xdotool keydown space
sleep 2
xdotool keyup space
expect_display 1
# Enter held the same way clicks at each of its auto-repeats, as the
# platform's buttons do; so the server did repeat the held key.
click_keys Clear
xdotool mousemove --window "$WINDOW" 128 50 click 1 key Tab
xdotool keydown Return
sleep 2
xdotool keyup Return
xdotool mousemove --window "$WINDOW" 128 50 click 1 key ctrl+a
expect_copy_matching '^1{3,}$'

# Closing the window ends the program with exit code 0.
close_and_expect_exit_0

# The error box's caption under other names of the executable (the first
# run above had CALC.V2.EXE, captioned «Calc»): NAME|CAPTION. A name that
# starts with "." gives an empty title, shown as an empty caption.
for entry in "calculatrice.exe|calculatrice" ".hidden|"; do
    name=${entry%%|*}
    caption=${entry#*|}
    start_as "$name"
    click_keys +
    BOX=$(find_window --except "$WINDOW" --all --onlyvisible --pid "$CALC_PID" --name "^$caption\$")
    [[ -n $BOX ]] || fail "$name: no error box captioned «$caption»"
    for property in WM_NAME _NET_WM_NAME; do
        shown=$(xprop -id "$BOX" "$property" | sed -n 's/^[^=]*= "\(.*\)"$/\1/p')
        [[ $shown == "$caption" ]] || fail "$name: the box's $property is «$shown», not «$caption»"
    done
    xdotool windowfocus --sync "$BOX"
    expect_copy "'' n'est pas une valeur en virgule flottante correcte."
    xdotool key Return
    box_gone() { ! xwininfo -id "$BOX" 2>/dev/null | grep -q IsViewable; }
    wait_until box_gone || fail "$name: the error box did not close on Return"
    close_and_expect_exit_0
done
echo "e2e: passed (screenshots in $ARTEFACTS)"
