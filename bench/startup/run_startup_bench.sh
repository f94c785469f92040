#!/usr/bin/env bash
# Runs the start-up and error box benchmarks on an X server of their own
# (Xvfb), so the figures do not depend on a desktop's window manager.
#   run_startup_bench.sh BENCH_STARTUP CALCULATRICE BARE_WINDOW BENCH_ERRORBOX [ROUNDS]
set -euo pipefail
BENCH=$1 CALC=$2 NU=$3 BOITE=$4 TOURS=${5:-15}
command -v Xvfb >/dev/null || { echo "Xvfb is missing (Debian package xvfb)" >&2; exit 1; }
TRAVAIL=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$TRAVAIL/ecran" 2>/dev/null &
XVFB=$!
trap 'kill $XVFB 2>/dev/null; rm -rf "$TRAVAIL"' EXIT
for _ in $(seq 100); do [[ -s $TRAVAIL/ecran ]] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$TRAVAIL/ecran")
export HOME=$TRAVAIL LC_ALL=fr_FR.UTF-8 XDG_RUNTIME_DIR=$TRAVAIL
unset QT_QPA_PLATFORM
"$BENCH" "$CALC" "$NU" "$TOURS"
echo
"$BOITE" 9
