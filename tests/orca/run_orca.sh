#!/usr/bin/env bash
# The calculator with a real screen reader: Debian's Orca, speaking through
# speech-dispatcher's dummy output, in an X server, a D-Bus session and a home
# of their own, with a window manager. orca_scenario.sh, run inside that
# session, drives the program with keys and reads what Orca sends to speech
# from Orca's debug log.
#   run_orca.sh PROGRAM ARTEFACTS [LAUNCHER]
# ARTEFACTS: a folder that keeps Orca's debug log and the program's stderr.
set -uo pipefail
PROGRAM=$1
ARTEFACTS=$2
# In a cross build, the emulator that runs the program.
LAUNCHER=${3:-}
HERE=$(cd "$(dirname "$0")" && pwd)
# What ctest counts as skipped (SKIP_RETURN_CODE).
SKIP_CODE=77

fail() { echo "orca: FAILED: $*" >&2; exit 1; }
# Seconds each wait of this script may take.
TIME_LIMIT=60
. "$HERE/../session_support.sh"

if [[ -n $LAUNCHER ]]; then
    # Orca reads the program through AT-SPI and its key forwarding; under an
    # emulator both are too slow for it, and the check says nothing about
    # the target.
    echo "orca: SKIPPED: the program runs under an emulator ($LAUNCHER); the screen-reader check runs on native builds only"
    exit $SKIP_CODE
fi

require_tool Xvfb xvfb
require_tool xdotool xdotool
require_tool xprop x11-utils
require_tool dbus-run-session dbus
require_tool dbus-send dbus
require_tool gsettings libglib2.0-bin
require_tool orca orca
require_tool speech-dispatcher speech-dispatcher
require_tool metacity metacity
require_tool script bsdutils
[[ -x /usr/libexec/at-spi-bus-launcher ]] || fail "at-spi-bus-launcher is missing (Debian package at-spi2-core)"
[[ -x /usr/lib/speech-dispatcher-modules/sd_dummy ]] ||
    fail "speech-dispatcher's dummy output module is missing (Debian package speech-dispatcher)"
[[ -x $PROGRAM ]] || fail "no program at $PROGRAM"

mkdir -p "$ARTEFACTS" || fail "cannot create $ARTEFACTS"
rm -f "$ARTEFACTS"/orca-debug.log "$ARTEFACTS"/calculatrice.stderr "$ARTEFACTS"/speechd.log

prepare_session "$PROGRAM"
mkdir -p "$WORKDIR/locales"
# speech-dispatcher refuses a locale the C library lacks; Orca and the program
# speak French. Made here when the machine has not generated it.
LOCALES=
if ! locale -a 2>/dev/null | grep -qix 'fr_FR\.utf-\?8'; then
    require_tool localedef libc-bin
    localedef -i fr_FR -f UTF-8 "$WORKDIR/locales/fr_FR.UTF-8" >"$WORKDIR/localedef.log" 2>&1 ||
        [[ -e $WORKDIR/locales/fr_FR.UTF-8/LC_CTYPE ]] ||
        fail "cannot make the fr_FR.UTF-8 locale (Debian package locales): $(cat "$WORKDIR/localedef.log")"
    LOCALES=$WORKDIR/locales
fi

start_xvfb
X_DISPLAY=$XVFB_DISPLAY

# Orca refuses to start beside another Orca of the same user, and --replace
# kills every one it finds on the machine: the user's own screen reader, or
# the same check run from another tree. In a process namespace of its own it
# sees only this session's processes. Without one (no root and no user
# namespaces), the check runs only when no other Orca of this user runs.
ISOLATE=()
if unshare --pid --kill-child --mount-proc true 2>/dev/null; then
    ISOLATE=(unshare --pid --kill-child --mount-proc)
elif unshare --user --map-root-user --pid --kill-child --mount-proc true 2>/dev/null; then
    ISOLATE=(unshare --user --map-root-user --pid --kill-child --mount-proc)
elif require_tool pgrep procps && pgrep -u "$(id -u)" -x orca >/dev/null; then
    echo "orca: SKIPPED: another Orca runs for this user, and without a process namespace (unshare) this check would replace it"
    exit $SKIP_CODE
fi

# Only what the session needs crosses into it: a clean environment, French.
env -i PATH="$PATH" DISPLAY="$X_DISPLAY" HOME="$WORKDIR/home" XDG_RUNTIME_DIR="$WORKDIR/run" \
    LANG=fr_FR.UTF-8 LANGUAGE=fr LC_ALL=fr_FR.UTF-8 ${LOCALES:+LOCPATH="$LOCALES"} ${CI:+CI="$CI"} ${ORCA_WAIT_LIMIT:+ORCA_WAIT_LIMIT="$ORCA_WAIT_LIMIT"} \
    "${ISOLATE[@]}" timeout -s KILL 560 dbus-run-session -- \
    bash "$HERE/orca_scenario.sh" "$WORKDIR/calculatrice" "$ARTEFACTS"
code=$?
if [[ $code != 0 ]]; then
    echo "== X server log" >&2
    cat "$WORKDIR/xvfb.log" >&2
    echo "orca: Orca's debug log is kept in $ARTEFACTS/orca-debug.log" >&2
fi
exit "$code"
