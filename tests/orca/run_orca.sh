#!/usr/bin/env bash
# The calculator with a real screen reader: Debian's Orca, speaking through
# speech-dispatcher's dummy output, in an X server, a D-Bus session and a home
# of their own, with a window manager. orca_scenario.sh, run inside that
# session, drives the program with keys and reads what Orca sends to speech
# from Orca's debug log.
#   run_orca.sh PROGRAM ARTEFACTS [LAUNCHER]
# ARTEFACTS: a folder that keeps Orca's debug log and the program's stderr.
set -uo pipefail
PROGRAMME=$1
ARTEFACTS=$2
# In a cross build, the emulator that runs the program.
LANCEUR=${3:-}
ICI=$(cd "$(dirname "$0")" && pwd)
# What ctest counts as skipped (SKIP_RETURN_CODE).
SAUTE=77

echec() { echo "orca: FAILED: $*" >&2; exit 1; }
# Seconds each wait of this script may take.
LIMITE=60
. "$ICI/../session_support.sh"

if [[ -n $LANCEUR ]]; then
    # Orca reads the program through AT-SPI and its key forwarding; under an
    # emulator both are too slow for it, and the check says nothing about
    # the target.
    echo "orca: SKIPPED: the program runs under an emulator ($LANCEUR); the screen-reader check runs on native builds only"
    exit $SAUTE
fi

outil Xvfb xvfb
outil xdotool xdotool
outil xprop x11-utils
outil dbus-run-session dbus
outil dbus-send dbus
outil gsettings libglib2.0-bin
outil orca orca
outil speech-dispatcher speech-dispatcher
outil metacity metacity
outil script bsdutils
[[ -x /usr/libexec/at-spi-bus-launcher ]] || echec "at-spi-bus-launcher is missing (Debian package at-spi2-core)"
[[ -x /usr/lib/speech-dispatcher-modules/sd_dummy ]] ||
    echec "speech-dispatcher's dummy output module is missing (Debian package speech-dispatcher)"
[[ -x $PROGRAMME ]] || echec "no program at $PROGRAMME"

mkdir -p "$ARTEFACTS" || echec "cannot create $ARTEFACTS"
rm -f "$ARTEFACTS"/orca-debug.log "$ARTEFACTS"/calculatrice.stderr "$ARTEFACTS"/speechd.log

preparer_session "$PROGRAMME"
mkdir -p "$TRAVAIL/locales"
# speech-dispatcher refuses a locale the C library lacks; Orca and the program
# speak French. Made here when the machine has not generated it.
LOCALES=
if ! locale -a 2>/dev/null | grep -qix 'fr_FR\.utf-\?8'; then
    outil localedef libc-bin
    localedef -i fr_FR -f UTF-8 "$TRAVAIL/locales/fr_FR.UTF-8" >"$TRAVAIL/localedef.log" 2>&1 ||
        [[ -e $TRAVAIL/locales/fr_FR.UTF-8/LC_CTYPE ]] ||
        echec "cannot make the fr_FR.UTF-8 locale (Debian package locales): $(cat "$TRAVAIL/localedef.log")"
    LOCALES=$TRAVAIL/locales
fi

demarrer_xvfb
AFFICHAGE=$ECRAN

# Only what the session needs crosses into it: a clean environment, French.
env -i PATH="$PATH" DISPLAY="$AFFICHAGE" HOME="$TRAVAIL/home" XDG_RUNTIME_DIR="$TRAVAIL/run" \
    LANG=fr_FR.UTF-8 LANGUAGE=fr LC_ALL=fr_FR.UTF-8 ${LOCALES:+LOCPATH="$LOCALES"} ${CI:+CI="$CI"} ${ORCA_ATTENTE:+ORCA_ATTENTE="$ORCA_ATTENTE"} \
    timeout -s KILL 560 dbus-run-session -- \
    bash "$ICI/orca_scenario.sh" "$TRAVAIL/calculatrice" "$ARTEFACTS"
code=$?
if [[ $code != 0 ]]; then
    echo "== X server log" >&2
    cat "$TRAVAIL/xvfb.log" >&2
    echo "orca: Orca's debug log is kept in $ARTEFACTS/orca-debug.log" >&2
fi
exit "$code"
