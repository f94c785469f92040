#!/usr/bin/env python3
"""The page's weight and start, the calculator against a bare Qt window
built the same way (bench-web-bare-window: the same Qt, fonts, controls and
first-frame mark), served by the same page from 127.0.0.1, in one run.

    python3 bench/web/web_bench.py SITE BUILD [LOADS]

SITE is the calculator's site (scripts/web_site.py), BUILD the web build
holding bench/web/bench-web-bare-window.{js,wasm}; the bare window's site
is made by scripts/web_site.py the same way, with its program in place of
the calculator's. Each first visit is in a new browser profile, the two
programs alternated, LOADS each (3 by default). Measured for each, as
scripts/serve-web.py counts what it sends (headers included):

- the bytes of a first visit, the service worker's filling of its cache
  included, served brotli-compressed and served gzip-compressed (the
  precompressed files), and how many times the .wasm was sent;
- on a phone's slow 4G, as Lighthouse's mobile profile (562.5 ms before
  each answer, 1,474.56 kbit/s shared by the answers; the server itself is
  slowed, since DevTools' network emulation does not reach the service
  worker's fetches), brotli-served: the time from the navigation to the
  window's first frame (the "qt-first-frame" mark, app/FirstFrameMark.h),
  and the same on the second visit, from the service worker, median of
  the loads.

Prints the figures and their ratios; a benchmark, it judges nothing."""

import os
import shutil
import statistics
import sys
import tempfile
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'tests', 'web'))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'scripts'))
import cdp  # noqa: E402
from served_site import serve_web  # noqa: E402
import web_site  # noqa: E402

BARE = 'bench-web-bare-window'
PROGRAM = '/calculatrice.wasm'
SLOW_4G = dict(latency=0.5625, bandwidth=1474.56 * 1000 / 8)


def bare_site(site, build, folder):
    program = [os.path.join(build, 'bench', 'web', BARE + extension) for extension in ('.js', '.wasm')]
    with open(os.path.join(site, 'sw.js'), encoding='utf-8') as f:
        version = f.read().split("const CACHE = 'calculatrice-", 1)[1].split('-', 1)[0]
    web_site.make_site(web_site.site_files(build, program), folder, version)


def served(folder, **link):
    server = serve_web.serve(folder, 0, quiet=True, **link)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def stop(server):
    server.shutdown()
    server.server_close()


FIRST_FRAME = "(performance.getEntriesByName('qt-first-frame')[0] || {}).startTime"
KEPT = ("navigator.serviceWorker.controller !== null && caches.keys().then(k => "
        "k.some(n => n.startsWith('calculatrice-') && n !== 'calculatrice-handed') && "
        "!k.includes('calculatrice-handed'))")


def first_visit(folder, **link):
    """(bytes sent, times the .wasm was sent, first frame in ms, second
    visit's first frame in ms) of a new user's visits, once the service
    worker has kept the site."""
    server = served(folder, **link)
    try:
        with cdp.Browser('fr-FR') as browser:
            browser.open('http://127.0.0.1:%d/' % server.server_address[1])
            first_frame = browser.wait_for_window(300)
            browser.wait_until(KEPT, 300, 'the service worker to keep the site')
            answers = server.answers()
            sent = sum(a[3] for a in answers)
            programs = sum(1 for a in answers if a[1] == PROGRAM and a[2] == 200)
            # The next visit: a new document, told from this one by a mark.
            browser.evaluate('window.earlierVisit = true')
            browser.call('Page.navigate', url='http://127.0.0.1:%d/' % server.server_address[1])
            second = browser.wait_until('window.earlierVisit === undefined && %s' % FIRST_FRAME, 120,
                                        'the second visit\'s first frame')
            return sent, programs, first_frame, second
    finally:
        stop(server)


def main():
    site, build = sys.argv[1:3]
    loads = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    work = tempfile.mkdtemp(prefix='calc-web-bench-')
    figures = {'bare': [], 'calc': []}
    try:
        bare = os.path.join(work, 'bare')
        bare_site(site, build, bare)
        for _ in range(loads):
            for name, folder in (('bare', bare), ('calc', site)):
                slow = first_visit(folder, encodings=('br', 'gzip'), **SLOW_4G)
                gzip_only = first_visit(folder, encodings=('gzip',))
                figures[name].append((slow[0], gzip_only[0], max(slow[1], gzip_only[1]), slow[2], slow[3]))
    finally:
        shutil.rmtree(work, ignore_errors=True)

    rows = [('first visit, brotli (bytes)', 0, '%14d'), ('first visit, gzip (bytes)', 1, '%14d'),
            ('.wasm sent (most of a visit)', 2, '%14d'), ('first frame, slow 4G (ms)', 3, '%14.0f'),
            ('second visit (ms)', 4, '%14.0f')]
    print('web bench: %d first visits each, alternated, headless chromium, from scripts/serve-web.py on 127.0.0.1;'
          % loads)
    print('  times on slow 4G (562.5 ms before each answer, 1,474.56 kbit/s), brotli-served; medians')
    print('  %-30s %14s %14s %8s' % ('', 'bare Qt window', 'calculatrice', 'ratio'))
    for label, index, form in rows:
        bare_value = statistics.median(f[index] for f in figures['bare'])
        calc_value = statistics.median(f[index] for f in figures['calc'])
        if index == 2:
            bare_value = max(f[index] for f in figures['bare'])
            calc_value = max(f[index] for f in figures['calc'])
        print('  %-30s %s %s %8.3f' % (label, form % bare_value, form % calc_value,
                                       calc_value / bare_value if bare_value else float('nan')))
    for index, what in ((3, 'first frames, slow 4G'), (4, 'second visits')):
        print('  %s (ms): bare %s; calculatrice %s' % (
            what, ' '.join('%.0f' % f[index] for f in figures['bare']),
            ' '.join('%.0f' % f[index] for f in figures['calc'])))


if __name__ == '__main__':
    main()
