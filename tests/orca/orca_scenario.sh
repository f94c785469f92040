#!/usr/bin/env bash
# Runs inside the D-Bus session of run_orca.sh, with DISPLAY, HOME and
# XDG_RUNTIME_DIR of its own: starts the accessibility bus, speech-dispatcher
# with its dummy output, a window manager, Orca and the program, then drives
# the program with keys and checks what Orca speaks.
#   orca_scenario.sh PROGRAM ARTEFACTS
# Every wait is for a condition, with a generous limit: the machine may be
# busy, and Orca and the program answer when they can.
set -uo pipefail
PROGRAMME=$1
ARTEFACTS=$2
JOURNAL=$ARTEFACTS/orca-debug.log
ERREURS=$ARTEFACTS/calculatrice.stderr
LIMITE=${ORCA_ATTENTE:-90}  # seconds any one wait may take
ECHECS=0
REUSSIS=0
PIDS=()

arreter() {
    local p
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null; done
    wait 2>/dev/null
}
trap arreter EXIT

abandon() { echo "FAILED: $*" >&2; exit 1; }
verifier() {  # verifier CONDITION_STATUS TEXT
    if [[ $1 == 0 ]]; then echo "ok: $2"; REUSSIS=$((REUSSIS + 1)); else echo "FAILED: $2"; ECHECS=$((ECHECS + 1)); fi
}

# attendre DESCRIPTION COMMAND...: polls COMMAND until it succeeds.
attendre() {
    local quoi=$1 fin=$((SECONDS + LIMITE))
    shift
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < fin)) || return 1
        sleep 0.1
    done
}

# --- The session's services ------------------------------------------------

nom_pris() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetNameOwner "string:$1"
}

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$ARTEFACTS/at-spi.log" 2>&1 &
PIDS+=($!)
attendre "the accessibility bus" nom_pris org.a11y.Bus || abandon "the accessibility bus did not start"
# A screen reader is on: the toolkits turn their accessibility on.
gsettings set org.gnome.desktop.a11y.applications screen-reader-enabled true 2>/dev/null
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null ||
    abandon "cannot turn accessibility on"

# Speech goes to the dummy module, whose sound goes nowhere: without an audio
# output speech-dispatcher refuses to start.
mkdir -p "$HOME/.config/speech-dispatcher" "$HOME/.orca"
cat >"$HOME/.config/speech-dispatcher/speechd.conf" <<'FIN'
LogLevel 3
LogDir "default"
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
DefaultLanguage "fr"
FIN
cat >"$HOME/.asoundrc" <<'FIN'
pcm.!default { type null }
ctl.!default { type hw card 0 }
FIN
speech-dispatcher --run-single --timeout 0 --config-dir "$HOME/.config/speech-dispatcher" \
    >"$ARTEFACTS/speechd.log" 2>&1 &
PIDS+=($!)
attendre "speech-dispatcher" test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ||
    abandon "speech-dispatcher did not start: $(cat "$ARTEFACTS/speechd.log")"

metacity --replace --sm-disable --no-composite >"$ARTEFACTS/metacity.log" 2>&1 &
PIDS+=($!)
attendre "the window manager" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    abandon "the window manager did not start: $(cat "$ARTEFACTS/metacity.log")"

# Orca writes its debug log through a buffer: given a terminal, it writes each
# line at once. script(1) gives it one and copies what it writes to the log.
script -qfec "orca --replace --user-prefs '$HOME/.orca' --debug-file /dev/tty" "$JOURNAL" \
    </dev/null >/dev/null 2>"$ARTEFACTS/orca.stderr" &
PIDS+=($!)

# --- Reading what Orca speaks ----------------------------------------------

# The utterances so far, one a line, without Orca's quoting and voice (Orca
# 43 and later write the voice's settings after the text, newer ones its name
# first when it is not the default one).
paroles() {
    tr -d '\r' <"$JOURNAL" 2>/dev/null | sed -n "s/^.*SPEECH OUTPUT: '\(.*\)'\( voice=[a-z_]*\)\? *{.*$/\1/p; t; s/^.*SPEECH OUTPUT: '\(.*\)'.*$/\1/p"
}
nombre_paroles() { paroles | wc -l; }
# The utterances after the first $1 (up to the $2-th, if given).
paroles_depuis() { paroles | sed -n "$(($1 + 1)),${2:-\$}p"; }
# Whether one of them matches the extended regex $2 (grep reads them all:
# an early exit would fail the pipe).
dit_depuis() { paroles_depuis "$1" | grep -E -- "$2" >/dev/null; }
# A pattern for TEXT standing alone: not a piece of a longer number or word.
seul() { echo "(^|[^0-9,[:alpha:]])$1(\$|[^0-9,[:alpha:]])"; }
dit_entre() { paroles_depuis "$1" "$2" | grep -E -- "$3" >/dev/null; }

attendre "Orca's first words" sh -c "grep -q 'SPEECH OUTPUT' '$JOURNAL'" ||
    abandon "Orca did not speak: $(cat "$ARTEFACTS/orca.stderr")"

MARQUE=0
# agir PATTERN DESCRIPTION COMMAND...: runs COMMAND (an xdotool action) and
# waits until Orca speaks an utterance matching PATTERN (an extended regex);
# MARQUE is the count of utterances before the action.
agir() {
    local motif=$1 quoi=$2
    shift 2
    MARQUE=$(nombre_paroles)
    "$@"
    if attendre "$quoi" dit_depuis "$MARQUE" "$motif"; then
        [[ -n ${DISCRET:-} ]] || echo "ok: $quoi"
        REUSSIS=$((REUSSIS + 1))
        return 0
    fi
    echo "FAILED: $quoi: Orca said after [$*]:"
    paroles_depuis "$MARQUE" | sed 's/^/    /'
    ECHECS=$((ECHECS + 1))
    return 1
}
# touche KEY PATTERN DESCRIPTION: presses KEY, then as agir.
touche() { agir "$2" "$3" xdotool key --clearmodifiers "$1"; }
# touches KEY COUNT: presses KEY COUNT times, each after Orca spoke of the
# previous one (focus moves are spoken as a key's name and role).
touches() {
    local i
    for ((i = 0; i < $2; ++i)); do DISCRET=1 touche "$1" "bouton|texte" "[$1] moves the focus" || return 1; done
}

# --- The program -----------------------------------------------------------

MARQUE=$(nombre_paroles)
env -u QT_QPA_PLATFORM -u QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_MESSAGE_PATTERN='%{time hh:mm:ss.zzz} %{message}' \
    "$PROGRAMME" 2>"$ERREURS" &
PROG_PID=$!
PIDS+=($PROG_PID)
if attendre "the window" dit_depuis "$MARQUE" "Calculatrice V2\.2"; then
    verifier 0 "start: the window is spoken as «Calculatrice V2.2»"
else
    verifier 1 "start: the window is spoken as «Calculatrice V2.2» (Orca said: $(paroles_depuis "$MARQUE" | tr '\n' '|'))"
fi
attendre "the display" dit_depuis "$MARQUE" "Affichage"
verifier $? "start: the display is spoken as «Affichage»"

# Tab to "7": the keys by their French names and role.
touche Tab "Un" "Tab from the display: «Un»"
touches Tab 5
touche Tab "Sept" "Tab to the seventh key: «Sept»"
dit_depuis "$MARQUE" "bouton"
verifier $? "a key is spoken with its role «bouton»"

# 7 + 5 =: each new display spoken while the focus stays on its key.
touche space "$(seul '7')" "[7]: the display's «7» is spoken"
touches Tab 9
touche space "$(seul 'vide')" "[+]: the emptied display is spoken as «vide»"
touches Tab 8
touche space "$(seul '5')" "[5]: «5» is spoken"
touches Tab 7
touche space "$(seul '12')" "[=]: the result «12» is spoken"
# The focus stayed on "=": Tab goes on to the key after it. (Orca's own
# commands, such as "where am I" on KP_Enter, are not driven here: Qt's
# bridge gives Orca 100 ms to claim a key, and on a loaded machine Orca
# takes longer, the key then reaching the program as an ordinary key.)
touche Tab "^Divisé par bouton" "after [=] the focus is still on «Égal»: Tab goes on to «Divisé par»"

# Into the display: its text read whole.
touches Tab 5
touche Tab "$(seul 12)" "Tab into the display: «12» read whole"
DANS_AFFICHAGE=$MARQUE
# Out again to "Clear", which empties it: no word of its hidden selection.
# (What Orca says of a step comes before what it says of the next focus move:
# each window of utterances below ends after that.)
touche shift+Tab "Effacer l.entrée" "Shift+Tab to «Effacer l'entrée»"
! dit_entre "$DANS_AFFICHAGE" "$(nombre_paroles)" "(^|[^0-9,])1 sélectionné"
verifier $? "the display's line is not cut to «1»"
touche shift+Tab "^Effacer bouton" "Shift+Tab to «Effacer»"
touche space "$(seul 'vide')" "[Clear]: the emptied display is spoken as «vide»"
APRES_EFFACE=$MARQUE
touches Tab 7
! dit_entre "$APRES_EFFACE" "$(nombre_paroles)" "sélectionné"
verifier $? "[Clear]: nothing said of the display's selection"

# 5 / 0 =: "Math. error" spoken.
touche space "$(seul '5')" "[5]: «5» is spoken"
touches Tab 8
touche space "$(seul 'vide')" "[/]: «vide» is spoken"
touches shift+Tab 3
touche space "$(seul '0')" "[0]: «0» is spoken"
touches Tab 2
touche space "Math\. error" "[=]: «Math. error» is spoken"

# 5 / 0,0 =: the error box read with its message.
touches Tab 5
touche space "$(seul 'vide')" "[Clear]: «vide»"
touches Tab 7
touche space "$(seul '5')" "[5]: «5»"
touches Tab 8
touche space "$(seul 'vide')" "[/]: «vide»"
touches shift+Tab 3
touche space "$(seul '0')" "[0]: «0»"
touche Tab "Virgule" "Tab to «Virgule»"
touche space "$(seul '0,')" "[,]: «0,» with its comma"
touche shift+Tab "Zéro" "Shift+Tab to «Zéro»"
touche space "$(seul '0,0')" "[0]: «0,0»"
touches Tab 2
# The box is read as it opens: the alert, its message, then its focused OK
# button, whose description (the message) follows.
touche space "^OK bouton" "[=]: the error box opens with its OK button spoken"
BOITE=$MARQUE
deux_fois() { [[ $(paroles_depuis "$BOITE" | grep -c "Division par zéro") -ge 2 ]]; }
attendre "the message after the button" deux_fois
verifier $? "the error box: the OK button's description, the message, is spoken after it"
dit_depuis "$BOITE" "^alerte"
verifier $? "the error box is spoken as an alert"
dit_depuis "$BOITE" "^Division par zéro en virgule flottante"
verifier $? "the error box: its message is spoken as it opens"
# What "where am I" says on the focused OK button, its description, is the
# message: Orca read it above, after the button.
touche Return "Égal" "Return closes the box: back on «Égal»"

# The window's menu, asked for from the keyboard or the mouse, spoken as it
# opens; when it closes, the focus is told back on the key.
touche shift+F10 "propos" "Shift+F10: the menu is spoken with its item"
touche Escape "Égal" "Escape closes the menu"
touche Menu "propos" "the menu key: the menu is spoken with its item"
touche Escape "Égal" "Escape closes the menu"
FENETRE=$(xdotool search --name '^Calculatrice V2\.2$' | head -n1)
# The window's background, left of the keys.
agir "propos" "a right click on the window: the menu is spoken with its item" \
    xdotool mousemove --window "$FENETRE" 6 200 click 3
touche Escape "Égal" "Escape closes the menu"

kill "$PROG_PID" 2>/dev/null
wait "$PROG_PID" 2>/dev/null
# Qt's AT-SPI bridge gives Orca 100 ms to answer each key it forwards (a
# constant of Qt's); when Orca is slower the bridge says so on stderr and
# delivers the key itself. Counted here, not judged: see the README.
echo "info: $(grep -c keyEventError "$ERREURS") keys forwarded to Orca went unanswered within Qt's 100 ms"

echo "orca: $REUSSIS passed, $ECHECS failed"
[[ $ECHECS == 0 ]]
