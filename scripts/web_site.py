#!/usr/bin/env python3
"""The calculator's static site: the program of a web build (the .js and
.wasm, Qt's loader) with the page's own files (web/: the page, its style
and start script, the web app manifest and the service worker) and the
icons, in one folder, then zipped under a folder of the same name.

    scripts/web_site.py BUILD SITE ZIP VERSION

The service worker's cache is named for VERSION and a digest of every
other file, and lists them all: a new build is a new worker (sw.js).
The zip is the same bytes for the same files (entries sorted, fixed
dates)."""

import hashlib
import os
import shutil
import sys
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def site_files(build):
    """(name in the site, source path) of every file but the worker."""
    web = os.path.join(ROOT, 'web')
    files = [(name, os.path.join(web, name))
             for name in ('index.html', 'page.css', 'start.js', 'manifest.webmanifest')]
    files += [('icons/' + name, os.path.join(web, 'icons', name))
              for name in sorted(os.listdir(os.path.join(web, 'icons')))]
    files.append(('favicon.ico', os.path.join(ROOT, 'desktop', 'icons', 'calculatrice.ico')))
    files += [(name, os.path.join(build, 'start', name))
              for name in ('qtloader.js', 'calculatrice.js', 'calculatrice.wasm')]
    return files


def main():
    build, site, archive, version = sys.argv[1:5]
    files = site_files(build)
    missing = [source for _, source in files if not os.path.isfile(source)]
    if missing:
        sys.exit('web_site: missing %s (build the web preset first)' % ', '.join(missing))

    shutil.rmtree(site, ignore_errors=True)
    digest = hashlib.sha256()
    for name, source in sorted(files):
        target = os.path.join(site, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(source, target)
        with open(target, 'rb') as f:
            digest.update(name.encode() + b'\0' + f.read())

    with open(os.path.join(ROOT, 'web', 'sw.js'), encoding='utf-8') as f:
        worker = f.read()
    listed = ', '.join("'%s'" % name for name in ['./'] + sorted(name for name, _ in files))
    worker = (worker.replace('@VERSION@', version).replace('@DIGEST@', digest.hexdigest()[:12])
              .replace('@FILES@', listed))
    with open(os.path.join(site, 'sw.js'), 'w', encoding='utf-8') as f:
        f.write(worker)

    top = os.path.splitext(os.path.basename(archive))[0]
    os.makedirs(os.path.dirname(os.path.abspath(archive)), exist_ok=True)
    with zipfile.ZipFile(archive + '.new', 'w', zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for name in sorted(['sw.js'] + [name for name, _ in files]):
            info = zipfile.ZipInfo(top + '/' + name, date_time=(2000, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            with open(os.path.join(site, name), 'rb') as f:
                z.writestr(info, f.read())
    os.replace(archive + '.new', archive)


if __name__ == '__main__':
    main()
