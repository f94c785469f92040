#!/usr/bin/env bash
# Times a command of this repository on a new Debian 12 system, as on a new
# machine: a system made afresh with mmdebstrap from this machine's own apt
# sources, holding what a new machine of this kind has (apt, git, g++, cmake,
# GoogleTest, Google Benchmark, the clang tools, gdb, valgrind) and nothing of
# ours: no packages, caches, foreign architectures or Wine. A fresh clone of
# this repository's committed HEAD is put in it, and the command runs there,
# with CI=true and no display, in mount and process namespaces of its own.
#
#   scripts/time-on-new-system.sh [DIR] [-- COMMAND...]
#
# DIR (default /var/tmp/calculatrice-new-system) is made again each time.
# COMMAND defaults to the matrix, bash .ci/run. Its output goes to
# DIR/run.log; the processor's use, every 10 seconds, to DIR/vmstat.log.
# Needs root. Nothing else should run on the machine meanwhile.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
DIR=/var/tmp/calculatrice-new-system
if [[ $# -gt 0 && $1 != -- ]]; then DIR=$1; shift; fi
[[ ${1:-} == -- ]] && shift
COMMAND=("$@")
((${#COMMAND[@]})) || COMMAND=(bash .ci/run)
. scripts/lib.sh
if [[ -n $(host_lacks root) ]]; then
  echo "time-on-new-system: making and entering the system $(host_lacks root)" >&2
  exit 1
fi
SYSTEM=$DIR/root

# The archive this machine's apt uses, read from apt, never written here.
targets=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Created-By: Packages' | sort -u)
main_uri=$(awk '$2 !~ /-/ {print $1; exit}' <<<"$targets")
security_uri=$(awk '$2 ~ /-security$/ {print $1; exit}' <<<"$targets")
sources=("deb $main_uri bookworm main" "deb $main_uri bookworm-updates main")
[[ -n $security_uri ]] && sources+=("deb $security_uri bookworm-security main")

rm -rf "$DIR"
mkdir -p "$DIR"
command -v mmdebstrap >/dev/null || apt-get install -y -qq mmdebstrap >/dev/null
echo "time-on-new-system: making a new Debian 12 system in $SYSTEM" >&2
mmdebstrap --quiet --variant=apt \
  --include=git,ca-certificates,locales,g++,cmake,make,libgtest-dev,libgmock-dev,googletest,libbenchmark-dev,clang-format,clang-tidy,cppcheck,clangd,bear,gdb,valgrind,heaptrack \
  bookworm "$SYSTEM" "${sources[@]}"
git clone -q "$ROOT" "$SYSTEM/root/calculatrice"
echo "time-on-new-system: $(git -C "$SYSTEM/root/calculatrice" log --oneline -1); running ${COMMAND[*]}" >&2

vmstat -n 10 >"$DIR/vmstat.log" &
vmstat_pid=$!
trap 'kill $vmstat_pid 2>/dev/null || true' EXIT
start=$SECONDS
status=0
# "/" inside must be a mount point of its own, as on a real machine, for the
# scripts that make it private (unshare --propagation private).
unshare --mount --pid --fork --propagation private bash -euo pipefail -s "$SYSTEM" "${COMMAND[@]}" \
  >"$DIR/run.log" 2>&1 <<'INSIDE' || status=$?
SYSTEM=$1
shift
mount --bind "$SYSTEM" "$SYSTEM"
. scripts/lib.sh
mount_system_folders "$SYSTEM"
cp -L /etc/resolv.conf "$SYSTEM/etc/resolv.conf" 2>/dev/null || true
exec chroot "$SYSTEM" /usr/bin/env -i PATH="$ROOT_PATH" \
  HOME=/root LANG=C.UTF-8 TERM=dumb CI=true bash -c 'cd /root/calculatrice && exec "$@"' - "$@" </dev/null
INSIDE
elapsed=$((SECONDS - start))
tail -n 20 "$DIR/run.log"
awk 'NR > 2 {n++; idle += $15; wait += $16} END {if (n) printf "time-on-new-system: processor idle %.0f %%, waiting for I/O %.1f %%\n", idle / n, wait / n}' "$DIR/vmstat.log"
echo "time-on-new-system: ${COMMAND[*]} ended with $status after $elapsed s (log: $DIR/run.log)"
exit $status
