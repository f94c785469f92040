#!/usr/bin/env bash
# ./build.sh run             installs what building and running need, builds
#                            the calculator alone, starts it
# ./build.sh test            the contributor's check: installs what is
#                            missing, builds, runs the whole native ctest suite
# ./build.sh test all        the whole matrix, as CI runs it: the check, then
#                            the suites of scripts/suites.txt (packages,
#                            Debian 13, other processors, clang, sanitizers,
#                            fuzzing, the browser, Windows)
# ./build.sh test all --list the suites, in order, with what each needs and
#                            whether this machine can run it
# ./build.sh package [ARCH]  builds the Debian package into dist/ (ARCH: this
#                            machine's by default, or arm64 or armhf to
#                            cross-build; windows: the Windows installer and
#                            portable zip; web: the static site's zip)
# ./build.sh run web         builds the site and serves it on 127.0.0.1
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD
. scripts/lib.sh
BUILD=${BUILD_DIR:-$ROOT/build}
RUN_BUILD=${RUN_BUILD_DIR:-$ROOT/build-run}
PACKAGE_BUILD=$ROOT/build-package
RUN_PACKAGES=(scripts/packages-run.txt)
ALL_PACKAGES=(scripts/packages-run.txt scripts/packages.txt)

configure_and_build() {
  if [[ ! -f "$BUILD/CMakeCache.txt" ]]; then
    cmake -S "$ROOT" --preset test -B "$BUILD"
  fi
  cmake --build "$BUILD" -j"$(nproc)"
}

# The calculator alone, in a build directory of its own: no tests or benchmarks.
build_calculator() {
  if [[ ! -f "$RUN_BUILD/CMakeCache.txt" ]]; then
    cmake -S "$ROOT" --preset run -B "$RUN_BUILD"
  fi
  cmake --build "$RUN_BUILD" -j"$(nproc)" --target calculatrice
}

# build_package [ARCH]: dpkg-buildpackage on a copy of the sources, so that its
# outputs (written next to the source folder) stay in build-package/; the
# .deb is copied to dist/.
# A cross build runs no tests (its programs cannot run here): the cross and
# nocheck build profiles, as Debian's cross builders use, leave the tests'
# build dependencies out.
build_package() {
  local arch=${1:-} options=(-b -us -uc) checks=${DEB_BUILD_OPTIONS:-}
  [[ -n "$arch" ]] && options+=(-a "$arch")
  arch=$(dpkg-architecture ${arch:+-a "$arch"} -qDEB_HOST_ARCH 2>/dev/null)
  if [[ $arch != "$(dpkg --print-architecture)" ]]; then
    options+=(-Pcross,nocheck)
    checks="nocheck $checks"
  fi
  rm -rf "$PACKAGE_BUILD"
  mkdir -p "$ROOT/dist"
  copy_sources "$PACKAGE_BUILD/src"
  (cd "$PACKAGE_BUILD/src" && DEB_BUILD_OPTIONS=$checks dpkg-buildpackage "${options[@]}")
  local version deb
  version=$(dpkg-parsechangelog -l "$ROOT/debian/changelog" -SVersion)
  deb=calculatrice_${version}_${arch}.deb
  cp "$PACKAGE_BUILD/$deb" "$ROOT/dist/"
  echo "dist/$deb"
}

# The matrix's suites, in the order run (scripts/suites.txt). A script
# named like a suite but missing from the table, or a row without its
# script, stops the run: nothing runs that the table does not say.
matrix_suites() {
  local suite script
  for script in scripts/ci-*.sh; do
    suite=$(basename "$script" .sh)
    [[ -n $(suite_field "$suite" ci) ]] ||
      { echo "build.sh: $script is not in scripts/suites.txt: add its row there" >&2; return 1; }
  done
  while read -r suite _; do
    [[ -f scripts/$suite.sh ]] || { echo "build.sh: scripts/suites.txt names $suite, which has no scripts/$suite.sh" >&2; return 1; }
    echo "$suite"
  done < <(suite_rows)
}

# list_suites: the table, with what this machine lacks for each.
list_suites() {
  local suites suite host root foreign deb13 ci reason
  suites=$(matrix_suites) || return 1
  printf '%-3s %-18s %-14s %-7s %-12s %-6s %-5s %s\n' "" suite host root foreign deb13 ci here
  local order=0
  while read -r suite host root foreign deb13 ci; do
    order=$((order + 1))
    reason=$(suite_skip_reason "$suite")
    printf '%-3s %-18s %-14s %-7s %-12s %-6s %-5s %s\n' "$order" "$suite" "$host" "$root" "$foreign" "$deb13" "$ci" \
      "$([[ -z $reason ]] && echo runs || echo "skipped ($reason)")"
  done < <(suite_rows)
}

# The matrix's caches (Debian 13 roots, Qt for Windows, ccache) live in one
# folder. Every build but the reproducibility check's goes through ccache:
# the same sources built again with the same flags are then a copy. Paths
# are taken relative to the clone, so that a clone elsewhere hits the cache.
# Its depend mode hashes the headers the compiler itself lists (-MD, which
# every build here has) instead of running the preprocessor first: a miss,
# as on a new machine, then costs no more than the compiler.
CACHE=$CI_CACHE
use_ccache() {
  command -v ccache >/dev/null || return 0
  mkdir -p "$CACHE/ccache" 2>/dev/null && [[ -w $CACHE/ccache ]] || return 0
  export CCACHE_DIR=$CACHE/ccache CCACHE_BASEDIR=$ROOT CCACHE_NOHASHDIR=true CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-6G}
  export CCACHE_DEPEND=true
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
}

# What the later suites need and the first ones do not, made in the
# background while the host's build and tests run: the foreign packages
# (one apt run after another: apt takes a lock) and, beside them, the two
# Debian 13 roots. Each step's output goes to a log in build/prepare/; a
# suite waits for the steps it needs (wait_for_preparation).
PREPARE=$BUILD/prepare
declare -A PREPARED=()
# The background steps each suite needs: its Debian 13 root and its
# foreign package lists (scripts/suites.txt).
preparation_steps() {
  local root foreign list
  root=$(suite_field "$1" root)
  foreign=$(suite_field "$1" foreign)
  [[ $root == - ]] || echo "root-$root"
  [[ $foreign == - ]] || for list in ${foreign//,/ }; do echo "cross-$list"; done
}
# start_preparing SUITE...: starts the steps that these suites need.
start_preparing() {
  local suite step steps=() cross=() roots=()
  rm -rf "$PREPARE"
  mkdir -p "$PREPARE"
  for suite in "$@"; do steps+=($(preparation_steps "$suite")); done
  for step in static arm64 armhf; do
    [[ " ${steps[*]} " == *" cross-$step "* ]] && cross+=("$step")
  done
  for step in ci buildd; do
    [[ " ${steps[*]} " == *" root-$step "* ]] && roots+=("$step")
  done
  # The foreign architectures are set up for an x86-64 host; the roots are
  # made by root. The suites say so themselves where this is not the case.
  if [[ -z $(host_lacks amd64) ]] && ((${#cross[@]})); then
    ( for list in "${cross[@]}"; do
        bash scripts/install-cross.sh "$list" >"$PREPARE/cross-$list.log" 2>&1 &&
          echo ok >"$PREPARE/cross-$list.done" || echo failed >"$PREPARE/cross-$list.done"
      done ) &
  fi
  if [[ -z $(host_lacks root) ]]; then
    for step in "${roots[@]}"; do
      ( bash scripts/debian13-root.sh "$step" >"$PREPARE/root-$step.log" 2>&1 &&
          echo ok >"$PREPARE/root-$step.done" || echo failed >"$PREPARE/root-$step.done" ) &
    done
  fi
}
# wait_for_preparation SUITE: waits for the background steps SUITE needs;
# a step that failed is only reported here (the suite makes it again
# itself and fails with the reason if it still cannot).
wait_for_preparation() {
  local step
  for step in $(preparation_steps "$1"); do
    [[ -z ${PREPARED[$step]:-} && -e $PREPARE/$step.log ]] || continue
    until [[ -e $PREPARE/$step.done ]]; do sleep 2; done
    PREPARED[$step]=1
    if [[ $(cat "$PREPARE/$step.done") != ok ]]; then
      echo "build.sh: preparing $step failed; the suite tries again itself:" >&2
      tail -n 20 "$PREPARE/$step.log" >&2
    fi
  done
}

# The table of the run's parts and their times, printed at the end whether
# they passed or not: each part passed, FAILED, or was skipped, with why.
TIER=
timings=()
declare -A results=()
print_timings() {
  local row name
  ((${#timings[@]})) || return 0
  echo
  echo "build.sh $TIER: time by part"
  printf '  %-20s %6s  %s\n' part seconds result
  for row in "${timings[@]}"; do
    name=${row%%|*}
    printf '  %-20s %6s  %s\n' "$name" "${row#*|}" "${results[$name]:-ok}"
  done
  printf '  %-20s %6s\n' "in all" "$SECONDS"
}

# run_suite SUITE: runs scripts/SUITE.sh and records its result; returns 1
# when it failed, or was skipped though CI must run it and this is CI.
run_suite() {
  local suite=$1 report=$PREPARE/$1.skipped code=0 reason
  rm -f "$report"
  CALC_SKIP_REPORT=$report bash "scripts/$suite.sh" || code=$?
  if ((code == 0)); then
    return 0
  elif ((code == SKIPPED)); then
    reason=$(cat "$report" 2>/dev/null) || true
    reason=${reason:-no reason given}
    results[$suite]="skipped ($reason)"
    if [[ ${CI:-} == true && $(suite_field "$suite" ci) == must && $reason != n/a:* ]]; then
      results[$suite]="FAILED: skipped ($reason), and CI must run it"
      echo "build.sh: $suite was skipped ($reason), and CI must run it (scripts/suites.txt)" >&2
      return 1
    fi
    return 0
  fi
  results[$suite]=FAILED
  return 1
}

# The web build runs in the Debian 13 root (scripts/debian13-run.sh), which
# brings its own packages; on Debian 13 itself it runs here, with these.
web_packages() {
  . /etc/os-release
  if [[ ${ID:-} == debian && ${VERSION_ID:-} == 13 ]]; then
    install_missing "${RUN_PACKAGES[@]}" scripts/packages-web.txt
  fi
}

case "${1:-}" in
  run)
    if [[ ${2:-} == web ]]; then
      web_packages
      bash scripts/package-web.sh >/dev/null
      echo "Open the address below in a browser; Ctrl+C stops the server."
      exec python3 scripts/serve-web.py ${CALC_WEB_PORT:+"--port=$CALC_WEB_PORT"} build-web/site
    fi
    install_missing "${RUN_PACKAGES[@]}"
    build_calculator
    exec "$RUN_BUILD/start/calculatrice"
    ;;
  test)
    case "${2:-} ${3:-}" in
      " ") TIER=test ;;
      "all ") TIER="test all" ;;
      "all --list") list_suites; exit ;;
      *) echo "usage: $0 test [all [--list]]" >&2; exit 2 ;;
    esac
    suites=()
    if [[ $TIER == "test all" ]]; then
      all_suites=$(matrix_suites) || exit 2
      for suite in ${CALC_CI_SUITES-}; do
        [[ $'\n'$all_suites$'\n' == *$'\n'$suite$'\n'* ]] ||
          { echo "build.sh: CALC_CI_SUITES names $suite, which scripts/suites.txt does not" >&2; exit 2; }
      done
      for suite in $all_suites; do
        if [[ -z ${CALC_CI_SUITES+set} || " $CALC_CI_SUITES " == *" $suite "* ]]; then
          suites+=("$suite")
        fi
      done
    fi
    trap print_timings EXIT
    install_missing "${ALL_PACKAGES[@]}"
    if [[ $TIER == "test all" ]]; then
      use_ccache
      start_preparing "${suites[@]}"
    fi
    configure_and_build
    timings+=("install and build|$SECONDS")
    status=0
    start=$SECONDS
    (cd "$BUILD" && ctest --output-on-failure -j"$(nproc)") || { status=1; results[ctest]=FAILED; }
    timings+=("ctest|$((SECONDS - start))")
    for suite in "${suites[@]}"; do
      echo "== scripts/$suite.sh"
      start=$SECONDS
      wait_for_preparation "$suite"
      if run_suite "$suite"; then
        # The Debian 13 suite checks the package this one built in Debian 13.
        [[ $suite == ci-source-package && -z ${results[$suite]:-} ]] &&
          export CALC_DEBIAN13_DEBS=${SOURCE_PACKAGE_BUILD_DIR:-$ROOT/build-source}/first/build
      else
        status=1
      fi
      timings+=("$suite|$((SECONDS - start))")
    done
    exit $status
    ;;
  package)
    # Windows: the installer and the portable zip (scripts/package-windows.sh).
    [[ ${2:-} == windows ]] && exec bash scripts/package-windows.sh
    if [[ ${2:-} == web ]]; then
      web_packages
      exec bash scripts/package-web.sh
    fi
    install_missing "${ALL_PACKAGES[@]}"
    # Another processor's package: its cross compiler and libraries first.
    if [[ -n "${2:-}" && "${2:-}" != "$(dpkg --print-architecture)" ]]; then
      bash scripts/install-cross.sh "$2"
    fi
    build_package "${2:-}"
    ;;
  *)
    echo "usage: $0 run [web]|test [all [--list]]|package [ARCH|windows|web]" >&2
    exit 2
    ;;
esac
