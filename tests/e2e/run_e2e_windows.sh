#!/usr/bin/env bash
# The Windows program end to end, under Wine on an X server of its own: keys
# clicked with the mouse, the display read back through the clipboard (Wine
# hands its clipboard to X), the separator of the regional settings, an
# error box and Return closing it, and exit code 0 when the window is
# closed. Run by scripts/ci-windows.sh, from the portable folder and from
# the installed one.
#
#   run_e2e_windows.sh FOLDER EXE LOCALE SEPARATOR [full]
#
# Starts FOLDER/EXE (copied there first when it is not there yet, as under
# another name) with the host's LOCALE, which Wine takes as the user's
# regional settings, and checks that 1 / 4 = reads 0, SEPARATOR, 25. With
# "full", also the sum and the division by zero, whose box is captioned with
# the application title formed from EXE. WINEPREFIX names the Wine prefix.
set -uo pipefail
FOLDER=$1
EXE=$2
LOCALE=$3
SEPARATOR=$4
FULL=${5:-}

fail() { echo "e2e-windows: FAILED ($EXE, $LOCALE): $*" >&2; exit 1; }
# Wine starts slowly on a loaded machine: room for that, still only a bound.
TIME_LIMIT=240
. "$(dirname "$0")/../session_support.sh"
. "$(dirname "$0")/keypad.sh"
require_tool Xvfb xvfb
require_tool xdotool xdotool
require_tool xclip xclip
require_tool xwininfo x11-utils
require_tool wine wine64
/usr/bin/python3 -c 'import Xlib' 2>/dev/null || fail "python3-xlib is missing"
[[ -n ${WINEPREFIX:-} ]] || fail "no WINEPREFIX"
[[ -f $FOLDER/$EXE || -f $FOLDER/calculatrice.exe ]] || fail "no program in $FOLDER"

make_test_workdir
[[ -f $FOLDER/$EXE ]] || cp "$FOLDER/calculatrice.exe" "$FOLDER/$EXE"

start_xvfb
export DISPLAY=$XVFB_DISPLAY

# The program's own folder first: no WINEPATH, so that only what ships with
# it is loaded.
(cd "$FOLDER" && exec env -u WINEPATH -u QT_QPA_PLATFORM LC_ALL="$LOCALE" LANG="$LOCALE" wine "./$EXE") \
    >"$WORKDIR/calc.log" 2>&1 &
CALC_PID=$!

WINDOW=$(find_window --onlyvisible --name '^Calculatrice V2\.2$')
[[ -n $WINDOW ]] || fail "the window did not show: $(cat "$WORKDIR/calc.log")"

# Wine draws no frame of its own here (no window manager): the X window is
# the client area, at the designed size, or larger where the window's frame
# is in it; the keys are found from the client area's corner.
INFO=$(xwininfo -id "$WINDOW")
geometry() { sed -n "s/^ *$1: *\([0-9-]*\).*/\1/p" <<<"$INFO"; }
width=$(geometry Width) height=$(geometry Height)
((width >= 259 && height >= 352)) || fail "window of ${width}x${height}, smaller than 259x352"
border=$(((width - 259) / 2))
caption=$((height - 352 - border))
for key in "${!X[@]}"; do
    X[$key]=$((${X[$key]} + border))
    Y[$key]=$((${Y[$key]} + caption))
done
# No window manager gives the keyboard to the window clicked: it is given
# before the keys are typed.
expect_display() {
    xdotool mousemove --window "$WINDOW" $((128 + border)) $((50 + caption)) click 1
    xdotool windowfocus --sync "$WINDOW" key ctrl+a
    expect_copy "$1"
}

# The result is written with the separator of the regional settings.
click_keys 1 / 4 =
expect_display "0${SEPARATOR}25"

if [[ $FULL == full ]]; then
    click_keys Clear 7 + 5 =
    expect_display 12

    # A division by zero: the French box, captioned with the title; the
    # program carries on.
    title=${EXE%%.*}
    title=${title:0:1}$(tr '[:upper:]' '[:lower:]' <<<"${title:1}")
    expect_division_box "$title"
fi

# The window's close box, as a window manager asks for it: WM_DELETE_WINDOW,
# which Wine hands to the program as a close command.
/usr/bin/python3 - "$WINDOW" <<'PYTHON' || fail "cannot ask the window to close"
import sys
from Xlib import X, display, protocol
d = display.Display()
w = d.create_resource_object('window', int(sys.argv[1]))
protocols, delete = d.intern_atom('WM_PROTOCOLS'), d.intern_atom('WM_DELETE_WINDOW')
w.send_event(protocol.event.ClientMessage(window=w, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0])),
             event_mask=X.NoEventMask)
d.flush()
PYTHON
expect_exit_0 "$WORKDIR/calc.log"
echo "e2e-windows: passed ($EXE, $LOCALE: separator '$SEPARATOR'${FULL:+, sum, error box, close})"
