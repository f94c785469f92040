#!/usr/bin/env bash
# ./build.sh run             installs what building and running need, builds
#                            the calculator alone, starts it
# ./build.sh test            installs what is missing, builds, runs every test
# ./build.sh package [ARCH]  builds the Debian package into dist/ (ARCH: this
#                            machine's by default, or arm64 or armhf to
#                            cross-build)
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD
BUILD=${BUILD_DIR:-$ROOT/build}
RUN_BUILD=${RUN_BUILD_DIR:-$ROOT/build-run}
PACKAGE_BUILD=$ROOT/build-package
RUN_PACKAGES=(scripts/packages-run.txt)
ALL_PACKAGES=(scripts/packages-run.txt scripts/packages.txt)

# install_missing LIST...: installs the packages of the lists not installed yet.
install_missing() {
  local missing=() list pkg
  for list in "$@"; do
    while read -r pkg; do
      [[ -z "$pkg" || "$pkg" == \#* ]] && continue
      dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done < "$list"
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [[ $(id -u) -ne 0 ]] && sudo=sudo
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq "${missing[@]}" || { $sudo apt-get -o DPkg::Lock::Timeout=900 update -qq && $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq "${missing[@]}"; }
  fi
}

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
  mkdir -p "$PACKAGE_BUILD/src" "$ROOT/dist"
  tar -C "$ROOT" --exclude=./.git --exclude='./build*' --exclude=./dist --exclude=./fuzz/corpus-work -cf - . |
    tar -C "$PACKAGE_BUILD/src" -xf -
  (cd "$PACKAGE_BUILD/src" && DEB_BUILD_OPTIONS=$checks dpkg-buildpackage "${options[@]}")
  local version deb
  version=$(dpkg-parsechangelog -l "$ROOT/debian/changelog" -SVersion)
  deb=calculatrice_${version}_${arch}.deb
  cp "$PACKAGE_BUILD/$deb" "$ROOT/dist/"
  echo "dist/$deb"
}

case "${1:-}" in
  run)
    install_missing "${RUN_PACKAGES[@]}"
    build_calculator
    exec "$RUN_BUILD/app/calculatrice"
    ;;
  test)
    install_missing "${ALL_PACKAGES[@]}"
    configure_and_build
    # Further suites (sanitizers, fuzzing, the Debian package, Debian 13) hook
    # in as scripts/ci-*.sh; CALC_CI_SUITES, when set, names those to run
    # ("ci-package ci-fuzz"; empty for none).
    status=0
    timings=("install and build $SECONDS s")
    start=$SECONDS
    (cd "$BUILD" && ctest --output-on-failure -j"$(nproc)") || status=1
    timings+=("ctest $((SECONDS - start)) s")
    for extra in scripts/ci-*.sh; do
      [[ -e "$extra" ]] || continue
      if [[ -n ${CALC_CI_SUITES+set} && " $CALC_CI_SUITES " != *" $(basename "$extra" .sh) "* ]]; then
        continue
      fi
      echo "== $extra"
      start=$SECONDS
      bash "$extra" || status=1
      timings+=("$(basename "$extra" .sh) $((SECONDS - start)) s")
    done
    echo "build.sh test: ${timings[*]/%/;} $SECONDS s in all"
    exit $status
    ;;
  package)
    install_missing "${ALL_PACKAGES[@]}"
    # Another processor's package: its cross compiler and libraries first.
    if [[ -n "${2:-}" && "${2:-}" != "$(dpkg --print-architecture)" ]]; then
      bash scripts/install-cross.sh "$2"
    fi
    build_package "${2:-}"
    ;;
  *)
    echo "usage: $0 run|test|package [ARCH]" >&2
    exit 2
    ;;
esac
