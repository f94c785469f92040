#!/usr/bin/env bash
# The program where no window can be opened: no display at all, a display
# that does not answer, a platform that does not exist. Each time a message on
# standard error and exit code 1, never a signal (Qt alone aborts: 134). The
# message is all the user reads: Qt's own lines come only when asked for.
#   no_display.sh PROGRAM [LAUNCHER]
# LAUNCHER, in a cross build, is the emulator that runs the program.
set -uo pipefail
# Each start is bounded (seconds; four times longer under an emulator).
LIMIT_PER_RUN=60
PROGRAM=$1
read -r -a LAUNCHER <<<"${2:-}"
((${#LAUNCHER[@]})) && LIMIT_PER_RUN=240
WORKDIR=$(mktemp -d)
trap 'rm -rf "$WORKDIR"' EXIT
mkdir -p "$WORKDIR/run" && chmod 700 "$WORKDIR/run"
failures=0

try_start() {
    local what=$1
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$WORKDIR" XDG_RUNTIME_DIR="$WORKDIR/run" \
        "$@" timeout -s KILL "$LIMIT_PER_RUN" "${LAUNCHER[@]}" "$PROGRAM" >"$WORKDIR/stdout" 2>"$WORKDIR/stderr" </dev/null
    local code=$?
    if [[ $code != 1 ]]; then
        echo "FAILED: $what: exit code $code, not 1" >&2
        cat "$WORKDIR/stderr" >&2
        failures=$((failures + 1))
    elif ! grep -q "aucun affichage graphique n'est disponible" "$WORKDIR/stderr"; then
        echo "FAILED: $what: no message on standard error" >&2
        cat "$WORKDIR/stderr" >&2
        failures=$((failures + 1))
    elif [[ ${DIAGNOSTICS:-no} == no && $(wc -l <"$WORKDIR/stderr") != 1 ]]; then
        echo "FAILED: $what: lines besides our message on standard error:" >&2
        cat "$WORKDIR/stderr" >&2
        failures=$((failures + 1))
    elif [[ ${DIAGNOSTICS:-no} == yes ]] && ! grep -qv "aucun affichage graphique" "$WORKDIR/stderr"; then
        echo "FAILED: $what: Qt's diagnostic lines were asked for and not written" >&2
        cat "$WORKDIR/stderr" >&2
        failures=$((failures + 1))
    else
        echo "ok: $what"
    fi
}

try_start "no display variable"
try_start "a display nobody serves" DISPLAY=:97
try_start "xcb asked for, no display" QT_QPA_PLATFORM=xcb
try_start "an unknown platform" QT_QPA_PLATFORM=nowhere
try_start "a Wayland display nobody serves" WAYLAND_DISPLAY=nobody
try_start "X and Wayland displays nobody serves" DISPLAY=:97 WAYLAND_DISPLAY=nobody
# Qt's own account of the failure, for whoever debugs it.
DIAGNOSTICS=yes try_start "Qt's plugin diagnostics asked for" DISPLAY=:97 QT_DEBUG_PLUGINS=1
DIAGNOSTICS=yes try_start "Qt's logging rules set" QT_QPA_PLATFORM=nowhere QT_LOGGING_RULES=qt.qpa.*=true
exit $((failures > 0))
