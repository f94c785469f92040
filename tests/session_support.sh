# What the scripts that start the real program in a session of their own
# share; sourced after they define fail MESSAGE (which ends the test) and,
# for wait_until, TIME_LIMIT (seconds).

# require_tool COMMAND PACKAGE: the test needs COMMAND, from Debian's PACKAGE.
require_tool() { command -v "$1" >/dev/null 2>&1 || fail "tool '$1' is missing (Debian package $2)"; }

# wait_until COMMAND...: runs COMMAND until it succeeds, or TIME_LIMIT seconds
# have passed (then returns 1). Every wait is for something to happen.
wait_until() {
    local deadline=$((SECONDS + TIME_LIMIT))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# find_window [--except ID] SEARCH...: the first window that xdotool's
# search SEARCH... finds (other than ID), waited for up to TIME_LIMIT; empty
# if none comes. Polled rather than xdotool's --sync: a search stops at the
# first X error, and a window that goes away while it is looked at (as
# Wine's and Qt's passing windows at a start do) is one.
find_window() {
    local except= found left deadline=$((SECONDS + TIME_LIMIT))
    if [[ $1 == --except ]]; then except=$2; shift 2; fi
    while :; do
        # Each search bounded too: an X server that serves another client's
        # grab answers no other.
        left=$((deadline - SECONDS))
        ((left > 0)) || left=1
        found=$(timeout "$left" xdotool search "$@" 2>/dev/null |
            grep -vx -- "${except:-none}" | head -n1)
        [[ -n $found ]] && { echo "$found"; return 0; }
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# The accessibility bus and libatspi's Python binding, from Debian's own
# Python, where the Debian packages put their modules.
require_atspi_tools() {
    [[ -x /usr/bin/python3 ]] || fail "/usr/bin/python3 is missing (Debian package python3)"
    [[ -x /usr/libexec/at-spi-bus-launcher ]] || fail "at-spi-bus-launcher is missing (Debian package at-spi2-core)"
    /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
        fail "libatspi's Python binding is missing (Debian packages python3-gi, gir1.2-atspi-2.0)"
}

# prepare_session PROGRAM: a temporary folder WORKDIR, removed at exit with
# the X server start_xvfb started, holding a copy of PROGRAM named
# calculatrice (error boxes are captioned with the application title, formed
# from the executable's name), a home and a private runtime folder.
prepare_session() {
    WORKDIR=$(mktemp -d)
    XVFB_PID=
    trap clean_up_session EXIT
    cp "$1" "$WORKDIR/calculatrice" || fail "cannot copy $1"
    mkdir -p "$WORKDIR/home" "$WORKDIR/run"
    chmod 700 "$WORKDIR/run"
}

clean_up_session() {
    stop_xvfb
    wait 2>/dev/null
    rm -rf "$WORKDIR"
}

# start_xvfb: an X server of the session's own; XVFB_DISPLAY is its display.
# -noreset: clients come and go before the program connects (the
# accessibility bus launcher, xdotool, xprop); without it the server resets
# each time the last one leaves and may refuse the program meanwhile.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$WORKDIR/display" 2>"$WORKDIR/xvfb.log" &
    XVFB_PID=$!
    wait_until test -s "$WORKDIR/display" || fail "Xvfb did not start: $(cat "$WORKDIR/xvfb.log")"
    XVFB_DISPLAY=:$(head -n1 "$WORKDIR/display")
}

stop_xvfb() {
    [[ -n $XVFB_PID ]] || return 0
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=
}
