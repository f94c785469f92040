#!/usr/bin/env python3
"""The calculator's page in a real browser: Debian's chromium, headless,
driven over its DevTools protocol (cdp.py), the site served from
127.0.0.1 as any static server serves it (scripts/serve-web.py).

    python3 tests/web/test_web.py SITE

The keys are found as a screen reader finds them, by their names in the
browser's accessibility tree, and clicked with the mouse at their place;
what the display shows is read where a screen reader hears it, in the
page's live regions. Prints one line a check and "N passed, N failed"."""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import page_names  # noqa: E402
from checks import Checks, Tally  # noqa: E402
from live_regions import region, wait_said  # noqa: E402
from page_keys import CAPTIONS, TAB_ORDER, sum_by_keyboard  # noqa: E402
from served_site import Site  # noqa: E402


def enable_screen_reader(browser):
    """Waits for the keys in the accessibility tree, which has them from the
    window's start, with nothing to press first (Qt's opt-in button is
    patched away, tests/web/test_page_accessibility.py). Returns the keys'
    and display's nodes by name."""
    end = cdp.deadline(60)
    while True:
        nodes = browser.accessibility_tree()
        named = {cdp.ax_value(n, 'name'): n for n in nodes if 'backendDOMNodeId' in n}
        if all(name in named for name in TAB_ORDER):
            return named
        if cdp.time.monotonic() > end:
            raise cdp.Timeout('the keys never appeared in the accessibility tree')
        browser.pump(0.1)


# The element that has the DOM focus, through Qt's shadow root.
FOCUSED = """(() => {
    let e = document.activeElement;
    while (e && e.shadowRoot && e.shadowRoot.activeElement) e = e.shadowRoot.activeElement;
    if (!e) return null;
    return {tag: e.tagName, name: e.getAttribute('aria-label') || e.textContent, inputMode: e.inputMode,
            readOnly: !!e.readOnly, editable: !!e.isContentEditable, value: e.value === undefined ? null : e.value};
})()"""


def wait_focus(browser, name):
    """Waits until the DOM focus is on the element named so; returns it."""
    end = cdp.deadline(60)
    while True:
        focused = browser.evaluate(FOCUSED)
        if focused is not None and focused['name'] == name:
            return focused
        if cdp.time.monotonic() > end:
            raise cdp.Timeout('the DOM focus on %s, not on « %s »' % (focused, name))
        browser.pump(0.05)


def click_keys(browser, named, keys):
    for key in keys:
        x, y = browser.center(named[CAPTIONS[key]]['backendDOMNodeId'])
        browser.click(x, y)


def close_box(s, caption, keys, said):
    """The box captioned so is in the accessibility tree and has the
    focus, on its OK button: Enter closes it, and the keys take clicks
    again (keys read said). The keys typed reach the program where the DOM
    focus is, which is on OK once the box is active."""
    b = s.browser
    names = {cdp.ax_value(n, 'name') for n in b.accessibility_tree()}
    assert caption in names, sorted(n for n in names if n)
    wait_focus(b, 'OK')
    b.press('Enter')
    click_keys(b, s.named, keys)
    wait_said(b, said)


def load(browser, url):
    browser.open(url)
    browser.wait_for_window()
    return enable_screen_reader(browser)


CHECKS = Checks()
check = CHECKS.add


class Session:
    """One browser in French on the site, shared by the checks in order:
    the page's first load, then the keys, the box, the keyboard, offline."""

    def __init__(self, site_folder):
        self.site = Site(site_folder)
        self.browser = cdp.Browser('fr-FR')
        self.named = None


@check('the page: title, language, no console error, nothing from another origin')
def page(s):
    s.named = load(s.browser, s.site.origin + '/')
    b = s.browser
    assert b.evaluate('document.title') == 'Calculatrice V2.2', b.evaluate('document.title')
    assert b.evaluate('document.documentElement.lang') == 'fr'
    b.pump(0.5)
    errors = cdp.console_errors(b.events)
    assert not errors, errors
    foreign = [u for u in cdp.requested_urls(b.events)
               if not (u.startswith(s.site.origin + '/') or u.startswith(('data:', 'blob:')))]
    assert not foreign, foreign
    loaded = {u[len(s.site.origin):] for u in cdp.requested_urls(b.events)}
    assert {'/', '/calculatrice.wasm', '/qtloader.js'} <= loaded, loaded


@check('the accessibility tree has every key as a named button, the labels and the display')
def accessibility(s):
    nodes = [n for n in s.browser.accessibility_tree() if not n.get('ignored')]
    buttons = {cdp.ax_value(n, 'name') for n in nodes if cdp.ax_value(n, 'role') == 'button'}
    assert set(TAB_ORDER) <= buttons, buttons
    texts = {cdp.ax_value(n, 'name') for n in nodes if cdp.ax_value(n, 'role') == 'StaticText'}
    assert {'Un programme de Zelvor', 'Cliquer sur', 'les touches'} <= texts, texts
    # The display is the one text field, named; the labels are text.
    fields = [cdp.ax_value(n, 'name') for n in nodes if cdp.ax_value(n, 'role') == 'textbox']
    assert fields == ['Affichage'], fields


@check('7 + 5 = reads 12, by mouse')
def mouse(s):
    click_keys(s.browser, s.named, '7+5=')
    wait_said(s.browser, '12')
    click_keys(s.browser, s.named, '=')
    wait_said(s.browser, '17')


@check('1 / 4 = reads 0,25 in French')
def separator_fr(s):
    click_keys(s.browser, s.named, 'C1/4=')
    wait_said(s.browser, '0,25')


@check('5 / 0 0 = opens the division box captioned "calculatrice"; Enter closes it')
def error_box(s):
    b = s.browser
    click_keys(b, s.named, 'C5/00=')
    wait_said(b, 'Division par zéro en virgule flottante.', page_names.ALERT)
    close_box(s, 'calculatrice', 'C1+1=', '2')


@check('7 + 5 = reads 12, by keyboard: Tab, arrows, Space and Enter')
def keyboard(s):
    b = s.browser
    b.call('Page.reload')
    s.named = None
    b.wait_for_window()
    # The display has the focus at start.
    sum_by_keyboard(b)


@check('typing into the display: 1,5 typed, then x 2 = reads 3')
def typing(s):
    b = s.browser
    b.call('Page.reload')
    b.wait_for_window()
    s.named = enable_screen_reader(b)
    # The display has the focus at start: the characters go into it.
    for character in '1,5':
        b.call('Input.dispatchKeyEvent', type='keyDown', key=character, text=character)
        b.call('Input.dispatchKeyEvent', type='keyUp', key=character)
    click_keys(b, s.named, 'x2=')
    wait_said(b, '3')


@check('the right-click menu opens the about box, which OK closes')
def about(s):
    b = s.browser
    # The window's background, left of "Cliquer sur" and above "9".
    x, y = b.center(s.named['Neuf']['backendDOMNodeId'])
    b.click(x, y - 36, button='right')
    end = cdp.deadline(60)
    while True:
        items = [n for n in b.accessibility_tree() if cdp.ax_value(n, 'name') == 'à propos de...'
                 and n.get('backendDOMNodeId') and not n.get('ignored')]
        if items:
            break
        if cdp.time.monotonic() > end:
            raise cdp.Timeout('the menu never showed its item')
        b.pump(0.1)
    b.click(*b.center(items[-1]['backendDOMNodeId']))
    b.wait_until("%s.startsWith('Un programme de Zelvor')" % region(page_names.ALERT), 60, 'the about box')
    close_box(s, 'À propos de...', 'C2+2=', '4')


@check('after one visit the page opens and works with the network cut')
def offline(s):
    b = s.browser
    b.wait_until("navigator.serviceWorker.controller !== null && "
                 "caches.keys().then(k => k.some(n => n.startsWith('calculatrice-')))",
                 120, 'the service worker to keep the site')
    s.site.stop()
    b.call('Network.emulateNetworkConditions', offline=True, latency=0, downloadThroughput=-1,
           uploadThroughput=-1)
    b.events.clear()
    b.call('Page.reload')
    b.wait_for_window()
    s.named = enable_screen_reader(b)
    click_keys(b, s.named, '7+5=')
    wait_said(b, '12')
    errors = cdp.console_errors(b.events)
    assert not errors, errors


@check('closing the window ends the program, and the page says so')
def closing(s):
    b = s.browser
    # The close box of the title bar Qt draws in the page: the last of its
    # buttons, found in Qt's own elements (it has no accessible name).
    x, y = b.evaluate("""(() => {
        const root = document.querySelector('#qt-shadow-container').shadowRoot;
        const box = [...root.querySelectorAll('.title-bar .action-button')].pop().getBoundingClientRect();
        return [box.x + box.width / 2, box.y + box.height / 2]; })()""")
    b.click(x, y)
    b.wait_until("!document.getElementById('message').hidden && "
                 "document.getElementById('message').textContent.startsWith('La calculatrice est fermée.')",
                 60, 'the page to say that the calculator is closed')
    assert b.evaluate("document.getElementById('screen').hidden")


def separator_en(site_folder):
    site = Site(site_folder)
    try:
        with cdp.Browser('en-US') as b:
            named = load(b, site.origin + '/')
            click_keys(b, named, '1/4=')
            wait_said(b, '0.25')
    finally:
        site.stop()


def designed_place(site_folder):
    """On a page with room for it, at a device-pixel ratio of 2: the frame's
    corner at 198, 114, the window's inside 259 x 352 as designed, drawn
    with two pixels of the screen to each of the design's."""
    site = Site(site_folder)
    try:
        with cdp.Browser('fr-FR', width=1200, height=1000, scale=2) as b:
            load(b, site.origin + '/')
            shown = b.evaluate("""(() => {
                const root = document.querySelector('#qt-shadow-container').shadowRoot;
                const frame = root.querySelector('.qt-window').getBoundingClientRect();
                const canvas = root.querySelector('.qt-window-canvas-container canvas');
                const inside = canvas.getBoundingClientRect();
                return [frame.x, frame.y, inside.width, inside.height, canvas.width, canvas.height,
                        devicePixelRatio]; })()""")
            assert shown == [198, 114, 259, 352, 518, 704, 2], shown
    finally:
        site.stop()


def cannot_start(site_folder):
    """A browser that cannot run the program gets a French message in the
    page, never a blank one: one without WebAssembly (as where a policy
    turns it off), and one to which the program's file does not come."""
    cases = [('without WebAssembly', 'Page.addScriptToEvaluateOnNewDocument',
              dict(source='delete globalThis.WebAssembly;'),
              'La calculatrice ne peut pas démarrer dans ce navigateur : il ne sait pas exécuter WebAssembly'),
             # The program's download failing is a network's fault, not the
             # browser's: the page says so and offers to try again.
             ('without the program', 'Network.setBlockedURLs', dict(urls=['*calculatrice.wasm']),
              'La calculatrice n\u2019a pas pu être téléchargée')]
    site = Site(site_folder)
    try:
        for what, method, params, said in cases:
            with cdp.Browser('fr-FR') as b:
                b.call(method.split('.')[0] + '.enable')
                b.call(method, **params)
                b.open(site.origin + '/')
                # Asked from the navigation on: the page may not be there yet.
                b.wait_until("(m => m !== null && !m.hidden && m.textContent.startsWith(%s))"
                             "(document.getElementById('message'))" % json.dumps(said),
                             60, 'the page to say, %s, « %s »' % (what, said))
                assert b.evaluate("document.getElementById('screen').hidden"), what
    finally:
        site.stop()


def main():
    folder = sys.argv[1]
    tally = Tally()
    session = Session(folder)
    try:
        for name, function in CHECKS:
            if name != CHECKS[0][0] and session.named is None and function is not keyboard:
                session.named = enable_screen_reader(session.browser)
            tally.run(name, function, session)
    finally:
        session.browser.close()
        session.site.stop()
    tally.run('1 / 4 = reads 0.25 in English', separator_en, folder)
    tally.run('the window at its designed place and size, sharp at a device-pixel ratio of 2', designed_place, folder)
    tally.run('a browser that cannot run it gets a French message, not a blank page', cannot_start, folder)
    return tally.report('web')


if __name__ == '__main__':
    sys.exit(main())
