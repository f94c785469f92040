#!/usr/bin/env bash
# The built program, end to end, on an X server of its own: the window's
# place and size, keys clicked with the mouse, the display read back through
# the clipboard as a user would copy it, an error box and what follows it,
# and the exit code when the window is closed. Screenshots are kept in the
# artefacts folder; the one of the window alone (fenetre.png) is also copied
# to $CALC_E2E_SCREENSHOT when that is set (the README's picture).
#   run_e2e.sh PROGRAM ARTEFACTS_DIR CLOSE_WINDOW_HELPER [LAUNCHER]
# LAUNCHER, in a cross build, is the emulator that runs the program and the
# helper (for example qemu-aarch64).
set -uo pipefail
PROGRAMME=$1
ARTEFACTS=$2
FERMER=$3
read -r -a LANCEUR <<<"${4:-}"

echec() { echo "e2e: FAILED: $*" >&2; exit 1; }
# Every wait is for something to happen, within a limit a loaded machine
# keeps to (seconds; four times longer under an emulator).
LIMITE=$((${#LANCEUR[@]} ? 240 : 60))
. "$(dirname "$0")/../session_support.sh"
. "$(dirname "$0")/keypad.sh"
outil Xvfb xvfb
outil xdotool xdotool
outil xclip xclip
outil xwininfo x11-utils
outil import imagemagick
[[ -x $PROGRAMME ]] || echec "no program at $PROGRAMME"
[[ -x $FERMER ]] || echec "no close helper at $FERMER"

mkdir -p "$ARTEFACTS"
travail_de_test

# An X server on the first free display, which it tells us itself.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$TRAVAIL/ecran" 2>"$TRAVAIL/xvfb.log" &
XVFB_PID=$!
attendre test -s "$TRAVAIL/ecran" || echec "Xvfb did not start: $(cat "$TRAVAIL/xvfb.log")"
export DISPLAY=:$(head -n1 "$TRAVAIL/ecran")

# Run under a name with dots and capitals: the error box's caption, the
# application title, is formed from it. Qt's own options, given anyway,
# must change nothing checked below (title, place, size).
cp "$PROGRAMME" "$TRAVAIL/CALC.V2.EXE"
env -u QT_QPA_PLATFORM HOME="$TRAVAIL/home" XDG_RUNTIME_DIR="$TRAVAIL/run" LC_ALL=fr_FR.UTF-8 \
    "${LANCEUR[@]}" "$TRAVAIL/CALC.V2.EXE" -reverse -qwindowtitle Autre -qwindowgeometry 300x200+5+5 -style windows \
    >"$TRAVAIL/calc.log" 2>&1 &
CALC_PID=$!

FENETRE=$(timeout "$LIMITE" xdotool search --sync --onlyvisible --name '^Calculatrice V2\.2$' | head -n1)
[[ -n $FENETRE ]] || echec "the window did not show: $(cat "$TRAVAIL/calc.log")"

# No window manager here: the window stands exactly where it asked to be.
INFO=$(xwininfo -id "$FENETRE")
valeur() { sed -n "s/^ *$1: *\([0-9-]*\).*/\1/p" <<<"$INFO"; }
[[ $(valeur 'Absolute upper-left X') == 198 && $(valeur 'Absolute upper-left Y') == 114 ]] ||
    echec "window at $(valeur 'Absolute upper-left X'),$(valeur 'Absolute upper-left Y'), not 198,114"
[[ $(valeur Width) == 259 && $(valeur Height) == 352 ]] ||
    echec "window of $(valeur Width)x$(valeur Height), not 259x352"

touches 7 + 5 =
affichage_attendu 12
import -window root "$ARTEFACTS/e2e-calculatrice.png" || echec "no screenshot"

# The window alone, for the README: Tab takes the focus to the key "1", which
# hides the display's selection and its caret, so the picture does not
# depend on the caret's blinking. No date in the file, so that it only
# changes when the window does.
xdotool key Tab
sleep 0.5
import -window "$FENETRE" -define png:exclude-chunks=date,time "$ARTEFACTS/fenetre.png" ||
    echec "no screenshot of the window"
if [[ -n ${CALC_E2E_SCREENSHOT:-} ]]; then
    cp "$ARTEFACTS/fenetre.png" "$CALC_E2E_SCREENSHOT" || echec "cannot write $CALC_E2E_SCREENSHOT"
fi

# A division by zero: the error box, captioned with the application title.
touches Clear 5 / 0 0 =
BOITE=$(timeout "$LIMITE" xdotool search --sync --onlyvisible --name '^Calc$' | head -n1)
[[ -n $BOITE ]] || echec "no error box captioned «Calc»"
xdotool windowfocus --sync "$BOITE"
copie_attendue "Division par zéro en virgule flottante."
import -window root "$ARTEFACTS/e2e-boite-erreur.png" || echec "no screenshot"
xdotool key Return
boite_fermee() { [[ -z $(xdotool search --onlyvisible --name '^Calc$') ]]; }
attendre boite_fermee || echec "the error box did not close on Return"
kill -0 "$CALC_PID" 2>/dev/null || echec "the program ended after the error box"

# It carries on: the fault left nothing behind.
touches Clear 1 + 1 =
affichage_attendu 2

# Closing the window ends the program with exit code 0.
"${LANCEUR[@]}" "$FERMER" "$FENETRE"
programme_fini() { ! kill -0 "$CALC_PID" 2>/dev/null; }
attendre programme_fini || echec "the program did not end when its window was closed"
wait "$CALC_PID"
CODE=$?
CALC_PID=
[[ $CODE == 0 ]] || echec "exit code $CODE on close"
echo "e2e: passed (screenshots in $ARTEFACTS)"
