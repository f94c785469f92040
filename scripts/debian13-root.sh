#!/usr/bin/env bash
# Makes (or reuses) a Debian 13 ("trixie") root for the Debian 13 CI suite,
# with mmdebstrap, from this machine's own apt sources: the same archive
# serves both releases, so its address is read from apt, never written here.
# The root lives in a cache folder outside the clone and is reused while it
# is fresh (made less than CALC_DEBIAN13_MAX_AGE_DAYS ago, 7 by default);
# packages added to the lists since are installed into it by build.sh itself.
#
#   scripts/debian13-root.sh      prints the root's path on its last line
#
#   CALC_CI_CACHE   cache folder (default /var/cache/calculatrice-ci)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
CACHE=${CALC_CI_CACHE:-/var/cache/calculatrice-ci}
CHROOT=$CACHE/debian13
STAMP=$CHROOT/.calculatrice-root-made
MAX_AGE_DAYS=${CALC_DEBIAN13_MAX_AGE_DAYS:-7}
SUITE=trixie

if [[ -f $STAMP ]] && [[ -z $(find "$STAMP" -mtime "+$MAX_AGE_DAYS" -print) ]]; then
  echo "debian13-root: reusing $CHROOT (made $(date -r "$STAMP" '+%F %R'))" >&2
  echo "$CHROOT"
  exit 0
fi

sudo=""
[[ $(id -u) -ne 0 ]] && sudo=sudo
export DEBIAN_FRONTEND=noninteractive
if ! command -v mmdebstrap >/dev/null; then
  $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq mmdebstrap >/dev/null ||
    { $sudo apt-get update -qq && $sudo apt-get install -y -qq mmdebstrap >/dev/null; }
fi

# The Debian archive this machine's apt uses: the repository of its main suite
# and, when it has one, of its security suite.
targets=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Created-By: Packages' | sort -u)
main_uri=$(awk '$2 !~ /-/ {print $1; exit}' <<<"$targets")
security_uri=$(awk '$2 ~ /-security$/ {print $1; exit}' <<<"$targets")
[[ -n $main_uri ]] || { echo "debian13-root: no Debian archive found in apt's sources" >&2; exit 1; }
sources=("deb $main_uri $SUITE main" "deb $main_uri $SUITE-updates main")
[[ -n $security_uri ]] && sources+=("deb $security_uri $SUITE-security main")

packages=()
for list in scripts/packages-run.txt scripts/packages.txt; do
  while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] || packages+=("$pkg")
  done <"$ROOT/$list"
done
include=$(IFS=,; echo "${packages[*]}")

echo "debian13-root: making $CHROOT with mmdebstrap (${#packages[@]} packages and what they need)" >&2
$sudo rm -rf "$CHROOT.new"
$sudo mkdir -p "$CACHE"
$sudo mmdebstrap --quiet --variant=apt --include="$include" --dpkgopt=path-exclude=/usr/share/doc/* \
  --dpkgopt=path-include=/usr/share/doc/*/copyright \
  "$SUITE" "$CHROOT.new" "${sources[@]}" >&2
$sudo rm -rf "$CHROOT"
$sudo mv "$CHROOT.new" "$CHROOT"
$sudo touch "$CHROOT/.calculatrice-root-made"
echo "$CHROOT"
