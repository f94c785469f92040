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
# made and keyed by scripts/qt-from-source.sh. Prints the prefix's path on
# its last line.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/qt-from-source.sh

QT_NAME=windows-qt
QT_CACHE=$CI_CACHE/windows
QT_PACKAGES=scripts/packages-windows.txt
QT_COMPILER='x86_64-w64-mingw32-g++-posix -dumpfullversion'
QT_OPTIONS=(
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
QT_CONFIGURE=(
  -DCMAKE_TOOLCHAIN_FILE=/src/cmake/toolchains/x86_64-w64-mingw32.cmake
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
)
QT_PATCHES=scripts/qt-patches/windows
# The run-time every MinGW program and Qt DLL needs.
QT_FINISH='
  for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    cp "$(x86_64-w64-mingw32-g++-posix -print-file-name="$dll")" "$PREFIX/bin/" 2>/dev/null ||
      cp "$(find /usr/lib/gcc/x86_64-w64-mingw32 /usr/x86_64-w64-mingw32 -name "$dll" | grep -m1 posix || find /usr/x86_64-w64-mingw32 -name "$dll" | head -n 1)" "$PREFIX/bin/"
  done'
qt_from_source
