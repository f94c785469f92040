#!/usr/bin/env bash
# Makes (or reuses) Qt for 64-bit Windows: Debian 13's own qtbase source
# package cross-built with Debian's MinGW-w64 in the Debian 13 root, whose
# Qt of the same version supplies the build tools (moc, rcc, uic). Only what
# the calculator and its tests use: Core, Gui, Widgets and Test, with the
# Windows and offscreen platforms and the Windows styles. Shared libraries:
# the calculator is not free software, and Qt's LGPL lets it ship Qt as
# DLLs that a user may replace; the MinGW run-time DLLs they need are put
# beside them in bin/.
#
# The result lives in the CI cache (CALC_CI_CACHE/windows/qt6-VERSION-KEY),
# keyed by the source package's version, the compiler's and the options
# below; a prefix without its stamp (a build that stopped half-way) is made
# again, never used. Prints the prefix's path on its last line.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
CACHE=${CALC_CI_CACHE:-/var/cache/calculatrice-ci}
WINDOWS=$CACHE/windows
mkdir -p "$WINDOWS"

# The root's compiler for Windows, and the version of its Qt: the source
# built must be the version of the build tools.
bash scripts/debian13-run.sh "$ROOT" bash -c '
  grep -hv "^#" scripts/packages-windows.txt | while read -r p; do
    [ -z "$p" ] || dpkg-query -W -f="\${Status}\n" "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done >/tmp/missing
  if [ -s /tmp/missing ]; then
    apt="apt-get -o DPkg::Lock::Timeout=900 -y -qq --no-install-recommends"
    xargs $apt install </tmp/missing >/dev/null 2>&1 || { $apt update >/dev/null && xargs $apt install </tmp/missing >/dev/null; }
  fi
  dpkg-query -W -f="\${Version}\n" qt6-base-dev
  x86_64-w64-mingw32-g++-posix -dumpfullversion' >"$WINDOWS/.versions"
read -r -d '' QT_VERSION MINGW_VERSION <"$WINDOWS/.versions" || true

# What the build is made with: changing any of it makes a new prefix.
OPTIONS=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF
  # Debian's source leaves out the tablet header (wintab.h) this would need.
  -DFEATURE_tabletevent=OFF
  # A unity build: Qt's sources compiled 32 to a translation unit, which
  # Qt's build supports; the same library in a fraction of the time.
  -DQT_UNITY_BUILD=ON
)
key=$(printf '%s\n' "$QT_VERSION" "$MINGW_VERSION" "${OPTIONS[@]}" | sha256sum | cut -c1-12)
upstream=${QT_VERSION%%+*}
upstream=${upstream%%-*}
PREFIX=$WINDOWS/qt6-$upstream-$key
STAMP=$PREFIX/.calculatrice-qt-made

if [[ -f $STAMP && $(cat "$STAMP") == "$key" ]]; then
  echo "windows-qt: reusing $PREFIX (Qt $QT_VERSION, MinGW $MINGW_VERSION)" >&2
  echo "$PREFIX"
  exit 0
fi

echo "windows-qt: building Qt $QT_VERSION for Windows with MinGW $MINGW_VERSION into $PREFIX" >&2
start=$SECONDS
# A half-made build goes; earlier prefixes stay until this one is made.
rm -rf "$PREFIX" "$WINDOWS/qt-build"
mkdir -p "$WINDOWS/qt-build"
# Everything the build says goes to the standard error: the caller reads the
# prefix from the standard output, and a failure's reason must reach the log.
bash scripts/debian13-run.sh "$ROOT" PREFIX="$PREFIX" WORK="$WINDOWS/qt-build" QT_VERSION="$QT_VERSION" \
  bash -euo pipefail -c '
  cd "$WORK"
  # The source package from the root'"'"'s own archive, through a list of
  # source entries of its own (nothing of the root changes).
  mkdir -p apt/lists/partial
  sed -n "s/^deb /deb-src /p" /etc/apt/sources.list >apt/sources.list
  for d in /etc/apt/sources.list.d/*.sources; do
    [ -e "$d" ] && sed "s/^Types: deb\$/Types: deb-src/" "$d" >"apt/$(basename "$d")"
  done
  APT=(-o Dir::Etc::SourceList="$WORK/apt/sources.list" -o Dir::Etc::SourceParts="$WORK/apt"
       -o Dir::State::Lists="$WORK/apt/lists" -o APT::Sandbox::User=root -o Debug::NoLocking=1)
  apt-get "${APT[@]}" -qq update
  apt-get "${APT[@]}" -qq source "qt6-base=$QT_VERSION" >source.log 2>&1 || { cat source.log; exit 1; }
  src=$(find . -maxdepth 1 -type d -name "qt6-base-*" | head -n 1)
  cmake -S "$src" -B build -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE=/src/cmake/toolchains/x86_64-w64-mingw32.cmake \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" "$@" >configure.log 2>&1 || { tail -n 80 configure.log; exit 1; }
  grep -E "^(Qt Gui|  Windows|  Offscreen|Qt Widgets|  Styles)" -A0 configure.log | head -n 20 || true
  cmake --build build -j"$(nproc)" >build.log 2>&1 || { grep -E "error|FAILED" build.log | head -n 40; tail -n 40 build.log; exit 1; }
  cmake --install build >install.log 2>&1 || { tail -n 40 install.log; exit 1; }
  # The run-time every MinGW program and Qt DLL needs.
  for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    cp "$(x86_64-w64-mingw32-g++-posix -print-file-name="$dll")" "$PREFIX/bin/" 2>/dev/null ||
      cp "$(find /usr/lib/gcc/x86_64-w64-mingw32 /usr/x86_64-w64-mingw32 -name "$dll" | grep -m1 posix || find /usr/x86_64-w64-mingw32 -name "$dll" | head -n 1)" "$PREFIX/bin/"
  done
' - "${OPTIONS[@]}" >&2
echo "$key" >"$STAMP"
rm -rf "$WINDOWS/qt-build"
for earlier in "$WINDOWS"/qt6-*; do
  [[ $earlier == "$PREFIX" ]] || rm -rf "$earlier"
done
echo "windows-qt: built in $((SECONDS - start)) s" >&2
echo "$PREFIX"
