#!/usr/bin/env bash
# Makes (or reuses) a Debian 13 ("trixie") root with mmdebstrap, from this
# machine's own apt sources: the same archive serves both releases, so its
# address is read from apt, never written here. Roots live in a cache folder
# outside the clone and are reused while fresh (made less than
# CALC_DEBIAN13_MAX_AGE_DAYS ago, 7 by default).
#
#   scripts/debian13-root.sh          the CI root: Debian's apt variant with
#                                     the packages of the lists below (those
#                                     of the host's build and tests, and the
#                                     compiler for Windows); made again
#                                     whenever the lists change
#   scripts/debian13-root.sh buildd   a build daemon's root: the buildd variant
#                                     (Essential and build-essential) plus
#                                     exactly the Build-Depends of
#                                     debian/control; made again whenever
#                                     those change
#
# Prints the root's path on its last line.
#
#   CALC_CI_CACHE   cache folder (default /var/cache/calculatrice-ci)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
. scripts/lib.sh
KIND=${1:-ci}
CACHE=$CI_CACHE
MAX_AGE_DAYS=${CALC_DEBIAN13_MAX_AGE_DAYS:-7}
SUITE=trixie

case $KIND in
  ci)
    CHROOT=$CACHE/debian13
    # What the root holds beyond the variant: the lists' packages.
    lists=(scripts/packages-run.txt scripts/packages.txt scripts/packages-windows.txt scripts/packages-web.txt)
    mapfile -t packages < <(list_packages "${lists[@]}")
    include=$(IFS=,; echo "${packages[*]}")
    options=(--variant=apt --include="$include")
    # The root answers to one set of packages.
    key=$(printf '%s\n' "${packages[@]}" | LC_ALL=C sort | sha256sum | cut -d' ' -f1)
    what="${#packages[@]} packages and what they need"
    ;;
  buildd)
    CHROOT=$CACHE/debian13-buildd
    # apt-get build-dep reads the Build-Depends from a copy of debian/control.
    # The tools the reproducibility check adds to a throwaway layer over the
    # root (faketime) are downloaded beside, in /var/cache/calculatrice-tools,
    # not installed.
    options=(--variant=buildd
      --customize-hook="mkdir -p \"\$1/tmp/calculatrice/debian\" && cp '$ROOT/debian/control' \"\$1/tmp/calculatrice/debian/\""
      --customize-hook='chroot "$1" apt-get -o APT::Sandbox::User=root -y -q build-dep /tmp/calculatrice >/dev/null'
      --customize-hook='rm -rf "$1/tmp/calculatrice"'
      --customize-hook='mkdir -p "$1/var/cache/calculatrice-tools" && chroot "$1" sh -c "cd /var/cache/calculatrice-tools && apt-get -o APT::Sandbox::User=root -q download faketime libfaketime >/dev/null"')
    # The root answers to one set of Build-Depends.
    key=$(awk '/^$/ {exit} /^Build-Depends/ {keep = 1; print; next} /^[^ \t]/ {keep = 0} keep' \
            "$ROOT/debian/control")
    key=$(sha256sum <<<"$key" | cut -d' ' -f1)
    what="the buildd variant and the Build-Depends of debian/control"
    ;;
  *)
    echo "usage: $0 [ci|buildd]" >&2
    exit 2
    ;;
esac
STAMP=$CHROOT/.calculatrice-root-made

if [[ -f $STAMP ]] && [[ -z $(find "$STAMP" -mtime "+$MAX_AGE_DAYS" -print) ]] &&
   [[ $(cat "$STAMP") == "$key" ]]; then
  echo "debian13-root: reusing $CHROOT (made $(date -r "$STAMP" '+%F %R'))" >&2
  echo "$CHROOT"
  exit 0
fi

command -v mmdebstrap >/dev/null || { apt_get install mmdebstrap >/dev/null || { apt_get update && apt_get install mmdebstrap >/dev/null; }; }

# The Debian archive this machine's apt uses: the repository of its main suite
# and, when it has one, of its security suite.
targets=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Created-By: Packages' | sort -u)
main_uri=$(awk '$2 !~ /-/ {print $1; exit}' <<<"$targets")
security_uri=$(awk '$2 ~ /-security$/ {print $1; exit}' <<<"$targets")
[[ -n $main_uri ]] || { echo "debian13-root: no Debian archive found in apt's sources" >&2; exit 1; }
sources=("deb $main_uri $SUITE main" "deb $main_uri $SUITE-updates main")
[[ -n $security_uri ]] && sources+=("deb $security_uri $SUITE-security main")

echo "debian13-root: making $CHROOT with mmdebstrap ($what)" >&2
as_root rm -rf "$CHROOT.new"
as_root mkdir -p "$CACHE"
# dpkg without its syncs while the root is made: a root that did not finish
# has no stamp and is made again, so nothing is lost by it.
as_root mmdebstrap --quiet "${options[@]}" --dpkgopt=force-unsafe-io --dpkgopt=path-exclude=/usr/share/doc/* \
  --dpkgopt=path-include=/usr/share/doc/*/copyright \
  "$SUITE" "$CHROOT.new" "${sources[@]}" >&2
echo "$key" | as_root tee "$CHROOT.new/.calculatrice-root-made" >/dev/null
as_root rm -rf "$CHROOT"
as_root mv "$CHROOT.new" "$CHROOT"
echo "$CHROOT"
