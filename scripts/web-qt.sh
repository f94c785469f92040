#!/usr/bin/env bash
# Makes (or reuses) Qt for WebAssembly: Debian 13's own qtbase source
# package built with Debian 13's emscripten in the Debian 13 root, whose Qt
# of the same version supplies the build tools (moc, rcc, uic). Only what
# the calculator uses in a browser: Core, Gui and Widgets with the
# WebAssembly platform. Static, as Qt for WebAssembly is, and without
# threads, so that the page needs no cross-origin isolation from its
# server.
#
# The WebAssembly platform draws through WebGL, and its window code needs
# QtOpenGL's texture blitter even where the program draws nothing with
# OpenGL: OpenGL stays on.
#
# The result lives in the CI cache (CALC_CI_CACHE/web/qt6-VERSION-KEY),
# made and keyed by scripts/qt-from-source.sh. Debian's emscripten comes
# with its system libraries compiled (a frozen cache): nothing of it is
# built here. Prints the prefix's path on its last line.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/qt-from-source.sh

QT_NAME=web-qt
QT_CACHE=$CI_CACHE/web
QT_PACKAGES=scripts/packages-web.txt
QT_COMPILER='emcc -dumpversion'
QT_OPTIONS=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_thread=OFF
  -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_testlib=OFF
  -DQT_UNITY_BUILD=ON
)
QT_CONFIGURE=(
  -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
)
QT_PATCHES=scripts/qt-patches/web
QT_FINISH=
qt_from_source
