#!/usr/bin/env bash
# ./build.sh run   installs what is missing, builds, starts the calculator
# ./build.sh test  installs what is missing, builds, runs every test
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD
BUILD=${BUILD_DIR:-$ROOT/build}

install_missing() {
  local missing=()
  while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done < scripts/packages.txt
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [[ $(id -u) -ne 0 ]] && sudo=sudo
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get install -y -qq "${missing[@]}" || { $sudo apt-get update -qq && $sudo apt-get install -y -qq "${missing[@]}"; }
  fi
}

configure_and_build() {
  if [[ ! -f "$BUILD/CMakeCache.txt" ]]; then
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCALC_WERROR=ON
  fi
  cmake --build "$BUILD" -j"$(nproc)"
}

case "${1:-}" in
  run)
    install_missing
    configure_and_build
    if [[ -x "$BUILD/app/calculatrice" ]]; then
      exec "$BUILD/app/calculatrice"
    else
      exec "$BUILD/tools/calc-replay"
    fi
    ;;
  test)
    install_missing
    configure_and_build
    # Further suites (sanitizers, fuzzing) hook in as scripts/ci-*.sh.
    status=0
    (cd "$BUILD" && ctest --output-on-failure -j"$(nproc)") || status=1
    for extra in scripts/ci-*.sh; do
      [[ -e "$extra" ]] || continue
      echo "== $extra"
      bash "$extra" || status=1
    done
    exit $status
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
