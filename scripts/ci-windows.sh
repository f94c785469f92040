#!/usr/bin/env bash
# The Windows leg of ./build.sh test all: the calculator built for 64-bit
# Windows with Debian's MinGW-w64 and checked under Wine, in a Wine prefix
# of its own (build-windows/ci/wine), on an X server of its own.
#
#   a. the Qt-free build (preset windows-lean, static, on this machine), its
#      tests under Wine, and the same bits: calc-replay.exe prints the bytes
#      of this machine's calc-replay (scripts/same-bits.sh);
#   b. the build with the window (scripts/platform-build.sh windows, in the
#      Debian 13 root, Qt for Windows made once and kept) and its suites that
#      run on the offscreen platform, under Wine;
#   c. the package (scripts/package-windows.sh), stripped, with its French
#      resources and its files' versions; on Windows' own platform under
#      Xvfb, the window's frame at 198,114 and the system's icons and a
#      sans-serif font in the boxes; the real window run
#      from the unzipped portable folder under Wine and Xvfb: 7 + 5 = reads
#      12, 5 / 0 0 = opens "Division par zéro en virgule flottante." and
#      Return closes it, closing the window exits with 0; 1 / 4 = reads 0,25
#      under fr_FR.UTF-8 and 0.25 under en_US.UTF-8;
#      through UI Automation under Wine 10, in the Debian 13 root
#      (tests/uia/run_uia_windows.sh): the tree, the names, the focus by
#      Tab, both boxes and the menu, and the program's own announcements;
#   d. the installer: msiexec installs it, the program starts from Program
#      Files; a later version replaces it and an earlier one is refused
#      over that; msiexec removes it, and the prefix holds the same files as
#      before.
#   e. the start-up benchmark under Wine, printed (CALC_WINDOWS_BENCH_ROUNDS
#      rounds, 5 by default).
#
# Skipped on a machine that is not Debian x86-64, and without root (the
# Debian 13 root needs it).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh
suite_start ci-windows
BUILD=$ROOT/build-windows
LEAN=${WINDOWS_LEAN_BUILD_DIR:-$ROOT/build-windows-lean}
WORK=$BUILD/ci
VERSION=$(project_version)
PACKAGE=calculatrice-$VERSION-windows-x64

bash scripts/install-windows-host.sh
# The regional settings the window is checked under: Wine takes the user's
# locale from the host's, where the host has it.
for locale in fr_FR en_US; do
  locale -a 2>/dev/null | grep -qix "$locale.utf-\?8" || localedef -i "$locale" -c -f UTF-8 "$locale.UTF-8" ||
    failed "cannot generate $locale.UTF-8"
done
phase "packages"

# A prefix of our own, made afresh; no Mono or Gecko asked for, and no
# menu entries written for this machine's desktop (winemenubuilder). One
# Wine server for the whole run, stopped at the end.
export WINEPREFIX=$WORK/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wineserver -k 2>/dev/null || true
rm -rf "$WORK"
mkdir -p "$WORK"
trap 'wineserver -k 2>/dev/null || true' EXIT
env -u DISPLAY wineboot --init >"$WORK/wineboot.log" 2>&1 || failed "wineboot: $(tail -n 5 "$WORK/wineboot.log")"
wineserver -w
wineserver -p
# Wine's services start with the first program and live on with the server,
# holding that program's output open: started here, they hold nothing of a
# later run whose output is read to its end (the tests' listing at build).
# Under the locale of the window's suites: the first program of a session
# under a new locale writes that locale's settings into the prefix, and the
# suites, started many at once, would race it and read the earlier
# separator.
LC_ALL=fr_FR.UTF-8 LANG=fr_FR.UTF-8 wine cmd /c exit </dev/null >/dev/null 2>&1 || true
phase "Wine prefix"

# a. Qt-free: build, tests, same bits.
if [[ ! -f $LEAN/CMakeCache.txt ]]; then
  cmake -S "$ROOT" --preset windows-lean -B "$LEAN" >/dev/null
fi
cmake --build "$LEAN" -j"$(nproc)"
ctest --test-dir "$LEAN" --output-on-failure -j"$(nproc)" || failed "Qt-free tests under Wine"
phase "Qt-free build and tests"
source scripts/same-bits.sh
same_bits ci-windows windows "$HOST_BUILD" "$LEAN/same-bits" "$LEAN/tools/calc-replay.exe" wine ||
  failed "calc-replay.exe does not print the x86-64 bytes"
phase "same bits ($same_bits_compared operand runs)"

# b. The window's build and its offscreen suites. The build was made in the
# root, where the sources are /src: ctest reads a copy of its test lists
# with this machine's paths.
build_for_platform windows "build with the window"
rm -rf "$WORK/ctest"
(cd "$BUILD" && find . -path ./ci -prune -o -path ./package -prune -o -name CTestTestfile.cmake -print) |
  while read -r list; do
    mkdir -p "$WORK/ctest/$(dirname "$list")"
    sed "s#\([^[:alnum:]_./-]\)/src/#\1$ROOT/#g" "$BUILD/$list" >"$WORK/ctest/$list"
  done
find "$BUILD/tests" -name '*.report.txt' -delete
if ! WINEPATH=$(winepath -w "$QT/bin") ctest --test-dir "$WORK/ctest" --output-on-failure -j"$(nproc)"; then
  # What the failing suites reported (their output reaches no pipe under Wine).
  for report in "$BUILD"/tests/*/*.report.txt; do
    tr -d '\r' <"$report" | grep -qE '^Totals: [0-9]+ passed, 0 failed' && continue
    echo "== ${report##*/}"
    tr -d '\r' <"$report" | grep -v -E '^(PASS|QWARN|QDEBUG) '
  done
  failed "the window's suites under Wine"
fi
phase "window suites (offscreen)"

# c. The package, then the real window from the portable folder.
bash scripts/package-windows.sh || failed "package"
rm -rf "$WORK/portable"
mkdir -p "$WORK/portable"
unzip -q "dist/$PACKAGE.zip" -d "$WORK/portable" || failed "the zip does not unpack"
# What is shipped carries no debug information.
while read -r program; do
  [[ $(x86_64-w64-mingw32-objdump -h "$program" | grep -c ' \.debug_') == 0 ]] || failed "${program##*/} is not stripped"
done < <(find "$WORK/portable" -type f \( -name '*.exe' -o -name '*.dll' \))
# The version and the manifest are French, and filed so (1036: LANGUAGE 12, 1).
x86_64-w64-mingw32-windres -i "$WORK/portable/Calculatrice/calculatrice.exe" -O rc 2>/dev/null |
  awk '/^LANGUAGE/ { language = $2 $3 } /^1 (VERSIONINFO|24 )/ { print language }' >"$WORK/resource-languages" || true
[[ $(sort -u "$WORK/resource-languages") == 12,1 && $(wc -l <"$WORK/resource-languages") == 2 ]] ||
  failed "the version and the manifest are filed under $(paste -sd ' ' "$WORK/resource-languages"), not 12,1 (1036)"
# The installer knows the program's and Qt's files by their versions.
msiinfo export "dist/$PACKAGE.msi" File | tr -d '\r' | awk -F'\t' '{ print $3, $5 }' >"$WORK/file-versions" || true
grep -qx "calculatrice.exe $VERSION.0.0" "$WORK/file-versions" &&
  grep -qx 'Qt6Core.dll 6\.[0-9.]*' "$WORK/file-versions" ||
  failed "the installer's File table gives no version for calculatrice.exe or Qt6Core.dll: $(grep -E '\.(exe|dll)' "$WORK/file-versions" | head -n 3)"
phase "package"
# The window and its boxes on Windows' own platform: the frame's corner at
# 198,114, the system's stop and information signs, sans-serif boxes and
# menus. The Wine desktop started by the offscreen suites knows no display:
# every Wine program of the prefix is ended first, as by a new session.
wineserver -k
wineserver -w
WINEPATH=$(winepath -w "$QT/bin") ARTEFACTS=$WORK/artefacts \
  bash tests/ui/run_native_windows.sh "$BUILD/tests/ui/test_windows_look.exe" ||
  failed "the window and its boxes on Windows' own platform"
# Under a name with dots and capitals: the error box's caption, the
# application title, is formed from it.
bash tests/e2e/run_e2e_windows.sh "$WORK/portable/Calculatrice" CALC.V2.EXE fr_FR.UTF-8 , full ||
  failed "the window under fr_FR.UTF-8"
bash tests/e2e/run_e2e_windows.sh "$WORK/portable/Calculatrice" calculatrice.exe en_US.UTF-8 . ||
  failed "the window under en_US.UTF-8"
phase "window under Wine and Xvfb"

# The window as a Windows screen reader reads it, through UI Automation:
# under the Debian 13 root's Wine 10, whose UI Automation answers a client
# (the host's Wine 8 has a stub of it), in a prefix and on an X server of
# the check's own, from the unzipped folder.
bash scripts/debian13-run.sh "$ROOT" bash tests/uia/run_uia_windows.sh \
  "${WORK#"$ROOT"/}/portable/Calculatrice" "${BUILD#"$ROOT"/}/tests/uia/uia_check.exe" \
  "${WORK#"$ROOT"/}/uia" ||
  failed "the window through UI Automation under Wine 10"
phase "UI Automation under Wine 10"

# d. The installer: in, started from where it went, out, nothing left.
drive=$WINEPREFIX/drive_c
installed="$drive/Program Files/Calculatrice"
# Every file of the prefix but Windows' own and the temporary folders.
files() { (cd "$drive" && find . -path ./windows -prune -o -ipath '*/temp' -prune -o -print | sort); }
files >"$WORK/files-before"
if wine msiexec /i "$(winepath -w "dist/$PACKAGE.msi")" /qn; then
  [[ -f $installed/calculatrice.exe ]] || failed "nothing installed in Program Files\\Calculatrice"
  # Wine's Windows Installer puts a per-machine shortcut in the user's
  # Start menu; Windows puts it in the one of all users.
  entry=$(find "$drive/ProgramData" "$drive/users" -name Calculatrice.lnk 2>/dev/null | head -n 1)
  [[ -n $entry ]] || failed "no Start-menu entry"
  # msiexec ran with no X display, and so did the Wine desktop it started,
  # which stays a while after it: a program started meanwhile would open its
  # window there, on no screen. Every Wine program of the prefix is ended
  # first, as by a new session; the next one starts a server of its own.
  wineserver -k
  wineserver -w
  bash tests/e2e/run_e2e_windows.sh "$installed" calculatrice.exe fr_FR.UTF-8 , ||
    failed "the installed program"
  # A later version: the same folder with one file changed, one number up.
  rm -rf "$WORK/later"
  mkdir -p "$WORK/later"
  cp -r "$BUILD/package/Calculatrice" "$WORK/later/"
  echo "(later)" >>"$WORK/later/Calculatrice/licences/DejaVu.txt"
  later_version=$VERSION.1
  python3 scripts/windows_msi.py "$WORK/later/Calculatrice" "$later_version" desktop/icons/calculatrice.ico \
    "$WORK/later/calculatrice-$later_version.msi" || failed "the later version's installer"
  if bash tests/e2e/msi_upgrade_windows.sh "dist/$PACKAGE.msi" "$WORK/later/calculatrice-$later_version.msi" \
    "$WORK/later/Calculatrice"; then
    :
  else
    failed "the upgrade"
    wine msiexec /x "$(winepath -w "$WORK/later/calculatrice-$later_version.msi")" /qn
    wine msiexec /x "$(winepath -w "dist/$PACKAGE.msi")" /qn
  fi
  files >"$WORK/files-after"
  diff "$WORK/files-before" "$WORK/files-after" >"$WORK/files-left" ||
    failed "the uninstall left files behind or took some: $(head -n 20 "$WORK/files-left")"
else
  failed "msiexec /i"
fi
phase "installer"

# e. The start-up benchmark (printed, not judged): calculatrice.exe against
# the bare Qt window built with the same Qt, from the same folder.
bash bench/startup/run_startup_bench_windows.sh "$WORK/portable/Calculatrice" \
  "$BUILD/bench/startup/bench-startup-bare-window.exe" "${CALC_WINDOWS_BENCH_ROUNDS:-5}" ||
  failed "the start-up benchmark under Wine"
phase "start-up benchmark"

suite_end "the Qt-free tests and the window's suites under Wine, calc-replay.exe gives the x86-64 bytes, the window, the zip and the installer work"
