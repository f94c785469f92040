# Driving the calculator's window as a user does, shared by the scripts that
# start the real program under an X server of their own: its keys clicked
# with the mouse, its display and boxes read back through the clipboard.
# Sourced after echec MESSAGE (which ends the test), LIMITE (seconds) and,
# before use, FENETRE (the main window's id) are defined.

# travail_de_test [PARENT]: TRAVAIL, a folder of the test's own (under PARENT,
# or TMPDIR), with a home and a private runtime folder for the program; at
# exit the program (CALC_PID) and the X server (XVFB_PID) are stopped and the
# folder removed.
travail_de_test() {
    TRAVAIL=$(mktemp -d "${1:-${TMPDIR:-/tmp}}/calculatrice.XXXXXX")
    mkdir -p "$TRAVAIL/home" "$TRAVAIL/run"
    chmod 700 "$TRAVAIL/run"
    XVFB_PID=
    CALC_PID=
    trap nettoyer EXIT
}
nettoyer() {
    [[ -n $CALC_PID ]] && kill "$CALC_PID" 2>/dev/null
    [[ -n $XVFB_PID ]] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$TRAVAIL"
}

# Key centres, from the designed layout (the window font measures 13 here).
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
