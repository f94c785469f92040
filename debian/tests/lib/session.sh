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

# attendre and demarrer_xvfb, and the keypad and clipboard helpers, from the tests of the
# source tree (autopkgtest runs these tests from it).
SOURCES=$(realpath "$ICI/../../..")
. "$SOURCES/tests/session_support.sh"
. "$SOURCES/tests/e2e/keypad.sh"

travail_de_test "${AUTOPKGTEST_TMP:-}"

# Debian's own Python, where python3-xlib puts its module, whatever PATH holds.
PYTHON=/usr/bin/python3

# demarrer_affichage: an X server of the test's own (demarrer_xvfb), the
# display of what follows.
demarrer_affichage() {
    demarrer_xvfb
    export DISPLAY=$ECRAN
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
