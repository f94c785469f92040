#!/usr/bin/env bash
# Runs inside the D-Bus session of run_orca.sh, with DISPLAY, HOME and
# XDG_RUNTIME_DIR of its own: starts the accessibility bus, speech-dispatcher
# with its dummy output, a window manager, Orca and the program, then drives
# the program with keys and checks what Orca speaks.
#   orca_scenario.sh PROGRAM ARTEFACTS
# Every wait is for a condition, with a generous limit: the machine may be
# busy, and Orca and the program answer when they can.
set -uo pipefail
PROGRAM=$1
ARTEFACTS=$2
ORCA_LOG=$ARTEFACTS/orca-debug.log
PROGRAM_STDERR=$ARTEFACTS/calculatrice.stderr
TIME_LIMIT=${ORCA_WAIT_LIMIT:-90}  # seconds any one wait may take
FAILURES=0
PASSES=0
PIDS=()

stop_all() {
    local p
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null; done
    wait 2>/dev/null
}
trap stop_all EXIT

give_up() { echo "FAILED: $*" >&2; exit 1; }
check() {  # check CONDITION_STATUS TEXT
    if [[ $1 == 0 ]]; then echo "ok: $2"; PASSES=$((PASSES + 1)); else echo "FAILED: $2"; FAILURES=$((FAILURES + 1)); fi
}

# wait_until DESCRIPTION COMMAND...: polls COMMAND until it succeeds.
wait_until() {
    local what=$1 deadline=$((SECONDS + TIME_LIMIT))
    shift
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# --- The session's services ------------------------------------------------

name_owned() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetNameOwner "string:$1"
}

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$ARTEFACTS/at-spi.log" 2>&1 &
PIDS+=($!)
wait_until "the accessibility bus" name_owned org.a11y.Bus || give_up "the accessibility bus did not start"
# A screen reader is on: the toolkits turn their accessibility on.
gsettings set org.gnome.desktop.a11y.applications screen-reader-enabled true 2>/dev/null
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null ||
    give_up "cannot turn accessibility on"

# Speech goes to the dummy module, whose sound goes nowhere: without an audio
# output speech-dispatcher refuses to start.
mkdir -p "$HOME/.config/speech-dispatcher" "$HOME/.orca"
cat >"$HOME/.config/speech-dispatcher/speechd.conf" <<'EOF'
LogLevel 3
LogDir "default"
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
DefaultLanguage "fr"
EOF
cat >"$HOME/.asoundrc" <<'EOF'
pcm.!default { type null }
ctl.!default { type hw card 0 }
EOF
speech-dispatcher --run-single --timeout 0 --config-dir "$HOME/.config/speech-dispatcher" \
    >"$ARTEFACTS/speechd.log" 2>&1 &
PIDS+=($!)
wait_until "speech-dispatcher" test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ||
    give_up "speech-dispatcher did not start: $(cat "$ARTEFACTS/speechd.log")"

metacity --replace --sm-disable --no-composite >"$ARTEFACTS/metacity.log" 2>&1 &
PIDS+=($!)
wait_until "the window manager" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    give_up "the window manager did not start: $(cat "$ARTEFACTS/metacity.log")"

# Orca writes its debug log through a buffer: given a terminal, it writes each
# line at once. script(1) gives it one and copies what it writes to the log.
script -qfec "orca --replace --user-prefs '$HOME/.orca' --debug-file /dev/tty" "$ORCA_LOG" \
    </dev/null >/dev/null 2>"$ARTEFACTS/orca.stderr" &
ORCA_PID=$!
PIDS+=($ORCA_PID)

# --- Reading what Orca speaks ----------------------------------------------

# The utterances so far, one a line, without Orca's quoting and voice (Orca
# 43 and later write the voice's settings after the text, newer ones its name
# first when it is not the default one).
utterances() {
    tr -d '\r' <"$ORCA_LOG" 2>/dev/null | sed -n "s/^.*SPEECH OUTPUT: '\(.*\)'\( voice=[a-z_]*\)\? *{.*$/\1/p; t; s/^.*SPEECH OUTPUT: '\(.*\)'.*$/\1/p"
}
utterance_count() { utterances | wc -l; }
# The utterances after the first $1 (up to the $2-th, if given).
utterances_since() { utterances | sed -n "$(($1 + 1)),${2:-\$}p"; }
# Whether one of them matches the extended regex $2 (grep reads them all:
# an early exit would fail the pipe).
said_since() { utterances_since "$1" | grep -E -- "$2" >/dev/null; }
# A pattern for TEXT standing alone: not a piece of a longer number or word.
standalone() { echo "(^|[^0-9,[:alpha:]])$1(\$|[^0-9,[:alpha:]])"; }
said_between() { utterances_since "$1" "$2" | grep -E -- "$3" >/dev/null; }

wait_until "Orca's first words" sh -c "grep -q 'SPEECH OUTPUT' '$ORCA_LOG'" ||
    give_up "Orca did not speak: $(cat "$ARTEFACTS/orca.stderr")"

MARK=0
# act_and_hear PATTERN DESCRIPTION COMMAND...: runs COMMAND (an xdotool action) and
# waits until Orca speaks an utterance matching PATTERN (an extended regex);
# MARK is the count of utterances before the action.
act_and_hear() {
    local pattern=$1 what=$2
    shift 2
    MARK=$(utterance_count)
    "$@"
    if wait_until "$what" said_since "$MARK" "$pattern"; then
        [[ -n ${QUIET:-} ]] || echo "ok: $what"
        PASSES=$((PASSES + 1))
        return 0
    fi
    echo "FAILED: $what: Orca said after [$*]:"
    utterances_since "$MARK" | sed 's/^/    /'
    FAILURES=$((FAILURES + 1))
    # Every later wait would run to its limit for nothing.
    kill -0 "$ORCA_PID" 2>/dev/null ||
        give_up "Orca has ended; the end of its log: $(tail -n 3 "$ORCA_LOG" | tr -d '\r' | tr '\n' '|')"
    return 1
}
# press KEY PATTERN DESCRIPTION: presses KEY, then as act_and_hear.
press() { act_and_hear "$2" "$3" xdotool key --clearmodifiers "$1"; }
# press_times KEY COUNT: presses KEY COUNT times, each after Orca spoke of the
# previous one (focus moves are spoken as a key's name and role).
press_times() {
    local i
    for ((i = 0; i < $2; ++i)); do QUIET=1 press "$1" "bouton|texte" "[$1] moves the focus" || return 1; done
}

# --- The program -----------------------------------------------------------

MARK=$(utterance_count)
env -u QT_QPA_PLATFORM -u QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_MESSAGE_PATTERN='%{time hh:mm:ss.zzz} %{message}' \
    "$PROGRAM" 2>"$PROGRAM_STDERR" &
PROGRAM_PID=$!
PIDS+=($PROGRAM_PID)
if wait_until "the window" said_since "$MARK" "Calculatrice V2\.2"; then
    check 0 "start: the window is spoken as «Calculatrice V2.2»"
else
    check 1 "start: the window is spoken as «Calculatrice V2.2» (Orca said: $(utterances_since "$MARK" | tr '\n' '|'))"
fi
wait_until "the display" said_since "$MARK" "Affichage"
check $? "start: the display is spoken as «Affichage»"

# Tab to "7": the keys by their French names and role.
press Tab "Un" "Tab from the display: «Un»"
press_times Tab 5
press Tab "Sept" "Tab to the seventh key: «Sept»"
said_since "$MARK" "bouton"
check $? "a key is spoken with its role «bouton»"

# 7 + 5 =: each new display spoken while the focus stays on its key.
press space "$(standalone '7')" "[7]: the display's «7» is spoken"
press_times Tab 9
press space "$(standalone 'vide')" "[+]: the emptied display is spoken as «vide»"
press_times Tab 8
press space "$(standalone '5')" "[5]: «5» is spoken"
press_times Tab 7
press space "$(standalone '12')" "[=]: the result «12» is spoken"
# The focus stayed on "=": Tab goes on to the key after it. (Orca's own
# commands, such as "where am I" on KP_Enter, are not driven here: Qt's
# bridge gives Orca 100 ms to claim a key, and on a loaded machine Orca
# takes longer, the key then reaching the program as an ordinary key.)
press Tab "^Divisé par bouton" "after [=] the focus is still on «Égal»: Tab goes on to «Divisé par»"

# Into the display: its text read whole.
press_times Tab 5
press Tab "$(standalone 12)" "Tab into the display: «12» read whole"
IN_DISPLAY=$MARK
# Out again to "Clear", which empties it: no word of its hidden selection.
# (What Orca says of a step comes before what it says of the next focus move:
# each window of utterances below ends after that.)
press shift+Tab "Effacer l.entrée" "Shift+Tab to «Effacer l'entrée»"
! said_between "$IN_DISPLAY" "$(utterance_count)" "(^|[^0-9,])1 sélectionné"
check $? "the display's line is not cut to «1»"
press shift+Tab "^Effacer bouton" "Shift+Tab to «Effacer»"
press space "$(standalone 'vide')" "[Clear]: the emptied display is spoken as «vide»"
AFTER_CLEAR=$MARK
press_times Tab 7
! said_between "$AFTER_CLEAR" "$(utterance_count)" "sélectionné"
check $? "[Clear]: nothing said of the display's selection"

# 5 / 0 =: "Math. error" spoken.
press space "$(standalone '5')" "[5]: «5» is spoken"
press_times Tab 8
press space "$(standalone 'vide')" "[/]: «vide» is spoken"
press_times shift+Tab 3
press space "$(standalone '0')" "[0]: «0» is spoken"
press_times Tab 2
press space "Math\. error" "[=]: «Math. error» is spoken"

# 5 / 0,0 =: the error box read with its message.
press_times Tab 5
press space "$(standalone 'vide')" "[Clear]: «vide»"
press_times Tab 7
press space "$(standalone '5')" "[5]: «5»"
press_times Tab 8
press space "$(standalone 'vide')" "[/]: «vide»"
press_times shift+Tab 3
press space "$(standalone '0')" "[0]: «0»"
press Tab "Virgule" "Tab to «Virgule»"
press space "$(standalone '0,')" "[,]: «0,» with its comma"
press shift+Tab "Zéro" "Shift+Tab to «Zéro»"
press space "$(standalone '0,0')" "[0]: «0,0»"
press_times Tab 2
# The box is read as it opens: the alert, its message, then its focused OK
# button, whose description (the message) follows.
press space "^OK bouton" "[=]: the error box opens with its OK button spoken"
BOX=$MARK
said_twice() { [[ $(utterances_since "$BOX" | grep -c "Division par zéro") -ge 2 ]]; }
wait_until "the message after the button" said_twice
check $? "the error box: the OK button's description, the message, is spoken after it"
said_since "$BOX" "^alerte"
check $? "the error box is spoken as an alert"
said_since "$BOX" "^Division par zéro en virgule flottante"
check $? "the error box: its message is spoken as it opens"
# What "where am I" says on the focused OK button, its description, is the
# message: Orca read it above, after the button.
press Return "Égal" "Return closes the box: back on «Égal»"

# The window's menu, asked for from the keyboard or the mouse, spoken as it
# opens; when it closes, the focus is told back on the key.
press shift+F10 "propos" "Shift+F10: the menu is spoken with its item"
press Escape "Égal" "Escape closes the menu"
press Menu "propos" "the menu key: the menu is spoken with its item"
press Escape "Égal" "Escape closes the menu"
WINDOW=$(xdotool search --name '^Calculatrice V2\.2$' | head -n1)
# A right click on the window's background, left of the keys, opens the
# menu with no item lit, as the platform's menus do; Down lights the item,
# which is spoken.
xdotool mousemove --window "$WINDOW" 6 200 click 3
menu_shown() { (($(xdotool search --onlyvisible --pid "$PROGRAM_PID" 2>/dev/null | wc -l) > 1)); }
wait_until "the menu" menu_shown || give_up "no menu on a right click"
press Down "propos" "a right click, then Down: the menu's item is spoken"
press Escape "Égal" "Escape closes the menu"

kill "$PROGRAM_PID" 2>/dev/null
wait "$PROGRAM_PID" 2>/dev/null
# Qt's AT-SPI bridge gives Orca 100 ms to answer each key it forwards (a
# constant of Qt's); when Orca is slower the bridge says so on stderr and
# delivers the key itself. Counted here, not judged: see the README.
echo "info: $(grep -c keyEventError "$PROGRAM_STDERR") keys forwarded to Orca went unanswered within Qt's 100 ms"

echo "orca: $PASSES passed, $FAILURES failed"
[[ $FAILURES == 0 ]]
