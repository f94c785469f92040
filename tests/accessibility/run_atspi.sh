#!/usr/bin/env bash
# The accessibility test through AT-SPI itself: an X server and a D-Bus
# session of its own (the accessibility bus and its registry start from
# at-spi2-core inside it), then atspi_client.py drives the real program.
#   run_atspi.sh PROGRAM [LAUNCHER]
set -uo pipefail
PROGRAM=$1
# In a cross build, the emulator that runs the program.
LAUNCHER=${2:-}
HERE=$(cd "$(dirname "$0")" && pwd)

fail() { echo "atspi: FAILED: $*" >&2; exit 1; }
# Every wait is for something to happen, within a limit a loaded machine
# keeps to (seconds; four times longer under an emulator). The client uses
# the same limits.
TIME_LIMIT=$((${#LAUNCHER} ? 240 : 60))
. "$HERE/../session_support.sh"
require_tool Xvfb xvfb
require_tool xdotool xdotool
require_tool dbus-run-session dbus
require_atspi_tools
[[ -x $PROGRAM ]] || fail "no program at $PROGRAM"

prepare_session "$PROGRAM"

run_client() {
    start_xvfb
    export DISPLAY=$XVFB_DISPLAY
    wait_until xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xvfb on $DISPLAY does not answer"
    local code
    env -u QT_QPA_PLATFORM -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS \
        HOME="$WORKDIR/home" XDG_RUNTIME_DIR="$WORKDIR/run" LC_ALL=fr_FR.UTF-8 \
        timeout -s KILL "$((TIME_LIMIT * 14))" dbus-run-session -- \
        /usr/bin/python3 "$HERE/atspi_client.py" "$WORKDIR/calculatrice" calculatrice "$LAUNCHER"
    code=$?
    if [[ $code != 0 ]]; then
        echo "== X server log" >&2
        cat "$WORKDIR/xvfb.log" >&2
    fi
    stop_xvfb
    return "$code"
}

run_client
