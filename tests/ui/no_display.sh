#!/usr/bin/env bash
# The program where no window can be opened: no display at all, a display
# that does not answer, a platform that does not exist. Each time a message on
# standard error and exit code 1, never a signal (Qt alone aborts: 134). The
# message is all the user reads: Qt's own lines come only when asked for.
#   sans_affichage.sh PROGRAM [LAUNCHER]
# LAUNCHER, in a cross build, is the emulator that runs the program.
set -uo pipefail
# Each start is bounded (seconds; four times longer under an emulator).
LIMITE_PAR_ESSAI=60
PROGRAMME=$1
read -r -a LANCEUR <<<"${2:-}"
((${#LANCEUR[@]})) && LIMITE_PAR_ESSAI=240
TRAVAIL=$(mktemp -d)
trap 'rm -rf "$TRAVAIL"' EXIT
mkdir -p "$TRAVAIL/run" && chmod 700 "$TRAVAIL/run"
echecs=0

essai() {
    local quoi=$1
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$TRAVAIL" XDG_RUNTIME_DIR="$TRAVAIL/run" \
        "$@" timeout -s KILL "$LIMITE_PAR_ESSAI" "${LANCEUR[@]}" "$PROGRAMME" >"$TRAVAIL/sortie" 2>"$TRAVAIL/erreurs" </dev/null
    local code=$?
    if [[ $code != 1 ]]; then
        echo "FAILED: $quoi: exit code $code, not 1" >&2
        cat "$TRAVAIL/erreurs" >&2
        echecs=$((echecs + 1))
    elif ! grep -q "aucun affichage graphique n'est disponible" "$TRAVAIL/erreurs"; then
        echo "FAILED: $quoi: no message on standard error" >&2
        cat "$TRAVAIL/erreurs" >&2
        echecs=$((echecs + 1))
    elif [[ ${DIAGNOSTICS:-non} == non && $(wc -l <"$TRAVAIL/erreurs") != 1 ]]; then
        echo "FAILED: $quoi: lines besides our message on standard error:" >&2
        cat "$TRAVAIL/erreurs" >&2
        echecs=$((echecs + 1))
    elif [[ ${DIAGNOSTICS:-non} == oui ]] && ! grep -qv "aucun affichage graphique" "$TRAVAIL/erreurs"; then
        echo "FAILED: $quoi: Qt's diagnostic lines were asked for and not written" >&2
        cat "$TRAVAIL/erreurs" >&2
        echecs=$((echecs + 1))
    else
        echo "ok: $quoi"
    fi
}

essai "no display variable"
essai "a display nobody serves" DISPLAY=:97
essai "xcb asked for, no display" QT_QPA_PLATFORM=xcb
essai "an unknown platform" QT_QPA_PLATFORM=nulle-part
essai "a Wayland display nobody serves" WAYLAND_DISPLAY=personne
essai "X and Wayland displays nobody serves" DISPLAY=:97 WAYLAND_DISPLAY=personne
# Qt's own account of the failure, for whoever debugs it.
DIAGNOSTICS=oui essai "Qt's plugin diagnostics asked for" DISPLAY=:97 QT_DEBUG_PLUGINS=1
DIAGNOSTICS=oui essai "Qt's logging rules set" QT_QPA_PLATFORM=nulle-part QT_LOGGING_RULES=qt.qpa.*=true
exit $((echecs > 0))
