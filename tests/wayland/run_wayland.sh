#!/usr/bin/env bash
# The program under a real Wayland compositor: weston, headless, drawing in
# memory with its software renderer, with XWayland beside it, in a runtime
# folder and a D-Bus session of its own (the accessibility bus and its
# registry start from at-spi2-core inside it). wayland_client.py then starts
# the real program: with no X display (native Wayland), with an X display
# that does not answer (Wayland all the same), with both displays (the
# program must pick X), and with both displays and QT_QPA_PLATFORM=wayland
# (the user's choice).
#   run_wayland.sh PROGRAM ARTEFACTS CLOSER [LAUNCHER]
# CLOSER asks an X window to close as a window manager does (tests/e2e).
# LAUNCHER, in a cross build, is the emulator that runs the program: every
# limit is then four times longer.
set -uo pipefail
PROGRAM=$1
ARTEFACTS=$2
CLOSER=$3
LAUNCHER=${4:-}
HERE=$(cd "$(dirname "$0")" && pwd)

fail() { echo "wayland: FAILED: $*" >&2; exit 1; }
. "$HERE/../session_support.sh"
require_tool weston weston
require_tool weston-screenshooter weston
require_tool Xwayland xwayland
require_tool xwininfo x11-utils
require_tool xprop x11-utils
require_tool dbus-run-session dbus
require_atspi_tools
[[ -x $PROGRAM ]] || fail "no program at $PROGRAM"
compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null ||
    fail "Qt's Wayland platform plugin is missing (Debian package qt6-wayland)"

FACTOR=1
[[ -n $LAUNCHER ]] && FACTOR=4
export CALC_WAYLAND_FACTOR=$FACTOR

WORKDIR=$(mktemp -d)
WESTON_PID=
clean_up() {
    if [[ -n $WESTON_PID ]]; then
        kill "$WESTON_PID" 2>/dev/null
        wait "$WESTON_PID" 2>/dev/null
    fi
    rm -rf "$WORKDIR"
}
trap clean_up EXIT

# The error alerts are captioned with the application title, formed from
# the executable's name.
cp "$PROGRAM" "$WORKDIR/calculatrice"
mkdir -p "$WORKDIR/home" "$WORKDIR/run" "$ARTEFACTS"
chmod 700 "$WORKDIR/run"
rm -f "$ARTEFACTS"/*.png "$ARTEFACTS"/*.log

# weston 10 (Debian 12) names its backend by module file and its renderer
# by a switch; weston 12 and later (Debian 13: 14) by name.
VERSION=$(weston --version 2>/dev/null | grep -o '[0-9][0-9]*' | head -n1)
if [[ ${VERSION:-0} -ge 12 ]]; then
    BACKEND=(--backend=headless --renderer=pixman)
else
    BACKEND=(--backend=headless-backend.so --use-pixman)
fi
# XWayland listens in the system's X socket folder, which an X server makes
# when it first starts; weston expects it to be there.
XWAYLAND=(--xwayland)
if [[ ! -d /tmp/.X11-unix ]] && ! { mkdir -p /tmp/.X11-unix && chmod 1777 /tmp/.X11-unix; } 2>/dev/null; then
    echo "note: /tmp/.X11-unix cannot be made: no XWayland, the X sessions are left out"
    XWAYLAND=()
fi

# --debug opens weston's screenshooter to every client; --idle-time=0 keeps
# the screen from blanking while the machine is slow.
export XDG_RUNTIME_DIR=$WORKDIR/run
export WAYLAND_DISPLAY=calc-wayland
show_logs() {
    echo "== weston" >&2
    cat "$WORKDIR/weston.log" "$WORKDIR/weston.out" >&2
}
# start_weston: weston started and ready (WESTON_PID), with XWayland's
# display in X where there is one; returns 2 when XWayland's display is
# another X server's.
start_weston() {
    rm -f "$WORKDIR/weston.log" "$WORKDIR/weston.out"
    weston "${BACKEND[@]}" "${XWAYLAND[@]}" --no-config --debug --idle-time=0 --width=1280 --height=1024 \
        --socket="$WAYLAND_DISPLAY" --log="$WORKDIR/weston.log" >"$WORKDIR/weston.out" 2>&1 &
    WESTON_PID=$!
    local ready=
    for _ in $(seq $((600 * FACTOR))); do
        kill -0 "$WESTON_PID" 2>/dev/null || { show_logs; fail "weston ended at start-up"; }
        if [[ -S $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY ]] && grep -q 'desktop-shell' "$WORKDIR/weston.log"; then
            ready=1
            break
        fi
        sleep 0.1
    done
    [[ -n $ready ]] || { show_logs; fail "weston did not start"; }
    X=
    [[ ${#XWAYLAND[@]} -gt 0 ]] || return 0
    for _ in $(seq $((600 * FACTOR))); do
        X=$(grep -o 'listening on display :[0-9]*' "$WORKDIR/weston.log" | grep -o ':[0-9]*$' | head -n1)
        [[ -n $X ]] && break
        sleep 0.1
    done
    [[ -n $X ]] || { show_logs; fail "weston's XWayland did not say its display"; }
    # weston takes a display by its lock file, and goes on when that
    # display's abstract socket is taken already: by an X server that
    # another test started at the same moment (Xvfb -displayfd) and whose
    # lock weston did not see yet. Both would then serve the display, and
    # X clients reach the other one first. So weston starts again, and then
    # finds the other server's lock.
    if grep -q "failed to bind to @/tmp/.X11-unix/X${X#:}:" "$WORKDIR/weston.log"; then
        kill "$WESTON_PID"
        wait "$WESTON_PID" 2>/dev/null
        return 2
    fi
}
for attempt in 1 2 3 4 5; do
    start_weston && break
    ((attempt < 5)) || { show_logs; fail "XWayland's display $X is another X server's, five times"; }
    echo "note: XWayland's display $X was another X server's; weston starts again"
done
echo "weston $VERSION on $WAYLAND_DISPLAY${X:+, XWayland on $X}"

failures=0
session() {
    env -u DISPLAY -u QT_QPA_PLATFORM -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS \
        HOME="$WORKDIR/home" LC_ALL=C.UTF-8 CALC_X_DISPLAY="$X" \
        timeout -s KILL $((300 * FACTOR)) dbus-run-session -- \
        /usr/bin/python3 "$HERE/wayland_client.py" "$1" "$WORKDIR/calculatrice" calculatrice "$ARTEFACTS" \
        "$CLOSER" "$LAUNCHER" || { failures=$((failures + 1)); echo "== session $1 failed" >&2; }
}
session wayland
session x-dead
if [[ -n $X ]]; then
    session x11
    session wayland-asked
fi
[[ $failures == 0 ]] || { show_logs; fail "$failures session(s) failed; logs and screenshots in $ARTEFACTS"; }
echo "wayland: all sessions passed"
