# What the matrix's suites share; sourced, from the project's root, by the
# suites and by the scripts they run inside a root of their own.

# Where lib.sh is: the project's scripts/ folder, wherever it is sourced from.
LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Everything the matrix keeps between runs (docs/testing.md, "The caches").
CI_CACHE=${CALC_CI_CACHE:-/var/cache/calculatrice-ci}
# The host's own test build (preset test, BUILD_DIR), made by ./build.sh
# test before the suites: the programs other platforms are held to.
HOST_BUILD=${BUILD_DIR:-${LIB_DIR%/scripts}/build}
# The PATH of a command run in a root of ours, whose environment starts empty.
ROOT_PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin

# project_version: the version CMakeLists.txt's project() gives (2.2).
project_version() {
  sed -n 's/^project(Calculatrice VERSION \([0-9.]*\).*/\1/p' "$LIB_DIR/../CMakeLists.txt"
}

# copy_sources DEST: the sources as committed or changed in this tree,
# without its builds, its outputs and git's own folder, copied into DEST.
copy_sources() {
  mkdir -p "$1"
  tar -C "$LIB_DIR/.." --exclude=./.git --exclude=./build --exclude='./build-*' --exclude=./dist \
    --exclude=./fuzz/corpus-work -cf - . | tar -C "$1" -xf -
}

# lintian_strict FILE...: lintian as the matrix runs it: every tag shown,
# pedantic ones included; any error or warning fails.
lintian_strict() { lintian --fail-on error,warning --display-info --pedantic "$@"; }

# as_root COMMAND...: COMMAND as root, through sudo when this is not root.
as_root() {
  if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi
}
# apt_get ARG...: apt-get as root, answering nothing, waiting for dpkg's
# lock when another program holds it (unattended upgrades, another apt):
# through with-dpkg-lock.py, whose wait no apt started meanwhile overtakes,
# or, before python3 is installed, apt's own wait.
apt_get() {
  if command -v python3 >/dev/null; then
    as_root env DEBIAN_FRONTEND=noninteractive python3 "$LIB_DIR/with-dpkg-lock.py" apt-get -y -qq "$@"
  else
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 -y -qq "$@"
  fi
}

# list_packages LIST...: the packages the lists name, one a line (a list
# holds one a line; blank lines and lines starting with # are passed over).
list_packages() {
  local list pkg
  for list in "$@"; do
    while read -r pkg; do
      [[ -z $pkg || $pkg == \#* ]] || echo "$pkg"
    done <"$list"
  done
}
# missing_packages LIST...: those of the lists not installed, one a line; a
# name with :ARCH asks for that architecture's package.
missing_packages() {
  local wanted=() pkg status name arch native
  mapfile -t wanted < <(list_packages "$@")
  ((${#wanted[@]})) || return 0
  native=$(dpkg --print-architecture)
  # One look at dpkg's database for them all.
  local -A installed=()
  while read -r status name arch; do
    [[ $status == installed ]] && installed[$name:$arch]=1
  done < <(dpkg-query -W -f='${db:Status-Status} ${Package} ${Architecture}\n' "${wanted[@]}" 2>/dev/null)
  for pkg in "${wanted[@]}"; do
    if [[ $pkg == *:* ]]; then
      [[ -n ${installed[$pkg]:-}${installed[${pkg%%:*}:all]:-} ]] || echo "$pkg"
    else
      [[ -n ${installed[$pkg:$native]:-}${installed[$pkg:all]:-} ]] || echo "$pkg"
    fi
  done
}
# install_missing [APT_OPTION...] LIST...: installs what the lists name and
# is not installed yet (apt's index made afresh if it does not know them).
install_missing() {
  local options=() missing=()
  while [[ ${1:-} == -* ]]; do options+=("$1"); shift; done
  mapfile -t missing < <(missing_packages "$@")
  ((${#missing[@]})) || return 0
  echo "Installing: ${missing[*]}"
  apt_get "${options[@]}" install "${missing[@]}" ||
    { apt_get update && apt_get "${options[@]}" install "${missing[@]}"; }
}

# The matrix's suites: scripts/suites.txt says, for each, what it needs.
SUITES_TABLE=$LIB_DIR/suites.txt
# A suite that cannot run here, or has no meaning here, ends with this
# status, after saying why; build.sh prints it as skipped, never as passed.
SKIPPED=77

# suite_rows: the table's rows (suite host root foreign deb13 ci), in order.
suite_rows() { awk '!/^[[:space:]]*(#|$)/ {print $1, $2, $3, $4, $5, $6}' "$SUITES_TABLE"; }
# suite_field SUITE COLUMN: one field of SUITE's row (COLUMN: host, root,
# foreign, deb13, ci); empty for a suite not in the table.
suite_field() {
  local -A column=([host]=2 [root]=3 [foreign]=4 [deb13]=5 [ci]=6)
  suite_rows | awk -v s="$1" -v c="${column[$2]}" '$1 == s {print $c}'
}

# host_lacks NEED: nothing when this machine gives NEED (a word of the
# table's host column); otherwise the reason it does not, "n/a: ..." where
# the suite has no meaning here rather than cannot run.
host_lacks() {
  local arch
  case $1 in
    -) ;;
    root) [[ $(id -u) -eq 0 ]] || echo "needs root (to mount and enter a system of its own)" ;;
    amd64)
      arch=$(dpkg --print-architecture 2>/dev/null) || arch=$(uname -m)
      [[ $arch == amd64 ]] || echo "set up for Debian x86-64 (amd64) hosts; this one is $arch" ;;
    git) git -C "$LIB_DIR/.." rev-parse --git-dir >/dev/null 2>&1 || echo "the tree is not a git tree" ;;
    debian12)
      if (. /etc/os-release && [[ ${ID:-} == debian && ${VERSION_ID:-} == 13 ]]); then
        echo "n/a: this machine runs Debian 13: its own run is the Debian 13 run"
      fi ;;
    *) echo "unknown need «$1» in $SUITES_TABLE" ;;
  esac
}
# suite_skip_reason SUITE: nothing when SUITE can run here; otherwise why
# not (the first need missing), or that CALC_FORCE_SKIP names it.
suite_skip_reason() {
  local need reason
  if [[ " ${CALC_FORCE_SKIP:-} " == *" $1 "* ]]; then
    echo "CALC_FORCE_SKIP names it"
    return
  fi
  for need in $(suite_field "$1" host | tr , ' '); do
    reason=$(host_lacks "$need")
    [[ -z $reason ]] || { echo "$reason"; return; }
  done
}
# skip_suite NAME REASON...: ends the suite NAME as skipped, for REASON;
# the reason also goes to the file CALC_SKIP_REPORT names, for build.sh's
# table.
skip_suite() {
  local name=$1
  shift
  echo "$name: SKIPPED: $*" >&2
  [[ -z ${CALC_SKIP_REPORT:-} ]] || { echo "$*" >"$CALC_SKIP_REPORT"; } 2>/dev/null || true
  exit $SKIPPED
}
# suite_needs SUITE: at a suite's start: SUITE ends here, as skipped, where
# this machine lacks what the table says it needs.
suite_needs() {
  local reason
  reason=$(suite_skip_reason "$1")
  [[ -z $reason ]] || skip_suite "$1" "$reason"
}

# The time a suite's parts take: start_phases, then phase NAME at the end of
# each part, then print_phases NAME for the line of them all.
start_phases() {
  timings=()
  phase_start=$SECONDS
}
phase() {
  timings+=("$1 $((SECONDS - phase_start)) s")
  phase_start=$SECONDS
}
print_phases() { echo "$1: ${timings[*]/%/;}"; }

# suite_start SUITE: how a suite begins, once in the project's root with
# this file sourced: ROOT set to that root, the suite ended as skipped where
# this machine lacks what scripts/suites.txt says it needs, its phases timed
# from here, and its status (status) 0 until a check fails.
suite_start() {
  SUITE=$1
  ROOT=${LIB_DIR%/scripts}
  suite_needs "$SUITE"
  start_phases
  status=0
}
# failed REASON...: a check of the suite failed; the suite goes on with the
# next one and fails at its end.
failed() { echo "$SUITE: FAILED: $*" >&2; status=1; }
# suite_end SUMMARY...: the suite's last line: its phases, then SUMMARY
# where every check passed; ends the suite with its status.
suite_end() {
  print_phases "$SUITE"
  if ((status == 0)); then echo "$SUITE: passed: $*"; else echo "$SUITE: FAILED"; fi
  exit "$status"
}

# mount_build_folders ROOT: what a build inside the system at ROOT needs, in
# a mount namespace of the caller's: /proc, the host's /dev, an empty /tmp.
mount_build_folders() {
  mount -t proc proc "$1/proc"
  mount --rbind /dev "$1/dev"
  mount -t tmpfs -o mode=1777 tmpfs "$1/tmp"
}

# mount_system_folders ROOT: those, and what a whole system run there
# expects besides: the host's /sys, a /dev/shm and an empty /run of its own.
mount_system_folders() {
  mount_build_folders "$1"
  mount --rbind /sys "$1/sys"
  mount -t tmpfs -o mode=1777 tmpfs "$1/dev/shm"
  mount -t tmpfs -o mode=755 tmpfs "$1/run"
}

# What a build in the Debian 13 root against a Qt made there (for Windows,
# for a browser: scripts/platform-build.sh) needs around it.
#
# platform_title PLATFORM: the platform's name in messages (web: WebAssembly).
platform_title() {
  case $1 in
    web) echo WebAssembly ;;
    windows) echo Windows ;;
    *) echo "$1" ;;
  esac
}
# build_for_platform PLATFORM BUILD_PHASE: in a suite, Qt for PLATFORM made
# or reused, then the program built against it, each timed as a phase ("Qt
# for ...", then BUILD_PHASE); sets QT to Qt's prefix.
build_for_platform() {
  QT=$(bash "$LIB_DIR/qt-from-source.sh" "$1" | tail -n 1)
  phase "Qt for $(platform_title "$1")"
  env "CALC_${1^^}_QT=$QT" bash "$LIB_DIR/platform-build.sh" "$1" >/dev/null
  phase "$2"
}
#
# start_afresh_for_qt BUILD QT: a build folder configured against another
# Qt (made again since, with other options or from another version) starts
# afresh; the folder exists afterwards.
start_afresh_for_qt() {
  if [[ -f $1/CMakeCache.txt && $(cat "$1/qt-prefix" 2>/dev/null) != "$2" ]]; then
    rm -rf "$1"
  fi
  mkdir -p "$1"
}
# root_ccache_words: sets the array root_ccache to the VAR=VALUE words that
# send such a build through the matrix's compiler cache, which the root has
# at the same path; the sources are at /src there.
root_ccache_words() {
  root_ccache=(CCACHE_DIR="$CI_CACHE/ccache" CCACHE_BASEDIR=/src CCACHE_NOHASHDIR=true
    CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-6G}" CCACHE_DEPEND=true
    CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache)
}
