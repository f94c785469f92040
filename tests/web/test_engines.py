#!/usr/bin/env python3
"""The calculator's page in the other browser engines, as Debian 12 ships
them, through the W3C's WebDriver: Firefox ESR over WebDriver BiDi
(webdriver_bidi.py), and WebKit, Safari's engine, in its two Linux ports,
WebKitGTK's MiniBrowser under an Xvfb of our own and WPE's cog headless,
over classic WebDriver (webdriver_http.py). The site is served from
127.0.0.1 as any static server serves it (scripts/serve-web.py).

    python3 tests/web/test_engines.py SITE [firefox] [webkitgtk] [wpe]

The same core checks run in each engine, as test_web.py runs them in
chromium: the keys are found where the page's accessible elements put
their names and clicked with the pointer at their place; what the display
shows is read in the page's live regions. Every request for another host
than 127.0.0.1 goes to a proxy that goes nowhere (network_trap.py), and
the run fails if the page or the browser asked it anything. A check that
an engine or its driver cannot make (no touch, no language) is skipped
with the reason printed. Prints one line a check and
"N passed, N failed, N skipped"."""

import glob
import hashlib
import json
import os
import re
import shutil
import signal
import sys
import tempfile
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import network_trap  # noqa: E402
import webdriver_bidi  # noqa: E402
import webdriver_http  # noqa: E402
import page_names  # noqa: E402
from checks import Checks  # noqa: E402
from live_regions import wait_said  # noqa: E402
from page_keys import CAPTIONS, TAB_ORDER, sum_by_keyboard  # noqa: E402
from served_site import Site  # noqa: E402
from webdriver_common import Timeout  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))

ENGINES = {'firefox': webdriver_bidi.Firefox, 'webkitgtk': webdriver_http.WebKitGTK, 'wpe': webdriver_http.WPE}

# The page's elements, in its document and Qt's shadow roots.
DEEP = """((select) => { const out = []; const walk = (root) => {
    for (const e of root.querySelectorAll('*')) { if (e.shadowRoot) walk(e.shadowRoot); if (select(e)) out.push(e); } };
    walk(document); return out; })"""

# Each key's centre, by its accessible name: what a screen reader names,
# at the place where the pointer clicks it. Qt 6.8 makes these elements
# only after its own button "Enable Screen Reader", which is pressed
# first where there is one.
KEY_CENTRES = """(() => {
    for (const b of %(deep)s(e => e.tagName === 'BUTTON' && e.textContent.trim() === 'Enable Screen Reader')) b.click();
    const centres = {};
    for (const e of %(deep)s(e => e.tagName === 'BUTTON' || e.getAttribute('role') === 'button')) {
        const name = (e.getAttribute('aria-label') || e.textContent || '').trim();
        const r = e.getBoundingClientRect();
        if (r.width > 0 && r.height > 0) centres[name] = [r.x + r.width / 2, r.y + r.height / 2];
    }
    return %(names)s.every(n => n in centres) ? centres : null; })()""" % {'deep': DEEP, 'names': json.dumps(TAB_ORDER)}

# The captions of the windows Qt draws in the page: the calculator's, and
# a box's while one is open.
WINDOW_CAPTIONS = "%s(e => e.classList.contains('window-name')).map(e => e.textContent.trim())" % DEEP

# What became of the service worker, said when it never takes control: an
# install that failed leaves no registration, or one with nothing active.
WORKER_STATE = """navigator.serviceWorker.getRegistration().then(async r => {
    const state = w => w ? w.state : 'none';
    return (r ? 'registration: installing ' + state(r.installing) + ', waiting ' + state(r.waiting) +
                ', active ' + state(r.active) : 'no registration') +
           '; caches: ' + ((await caches.keys()).join(', ') || 'none'); })"""

FIRST_FRAME = "(performance.getEntriesByName('qt-first-frame')[0] || {}).startTime"


class Skip(Exception):
    """A check the engine or its driver cannot make; the reason is printed."""


def watched_copy(folder):
    """A copy of the site whose first script, qtloader.js, starts with
    console-watch.js, for the engines whose driver cannot read the
    console. The file keeps its name, so the service worker keeps it as
    it keeps the others; a precompressed twin would be served instead of
    it, and is left out. The worker keeps a file only with the SHA-256 it
    lists, so its list and its cache's name are made again for the copy
    as scripts/web_site.py makes them: otherwise it refuses qtloader.js
    and never takes control."""
    copy = os.path.join(tempfile.mkdtemp(prefix='calc-watched-site-'), 'site')
    shutil.copytree(folder, copy)
    loader = os.path.join(copy, 'qtloader.js')
    for twin in glob.glob(loader + '.*'):
        os.remove(twin)
    with open(os.path.join(HERE, 'console-watch.js')) as f:
        watcher = f.read()
    with open(loader) as f:
        text = f.read()
    with open(loader, 'w') as f:
        f.write(watcher + '\n' + text)
    relist_worker(copy)
    return copy


def relist_worker(site):
    """Writes into the site's sw.js the digests of the files as they are
    now, and the cache's name that follows from them."""
    worker = os.path.join(site, 'sw.js')
    for twin in glob.glob(worker + '.*'):
        os.remove(twin)
    with open(worker) as f:
        text = f.read()
    entry = re.compile(r"\['([^']+)', '([0-9a-f]{64})'\]")
    names = [m.group(1) for m in entry.finditer(text)]
    assert 'qtloader.js' in names, 'no file list in sw.js'
    whole = hashlib.sha256()
    digests = {}
    for name in names:
        with open(os.path.join(site, name), 'rb') as f:
            data = f.read()
        whole.update(name.encode() + b'\0' + data)
        digests[name] = hashlib.sha256(data).hexdigest()
    text = entry.sub(lambda m: "['%s', '%s']" % (m.group(1), digests[m.group(1)]), text)
    text, renamed = re.subn(r"(const CACHE = 'calculatrice-[^']*-)[0-9a-f]{12}'",
                            lambda m: m.group(1) + whole.hexdigest()[:12] + "'", text)
    assert renamed == 1, 'no cache name in sw.js'
    with open(worker, 'w') as f:
        f.write(text)


# What the page shows when it does not start, for the failure's message.
PAGE_STATE = ("({message: document.getElementById('message').hidden ? null : "
              "document.getElementById('message').textContent, windows: %s, "
              "worker: !!(navigator.serviceWorker && navigator.serviceWorker.controller)})" % WINDOW_CAPTIONS)


# The first frame, or the page's saying that the program cannot start or
# could not be downloaded, which hides the window's screen (web/start.js):
# then there is nothing more to wait for.
FIRST_FRAME_OR_FAILURE = "(%s) || (document.getElementById('screen').hidden ? 'failed' : null)" % FIRST_FRAME


def wait_for_keys(browser):
    try:
        if browser.wait_until(FIRST_FRAME_OR_FAILURE, 120, 'the first frame of the window') == 'failed':
            raise Timeout('the program did not start')
        return browser.wait_until(KEY_CENTRES, 60, 'the keys by their names')
    except Timeout as error:
        raise Timeout('%s; the page shows %s' % (error, json.dumps(browser.evaluate(PAGE_STATE), ensure_ascii=False)))


# What input reaches the page from now on (pointer events composed out of
# Qt's shadow root): events by type, pointer events with their kind.
RECORD_INPUT = """(() => { window.calcSeen = [];
    for (const type of ['touchstart', 'pointerdown', 'mousedown'])
        document.addEventListener(type, e => window.calcSeen.push(type + (e.pointerType ? ':' + e.pointerType : '')),
                                  true);
    return 1; })()"""
SEEN_INPUT = "window.calcSeen.length ? window.calcSeen : null"


def click_keys(browser, centres, keys, tap=False):
    for key in keys:
        x, y = centres[CAPTIONS[key]]
        (browser.tap if tap else browser.click)(x, y)


def needs_pointer(s):
    if s.no_pointer:
        raise Skip(s.no_pointer)


def foreign(urls, origin):
    return [u for u in urls if not (u.startswith(origin + '/') or u.startswith(('data:', 'blob:', 'about:')))]


CHECKS = Checks()
check = CHECKS.add


class Session:
    """One engine in French on the site, shared by the checks in order."""

    def __init__(self, engine, site_folder, trap):
        self.engine = engine
        self.folder = site_folder
        self.trap = trap
        self.site = Site(site_folder)
        self.browser = ENGINES[engine]('fr-FR', proxy=trap.address)
        self.centres = None
        # Why the pointer cannot be used, when the driver's clicks reach
        # nothing: the checks that click are skipped for it.
        self.no_pointer = None

    def close(self):
        self.browser.close()
        self.site.stop()


@check('a request for another host than 127.0.0.1 goes to the trap, not out')
def trap_works(s):
    # From the blank page the browser starts on, before the site's, whose
    # content policy would stop the request first.
    s.browser.evaluate("fetch('http://calculatrice.invalid/sonde', {mode: 'no-cors'}).then(() => 1, () => 0)")
    asked = s.trap.asked()
    assert any('calculatrice.invalid' in line for line in asked), asked
    s.trap.forget()


@check('the page: title, language, the window drawn, no console error, nothing from another origin')
def page(s):
    b = s.browser
    b.forget_events()
    b.open(s.site.origin + '/')
    s.centres = wait_for_keys(b)
    assert b.evaluate('document.title') == 'Calculatrice V2.2', b.evaluate('document.title')
    assert b.evaluate('document.documentElement.lang') == 'fr'
    assert 'Calculatrice V2.2' in b.evaluate(WINDOW_CAPTIONS), b.evaluate(WINDOW_CAPTIONS)
    assert b.evaluate("document.getElementById('message').hidden"), b.evaluate(
        "document.getElementById('message').textContent")
    errors = b.console_errors()
    assert not errors, errors
    urls = b.requested_urls()
    assert not foreign(urls, s.site.origin), foreign(urls, s.site.origin)
    loaded = {u[len(s.site.origin):] for u in urls if u.startswith(s.site.origin)}
    assert {'/', '/calculatrice.wasm', '/qtloader.js'} <= loaded, loaded


@check('7 + 5 = reads 12, by mouse')
def mouse(s):
    b = s.browser
    b.evaluate(RECORD_INPUT)
    x, y = s.centres['Effacer']
    b.click(x, y)
    try:
        b.wait_until(SEEN_INPUT, 30, 'the click to reach the page')
    except Timeout:
        s.no_pointer = 'the driver takes pointer actions, but nothing reaches the page'
        raise Skip(s.no_pointer)
    click_keys(s.browser, s.centres, 'C7+5=')
    wait_said(s.browser, '12')
    click_keys(s.browser, s.centres, '=')
    wait_said(s.browser, '17')


@check('1 / 4 = reads 0,25 in French')
def separator_fr(s):
    needs_pointer(s)
    language = s.browser.evaluate('navigator.language')
    if not language.startswith('fr'):
        raise Skip('the browser was started in French but says navigator.language = %s' % language)
    click_keys(s.browser, s.centres, 'C1/4=')
    wait_said(s.browser, '0,25')


@check('5 / 0 0 = opens the division box captioned "calculatrice"; Enter closes it')
def error_box(s):
    needs_pointer(s)
    b = s.browser
    click_keys(b, s.centres, 'C5/00=')
    wait_said(b, 'Division par zéro en virgule flottante.', page_names.ALERT)
    b.wait_until("%s.includes('calculatrice')" % WINDOW_CAPTIONS, 60, 'the box drawn in the page')
    # The box has the focus, on its OK button: Enter closes it, and the
    # keys take clicks again.
    b.press('Enter')
    b.wait_until("!%s.includes('calculatrice')" % WINDOW_CAPTIONS, 60, 'the box to close')
    click_keys(b, s.centres, 'C1+1=')
    wait_said(b, '2')


@check('7 + 5 = reads 12, by keyboard: Tab, arrows, Space and Enter')
def keyboard(s):
    b = s.browser
    b.reload()
    s.centres = None
    b.wait_until(FIRST_FRAME, 120, 'the first frame of the window')
    # The display has the focus at start.
    sum_by_keyboard(b)


@check('7 + 5 = reads 12, by taps of a finger')
def touch(s):
    needs_pointer(s)
    b = s.browser
    s.centres = wait_for_keys(b)
    # Records what reaches the page, so that a driver that sends no touch
    # is told from a page that ignores one.
    b.evaluate(RECORD_INPUT)
    x, y = s.centres['Effacer']
    try:
        b.tap(x, y)
    except RuntimeError as error:
        raise Skip('the driver refuses a touch: %s' % error)
    try:
        seen = b.wait_until(SEEN_INPUT, 30, 'the tap to reach the page')
    except Timeout:
        seen = []
    if not any(kind in ('touchstart', 'pointerdown:touch') for kind in seen):
        raise Skip('the driver takes a touch action, but the page gets %s and no touch event'
                   % (', '.join(seen) or 'nothing'))
    click_keys(b, s.centres, '7+5=', tap=True)
    wait_said(b, '12')


@check('after one visit the page opens and works with the site gone')
def offline(s):
    needs_pointer(s)
    b = s.browser
    try:
        b.wait_until("navigator.serviceWorker.controller !== null && "
                     "caches.keys().then(k => k.some(n => n.startsWith('calculatrice-')))",
                     120, 'the service worker to keep the site')
    except Timeout as error:
        raise Timeout('%s (%s)' % (error, b.evaluate(WORKER_STATE)))
    s.site.stop()
    b.forget_events()
    b.reload()
    s.centres = wait_for_keys(b)
    click_keys(b, s.centres, 'C7+5=')
    wait_said(b, '12')
    errors = b.console_errors()
    assert not errors, errors


def separator_en(engine, site_folder, trap, no_pointer):
    if no_pointer:
        raise Skip(no_pointer)
    site = Site(site_folder)
    try:
        with ENGINES[engine]('en-US', proxy=trap.address) as b:
            b.open(site.origin + '/')
            centres = wait_for_keys(b)
            assert b.evaluate('navigator.language') == 'en-US', b.evaluate('navigator.language')
            click_keys(b, centres, '1/4=')
            wait_said(b, '0.25')
    finally:
        site.stop()


def nothing_beyond(trap):
    asked = trap.asked()
    assert not asked, asked


def main():
    folder = sys.argv[1]
    engines = sys.argv[2:] or list(ENGINES)
    counts = {'passed': 0, 'failed': 0, 'skipped': 0}

    def run(engine, name, function, *args):
        try:
            function(*args)
            print('ok      [%s] %s' % (engine, name), flush=True)
            counts['passed'] += 1
        except Skip as reason:
            print('skipped [%s] %s: %s' % (engine, name, reason), flush=True)
            counts['skipped'] += 1
        except Exception as error:
            print('FAILED  [%s] %s: %s' % (engine, name, error), flush=True)
            traceback.print_exc()
            counts['failed'] += 1
            return False
        return True

    # A leg that is stopped still ends the browsers, drivers and X servers
    # (the finally clauses): SIGTERM becomes an exit.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    trap = network_trap.NetworkTrap()
    watched = None
    try:
        for engine in engines:
            site = folder
            if not ENGINES[engine].reads_console:
                watched = watched or watched_copy(folder)
                site = watched
            try:
                session = Session(engine, site, trap)
            except Exception as error:
                print('FAILED  [%s] the browser starts: %s' % (engine, error), flush=True)
                traceback.print_exc()
                counts['failed'] += 1
                continue
            print('%s: %s' % (engine, session.browser.version), flush=True)
            try:
                for name, function in CHECKS:
                    if not run(engine, name, function, session):
                        print('-- what %s printed, its end:\n%s\n--' % (engine, session.browser.log_tail()), flush=True)
                        if function is page:
                            break
            finally:
                session.close()
            run(engine, '1 / 4 = reads 0.25 in English', separator_en, engine, site, trap, session.no_pointer)
            run(engine, 'the browser asked nothing of any host but 127.0.0.1', nothing_beyond, trap)
            trap.forget()
    finally:
        trap.stop()
        if watched:
            shutil.rmtree(os.path.dirname(watched), ignore_errors=True)
    print('engines: %(passed)d passed, %(failed)d failed, %(skipped)d skipped' % counts)
    return 1 if counts['failed'] else 0


if __name__ == '__main__':
    sys.exit(main())
