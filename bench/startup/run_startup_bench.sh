#!/usr/bin/env bash
# Runs the start-up and error box benchmarks on an X server of their own
# (Xvfb), so the figures do not depend on a desktop's window manager.
#   run_startup_bench.sh BENCH_STARTUP CALCULATRICE BARE_WINDOW BENCH_ERRORBOX [ROUNDS]
set -euo pipefail
BENCH=$1 CALC=$2 BARE=$3 ERRORBOX=$4 ROUNDS=${5:-15}
command -v Xvfb >/dev/null || { echo "Xvfb is missing (Debian package xvfb)" >&2; exit 1; }
WORKDIR=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$WORKDIR/display" 2>/dev/null &
XVFB=$!
trap 'kill $XVFB 2>/dev/null; rm -rf "$WORKDIR"' EXIT
for _ in $(seq 100); do [[ -s $WORKDIR/display ]] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$WORKDIR/display")
export HOME=$WORKDIR LC_ALL=fr_FR.UTF-8 XDG_RUNTIME_DIR=$WORKDIR
unset QT_QPA_PLATFORM
"$BENCH" "$CALC" "$BARE" "$ROUNDS"
echo
"$ERRORBOX" 9
