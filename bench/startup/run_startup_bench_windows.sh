#!/usr/bin/env bash
# The start-up benchmark under Wine: calculatrice.exe against the bare Qt
# window built with the same Qt for Windows, both started from the same
# portable folder (the same DLLs, plugins and fonts), on an X server of
# their own with a warm Wine server.
#
#   run_startup_bench_windows.sh FOLDER BARE_WINDOW.exe [ROUNDS]
#
# FOLDER: the unzipped package's Calculatrice folder. Uses WINEPREFIX if set,
# else a prefix of its own, made afresh in a temporary folder.
set -euo pipefail
FOLDER=$1 BARE=$2 ROUNDS=${3:-15}
for tool in Xvfb:xvfb wine:wine64; do
  command -v "${tool%%:*}" >/dev/null || { echo "${tool%%:*} is missing (Debian package ${tool#*:})" >&2; exit 1; }
done
/usr/bin/python3 -c 'import Xlib' 2>/dev/null || { echo "python3-xlib is missing" >&2; exit 1; }
WORKDIR=$(mktemp -d)
XVFB=
cleanup() {
  [[ -n $XVFB ]] && kill "$XVFB" 2>/dev/null
  [[ -n ${OWN_PREFIX:-} ]] && wineserver -k 2>/dev/null
  wait 2>/dev/null
  rm -rf "$WORKDIR"
}
trap cleanup EXIT
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
if [[ -z ${WINEPREFIX:-} ]]; then
  export WINEPREFIX=$WORKDIR/wine
  OWN_PREFIX=1
  env -u DISPLAY wineboot --init >/dev/null 2>&1
fi
# A Wine desktop started without this display would keep the windows off it.
wineserver -k 2>/dev/null || true
wineserver -w

cp -r "$FOLDER" "$WORKDIR/Calculatrice"
cp "$BARE" "$WORKDIR/Calculatrice/bare-window.exe"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$WORKDIR/display" 2>/dev/null &
XVFB=$!
for _ in $(seq 100); do [[ -s $WORKDIR/display ]] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$WORKDIR/display") LC_ALL=fr_FR.UTF-8
unset QT_QPA_PLATFORM WINEPATH
# One Wine server for the whole run, as for a user whose session has one.
wineserver -p
/usr/bin/python3 "$(dirname "$0")/startup_bench_wine.py" \
  "$WORKDIR/Calculatrice/calculatrice.exe" "$WORKDIR/Calculatrice/bare-window.exe" "$ROUNDS"
wineserver -k
