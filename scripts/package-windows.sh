#!/usr/bin/env bash
# ./build.sh package windows: the calculator for 64-bit Windows, into dist/:
#
#   calculatrice-VERSION-windows-x64.msi   the installer: per machine, into
#                                          Program Files\Calculatrice, with a
#                                          Start-menu entry; Windows Installer
#                                          removes every file it put there
#   calculatrice-VERSION-windows-x64.zip   the same folder, to run from
#                                          anywhere (unzip, start
#                                          calculatrice.exe)
#
# The program is built by scripts/platform-build.sh windows (Qt for Windows
# made once, then kept). The folder holds calculatrice.exe, the Qt DLLs and
# MinGW run-time DLLs it loads, Qt's Windows platform and style plugins, Qt's
# translations, the font that stands in for "MS Sans Serif", and the
# licences of what is shipped. The installer is an MSI made by msitools'
# wixl: the format Windows' own installer runs, that administrators deploy
# silently (msiexec /i ... /qn), and whose uninstall is Windows Installer's
# own record of every file and shortcut rather than a script of ours.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=$ROOT/build-windows
STAGE=$BUILD/package/Calculatrice
. scripts/lib.sh
VERSION=$(project_version)
NAME=calculatrice-$VERSION-windows-x64
OBJDUMP=x86_64-w64-mingw32-objdump
STRIP=x86_64-w64-mingw32-strip

bash scripts/install-windows-host.sh
for tool in wixl:wixl msibuild:msitools zip:zip $OBJDUMP:binutils-mingw-w64-x86-64 $STRIP:binutils-mingw-w64-x86-64; do
  command -v "${tool%%:*}" >/dev/null ||
    { echo "package-windows: ${tool%%:*} is missing (package ${tool#*:})" >&2; exit 1; }
done

QT=$(bash scripts/platform-build.sh windows calculatrice | tail -n 1)

# The folder as it is installed.
rm -rf "$BUILD/package"
mkdir -p "$STAGE/platforms" "$STAGE/styles" "$STAGE/translations" "$STAGE/licences"
cp "$BUILD/start/calculatrice.exe" "$STAGE/"
cp "$BUILD/fonts/"*.ttf "$STAGE/"
cp "$QT/plugins/platforms/qwindows.dll" "$STAGE/platforms/"
cp "$QT/plugins/styles/"*.dll "$STAGE/styles/"
cp "$BUILD/translations/"qtbase_*.qm "$STAGE/translations/"
# Qt looks for its plugins and translations beside the program, not in the
# place it was built for.
printf '[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n' >"$STAGE/qt.conf"

# Every DLL the program and the plugins load, found in Qt's prefix (Qt's and
# the MinGW run-time's); the rest are Windows' own.
dlls_of() { "$OBJDUMP" -p "$1" | sed -n 's/^\s*DLL Name: //p'; }
pending=("$STAGE/calculatrice.exe" "$STAGE"/platforms/*.dll "$STAGE"/styles/*.dll)
while ((${#pending[@]})); do
  file=${pending[0]}
  pending=("${pending[@]:1}")
  while read -r dll; do
    [[ -f $QT/bin/$dll && ! -f $STAGE/$dll ]] || continue
    cp "$QT/bin/$dll" "$STAGE/"
    pending+=("$STAGE/$dll")
  done < <(dlls_of "$file")
done

# Licences: Qt's (LGPL 3, which refers to the GPL 3), the font's, the MinGW
# run-time's (GCC's run-time exception, winpthreads).
cp /usr/share/common-licenses/LGPL-3 "$STAGE/licences/Qt-LGPL-3.txt"
cp /usr/share/common-licenses/GPL-3 "$STAGE/licences/GPL-3.txt"
cp /usr/share/doc/fonts-dejavu-extra/copyright "$STAGE/licences/DejaVu.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$STAGE/licences/MinGW-GCC-runtime.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$STAGE/licences/MinGW-w64.txt"
# Windows reads these with its own line ends.
for text in "$STAGE/licences/"*.txt; do sed -i 's/$/\r/' "$text"; done

# Shipped without their debug information: less than half the size, and
# nothing a user's Windows reads.
find "$STAGE" -type f \( -name '*.exe' -o -name '*.dll' \) -exec "$STRIP" {} +

mkdir -p "$ROOT/dist"
rm -f "$ROOT/dist/$NAME.zip" "$ROOT/dist/$NAME.msi"
(cd "$BUILD/package" && zip -qr -X "$ROOT/dist/$NAME.zip" Calculatrice)

# The installer: a major upgrade of any earlier version, each program file
# with its version (scripts/windows_msi.py).
cp desktop/icons/calculatrice.ico "$BUILD/package/"
python3 scripts/windows_msi.py "$STAGE" "$VERSION.0" "$BUILD/package/calculatrice.ico" "$ROOT/dist/$NAME.msi"

echo "package-windows: $(du -k "$ROOT/dist/$NAME.msi" | cut -f1) KiB dist/$NAME.msi," \
  "$(du -k "$ROOT/dist/$NAME.zip" | cut -f1) KiB dist/$NAME.zip ($(find "$STAGE" -type f | wc -l) files)"
