# What the tests of the installed calculator share, sourced by each: an X
# server of the test's own, the program started in it, its keys clicked with
# the mouse and its display read back through the clipboard, as a user would
# copy it. Every wait is for something to happen, within LIMITE seconds.
PROGRAMME=/usr/bin/calculatrice
LIMITE=${CALC_TEST_LIMIT:-60}
TITRE_FENETRE='Calculatrice V2.2'
# Error boxes are captioned with the application title, formed from the
# program's file name (its first letter as it stands, the rest in lower case).
TITRE_BOITE=calculatrice
ICI=$(dirname "${BASH_SOURCE[0]}")

echec() { echo "FAILED: $*" >&2; exit 1; }
ok() { echo "ok: $*"; }

# attendre COMMAND...: runs COMMAND until it succeeds or LIMITE seconds pass.
attendre() {
    local fin=$((SECONDS + LIMITE))
    until "$@"; do
        ((SECONDS < fin)) || return 1
        sleep 0.1
    done
}

TRAVAIL=$(mktemp -d "${AUTOPKGTEST_TMP:-${TMPDIR:-/tmp}}/calculatrice.XXXXXX")
mkdir -p "$TRAVAIL/home" "$TRAVAIL/run"
chmod 700 "$TRAVAIL/run"
XVFB_PID=
CALC_PID=
nettoyer() {
    [[ -n $CALC_PID ]] && kill "$CALC_PID" 2>/dev/null
    [[ -n $XVFB_PID ]] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$TRAVAIL"
}
trap nettoyer EXIT

# Debian's own Python, where python3-xlib puts its module, whatever PATH holds.
PYTHON=/usr/bin/python3

# demarrer_xvfb: an X server on the first free display, which it names itself.
demarrer_xvfb() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$TRAVAIL/ecran" 2>"$TRAVAIL/xvfb.log" &
    XVFB_PID=$!
    attendre test -s "$TRAVAIL/ecran" || echec "Xvfb did not start: $(cat "$TRAVAIL/xvfb.log")"
    export DISPLAY=:$(head -n1 "$TRAVAIL/ecran")
}

# demarrer_calculatrice: the installed program on that display, in French;
# FENETRE is its main window once it is shown.
demarrer_calculatrice() {
    env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u LC_ALL -u LC_NUMERIC HOME="$TRAVAIL/home" XDG_RUNTIME_DIR="$TRAVAIL/run" \
        LANG=fr_FR.UTF-8 "$PROGRAMME" >"$TRAVAIL/calc.log" 2>&1 &
    CALC_PID=$!
    FENETRE=$(timeout "$LIMITE" xdotool search --sync --onlyvisible --name "^${TITRE_FENETRE//./\\.}\$" | head -n1)
    [[ -n $FENETRE ]] || echec "the window «$TITRE_FENETRE» did not show: $(cat "$TRAVAIL/calc.log")"
}

# Key centres in the window, from its designed layout.
declare -A X=([7]=44 [8]=100 [9]=156 [/]=212 [4]=44 [5]=100 [6]=156 [x]=212
              [1]=44 [2]=100 [3]=156 [-]=212 [0]=44 [,]=100 [=]=156 [+]=212 [Clear]=52 [CE]=116)
declare -A Y=([7]=164 [8]=164 [9]=164 [/]=164 [4]=212 [5]=212 [6]=212 [x]=212
              [1]=260 [2]=260 [3]=260 [-]=260 [0]=308 [,]=308 [=]=308 [+]=308 [Clear]=108 [CE]=108)

# touches KEY...: clicks the calculator's keys in turn.
touches() {
    local t
    for t in "$@"; do xdotool mousemove --window "$FENETRE" "${X[$t]}" "${Y[$t]}" click 1; done
}

# copie_attendue TEXT: Ctrl+C in the focused window until the clipboard holds
# TEXT (the copy reaches the clipboard asynchronously).
copie_attendue() {
    local attendu=$1 lu= fin=$((SECONDS + LIMITE))
    while ((SECONDS < fin)); do
        xdotool key --clearmodifiers ctrl+c
        lu=$(timeout 10 xclip -o -selection clipboard 2>/dev/null)
        [[ $lu == "$attendu" ]] && return 0
        sleep 0.2
    done
    echec "clipboard holds «$lu», expected «$attendu»"
}

# affichage_attendu TEXT: the display shows TEXT (clicked into, all of it
# selected and copied).
affichage_attendu() {
    xdotool mousemove --window "$FENETRE" 128 50 click 1 key ctrl+a
    copie_attendue "$1"
}

# fermer_fenetre: asks the window to close as a window manager's close
# button does, and waits for the program to end; CODE is its exit code.
fermer_fenetre() {
    "$PYTHON" "$ICI/close-window.py" "$FENETRE" || echec "could not ask the window to close"
    programme_fini() { ! kill -0 "$CALC_PID" 2>/dev/null; }
    attendre programme_fini || echec "the program did not end when its window was closed"
    wait "$CALC_PID"
    CODE=$?
    CALC_PID=
}
