#!/usr/bin/env python3
"""The page as a screen reader and a finger meet it, in Debian's chromium
(cdp.py), on the site served from 127.0.0.1:

- without pressing anything, the accessibility tree names the display
  "Affichage" with its value, the 18 keys in French, the labels as text,
  and nothing in English first;
- Tab and Shift+Tab move the DOM focus along the window's tab order, and
  Space and Enter press the key that has it, once;
- a box is a dialog named by its caption, with its message, and the DOM
  focus on OK; the menu's item sits in a menu;
- every change of the display is told once, also one made by a key that
  then opens a box;
- under touch, a tap on a key leaves no text field focused, a tap on the
  display focuses one made for numbers, and typing there follows the
  desktop's rules;
- axe-core (tests/web/axe, pinned by its lock file) finds no critical or
  serious violation while loading, on the window, with a box open and with
  the menu open;
- the live regions and the closing event named in app/WebPageNames.h are
  the page's, and a page without a region says so on the console.

    python3 tests/web/test_page_accessibility.py SITE

Prints one line a check, the axe results of each state, and
"N passed, N failed"."""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import page_names  # noqa: E402
from checks import Checks, Tally  # noqa: E402
from test_web import (CAPTIONS, FOCUSED, TAB_ORDER, Site, click_keys, enable_screen_reader, load,  # noqa: E402
                      region, wait_focus, wait_said)

AXE = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'axe', 'node_modules', 'axe-core', 'axe.min.js')
LABELS = ['Un programme de Zelvor', 'Cliquer sur', 'les touches']

def raises_a_keyboard(focused):
    """Whether a phone would bring up its on-screen keyboard for it."""
    if focused is None:
        return False
    if focused['tag'] in ('INPUT', 'TEXTAREA'):
        return not focused['readOnly'] and focused['inputMode'] != 'none'
    return focused['editable'] and focused['inputMode'] != 'none'


def nodes_of(browser):
    return [n for n in browser.accessibility_tree() if not n.get('ignored')]


def by_role(nodes, role):
    return [n for n in nodes if cdp.ax_value(n, 'role') == role]


def ancestors(nodes, node):
    parents = {c: n for n in nodes for c in n.get('childIds', [])}
    found = []
    while node['nodeId'] in parents:
        node = parents[node['nodeId']]
        found.append(node)
    return found


def focused_node(nodes):
    for n in nodes:
        if any(p['name'] == 'focused' and p['value'].get('value') for p in n.get('properties', [])) \
                and cdp.ax_value(n, 'role') != 'RootWebArea':
            return n
    return None


def display(nodes):
    fields = [n for n in by_role(nodes, 'textbox') if cdp.ax_value(n, 'name') == 'Affichage']
    assert len(fields) == 1, [cdp.ax_value(n, 'name') for n in by_role(nodes, 'textbox')]
    return fields[0]


def wait_display(browser, text):
    end = cdp.deadline(60)
    while True:
        value = cdp.ax_value(display(nodes_of(browser)), 'value') or ''
        if value == text:
            return
        if cdp.time.monotonic() > end:
            raise cdp.Timeout('the display\'s value « %s », not « %s »' % (value, text))
        browser.pump(0.05)


def press(browser, code, shift=False):
    key, virtual, text = cdp.Browser.KEYS[code]
    common = dict(key=key, code=code, windowsVirtualKeyCode=virtual, nativeVirtualKeyCode=virtual,
                  modifiers=8 if shift else 0)
    down = dict(common, type='keyDown' if text else 'rawKeyDown')
    if text:
        down['text'] = text
    browser.call('Input.dispatchKeyEvent', **down)
    browser.call('Input.dispatchKeyEvent', type='keyUp', **common)


def tap(browser, x, y):
    browser.call('Input.dispatchTouchEvent', type='touchStart', touchPoints=[dict(x=x, y=y)])
    browser.call('Input.dispatchTouchEvent', type='touchEnd', touchPoints=[])


AXE_RESULTS = {}


def axe(browser, state):
    """Runs axe-core on the page as it is; fails on a critical or serious
    violation, and keeps every violation found for the report."""
    if not browser.evaluate("typeof window.axe === 'object'"):
        with open(AXE, encoding='utf-8') as f:
            browser.evaluate(f.read() + '\n;true')
    found = browser.evaluate("""axe.run(document, {resultTypes: ['violations']}).then(r =>
        r.violations.map(v => ({id: v.id, impact: v.impact,
                                targets: v.nodes.slice(0, 3).map(n => n.target.join(' ')),
                                why: v.nodes.slice(0, 1).map(n => n.failureSummary)})))""")
    AXE_RESULTS[state] = found
    bad = [v for v in found if v['impact'] in ('critical', 'serious')]
    assert not bad, '%s: %s' % (state, json.dumps(bad, ensure_ascii=False))
    for v in found:
        del v['why']


CHECKS = Checks()
check = CHECKS.add


@check('while loading, axe-core finds no critical or serious violation')
def loading(site):
    with cdp.Browser('fr-FR') as b:
        # The program's file held back: the page stays as it is while it loads.
        b.call('Fetch.enable', patterns=[dict(urlPattern='*calculatrice.wasm*', requestStage='Request')])
        b.open(site.origin + '/')
        end = cdp.deadline(60)
        while not [e for e in b.events if e['method'] == 'Fetch.requestPaused']:
            if cdp.time.monotonic() > end:
                raise cdp.Timeout('the page never asked for the program')
            b.pump(0.1)
        b.wait_until("document.readyState === 'complete' || document.readyState === 'interactive'")
        assert not b.evaluate("performance.getEntriesByName('qt-first-frame').length"), 'started already'
        axe(b, 'loading')
        for e in [e for e in b.events if e['method'] == 'Fetch.requestPaused']:
            b.call('Fetch.continueRequest', requestId=e['params']['requestId'])
        b.call('Fetch.disable')
        b.wait_for_window()


@check('without pressing anything: the display named with its value, the 18 keys in French, the labels as text')
def tree(site):
    with cdp.Browser('fr-FR') as b:
        load(b, site.origin + '/')
        nodes = nodes_of(b)
        names = [cdp.ax_value(n, 'name') or '' for n in nodes]
        assert not [n for n in names if 'screen reader' in n.lower()], 'an English opt-in button'
        # The page's own buttons (its install button) aside.
        keys = [cdp.ax_value(n, 'name') for n in by_role(nodes, 'button')]
        assert [k for k in keys if k in TAB_ORDER] == TAB_ORDER, keys
        texts = {cdp.ax_value(n, 'name') for n in by_role(nodes, 'StaticText')}
        assert set(LABELS) <= texts, texts
        assert [cdp.ax_value(n, 'name') for n in by_role(nodes, 'textbox')] == ['Affichage']
        # The display has the focus at start, as on the desktop.
        focused = focused_node(nodes)
        assert focused is not None and cdp.ax_value(focused, 'name') == 'Affichage', focused
        axe(b, 'window')
        # Its value follows what it shows.
        named = enable_screen_reader(b)
        click_keys(b, named, '7+5=')
        wait_said(b, '12')
        wait_display(b, '12')


@check('Tab and Shift+Tab follow the window\'s tab order; Space and Enter press the key once')
def tab_order(site):
    with cdp.Browser('fr-FR') as b:
        load(b, site.origin + '/')
        wait_focus(b, 'Affichage')
        for name in TAB_ORDER:
            press(b, 'Tab')
            wait_focus(b, name)
        press(b, 'Tab', shift=True)
        wait_focus(b, TAB_ORDER[-2])
        # From the display again (it follows the last key), to "7".
        press(b, 'Tab')
        press(b, 'Tab')
        wait_focus(b, 'Affichage')
        for _ in range(TAB_ORDER.index('Sept') + 1):
            press(b, 'Tab')
        wait_focus(b, 'Sept')
        press(b, 'Space')
        wait_said(b, '7')
        press(b, 'Enter')
        wait_said(b, '77')
        wait_display(b, '77')


@check('a box: a dialog named by its caption, with its message, the focus on OK; a change before it is told')
def box(site):
    with cdp.Browser('fr-FR') as b:
        named = load(b, site.origin + '/')
        # The second separator writes ",," and then opens the error box.
        click_keys(b, named, ',,')
        b.wait_until('%s !== ""' % region(page_names.ALERT), 60, 'the box')
        message = b.evaluate(region(page_names.ALERT))
        wait_said(b, ',,')
        end = cdp.deadline(60)
        while True:
            nodes = nodes_of(b)
            focused = focused_node(nodes)
            if focused is not None and cdp.ax_value(focused, 'name') == 'OK':
                break
            if cdp.time.monotonic() > end:
                raise cdp.Timeout('the DOM focus never reached OK: %s' % (focused and cdp.ax_value(focused, 'name')))
            b.pump(0.1)
        dialogs = [n for n in ancestors(nodes, focused) if cdp.ax_value(n, 'role') in ('dialog', 'alertdialog')]
        assert dialogs, 'OK is in no dialog'
        assert cdp.ax_value(dialogs[0], 'name') == 'calculatrice', cdp.ax_value(dialogs[0], 'name')
        assert cdp.ax_value(dialogs[0], 'description') == message, (cdp.ax_value(dialogs[0], 'description'), message)
        assert cdp.ax_value(display(nodes), 'value') == ',,'
        axe(b, 'box')
        b.press('Enter')
        wait_focus(b, 'Virgule')
        # Told once: a second telling of the same text adds a no-break space.
        told = b.evaluate('document.getElementById(%s).textContent' % json.dumps(page_names.POLITE))
        assert told == ',,', repr(told)


@check('the right-click menu: its item inside a menu')
def menu(site):
    with cdp.Browser('fr-FR') as b:
        named = load(b, site.origin + '/')
        x, y = b.center(named['Neuf']['backendDOMNodeId'])
        b.click(x, y - 36, button='right')
        end = cdp.deadline(60)
        while True:
            nodes = nodes_of(b)
            items = [n for n in by_role(nodes, 'menuitem') if cdp.ax_value(n, 'name') == 'à propos de...']
            if items:
                break
            if cdp.time.monotonic() > end:
                raise cdp.Timeout('the menu never showed its item')
            b.pump(0.1)
        assert len(items) == 1, items
        assert [n for n in ancestors(nodes, items[0]) if cdp.ax_value(n, 'role') == 'menu'], 'the item in no menu'
        axe(b, 'menu')


@check('touch: a tap on a key raises no keyboard; a tap on the display focuses a field for numbers')
def touch(site):
    with cdp.Browser('fr-FR') as b:
        b.call('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=5)
        named = load(b, site.origin + '/')
        for key in '7+5=':
            tap(b, *b.center(named[CAPTIONS[key]]['backendDOMNodeId']))
            focused = wait_focus(b, CAPTIONS[key])
            assert not raises_a_keyboard(focused), (key, focused)
        wait_said(b, '12')
        tap(b, *b.center(named['Affichage']['backendDOMNodeId']))
        focused = wait_focus(b, 'Affichage')
        assert focused['tag'] == 'INPUT' and focused['inputMode'] in ('decimal', 'numeric'), focused
        # Typing there is typing into the display: the engine reads it.
        b.call('Input.dispatchKeyEvent', type='keyDown', key='a', code='KeyA', modifiers=2, windowsVirtualKeyCode=65)
        b.call('Input.dispatchKeyEvent', type='keyUp', key='a', code='KeyA', modifiers=2, windowsVirtualKeyCode=65)
        for character in '2,5':
            b.call('Input.dispatchKeyEvent', type='keyDown', key=character, text=character)
            b.call('Input.dispatchKeyEvent', type='keyUp', key=character)
        wait_display(b, '2,5')
        for key in 'x2=':
            tap(b, *b.center(named[CAPTIONS[key]]['backendDOMNodeId']))
        wait_said(b, '5')
        assert not raises_a_keyboard(b.evaluate(FOCUSED)), b.evaluate(FOCUSED)


@check('the live regions and the closing event of app/WebPageNames.h are the page\'s; a missing one is an error')
def names(site):
    with open(os.path.join(page_names.ROOT, 'web', 'start.js'), encoding='utf-8') as f:
        assert ("addEventListener('%s'" % page_names.CLOSED_EVENT) in f.read(), 'start.js does not listen'
    with cdp.Browser('fr-FR') as b:
        b.open(site.origin + '/')
        b.wait_for_window()
        kinds = b.evaluate("""[%s, %s].map(id => { const e = document.getElementById(id);
            return e && [e.getAttribute('aria-live'), e.getAttribute('role')]; })""" % (
            json.dumps(page_names.POLITE), json.dumps(page_names.ALERT)))
        assert kinds == [['polite', None], [None, 'alert']], kinds
    with cdp.Browser('fr-FR') as b:
        b.call('Page.enable')
        # Taken out as soon as the parser makes it, before any of the page's
        # scripts can run: the program may start before the page has
        # finished loading (its download begins with the page's).
        b.call('Page.addScriptToEvaluateOnNewDocument', source=(
            "new MutationObserver(() => { const e = document.getElementById(%s); if (e) e.remove(); })"
            ".observe(document, { childList: true, subtree: true });" % json.dumps(page_names.POLITE)))
        b.open(site.origin + '/')
        b.wait_for_window()
        said = '#' + page_names.POLITE
        end = cdp.deadline(60)
        while not [e for e in cdp.console_errors(b.events) if said in e]:
            if cdp.time.monotonic() > end:
                raise cdp.Timeout('no console error for the missing region: %s' % cdp.console_errors(b.events))
            b.pump(0.1)


def main():
    folder = sys.argv[1]
    tally = Tally()
    site = Site(folder)
    try:
        for name, function in CHECKS:
            tally.run(name, function, site)
    finally:
        site.stop()
    for state, found in AXE_RESULTS.items():
        print('axe %-8s %s' % (state, ', '.join('%s (%s)' % (v['id'], v['impact']) for v in found) or 'no violation'))
    return tally.report('page accessibility')


if __name__ == '__main__':
    sys.exit(main())
