# What the scripts that start the real program in a session of their own
# share; sourced after they define echec MESSAGE (which ends the test) and,
# for attendre, LIMITE (seconds).

# outil COMMAND PACKAGE: the test needs COMMAND, from Debian's PACKAGE.
outil() { command -v "$1" >/dev/null 2>&1 || echec "tool '$1' is missing (Debian package $2)"; }

# attendre COMMAND...: runs COMMAND until it succeeds, or LIMITE seconds
# have passed (then returns 1). Every wait is for something to happen.
attendre() {
    local fin=$((SECONDS + LIMITE))
    until "$@"; do
        ((SECONDS < fin)) || return 1
        sleep 0.1
    done
}

# The accessibility bus and libatspi's Python binding, from Debian's own
# Python, where the Debian packages put their modules.
outils_atspi() {
    [[ -x /usr/bin/python3 ]] || echec "/usr/bin/python3 is missing (Debian package python3)"
    [[ -x /usr/libexec/at-spi-bus-launcher ]] || echec "at-spi-bus-launcher is missing (Debian package at-spi2-core)"
    /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
        echec "libatspi's Python binding is missing (Debian packages python3-gi, gir1.2-atspi-2.0)"
}

# preparer_session PROGRAM: a temporary folder TRAVAIL, removed at exit with
# the X server demarrer_xvfb started, holding a copy of PROGRAM named
# calculatrice (error boxes are captioned with the application title, formed
# from the executable's name), a home and a private runtime folder.
preparer_session() {
    TRAVAIL=$(mktemp -d)
    XVFB_PID=
    trap nettoyer_session EXIT
    cp "$1" "$TRAVAIL/calculatrice" || echec "cannot copy $1"
    mkdir -p "$TRAVAIL/home" "$TRAVAIL/run"
    chmod 700 "$TRAVAIL/run"
}

nettoyer_session() {
    arreter_xvfb
    wait 2>/dev/null
    rm -rf "$TRAVAIL"
}

# demarrer_xvfb: an X server of the session's own; ECRAN is its display.
# -noreset: clients come and go before the program connects (the
# accessibility bus launcher, xdotool, xprop); without it the server resets
# each time the last one leaves and may refuse the program meanwhile.
demarrer_xvfb() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$TRAVAIL/ecran" 2>"$TRAVAIL/xvfb.log" &
    XVFB_PID=$!
    attendre test -s "$TRAVAIL/ecran" || echec "Xvfb did not start: $(cat "$TRAVAIL/xvfb.log")"
    ECRAN=:$(head -n1 "$TRAVAIL/ecran")
}

arreter_xvfb() {
    [[ -n $XVFB_PID ]] || return 0
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=
}
