#!/usr/bin/env python3
"""The Windows installer (MSI) of a staged folder, made with msitools' wixl.

    windows_msi.py FOLDER VERSION ICON OUTPUT.msi

FOLDER is the folder as it is installed (its name is the one under Program
Files), VERSION the product's version (three numbers: Windows Installer
compares only those), ICON the Start-menu entry's and Apps' icon.

- One component a file, each with a GUID drawn from its path, so that every
  version installs the same components.
- A major upgrade: the product code changes at every build while the
  upgrade code stays, so a later version finds the earlier one and removes
  it before putting its own files in place (one entry in Apps, one set of
  files), and so does a package rebuilt at the same version; an earlier
  version over a later one is refused with a French message and changes
  nothing.
- Each program file gets the version of its version resource in the File
  table, which wixl leaves empty: Windows Installer then compares versions
  rather than dates wherever it must choose between two copies of a file.
"""
import hashlib
import os
import struct
import subprocess
import sys
import uuid
from xml.sax.saxutils import quoteattr as q

UPGRADE_CODE = '8D6B1E0C-3F5A-4B7C-9E21-6A4D2C8F1B30'
COMPONENT_NAMESPACE = uuid.UUID('6f1d3c2a-5b7e-4c1a-9d2e-2a7b9c0e4f11')
DOWNGRADE_MESSAGE = ('Une version plus récente de [ProductName] est déjà installée : '
                     'désinstallez-la d\'abord pour installer celle-ci.')

# VS_FIXEDFILEINFO: its signature, then the structure's version (1.0), then
# the file version, most significant half first.
FIXED_FILE_INFO = struct.pack('<II', 0xFEEF04BD, 0x00010000)


def file_version(path):
    """The file version of a PE file's version resource ("a.b.c.d"), or None."""
    with open(path, 'rb') as f:
        data = f.read()
    if data[:2] != b'MZ':
        return None
    at = data.find(FIXED_FILE_INFO)
    if at < 0:
        return None
    ms, ls = struct.unpack_from('<II', data, at + 8)
    return '%d.%d.%d.%d' % (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)


def ident(kind, path):
    return kind + hashlib.sha1(path.encode()).hexdigest()[:16]


def description(folder, version, icon):
    """The installer's description (WiX source) and each file's id and version."""
    stage = os.path.basename(folder.rstrip(os.sep))
    lines, refs, versions = [], [], {}

    def walk(rel, depth):
        pad = '  ' * depth
        for name in sorted(os.listdir(os.path.join(folder, rel))):
            path = os.path.join(rel, name) if rel else name
            full = os.path.join(folder, path)
            source = os.path.join(stage, path)
            if os.path.isdir(full):
                lines.append('%s<Directory Id=%s Name=%s>' % (pad, q(ident('d', path)), q(name)))
                walk(path, depth + 1)
                lines.append('%s</Directory>' % pad)
                continue
            component = ident('c', path)
            refs.append(component)
            guid = str(uuid.uuid5(COMPONENT_NAMESPACE, path.replace(os.sep, '\\').lower())).upper()
            lines.append('%s<Component Id=%s Guid=%s Win64="yes">' % (pad, q(component), q(guid)))
            lines.append('%s  <File Id=%s Name=%s Source=%s KeyPath="yes"/>' %
                         (pad, q(ident('f', path)), q(name), q(source)))
            if path == 'calculatrice.exe':
                # The Start-menu entry goes and comes with the program.
                lines.append('%s  <Shortcut Id="StartMenuEntry" Directory="ProgramMenuFolder" Name="Calculatrice"'
                             ' Description="Calculatrice de bureau" Target=%s WorkingDirectory="INSTALLDIR"'
                             ' Icon="calculatrice.ico" IconIndex="0"/>' % (pad, q('[#%s]' % ident('f', path))))
            lines.append('%s</Component>' % pad)
            v = file_version(full)
            if v is not None:
                versions[ident('f', path)] = v

    walk('', 5)
    wxs = '''<?xml version="1.0" encoding="utf-8"?>
<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">
  <Product Id="*" Name="Calculatrice" Language="1036" Codepage="1252" Version=%s
           Manufacturer="Zelvor" UpgradeCode=%s>
    <Package InstallerVersion="500" Compressed="yes" InstallScope="perMachine"
             Description="Calculatrice" Manufacturer="Zelvor" Languages="1036" SummaryCodepage="1252"/>
    <MajorUpgrade DowngradeErrorMessage=%s/>
    <Media Id="1" Cabinet="calculatrice.cab" EmbedCab="yes"/>
    <Icon Id="calculatrice.ico" SourceFile=%s/>
    <Property Id="ARPPRODUCTICON" Value="calculatrice.ico"/>
    <Directory Id="TARGETDIR" Name="SourceDir">
      <Directory Id="ProgramFiles64Folder">
        <Directory Id="INSTALLDIR" Name=%s>
%s
        </Directory>
      </Directory>
      <Directory Id="ProgramMenuFolder"/>
    </Directory>
    <Feature Id="Calculatrice" Level="1">
%s
    </Feature>
  </Product>
</Wix>
''' % (q(version), q(UPGRADE_CODE), q(DOWNGRADE_MESSAGE), q(icon), q(stage), '\n'.join(lines),
       '\n'.join('      <ComponentRef Id=%s/>' % q(r) for r in refs))
    return wxs, versions


def main():
    folder, version, icon, output = sys.argv[1:]
    if len(version.split('.')) != 3 or not all(p.isdigit() for p in version.split('.')):
        sys.exit('windows_msi: the version must be three numbers, not «%s»' % version)
    folder = os.path.abspath(folder)
    icon = os.path.abspath(icon)
    output = os.path.abspath(output)
    parent = os.path.dirname(folder)
    # wixl reads every file by a path relative to the description's folder.
    wxs, versions = description(folder, version, os.path.relpath(icon, parent))
    source = os.path.join(parent, os.path.basename(output)[:-4] + '.wxs')
    with open(source, 'w', encoding='utf-8') as f:
        f.write(wxs)
    subprocess.run(['wixl', '-a', 'x64', '-o', output, source], cwd=parent, check=True)
    # A package rebuilt at the same version replaces the one installed too,
    # rather than settling beside it under a product code of its own.
    # (Attributes: migrate the features, 1, and include the maximum, 512; a
    # key column, so the row is made again.)
    queries = ["DELETE FROM `Upgrade` WHERE `ActionProperty` = 'WIX_UPGRADE_DETECTED'",
               "INSERT INTO `Upgrade` (`UpgradeCode`, `VersionMax`, `Attributes`, `ActionProperty`) "
               "VALUES ('{%s}', '%s', 513, 'WIX_UPGRADE_DETECTED')" % (UPGRADE_CODE, version)]
    queries += ["UPDATE `File` SET `Version` = '%s' WHERE `File` = '%s'" % (v, f)
                for f, v in sorted(versions.items())]
    args = ['msibuild', output]
    for query in queries:
        args += ['-q', query]
    subprocess.run(args, check=True)


if __name__ == '__main__':
    main()
