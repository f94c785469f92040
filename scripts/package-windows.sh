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
# The program is built by scripts/windows-build.sh (Qt for Windows made once,
# then kept). The folder holds calculatrice.exe, the Qt DLLs and MinGW
# run-time DLLs it loads, Qt's Windows platform and style plugins, Qt's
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
VERSION=$(sed -n 's/^project(Calculatrice VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
NAME=calculatrice-$VERSION-windows-x64
OBJDUMP=x86_64-w64-mingw32-objdump

bash scripts/install-windows-host.sh
for tool in wixl:wixl zip:zip $OBJDUMP:binutils-mingw-w64-x86-64; do
  command -v "${tool%%:*}" >/dev/null ||
    { echo "package-windows: ${tool%%:*} is missing (package ${tool#*:})" >&2; exit 1; }
done

QT=$(bash scripts/windows-build.sh calculatrice | tail -n 1)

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

mkdir -p "$ROOT/dist"
rm -f "$ROOT/dist/$NAME.zip" "$ROOT/dist/$NAME.msi"
(cd "$BUILD/package" && zip -qr -X "$ROOT/dist/$NAME.zip" Calculatrice)

# The installer's description: one component a file, each with a GUID drawn
# from its path, so that a later version replaces the same components.
# wixl reads the files by paths relative to the description's folder.
cp desktop/icons/calculatrice.ico "$BUILD/package/"
(cd "$BUILD/package" && python3 - Calculatrice "$VERSION" calculatrice.ico >calculatrice.wxs) <<'PYTHON'
import hashlib, os, sys, uuid
from xml.sax.saxutils import quoteattr as q

stage, version, icon = sys.argv[1:]
namespace = uuid.UUID('6f1d3c2a-5b7e-4c1a-9d2e-2a7b9c0e4f11')
def ident(kind, path):
    return kind + hashlib.sha1(path.encode()).hexdigest()[:16]

lines, refs = [], []
def folder(rel, depth):
    pad = '  ' * depth
    here = os.path.join(stage, rel)
    for name in sorted(os.listdir(here)):
        path = os.path.join(rel, name) if rel else name
        full = os.path.join(stage, path)
        if os.path.isdir(full):
            lines.append('%s<Directory Id=%s Name=%s>' % (pad, q(ident('d', path)), q(name)))
            folder(path, depth + 1)
            lines.append('%s</Directory>' % pad)
            continue
        component = ident('c', path)
        refs.append(component)
        lines.append('%s<Component Id=%s Guid=%s Win64="yes">' % (pad, q(component),
                     q(str(uuid.uuid5(namespace, path.replace(os.sep, '\\').lower())).upper())))
        lines.append('%s  <File Id=%s Name=%s Source=%s KeyPath="yes"/>' % (pad, q(ident('f', path)), q(name), q(full)))
        if path == 'calculatrice.exe':
            # The Start-menu entry goes and comes with the program.
            lines.append('%s  <Shortcut Id="StartMenuEntry" Directory="ProgramMenuFolder" Name="Calculatrice"'
                         ' Description="Calculatrice de bureau" Target=%s WorkingDirectory="INSTALLDIR"'
                         ' Icon="calculatrice.ico" IconIndex="0"/>' % (pad, q('[#%s]' % ident('f', path))))
        lines.append('%s</Component>' % pad)

folder('', 5)
print('''<?xml version="1.0" encoding="utf-8"?>
<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">
  <Product Id="*" Name="Calculatrice" Language="1036" Codepage="1252" Version=%s
           Manufacturer="Zelvor" UpgradeCode="8D6B1E0C-3F5A-4B7C-9E21-6A4D2C8F1B30">
    <Package InstallerVersion="500" Compressed="yes" InstallScope="perMachine"
             Description="Calculatrice" Manufacturer="Zelvor" Languages="1036" SummaryCodepage="1252"/>
    <Media Id="1" Cabinet="calculatrice.cab" EmbedCab="yes"/>
    <Icon Id="calculatrice.ico" SourceFile=%s/>
    <Property Id="ARPPRODUCTICON" Value="calculatrice.ico"/>
    <Directory Id="TARGETDIR" Name="SourceDir">
      <Directory Id="ProgramFiles64Folder">
        <Directory Id="INSTALLDIR" Name="Calculatrice">
%s
        </Directory>
      </Directory>
      <Directory Id="ProgramMenuFolder"/>
    </Directory>
    <Feature Id="Calculatrice" Level="1">
%s
    </Feature>
  </Product>
</Wix>''' % (q(version + '.0'), q(icon), '\n'.join(lines),
             '\n'.join('      <ComponentRef Id=%s/>' % q(r) for r in refs)))
PYTHON
(cd "$BUILD/package" && wixl -a x64 -o "$ROOT/dist/$NAME.msi" calculatrice.wxs)

echo "package-windows: $(du -k "$ROOT/dist/$NAME.msi" | cut -f1) KiB dist/$NAME.msi," \
  "$(du -k "$ROOT/dist/$NAME.zip" | cut -f1) KiB dist/$NAME.zip ($(find "$STAGE" -type f | wc -l) files)"
