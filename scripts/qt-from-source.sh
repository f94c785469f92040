#!/usr/bin/env bash
# Makes (or reuses) Qt for another platform than this machine's, PLATFORM:
# Debian 13's own qtbase source package built in the Debian 13 root, whose
# Qt of the same version supplies the build tools (moc, rcc, uic), and kept
# in the CI cache. Only what the calculator uses there (the options of
# scripts/qt-options.txt):
#
#   web      Qt for WebAssembly, built with Debian 13's emscripten: Core,
#            Gui and Widgets with the WebAssembly platform, static, without
#            threads. Debian's emscripten comes with its system libraries
#            compiled (a frozen cache): nothing of it is built here.
#   windows  Qt for 64-bit Windows, cross-built with Debian's MinGW-w64:
#            Core, Gui, Widgets and Test, with the Windows and offscreen
#            platforms and the Windows styles, as DLLs; the MinGW run-time
#            DLLs they need are put beside them in bin/.
#
#   scripts/qt-from-source.sh PLATFORM
#
# The prefix is CALC_CI_CACHE/PLATFORM/qt6-VERSION-KEY (mounted in the root
# at the same path, scripts/debian13-run.sh), keyed by the source package's
# version, the compiler's, the configure options and the text of the
# patches in scripts/qt-patches/PLATFORM/, which are applied to the unpacked
# source in the order of their names (patch -p1), each with its reason at
# its head. A prefix without its stamp (a build that stopped half-way) is
# made again, never used. The prefix's path is printed on the last line;
# everything the build says goes to the standard error, so that a failure's
# reason reaches the log.
#
#   QT_JOBS   how many compilers run at once, all the cores by default: two
#             Qt builds side by side at that many each can fill the
#             machine's memory
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

PLATFORM=${1:?usage: $0 web|windows}
QT_NAME=$PLATFORM-qt
QT_CACHE=$CI_CACHE/$PLATFORM
QT_PACKAGES=scripts/packages-$PLATFORM.txt
QT_PATCHES=scripts/qt-patches/$PLATFORM
mapfile -t QT_OPTIONS < <(awk -v p="$PLATFORM" '!/^[[:space:]]*(#|$)/ && ($1 == "all" || $1 == p) {
  for (i = 2; i <= NF; i++) print $i }' scripts/qt-options.txt)
# QT_COMPILER, run in the root, prints the compiler's version; QT_CONFIGURE
# is what else configure needs, the toolchain file first, and is not part
# of the key; QT_FINISH runs in the root after the install, with PREFIX set.
case $PLATFORM in
  web)
    QT_COMPILER='emcc -dumpversion'
    QT_TOOLCHAIN=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
    QT_FINISH=
    ;;
  windows)
    QT_COMPILER='x86_64-w64-mingw32-g++-posix -dumpfullversion'
    QT_TOOLCHAIN=/src/cmake/toolchains/x86_64-w64-mingw32.cmake
    # The run-time every MinGW program and Qt DLL needs.
    QT_FINISH='
  for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    cp "$(x86_64-w64-mingw32-g++-posix -print-file-name="$dll")" "$PREFIX/bin/" 2>/dev/null ||
      cp "$(find /usr/lib/gcc/x86_64-w64-mingw32 /usr/x86_64-w64-mingw32 -name "$dll" | grep -m1 posix || find /usr/x86_64-w64-mingw32 -name "$dll" | head -n 1)" "$PREFIX/bin/"
  done'
    ;;
  *) echo "qt-from-source: no Qt of ours for «$PLATFORM» (web or windows)" >&2; exit 2 ;;
esac
QT_CONFIGURE=(-DCMAKE_TOOLCHAIN_FILE="$QT_TOOLCHAIN"
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)

qt_from_source() {
  local root versions qt_version compiler_version key upstream prefix stamp start earlier patches_digest=
  root=$PWD
  mkdir -p "$QT_CACHE"

  # The root's compiler for that platform, and the version of its Qt: the
  # source built must be the version of the build tools (moc, rcc, uic).
  versions=$(bash "$root/scripts/debian13-run.sh" "$root" QT_PACKAGES="$QT_PACKAGES" QT_COMPILER="$QT_COMPILER" bash -c '
    . scripts/lib.sh
    install_missing --no-install-recommends "$QT_PACKAGES" >&2
    dpkg-query -W -f="\${Version}\n" qt6-base-dev
    eval "$QT_COMPILER"')
  qt_version=$(sed -n 1p <<<"$versions")
  compiler_version=$(sed -n 2p <<<"$versions")
  [[ -n $qt_version && -n $compiler_version ]] || { echo "$QT_NAME: no Qt or no compiler in the root" >&2; return 1; }

  if [[ -n $QT_PATCHES ]] && compgen -G "$root/$QT_PATCHES/*.patch" >/dev/null; then
    patches_digest=$(cat "$root/$QT_PATCHES"/*.patch | sha256sum | cut -d' ' -f1)
  fi
  # A build without patches keeps the key it had before patches existed,
  # so that its prefix is still found.
  if [[ -n $patches_digest ]]; then
    key=$(printf '%s\n' "$qt_version" "$compiler_version" "${QT_OPTIONS[@]}" "$patches_digest" |
      sha256sum | cut -c1-12)
  else
    key=$(printf '%s\n' "$qt_version" "$compiler_version" "${QT_OPTIONS[@]}" | sha256sum | cut -c1-12)
  fi
  upstream=${qt_version%%+*}
  upstream=${upstream%%-*}
  prefix=$QT_CACHE/qt6-$upstream-$key
  stamp=$prefix/.calculatrice-qt-made

  if [[ -f $stamp && $(cat "$stamp") == "$key" ]]; then
    echo "$QT_NAME: reusing $prefix (Qt $qt_version, compiler $compiler_version)" >&2
    echo "$prefix"
    return 0
  fi

  echo "$QT_NAME: building Qt $qt_version with compiler $compiler_version into $prefix" >&2
  start=$SECONDS
  # A half-made build goes; earlier prefixes stay until this one is made.
  # The build folder is new each time: a folder configured once holds
  # answers that a second configure may not take again.
  rm -rf "$prefix" "$QT_CACHE/qt-build"
  mkdir -p "$QT_CACHE/qt-build"
  bash "$root/scripts/debian13-run.sh" "$root" PREFIX="$prefix" WORK="$QT_CACHE/qt-build" QT_VERSION="$qt_version" \
    QT_PATCHES="$QT_PATCHES" QT_FINISH="$QT_FINISH" QT_JOBS="${QT_JOBS:-}" bash -euo pipefail -c '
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
    src=$(find "$WORK" -maxdepth 1 -type d -name "qt6-base-*" | head -n 1)
    if [ -n "$QT_PATCHES" ]; then
      for p in /src/"$QT_PATCHES"/*.patch; do
        [ -e "$p" ] || continue
        patch -d "$src" -p1 --forward --batch <"$p" >patch.log 2>&1 || { echo "could not apply $p:"; cat patch.log; exit 1; }
      done
    fi
    cmake -S "$src" -B build -G Ninja -Wno-dev -DCMAKE_INSTALL_PREFIX="$PREFIX" "$@" >configure.log 2>&1 ||
      { tail -n 80 configure.log; exit 1; }
    cmake --build build -j"${QT_JOBS:-$(nproc)}" >build.log 2>&1 || { grep -E "error|FAILED" build.log | head -n 40; tail -n 40 build.log; exit 1; }
    cmake --install build >install.log 2>&1 || { tail -n 40 install.log; exit 1; }
    eval "$QT_FINISH"
  ' - "${QT_CONFIGURE[@]}" "${QT_OPTIONS[@]}" >&2 || return 1
  echo "$key" >"$stamp"
  rm -rf "$QT_CACHE/qt-build"
  for earlier in "$QT_CACHE"/qt6-*; do
    [[ $earlier == "$prefix" ]] || rm -rf "$earlier"
  done
  echo "$QT_NAME: built in $((SECONDS - start)) s" >&2
  echo "$prefix"
}

qt_from_source
