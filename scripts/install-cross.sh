#!/usr/bin/env bash
# Installs what cross-building needs on a Debian x86-64 host: the packages
# of scripts/packages-cross-LIST.txt. LIST is an architecture (arm64) whose
# libraries install beside the host's (Debian multiarch): the architecture is
# added to dpkg first, and apt must not remove anything of the host to
# install them, so its simulation is checked first. LIST "static" is the
# cross compilers of the static Qt-free builds and qemu: host packages only,
# no architecture added.
#   scripts/install-cross.sh arm64
#   scripts/install-cross.sh static
set -euo pipefail
cd "$(dirname "$0")/.."
ARCH=${1:?usage: $0 ARCH|static}
LIST=scripts/packages-cross-$ARCH.txt
[[ -f $LIST ]] || { echo "install-cross: no package list $LIST" >&2; exit 2; }
. scripts/lib.sh
apt=(apt_get --no-install-recommends)
# Only a list naming packages of the architecture (pkg:ARCH) needs it in dpkg.
if grep -q ":$ARCH\$" "$LIST" && ! dpkg --print-foreign-architectures | grep -qx "$ARCH"; then
  echo "install-cross: adding the $ARCH architecture to dpkg"
  # Beside another apt's run, as apt itself would: under dpkg's lock.
  as_root python3 scripts/with-dpkg-lock.py dpkg --add-architecture "$ARCH"
  apt_get update
fi
mapfile -t missing < <(missing_packages "$LIST")
((${#missing[@]})) || exit 0
echo "install-cross: installing ${missing[*]}"
plan=$("${apt[@]}" -s install "${missing[@]}" 2>&1) ||
  { apt_get update && plan=$("${apt[@]}" -s install "${missing[@]}" 2>&1); } ||
  { echo "$plan" >&2; exit 1; }
if grep -q '^Remv' <<<"$plan"; then
  echo "install-cross: installing the $ARCH packages would remove these, refused:" >&2
  grep '^Remv' <<<"$plan" >&2
  exit 1
fi
"${apt[@]}" install "${missing[@]}" >/dev/null
