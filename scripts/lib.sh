# What the matrix's suites share; sourced, from the project's root, by the
# suites and by the scripts they run inside a root of their own.

# amd64_host_only NAME WHAT: a suite whose WHAT (a phrase such as "the cross
# builds are") is set up for Debian x86-64 ends here, as skipped, elsewhere.
amd64_host_only() {
  if [[ $(dpkg --print-architecture 2>/dev/null) != amd64 ]]; then
    echo "$1: $2 set up for Debian x86-64 (amd64) hosts; skipped on $(uname -m)"
    exit 0
  fi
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
# for a browser) needs around it.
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
  local cache=${CALC_CI_CACHE:-/var/cache/calculatrice-ci}
  root_ccache=(CCACHE_DIR="$cache/ccache" CCACHE_BASEDIR=/src CCACHE_NOHASHDIR=true
    CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-6G}" CCACHE_DEPEND=true
    CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache)
}
