# Qt made from Debian 13's own qtbase source package, in the Debian 13 root,
# for another platform (Windows, WebAssembly), once, and kept in the CI
# cache. Sourced by scripts/windows-qt.sh and scripts/web-qt.sh, which say
# what differs:
#
#   QT_NAME        what the messages call it ("windows-qt")
#   QT_CACHE       the cache folder of this Qt (CALC_CI_CACHE/<platform>),
#                  mounted in the root at the same path (debian13-run.sh)
#   QT_PACKAGES    the list of the root's packages this build needs
#   QT_COMPILER    a shell command, run in the root, that prints the
#                  compiler's version
#   QT_OPTIONS     (array) Qt's configure options: changing any of them
#                  makes a new prefix
#   QT_CONFIGURE   (array) what else configure needs, the toolchain file
#                  first; not part of the key
#   QT_PATCHES     the folder, from the project's root, of the patches
#                  applied to the unpacked source in the order of their
#                  names (patch -p1), each with its reason at its head;
#                  their text is part of the key; may be unset or hold none
#   QT_FINISH      a shell snippet run in the root after the install, with
#                  PREFIX set; may be empty
#   QT_ENV         (array, may be unset) VAR=VALUE words for the commands
#                  run in the root
#
#   QT_JOBS        (from the caller's environment) how many compilers run
#                  at once, all the cores by default: two Qt builds side by
#                  side at that many each can fill the machine's memory
#
# qt_from_source then makes the prefix CACHE/<platform>/qt6-VERSION-KEY,
# keyed by the source package's version, the compiler's and QT_OPTIONS (and
# the patches' text when there are any), or reuses it; a prefix without its stamp
# (a build that stopped half-way) is made again, never used. It prints the
# prefix's path on its last line; everything the build says goes to the
# standard error, so that a failure's reason reaches the log.

. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

qt_from_source() {
  local root versions qt_version compiler_version key upstream prefix stamp start earlier patches_digest=
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  mkdir -p "$QT_CACHE"

  # The root's compiler for that platform, and the version of its Qt: the
  # source built must be the version of the build tools (moc, rcc, uic).
  versions=$(bash "$root/scripts/debian13-run.sh" "$root" ${QT_ENV[@]+"${QT_ENV[@]}"} QT_PACKAGES="$QT_PACKAGES" QT_COMPILER="$QT_COMPILER" bash -c '
    . scripts/lib.sh
    install_missing --no-install-recommends "$QT_PACKAGES" >&2
    dpkg-query -W -f="\${Version}\n" qt6-base-dev
    eval "$QT_COMPILER"')
  qt_version=$(sed -n 1p <<<"$versions")
  compiler_version=$(sed -n 2p <<<"$versions")
  [[ -n $qt_version && -n $compiler_version ]] || { echo "$QT_NAME: no Qt or no compiler in the root" >&2; return 1; }

  if [[ -n ${QT_PATCHES:-} ]] && compgen -G "$root/$QT_PATCHES/*.patch" >/dev/null; then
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
  bash "$root/scripts/debian13-run.sh" "$root" ${QT_ENV[@]+"${QT_ENV[@]}"} PREFIX="$prefix" WORK="$QT_CACHE/qt-build" QT_VERSION="$qt_version" \
    QT_PATCHES="${QT_PATCHES:-}" QT_FINISH="${QT_FINISH:-}" QT_JOBS="${QT_JOBS:-}" bash -euo pipefail -c '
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
