#!/usr/bin/env python3
"""The calculator's static site: the program of a web build (the .js and
.wasm, Qt's loader) with the page's own files (every file of web/: the
page, its style and start script, the web app manifest, the icons, and the
service worker) and the favicon, in one folder, then zipped under a folder
of the same name.

    scripts/web_site.py BUILD SITE ZIP VERSION

Every large file that compresses gets its precompressed twins beside it,
FILE.br (Debian's brotli, quality 11) and FILE.gz (gzip -9), which static
servers send as they are (nginx's brotli_static and gzip_static, Apache's
rewrite to them, Caddy's precompressed, scripts/serve-web.py).

The service worker (web/sw.js) is filled in here: its cache is named for
VERSION and a digest of every other file, and it lists each file with its
own SHA-256, so that it keeps only the bytes of this build (sw.js). The
start script learns the program's size, which the download's progress is
measured against when the server sends it compressed (start.js). The zip
is the same bytes for the same files (entries sorted, fixed dates)."""

import gzip
import hashlib
import os
import shutil
import subprocess
import sys
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WEB = os.path.join(ROOT, 'web')
WORKER = 'sw.js'
PROGRAM = 'calculatrice.wasm'
# Smaller files gain less than the answer's headers weigh.
PRECOMPRESS_FROM = 1024
PRECOMPRESSED_TYPES = ('.html', '.js', '.css', '.wasm', '.webmanifest', '.json', '.svg')


def site_files(build, program=None):
    """(name in the site, source path) of every file but the worker.
    program: the paths of another program's .js and .wasm to ship as
    calculatrice.js and .wasm (the benchmark's bare window)."""
    files = []
    for folder, folders, names in os.walk(WEB):
        # An editor's hidden and backup files are no part of the site.
        folders[:] = [f for f in folders if not f.startswith('.')]
        for name in names:
            if name.startswith('.') or name.endswith('~'):
                continue
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, WEB).replace(os.sep, '/')
            if relative != WORKER:
                files.append((relative, path))
    files.append(('favicon.ico', os.path.join(ROOT, 'desktop', 'icons', 'calculatrice.ico')))
    files.append(('qtloader.js', os.path.join(build, 'start', 'qtloader.js')))
    program = program or [os.path.join(build, 'start', name) for name in ('calculatrice.js', PROGRAM)]
    files += list(zip(('calculatrice.js', PROGRAM), program))
    return sorted(files)


def precompress(path):
    """Writes path.br and path.gz where they are smaller; returns their names."""
    with open(path, 'rb') as f:
        data = f.read()
    made = []
    with open(path + '.gz', 'wb') as f:
        f.write(gzip.compress(data, 9, mtime=0))
    subprocess.run(['brotli', '--quality=11', '--force', '--no-copy-stat', '--output=' + path + '.br', path],
                   check=True)
    for suffix in ('.br', '.gz'):
        os.chmod(path + suffix, 0o644)
        if os.path.getsize(path + suffix) < len(data) * 0.95:
            made.append(suffix)
        else:
            os.remove(path + suffix)
    return made


def make_site(files, site, version):
    """Writes the site from files (site_files); returns every name in it."""
    missing = [source for _, source in files if not os.path.isfile(source)]
    if missing:
        sys.exit('web_site: missing %s (build the web preset first)' % ', '.join(missing))
    shutil.rmtree(site, ignore_errors=True)
    for name, source in files:
        target = os.path.join(site, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(source, target)

    program_bytes = os.path.getsize(os.path.join(site, PROGRAM))
    fill(os.path.join(site, 'start.js'), {'@PROGRAM_BYTES@': str(program_bytes)})

    digest = hashlib.sha256()
    listed = []
    for name, _ in files:
        with open(os.path.join(site, name), 'rb') as f:
            data = f.read()
        digest.update(name.encode() + b'\0' + data)
        listed.append("['%s', '%s']" % (name, hashlib.sha256(data).hexdigest()))
    shutil.copyfile(os.path.join(WEB, WORKER), os.path.join(site, WORKER))
    fill(os.path.join(site, WORKER), {'@VERSION@': version, '@DIGEST@': digest.hexdigest()[:12],
                                      '@FILES@': ',\n  '.join(listed)})

    names = [name for name, _ in files] + [WORKER]
    for name in list(names):
        path = os.path.join(site, name)
        if name.endswith(PRECOMPRESSED_TYPES) and os.path.getsize(path) >= PRECOMPRESS_FROM:
            names += [name + suffix for suffix in precompress(path)]
    return sorted(names)


def fill(path, values):
    with open(path, encoding='utf-8') as f:
        text = f.read()
    for key, value in values.items():
        if key not in text:
            sys.exit('web_site: %s has no %s to fill in' % (path, key))
        text = text.replace(key, value)
    with open(path, 'w', encoding='utf-8', newline='\n') as f:
        f.write(text)


def main():
    build, site, archive, version = sys.argv[1:5]
    names = make_site(site_files(build), site, version)
    top = os.path.splitext(os.path.basename(archive))[0]
    os.makedirs(os.path.dirname(os.path.abspath(archive)), exist_ok=True)
    with zipfile.ZipFile(archive + '.new', 'w', zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for name in names:
            info = zipfile.ZipInfo(top + '/' + name, date_time=(2000, 1, 1, 0, 0, 0))
            # The precompressed twins are stored: deflate would not shrink them.
            info.compress_type = zipfile.ZIP_STORED if name.endswith(('.br', '.gz')) else zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            with open(os.path.join(site, name), 'rb') as f:
                z.writestr(info, f.read())
    os.replace(archive + '.new', archive)


if __name__ == '__main__':
    main()
