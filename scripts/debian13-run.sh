#!/usr/bin/env bash
# Runs a command in the Debian 13 CI root (scripts/debian13-root.sh), with the
# folder SRC mounted as /src and the working folder. The root's mounts live in
# a mount namespace of their own, so that they go away with the command, and
# a process namespace, so that nothing started inside outlives it. The
# caches that builds in the root keep (CALC_CI_CACHE/ccache, Qt for Windows
# and for WebAssembly) are mounted at the same paths inside. On a machine that is
# Debian 13 already, the command runs here, in SRC.
#
#   scripts/debian13-run.sh SRC [VAR=VALUE...] COMMAND [ARG...]
#
# The command gets a clean environment: PATH, HOME, LANG=C.UTF-8, CI and
# CALC_CI_CACHE, plus the VAR=VALUE words given.
set -euo pipefail
cd "$(dirname "$0")/.."
SRC=$(realpath "${1:?usage: $0 SRC [VAR=VALUE...] COMMAND [ARG...]}")
shift
. scripts/lib.sh
CACHE=$CI_CACHE
# What the root's own system needs, and what the command is told from
# here: a command run on a Debian 13 machine itself keeps this machine's
# PATH, HOME and LANG and is told the rest.
SYSTEM_ENVIRONMENT=(PATH="$ROOT_PATH" HOME=/root LANG=C.UTF-8)
PASSED_ENVIRONMENT=(CI="${CI:-}" CALC_CI_CACHE="$CACHE" DEBIAN_FRONTEND=noninteractive)
# The folders of the cache that builds in the root keep, mounted at the
# same paths inside: the compiler cache, Qt for Windows, Qt for WebAssembly.
KEPT_CACHES=(ccache windows web)

. /etc/os-release
if [[ ${ID:-} == debian && ${VERSION_ID:-} == 13 ]]; then
  cd "$SRC"
  exec env "${PASSED_ENVIRONMENT[@]}" "$@"
fi
if [[ -n $(host_lacks root) ]]; then
  echo "debian13-run: making and entering the Debian 13 root $(host_lacks root)" >&2
  exit $SKIPPED
fi
CHROOT=$(bash scripts/debian13-root.sh | tail -n 1)
for kept in "${KEPT_CACHES[@]}"; do mkdir -p "$CACHE/$kept"; done

# The script inside is an argument, not the standard input, which stays the
# command's: a command in the root reads what the caller gives it.
read -r -d '' INSIDE <<'INSIDE' || true
CHROOT=$1 SRC=$2 CACHE=$3 KEPT_CACHES=$4
shift 4
environment=()
while [[ $1 != -- ]]; do environment+=("$1"); shift; done
shift
. scripts/lib.sh
mount_system_folders "$CHROOT"
mkdir -p "$CHROOT/src"
mount --bind "$SRC" "$CHROOT/src"
for kept in $KEPT_CACHES; do
  mkdir -p "$CHROOT$CACHE/$kept"
  mount --bind "$CACHE/$kept" "$CHROOT$CACHE/$kept"
done
# apt inside (build.sh installs what the lists gained since the root was made).
cp -L /etc/resolv.conf "$CHROOT/etc/resolv.conf" 2>/dev/null || true
exec chroot "$CHROOT" /usr/bin/env -i "${environment[@]}" bash -c 'cd /src && exec env "$@"' - "$@"
INSIDE
exec unshare --mount --pid --fork --propagation private bash -euo pipefail -c "$INSIDE" - "$CHROOT" "$SRC" "$CACHE" \
  "${KEPT_CACHES[*]}" "${SYSTEM_ENVIRONMENT[@]}" "${PASSED_ENVIRONMENT[@]}" -- "$@"
