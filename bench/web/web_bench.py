#!/usr/bin/env python3
"""The page's weight and start, the calculator against a bare Qt window
built the same way (bench-web-bare-window: the same Qt, fonts, controls and
first-frame mark), served by the same page from 127.0.0.1, in one run.

    python3 bench/web/web_bench.py SITE BUILD [LOADS]

SITE is the calculator's site (scripts/web_site.py), BUILD the web build
holding bench/web/bench-web-bare-window.{js,wasm}; the bare window's site
is the same site with its program in place of the calculator's. Each load
is a first visit, in a new browser profile, the two programs alternated
(LOADS each, 5 by default), after one load of each that is not counted. Measured for each:

- the bytes the server sent, gzip-compressed as scripts/serve-web.py sends
  them (the sum of the network log's encoded lengths, headers included);
- the time from the navigation to the window's first frame (the
  "qt-first-frame" mark, app/FirstFrameMark.h), median of the loads.

Prints the figures and their ratios; a benchmark, it judges nothing."""

import os
import shutil
import statistics
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'tests', 'web'))
import cdp  # noqa: E402
import test_web  # noqa: E402

BARE = 'bench-web-bare-window'


def bare_site(site, build, folder):
    shutil.copytree(site, folder)
    for extension in ('.js', '.wasm'):
        os.remove(os.path.join(folder, 'calculatrice' + extension))
        shutil.copyfile(os.path.join(build, 'bench', 'web', BARE + extension),
                        os.path.join(folder, BARE + extension))
    for page in ('index.html', 'sw.js'):
        path = os.path.join(folder, page)
        with open(path, encoding='utf-8') as f:
            text = f.read()
        text = text.replace("calculatrice.js", BARE + '.js').replace("calculatrice.wasm", BARE + '.wasm')
        with open(path, 'w', encoding='utf-8') as f:
            f.write(text)


def load_once(folder):
    site = test_web.Site(folder)
    try:
        with cdp.Browser('fr-FR') as browser:
            browser.open(site.origin + '/')
            first_frame = browser.wait_for_window()
            browser.pump(0.5)
            sent = sum(e['params']['encodedDataLength'] for e in browser.events
                       if e['method'] == 'Network.loadingFinished')
            return sent, first_frame
    finally:
        site.stop()


def main():
    site, build = sys.argv[1:3]
    loads = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    work = tempfile.mkdtemp(prefix='calc-web-bench-')
    try:
        bare = os.path.join(work, 'bare')
        bare_site(site, build, bare)
        figures = {'bare': [], 'calc': []}
        # One load each first, not counted: the server compresses each file
        # once, on its first request.
        load_once(bare)
        load_once(site)
        for _ in range(loads):
            for name, folder in (('bare', bare), ('calc', site)):
                figures[name].append(load_once(folder))
    finally:
        shutil.rmtree(work, ignore_errors=True)

    def summary(name):
        sent = statistics.median(f[0] for f in figures[name])
        frame = statistics.median(f[1] for f in figures[name])
        return sent, frame

    bare_sent, bare_frame = summary('bare')
    calc_sent, calc_frame = summary('calc')
    print('web bench: %d first visits each, alternated, headless chromium, served gzip-compressed from 127.0.0.1'
          % loads)
    print('  %-18s %14s %18s' % ('', 'bytes sent', 'first frame (ms)'))
    print('  %-18s %14d %18.0f' % ('bare Qt window', bare_sent, bare_frame))
    print('  %-18s %14d %18.0f' % ('calculatrice', calc_sent, calc_frame))
    print('  %-18s %14.3f %18.3f   (goal: at most 1.1 each)' % ('ratio', calc_sent / bare_sent,
                                                                 calc_frame / bare_frame))
    print('  first frames (ms): bare %s; calculatrice %s' % (
        ' '.join('%.0f' % f[1] for f in figures['bare']), ' '.join('%.0f' % f[1] for f in figures['calc'])))


if __name__ == '__main__':
    main()
