#!/usr/bin/env bash
# The accessibility test through AT-SPI itself: an X server and a D-Bus
# session of its own (the accessibility bus and its registry start from
# at-spi2-core inside it), then atspi_client.py drives the real program.
#   run_atspi.sh PROGRAM [LAUNCHER]
set -uo pipefail
PROGRAMME=$1
# In a cross build, the emulator that runs the program.
LANCEUR=${2:-}
ICI=$(cd "$(dirname "$0")" && pwd)

echec() { echo "atspi: FAILED: $*" >&2; exit 1; }
# Every wait is for something to happen, within a limit a loaded machine
# keeps to (seconds; four times longer under an emulator). The client uses
# the same limits.
LIMITE=$((${#LANCEUR} ? 240 : 60))
. "$ICI/../session_support.sh"
outil Xvfb xvfb
outil xdotool xdotool
outil dbus-run-session dbus
outils_atspi
[[ -x $PROGRAMME ]] || echec "no program at $PROGRAMME"

preparer_session "$PROGRAMME"

essai() {
    demarrer_xvfb
    export DISPLAY=$ECRAN
    attendre xdotool getdisplaygeometry >/dev/null 2>&1 || echec "Xvfb on $DISPLAY does not answer"
    local code
    env -u QT_QPA_PLATFORM -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS \
        HOME="$TRAVAIL/home" XDG_RUNTIME_DIR="$TRAVAIL/run" LC_ALL=fr_FR.UTF-8 \
        timeout -s KILL "$((LIMITE * 14))" dbus-run-session -- \
        /usr/bin/python3 "$ICI/atspi_client.py" "$TRAVAIL/calculatrice" calculatrice "$LANCEUR"
    code=$?
    if [[ $code != 0 ]]; then
        echo "== X server log" >&2
        cat "$TRAVAIL/xvfb.log" >&2
    fi
    arreter_xvfb
    return "$code"
}

essai
