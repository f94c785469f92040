#!/usr/bin/env python3
"""A new user's first visit, as the server sees it: Debian's chromium,
headless, over its DevTools protocol (cdp.py), against scripts/serve-web.py
started here with what a real server or network does (no validators, a
slow link, an answer cut off halfway), which counts every answer it sends.

    python3 tests/web/test_first_visit.py SITE

Prints one line a check and "N passed, N failed"."""

import gzip
import hashlib
import json
import os
import re
import shutil
import sys
import tempfile
import struct
import urllib.error
import urllib.request
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
from checks import Tally  # noqa: E402
from served_site import Site  # noqa: E402

PROGRAM = '/calculatrice.wasm'
WORKER = '/sw.js'


class Served(Site):
    """The site, with the answers the server sent counted."""

    def answers(self, since=0):
        return self.server.answers()[since:]


def fetch(url, **headers):
    """(status, headers, body) of a GET, without urllib's decoding."""
    try:
        with urllib.request.urlopen(urllib.request.Request(url, headers=headers)) as r:
            return r.status, r.headers, r.read()
    except urllib.error.HTTPError as error:
        return error.code, error.headers, error.read()


def serving(folder):
    """The server sends each file's precompressed twin to a browser that
    accepts its encoding, with the file's type, and answers a request that
    holds its validator with a 304."""
    with open(os.path.join(folder, PROGRAM[1:]), 'rb') as f:
        program = f.read()
    with open(os.path.join(folder, PROGRAM[1:] + '.br'), 'rb') as f:
        brotli = f.read()
    with open(os.path.join(folder, PROGRAM[1:] + '.gz'), 'rb') as f:
        gzipped = f.read()
    served = Served(folder)
    try:
        url = served.origin + PROGRAM
        cases = [('gzip, deflate, br, zstd', 'br', brotli), ('gzip, deflate', 'gzip', gzipped),
                 ('br;q=0, gzip', 'gzip', gzipped), ('identity', None, program), ('', None, program)]
        tags = set()
        for accepted, encoding, body in cases:
            status, headers, sent = fetch(url, **{'Accept-Encoding': accepted})
            assert status == 200, (accepted, status)
            assert headers.get('Content-Encoding') == encoding, (accepted, headers.get('Content-Encoding'))
            assert sent == body, (accepted, len(sent))
            assert headers.get('Content-Type') == 'application/wasm', (accepted, headers.get('Content-Type'))
            assert headers.get('Vary') == 'Accept-Encoding', (accepted, headers.get('Vary'))
            assert headers.get('Content-Length') == str(len(body)), accepted
            tag = headers.get('ETag')
            tags.add(tag)
            again = fetch(url, **{'Accept-Encoding': accepted, 'If-None-Match': tag})
            assert again[0] == 304 and not again[2], (accepted, again[0])
            again = fetch(url, **{'Accept-Encoding': accepted, 'If-Modified-Since': headers.get('Last-Modified')})
            assert again[0] == 304, (accepted, again[0])
        # A twin's validator is not the file's: a cache keeps them apart.
        assert len(tags) == 3, tags
        status, headers, _ = fetch(served.origin + '/', **{'Accept-Encoding': 'br'})
        assert (status, headers.get('Content-Encoding'), headers.get('Content-Type')) == \
            (200, 'br', 'text/html; charset=utf-8'), (status, headers)
        assert fetch(served.origin + '/nothing.js')[0] == 404
    finally:
        served.stop()
    plain = Served(folder, validators=False, encodings=('gzip',))
    try:
        status, headers, sent = fetch(plain.origin + PROGRAM, **{'Accept-Encoding': 'br, gzip'})
        assert (status, headers.get('Content-Encoding'), sent) == (200, 'gzip', gzipped), status
        assert headers.get('ETag') is None and headers.get('Last-Modified') is None, headers
    finally:
        plain.stop()


def full_answers(answers, path):
    return [a for a in answers if a[1] == path and a[0] == 'GET' and a[2] == 200]


def wait_kept(browser):
    """Until the service worker has kept the site and controls the page."""
    browser.wait_until("navigator.serviceWorker.controller !== null && caches.keys().then(k => "
                       "k.some(n => n.startsWith('calculatrice-') && n !== 'calculatrice-handed') && "
                       "!k.includes('calculatrice-handed'))", 120, 'the service worker to keep the site')


def first_visit(browser, served):
    browser.open(served.origin + '/')
    browser.wait_for_window()
    wait_kept(browser)


def check_offline(browser, served):
    served.stop()
    browser.call('Network.emulateNetworkConditions', offline=True, latency=0, downloadThroughput=-1,
                 uploadThroughput=-1)
    browser.events.clear()
    browser.call('Page.reload')
    browser.wait_for_window()
    errors = cdp.console_errors(browser.events)
    assert not errors, errors


def once_each(folder):
    """Each file crosses the network once on a first visit, the worker's
    filling of its cache included, from a server with validators and from
    one without, brotli or gzip; the page then opens offline."""
    cases = [('validators, brotli', dict(validators=True, encodings=('br', 'gzip'))),
             ('no validators, gzip only', dict(validators=False, encodings=('gzip',)))]
    for what, link in cases:
        served = Served(folder, **link)
        try:
            with cdp.Browser('fr-FR') as b:
                first_visit(b, served)
                answers = served.answers()
                assert len(full_answers(answers, PROGRAM)) == 1, (what, answers)
                paths = [a[1] for a in answers if a[2] == 200 and a[1] != WORKER]
                twice = sorted({p for p in paths if paths.count(p) > 1})
                assert not twice, (what, 'sent more than once: %s' % twice, answers)
                encoding = served.server.encodings[0]
                check_offline(b, served)
                print('        %s: %d answers, %d bytes, the .wasm sent once (%s)'
                      % (what, len(answers), sum(a[3] for a in answers), encoding), flush=True)
        finally:
            served.stop()


def second_visit(folder):
    """A second visit asks the network for nothing but the worker's check."""
    served = Served(folder)
    try:
        with cdp.Browser('fr-FR') as b:
            first_visit(b, served)
            before = len(served.answers())
            b.call('Page.navigate', url=served.origin + '/')
            b.wait_until("document.readyState === 'complete' && "
                         "performance.getEntriesByName('qt-first-frame').length > 0", 120,
                         'the window of the second visit')
            # The worker's check starts with the navigation; wait for its answer.
            end = cdp.deadline(60)
            while not any(a[1] == WORKER for a in served.answers(before)):
                if cdp.time.monotonic() > end:
                    raise cdp.Timeout('the worker was never checked')
                b.pump(0.1)
            b.pump(0.5)
            later = served.answers(before)
            assert {a[1] for a in later} == {WORKER}, later
    finally:
        served.stop()


def new_version(folder):
    """A new version on the server reaches the next visit whole: the new
    worker takes none of the earlier version's bytes from the HTTP cache,
    keeps the new ones, and the earlier cache is deleted."""
    work = tempfile.mkdtemp(prefix='calc-new-version-')
    site = os.path.join(work, 'site')
    shutil.copytree(folder, site)
    served = Served(site)
    try:
        with cdp.Browser('fr-FR') as b:
            first_visit(b, served)
            earlier = b.evaluate("caches.keys().then(k => k.filter(n => n.startsWith('calculatrice-')))")
            # The new version: page.css changed, and the worker that lists it.
            style = os.path.join(site, 'page.css')
            with open(style, 'rb') as f:
                old = f.read()
            new = old + b'/* a new version */\n'
            with open(style, 'wb') as f:
                f.write(new)
            for twin in ('.br', '.gz'):
                if os.path.exists(style + twin):
                    os.remove(style + twin)
            with open(style + '.gz', 'wb') as f:
                f.write(gzip.compress(new, 9, mtime=0))
            worker = os.path.join(site, 'sw.js')
            with open(worker, encoding='utf-8') as f:
                text = f.read()
            text = text.replace(hashlib.sha256(old).hexdigest(), hashlib.sha256(new).hexdigest())
            text = re.sub(r"const CACHE = '([^']*)';", r"const CACHE = '\1-next';", text)
            for twin in ('.br', '.gz'):
                if os.path.exists(worker + twin):
                    os.remove(worker + twin)
            with open(worker, 'w', encoding='utf-8') as f:
                f.write(text)
            # The visit that finds the new worker runs the earlier version;
            # the one after runs the new one.
            b.call('Page.reload')
            b.wait_until("caches.keys().then(k => k.filter(n => n.startsWith('calculatrice-')))"
                         ".then(k => k.length === 1 && k[0].endsWith('-next'))", 120,
                         'the new version\'s cache alone')
            b.call('Page.reload')
            b.wait_for_window()
            kept = b.evaluate("caches.keys().then(k => caches.open(k.find(n => n.endsWith('-next'))))"
                              ".then(c => c.match('page.css')).then(r => r.text())")
            assert kept.encode() == new, 'the new cache holds another page.css'
            shown = b.evaluate("fetch('page.css').then(r => r.text())")
            assert shown.encode() == new, 'the page was given the earlier page.css'
            assert earlier and earlier[0] not in b.evaluate('caches.keys()'), earlier
    finally:
        served.stop()
        shutil.rmtree(work, ignore_errors=True)


# Samples the bar while the page loads, from the page's first script on.
SAMPLE_PROGRESS = """
window.progressSeen = [];
const sample = setInterval(() => {
  const bar = document.getElementById('progress');
  if (bar && bar.hasAttribute('value')) {
    const seen = window.progressSeen, last = seen[seen.length - 1];
    const shown = !document.getElementById('loading').hidden && bar.getAttribute('aria-label');
    if (!last || last[0] !== bar.value || last[1] !== bar.max || last[2] !== shown)
      seen.push([bar.value, bar.max, shown]);
  }
  if (performance.getEntriesByName('qt-first-frame').length) clearInterval(sample);
}, 10);
"""


def progress(folder):
    """On a slow link the bar moves with the bytes received, against the
    program's size even though the server sends it compressed, ends full,
    and gives way to the window."""
    size = os.path.getsize(os.path.join(folder, PROGRAM[1:]))
    served = Served(folder, bandwidth=1500000, latency=0.05)
    try:
        with cdp.Browser('fr-FR') as b:
            b.call('Page.enable')
            b.call('Page.addScriptToEvaluateOnNewDocument', source=SAMPLE_PROGRESS)
            b.open(served.origin + '/')
            b.wait_for_window()
            b.wait_until("document.getElementById('loading').hidden", 60, 'the bar to give way')
            seen = b.evaluate('window.progressSeen')
            values = [v for v, _, _ in seen]
            assert len(seen) >= 3 and any(0 < v < size for v in values), seen
            assert values == sorted(values) and all(m == size for _, m, _ in seen), seen
            assert values[-1] == size, seen
            # Shown, with its label, for as long as bytes are missing.
            labels = {label for v, _, label in seen if v < size}
            assert labels == {'Téléchargement de la calculatrice'}, labels
            print('        %d values of the bar, up to %d bytes' % (len(seen), size), flush=True)
    finally:
        served.stop()


MESSAGE = "document.getElementById('message')"


def cut_off(folder):
    """A first visit cut off halfway through the program says so in French
    with a button to try again, which then brings the window."""
    served = Served(folder, cut={PROGRAM})
    try:
        with cdp.Browser('fr-FR') as b:
            b.open(served.origin + '/')
            said = 'La calculatrice n\u2019a pas pu être téléchargée'
            b.wait_until("(m => m !== null && !m.hidden && m.textContent.startsWith(%s) && "
                         "document.getElementById('retry') !== null)(%s)" % (json.dumps(said), MESSAGE),
                         60, 'the message of a cut download')
            assert b.evaluate("document.getElementById('loading').hidden"), 'the bar stayed'
            assert b.evaluate("document.getElementById('retry').textContent") == 'Réessayer'
            x, y = b.evaluate("(r => [r.x + r.width / 2, r.y + r.height / 2])"
                              "(document.getElementById('retry').getBoundingClientRect())")
            b.click(x, y)
            b.wait_for_window()
            b.wait_until("%s.hidden" % MESSAGE, 60, 'the message to go')
            sent = [a for a in served.answers() if a[1] == PROGRAM]
            assert len(sent) == 2, sent
            wait_kept(b)
    finally:
        served.stop()


# Records the browser's own offer, if it makes one.
WATCH_OFFER = "window.offered = false; addEventListener('beforeinstallprompt', () => { window.offered = true; });"
# An offer as the browser makes it (BeforeInstallPromptEvent), for a
# headless browser that makes none.
SYNTHETIC_OFFER = """(() => {
  const offer = new Event('beforeinstallprompt', { cancelable: true });
  offer.prompt = () => { window.prompted = true; return Promise.resolve(); };
  offer.userChoice = Promise.resolve({ outcome: 'accepted', platform: 'web' });
  window.dispatchEvent(offer);
  return offer.defaultPrevented; })()"""
INSTALL = "document.getElementById('install')"
# What matchMedia answers in the installed application.
AS_INSTALLED = """(() => {
  const asked = window.matchMedia.bind(window);
  window.matchMedia = query => query.replace(/\\s/g, '') === '(display-mode:standalone)'
    ? { matches: true, media: query, addEventListener() {}, removeEventListener() {} }
    : asked(query); })();"""


def rgba_pixels(data):
    """The rows of an 8-bit RGBA PNG written without row filters, as
    scripts/gen_icons.py writes them."""
    assert data[:8] == b'\x89PNG\r\n\x1a\n'
    at, chunks = 8, {}
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        chunks[kind] = chunks.get(kind, b'') + data[at + 8:at + 8 + length]
        at += 12 + length
    width, height, depth, colour = struct.unpack('>IIBB', chunks[b'IHDR'][:10])
    assert (depth, colour) == (8, 6), (depth, colour)
    raw = zlib.decompress(chunks[b'IDAT'])
    stride = 1 + 4 * width
    rows = []
    for y in range(height):
        row = raw[y * stride:(y + 1) * stride]
        assert row[0] == 0, 'a filtered row'
        rows.append([tuple(row[1 + 4 * x:5 + 4 * x]) for x in range(width)])
    return width, height, rows


def maskable_icons(served):
    """The manifest's maskable icons at 192 and 512: opaque, their drawing
    inside the safe zone (the centred circle of 80 % of the width)."""
    status, _, body = fetch(served.origin + '/manifest.webmanifest')
    icons = [i for i in json.loads(body)['icons'] if 'maskable' in i.get('purpose', '').split()]
    assert sorted(i['sizes'] for i in icons) == ['192x192', '512x512'], icons
    for icon in icons:
        width, height, rows = rgba_pixels(fetch(served.origin + '/' + icon['src'])[2])
        assert icon['sizes'] == '%dx%d' % (width, height), icon
        assert all(p[3] == 255 for row in rows for p in row), (icon['src'], 'not opaque')
        background = rows[0][0]
        radius = 0.4 * width
        outside = [(x, y) for y, row in enumerate(rows) for x, p in enumerate(row) if p != background
                   and (x + 0.5 - width / 2) ** 2 + (y + 0.5 - height / 2) ** 2 > radius ** 2]
        assert not outside, (icon['src'], 'drawn outside the safe zone', outside[:4])
        assert any(p != background for row in rows for p in row), (icon['src'], 'blank')


def install(folder):
    """« Installer » shows when the browser offers the install, asks the
    browser's prompt when pressed, and is gone once installed; the page
    opened as the installed application never shows it. The manifest's
    maskable icons are fit for a launcher's mask."""
    served = Served(folder)
    try:
        maskable_icons(served)
        with cdp.Browser('fr-FR') as b:
            b.call('Page.enable')
            b.call('Page.addScriptToEvaluateOnNewDocument', source=WATCH_OFFER)
            first_visit(b, served)
            real, hidden = b.evaluate("[window.offered, %s.hidden]" % INSTALL)
            assert hidden != real, 'the button does not follow the offer'
            print('        the browser\'s own offer: %s' % ('made' if real else 'none (headless)'), flush=True)
            # Pressed, it asks the browser's prompt; a synthetic offer stands
            # for the browser's, whose prompt headless chromium cannot answer.
            assert b.evaluate(SYNTHETIC_OFFER), 'the page let the browser show its own offer'
            assert b.evaluate("!%s.hidden && %s.textContent" % (INSTALL, INSTALL)) == 'Installer'
            x, y = b.evaluate("(r => [r.x + r.width / 2, r.y + r.height / 2])(%s.getBoundingClientRect())"
                              % INSTALL)
            b.click(x, y)
            b.wait_until('window.prompted === true', 60, 'the browser\'s prompt')
            b.wait_until('%s.hidden' % INSTALL, 60, 'the button to go')
            b.evaluate(SYNTHETIC_OFFER)
            assert not b.evaluate('%s.hidden' % INSTALL)
            b.evaluate("window.dispatchEvent(new Event('appinstalled'))")
            b.wait_until('%s.hidden' % INSTALL, 60, 'the button to go once installed')

            # Chromium's media emulation has no display-mode: the browser's
            # answer is given to the page instead, from its first script on.
            b.call('Page.addScriptToEvaluateOnNewDocument', source=AS_INSTALLED)
            b.call('Page.reload')
            b.wait_for_window()
            assert b.evaluate("matchMedia('(display-mode: standalone)').matches"), 'not the installed application'
            b.evaluate(SYNTHETIC_OFFER)
            assert b.evaluate('%s.hidden' % INSTALL), 'the button shows in the installed application'
    finally:
        served.stop()


def main():
    folder = sys.argv[1]
    tally = Tally()
    checks = [('the server sends the precompressed files by Accept-Encoding, and 304s', serving),
              ('a first visit sends each file once, with or without validators; then offline', once_each),
              ('a second visit asks for nothing but the worker\'s check', second_visit),
              ('a new version reaches the next visit whole, and the earlier cache goes', new_version),
              ('the download bar follows the bytes received, then the window', progress),
              ('a first visit cut off halfway says so in French, and trying again works', cut_off),
              ('« Installer » when the browser offers the install, gone once installed; maskable icons', install)]
    for name, function in checks:
        tally.run(name, function, folder)
    return tally.report('first visit')


if __name__ == '__main__':
    sys.exit(main())
