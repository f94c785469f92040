#!/usr/bin/env python3
"""The calculator's page on phones, a tablet and desktop windows of every
size: Debian's chromium, headless, with its device emulation (the screen's
size, its device-pixel ratio, touch, the orientation), driven over its
DevTools protocol (cdp.py) as tests/web/test_web.py drives it.

    python3 tests/web/test_screens.py SITE

On each device, loaded upright and loaded sideways, then turned without a
reload: the whole window is on the screen, as large as fits, with the
design's proportions and drawn sharp; on a phone held upright every digit
key is at least 48 x 48 CSS pixels; 7 + 5 = by taps reads 12, leaving no
text field focused, and a tap on the display focuses one made for
numbers; a long press opens the menu, on the background or on a key
(which it does not click), again after each way of closing it, and taps
after it click once; the menu's item and the boxes' OK have their
accessible elements on them, and are tapped there; the title bar dragged
by a finger to the screen's edges leaves the window on it. A desktop window with room
shows the design at its place, and a small one the whole window, each
after a resize too. Sizes are
measured on what the page shows: Qt's window element, its canvas, and the
keys' elements in the accessibility tree, which a screen reader and a touch
exploration find them by. Prints one line a check, the sizes measured, and
"N passed, N failed"."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import page_names  # noqa: E402
import test_web  # noqa: E402
from checks import Tally  # noqa: E402
from test_page_accessibility import raises_a_keyboard  # noqa: E402

DIGITS = ['Zéro', 'Un', 'Deux', 'Trois', 'Quatre', 'Cinq', 'Six', 'Sept', 'Huit', 'Neuf']
DESIGN = (259, 352)
# A thumb's target: Android's 48 dp.
THUMB = 48

# name, width, height (held upright), device-pixel ratio, whether its
# upright digit keys must take a thumb.
DEVICES = [
    ('390x844 phone', 390, 844, 3, True),
    ('360x640 phone', 360, 640, 2, True),
    ('768x1024 tablet', 768, 1024, 2, False),
]

# What the page shows of the program's window: its frame (Qt's element for
# the window, title bar included), the canvas it draws the inside on, the
# page's size.
WINDOW = """(() => {
    const root = document.querySelector('#qt-shadow-container').shadowRoot;
    const frame = root.querySelector('.qt-window').getBoundingClientRect();
    const canvas = root.querySelector('.qt-window-canvas-container canvas');
    const inside = canvas.getBoundingClientRect();
    return {x: frame.x, y: frame.y, w: frame.width, h: frame.height,
            ix: inside.x, iy: inside.y, iw: inside.width, ih: inside.height,
            cw: canvas.width, ch: canvas.height, vw: innerWidth, vh: innerHeight, dpr: devicePixelRatio}; })()"""


def emulate(browser, width, height, ratio, touch=True):
    landscape = width > height
    browser.call('Emulation.setDeviceMetricsOverride', width=width, height=height, deviceScaleFactor=ratio,
                 mobile=touch, screenWidth=width, screenHeight=height,
                 screenOrientation={'type': 'landscapePrimary' if landscape else 'portraitPrimary',
                                    'angle': 90 if landscape else 0})
    if touch:
        browser.call('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=5)


def inside(w):
    return w['x'] >= -0.5 and w['y'] >= -0.5 and w['x'] + w['w'] <= w['vw'] + 0.5 and w['y'] + w['h'] <= w['vh'] + 0.5


def wait_fitted(browser, width, height):
    """Waits until the window stands whole on a page of that size, as large
    as fits it (its frame takes 98 % of the page's width or height, the
    rest being what the rounding to whole pixels keeps spare); returns
    what the page shows."""
    expression = ('(w => w.vw === %d && w.vh === %d && w.x >= -0.5 && w.y >= -0.5 && w.x + w.w <= w.vw + 0.5 && '
                  'w.y + w.h <= w.vh + 0.5 && Math.max(w.w / w.vw, w.h / w.vh) >= 0.98 ? w : null)(%s)'
                  % (width, height, WINDOW))
    try:
        return browser.wait_until(expression, 60, 'the window fitted to %d x %d' % (width, height))
    except cdp.Timeout:
        raise cdp.Timeout('the window never fitted %d x %d: %s' % (width, height, browser.evaluate(WINDOW)))


def check_drawn(w):
    """The design's proportions, and a canvas of as many pixels as the
    screen gives the window (sharp, not stretched)."""
    ratio = (w['iw'] / w['ih']) / (DESIGN[0] / DESIGN[1])
    assert abs(ratio - 1) < 0.01, ('proportions', w)
    assert abs(w['cw'] - w['iw'] * w['dpr']) <= 1.5 and abs(w['ch'] - w['ih'] * w['dpr']) <= 1.5, ('canvas', w)


def boxes(browser, named, names):
    out = {}
    for name in names:
        quad = browser.call('DOM.getBoxModel', backendNodeId=named[name]['backendDOMNodeId'])['model']['border']
        out[name] = (quad[0], quad[1], quad[4] - quad[0], quad[5] - quad[1])
    return out


def accessible_keys(browser):
    """The keys' button elements, by name, once Qt's accessible copy of the
    window exists (test_web.enable_screen_reader): the buttons, not the
    text inside them, which bears the same name."""
    test_web.enable_screen_reader(browser)
    return {cdp.ax_value(n, 'name'): n for n in browser.accessibility_tree()
            if 'backendDOMNodeId' in n and cdp.ax_value(n, 'role') == 'button'}


def check_keys(browser, w, thumb):
    """The digit keys' elements lie on the canvas, each at the design's 41
    pixels times the window's scale, and, where a thumb must take them, at
    least 48 x 48. Returns the smallest width and height."""
    named = accessible_keys(browser)
    scale = w['iw'] / DESIGN[0]
    keys = boxes(browser, named, DIGITS)
    for name, (x, y, kw, kh) in keys.items():
        assert w['ix'] - 1 <= x and x + kw <= w['ix'] + w['iw'] + 1, (name, keys[name], w)
        assert w['iy'] - 1 <= y and y + kh <= w['iy'] + w['ih'] + 1, (name, keys[name], w)
        assert abs(kw - 41 * scale) <= 2 and abs(kh - 41 * scale) <= 2, (name, keys[name], scale)
    # "1" lies 48 design pixels under "4": the elements follow the scale.
    assert abs((keys['Un'][1] - keys['Quatre'][1]) - 48 * scale) <= 2, keys
    smallest = (min(k[2] for k in keys.values()), min(k[3] for k in keys.values()))
    if thumb:
        assert smallest[0] >= THUMB and smallest[1] >= THUMB, ('digit keys under %d px' % THUMB, smallest)
    return named, smallest


def tap(browser, x, y):
    browser.call('Input.dispatchTouchEvent', type='touchStart', touchPoints=[{'x': x, 'y': y}])
    browser.call('Input.dispatchTouchEvent', type='touchEnd', touchPoints=[])


def tap_keys(browser, named, keys):
    for key in keys:
        tap(browser, *browser.center(named[test_web.CAPTIONS[key]]['backendDOMNodeId']))


def menu_items(browser):
    return [n for n in browser.accessibility_tree() if cdp.ax_value(n, 'name') == 'à propos de...'
            and n.get('backendDOMNodeId') and not n.get('ignored')]


# The menu by a long press, again and again in one page. Each row holds a
# finger on a place until the menu shows there, lifts it (which chooses
# nothing), closes the menu one of the ways a user does, then taps keys.
# The rows follow one another in the same page, so every long press but
# the first comes after a menu and after taps. Around each row the display
# reads 1 and then 1 2 + 3 = 15: a key held clicked (5: 152 + 3), a tap
# that closed the menu clicked what lay under it, or a tap clicked twice
# (122 + 33) gives another result.
#   held on: 'background' (left of "Cliquer sur", above "9") or a key;
#   closed by: 'Escape'; 'item' (its item "à propos de...", then the box's
#   OK); 'window' (a tap on the window's background, under the keys);
#   'page' (a tap on the page beside the window); 'long press' (a long
#   press on "4", which closes it and opens it there, then Escape).
MENU_SEQUENCES = [
    ('background', 'Escape'),
    ('5', 'Escape'),
    ('background', 'item'),
    ('5', 'window'),
    ('background', 'page'),
    ('5', 'long press'),
]


# The menu's own window on the page, as (x, y, width, height): the shown
# window without a title bar.
MENU_WINDOW = """(() => {
    const root = document.querySelector('#qt-shadow-container').shadowRoot;
    const menus = [...root.querySelectorAll('.qt-window')]
        .filter(e => e.style.display !== 'none' && !e.classList.contains('has-title'));
    if (!menus.length) return null;
    const r = menus[menus.length - 1].getBoundingClientRect();
    return [r.x, r.y, r.width, r.height]; })()"""


# The box's drawn inside on the page, as (x, y, width, height): the canvas
# of the last shown window with a title bar, the main window being the
# first.
BOX_CANVAS = """(() => {
    const root = document.querySelector('#qt-shadow-container').shadowRoot;
    const boxes = [...root.querySelectorAll('.qt-window.has-title')].filter(e => e.style.display !== 'none');
    if (boxes.length < 2) return null;
    const r = boxes[boxes.length - 1].querySelector('.qt-window-canvas-container canvas').getBoundingClientRect();
    return [r.x, r.y, r.width, r.height]; })()"""

# The menu's one item fills the menu, 27 design pixels high; the boxes' OK
# button is 27 high, and stands 11 above the box's lower edge (the
# layout's margin): FOOT gives that room.
MENU_ITEM_HEIGHT = 27
OK_HEIGHT = 27
FOOT = 20


def box_of(browser, node):
    quad = browser.call('DOM.getBoxModel', backendNodeId=node['backendDOMNodeId'])['model']['border']
    return quad[0], quad[1], quad[4] - quad[0], quad[5] - quad[1]


def within(inner, outer, room=2):
    return (outer[0] - room <= inner[0] and outer[1] - room <= inner[1]
            and inner[0] + inner[2] <= outer[0] + outer[2] + room and inner[1] + inner[3] <= outer[1] + outer[3] + room)


def check_menu_item(browser, scale, what):
    """The open menu's item, as a screen reader's touch exploration or a
    tool clicking it finds it: its menuitem element lies on the menu's
    window, as high as the item drawn at the window's scale. Returns the
    element's node."""
    menu = browser.evaluate(MENU_WINDOW)
    items = [n for n in menu_items(browser) if cdp.ax_value(n, 'role') == 'menuitem']
    assert menu and len(items) == 1, ('%s: the menu and its one menuitem' % what, menu, len(items))
    item = box_of(browser, items[0])
    assert within(item, menu) and item[3] >= MENU_ITEM_HEIGHT * scale - 2, (
        '%s: the item\'s element at %s, the menu at %s, scale %.3f' % (what, item, menu, scale))
    return items[0]


def box_ok(browser):
    """The open box's OK button element: not the text inside it, which
    bears the same name and is only as large as the text at the page's
    font."""
    buttons = [n for n in browser.accessibility_tree() if cdp.ax_value(n, 'name') == 'OK'
               and cdp.ax_value(n, 'role') == 'button' and n.get('backendDOMNodeId') and not n.get('ignored')]
    assert len(buttons) == 1, ('one OK button', len(buttons))
    return buttons[0]


def check_box_ok(browser, scale, what):
    """The open box's OK element lies on the box's button: as high as the
    button drawn at the box's scale, centred across the box and at its
    foot, where the box's one row of buttons is (MessageDialog). Returns
    its node."""
    ok = box_ok(browser)
    box = browser.evaluate(BOX_CANVAS)
    button = box_of(browser, ok)
    assert box and within(button, box) and button[3] >= OK_HEIGHT * scale - 2 \
        and abs(button[0] + button[2] / 2 - (box[0] + box[2] / 2)) <= 2 \
        and box[1] + box[3] - (button[1] + button[3]) <= FOOT * scale, (
        '%s: OK\'s element at %s, the box at %s, scale %.3f' % (what, button, box, scale))
    return ok


def division_box(browser, named, touch, scale, what):
    """5 / 0 0 = opens the error box, whose OK element lies on its button;
    tapped or clicked where that element is, OK closes the box."""
    (tap_keys if touch else test_web.click_keys)(browser, named, 'C5/00=')
    test_web.wait_said(browser, 'Division par zéro en virgule flottante.', page_names.ALERT)
    test_web.wait_focus(browser, 'OK')
    ok = check_box_ok(browser, scale, what)
    at = browser.center(ok['backendDOMNodeId'])
    if touch:
        tap(browser, *at)
    else:
        browser.click(*at)
    wait_closed(browser, '%s: OK pressed at its element' % what, 'calculatrice')


def wait_closed(browser, what, name='à propos de...'):
    end = cdp.deadline(60)
    while any(cdp.ax_value(n, 'name') == name and n.get('backendDOMNodeId') and not n.get('ignored')
              for n in browser.accessibility_tree()):
        if cdp.time.monotonic() > end:
            raise cdp.Timeout('%s did not close « %s »' % (what, name))
        browser.pump(0.1)


def hold(browser, x, y, row):
    """A finger held at x, y until the menu shows there, under the finger
    (Qt opens it at the finger, moved to stay on the screen), then lifted:
    a menu left open elsewhere is not this press's."""
    browser.call('Input.dispatchTouchEvent', type='touchStart', touchPoints=[{'x': x, 'y': y}])
    end = cdp.deadline(60)
    while True:
        box = browser.evaluate(MENU_WINDOW)
        if box and box[0] - 2 <= x <= box[0] + box[2] + 2 and box[1] - 2 <= y <= box[1] + box[3] + 2 \
                and menu_items(browser):
            break
        if cdp.time.monotonic() > end:
            raise cdp.Timeout('%s: a long press at %.0f,%.0f never opened the menu there (a menu at %s)'
                              % (row, x, y, box))
        browser.pump(0.1)
    browser.call('Input.dispatchTouchEvent', type='touchEnd', touchPoints=[])
    # Lifting the finger chose nothing: the menu is still open.
    browser.pump(0.3)
    assert menu_items(browser), '%s: the menu closed when the finger was lifted' % row


def long_presses(browser, named, w):
    scale = w['iw'] / DESIGN[0]
    x, y = browser.center(named['Neuf']['backendDOMNodeId'])
    places = {'background': (x, y - 36 * scale)}
    # Under the keys' last row, the window's background.
    window = (w['ix'] + 130 * scale, w['iy'] + 340 * scale)
    # The page beside the window, on the side where it leaves room.
    if w['y'] >= w['x']:
        page = (w['vw'] / 2, w['y'] / 2)
    else:
        page = (w['x'] / 2, w['vh'] / 2)
    assert min(page) >= 2, ('no page beside the window', w)
    for held, closed in MENU_SEQUENCES:
        row = 'held on %s, closed by %s' % (held, closed)
        tap_keys(browser, named, 'C1')
        test_web.wait_said(browser, '1')
        at = places.get(held) or browser.center(named[test_web.CAPTIONS[held]]['backendDOMNodeId'])
        hold(browser, *at, row)
        item = check_menu_item(browser, scale, row)
        if closed == 'Escape':
            browser.press('Escape')
        elif closed == 'item':
            # Tapped where its element is.
            tap(browser, *browser.center(item['backendDOMNodeId']))
            browser.wait_until("%s.startsWith('Un programme de Zelvor')" % test_web.region(page_names.ALERT), 60,
                               'the about box (%s)' % row)
            test_web.wait_focus(browser, 'OK')
            ok = check_box_ok(browser, scale, row)
            tap(browser, *browser.center(ok['backendDOMNodeId']))
            wait_closed(browser, '%s: a tap on OK' % row, 'À propos de...')
        elif closed in ('window', 'page'):
            tap(browser, *(window if closed == 'window' else page))
        else:
            hold(browser, *browser.center(named['Quatre']['backendDOMNodeId']), row)
            check_menu_item(browser, scale, row + ', opened again on 4')
            browser.press('Escape')
        wait_closed(browser, row)
        tap_keys(browser, named, '2+3=')
        try:
            test_web.wait_said(browser, '15')
        except cdp.Timeout:
            raise AssertionError('%s: 1, then 2 + 3 = read « %s », not 15'
                                 % (row, browser.evaluate(test_web.region(page_names.POLITE))))


def drag_grip(browser, grip, to):
    """A finger on the title bar at grip, drawn to the point to in five
    moves, and lifted. Returns the window then."""
    browser.call('Input.dispatchTouchEvent', type='touchStart', touchPoints=[{'x': grip[0], 'y': grip[1]}])
    for step in range(1, 6):
        point = {'x': grip[0] + (to[0] - grip[0]) * step / 5, 'y': grip[1] + (to[1] - grip[1]) * step / 5}
        browser.call('Input.dispatchTouchEvent', type='touchMove', touchPoints=[point])
    browser.call('Input.dispatchTouchEvent', type='touchEnd', touchPoints=[])
    return browser.evaluate(WINDOW)


def drag_title(browser, w):
    """The title bar taken by a finger: where the screen has room, the
    window follows the finger, pixel for pixel at any scale; drawn to each
    edge of the screen in turn, the window stays whole on it."""
    room = {(-1, 0): w['x'], (1, 0): w['vw'] - w['x'] - w['w'],
            (0, -1): w['y'], (0, 1): w['vh'] - w['y'] - w['h']}
    (ux, uy), space = max(room.items(), key=lambda item: item[1])
    way = min(60, int(space) - 2)
    assert way >= 10, ('no room to drag the window in', w)
    grip = (w['x'] + w['w'] / 2, w['y'] + 8)
    after = drag_grip(browser, grip, (grip[0] + ux * way, grip[1] + uy * way))

    def followed(window):
        return abs(window['x'] - w['x'] - ux * way) <= 2 and abs(window['y'] - w['y'] - uy * way) <= 2
    end = cdp.deadline(30)
    while not followed(after) and cdp.time.monotonic() < end:
        browser.pump(0.1)
        after = browser.evaluate(WINDOW)
    assert followed(after), ('the finger went %d px %s, the window %s' % (
        way, (ux, uy), (after['x'] - w['x'], after['y'] - w['y'])), w, after)
    w = after
    start = (w['x'] + w['w'] / 2, w['y'] + 8)
    for to in [(0, start[1]), (w['vw'] - 1, start[1]), (start[0], w['vh'] - 1), (start[0], 0)]:
        now = browser.evaluate(WINDOW)
        after = drag_grip(browser, (now['x'] + now['w'] / 2, now['y'] + 8), to)
        assert inside(after), ('dragged towards %s, the window left the screen' % (to,), after)
    return after


MEASURED = []


def device_run(site, name, width, height, ratio, thumb, sideways_first):
    """One device, loaded in one orientation, then turned twice without a
    reload."""
    upright = (width, height)
    sideways = (height, width)
    order = [sideways, upright, sideways] if sideways_first else [upright, sideways, upright]
    with cdp.Browser('fr-FR') as b:
        emulate(b, *order[0], ratio)
        b.open(site.origin + '/')
        b.wait_for_window()
        viewport = b.evaluate("document.querySelector('meta[name=viewport]').content")
        assert 'user-scalable=no' not in viewport.replace(' ', '') and 'maximum-scale' not in viewport, viewport
        for turn, (w_, h_) in enumerate(order):
            if turn:
                emulate(b, w_, h_, ratio)
            w = wait_fitted(b, w_, h_)
            check_drawn(w)
            held_upright = h_ > w_
            named, smallest = check_keys(b, w, thumb and held_upright)
            MEASURED.append('%s %s%s: window %.0f x %.0f at %.0f,%.0f, scale %.3f, digit keys %.1f x %.1f CSS px'
                            % (name, 'upright' if held_upright else 'sideways', ' (turned)' if turn else '',
                               w['w'], w['h'], w['x'], w['y'], w['iw'] / DESIGN[0], smallest[0], smallest[1]))
            tap_keys(b, named, 'C7+5=')
            test_web.wait_said(b, '12')
            # Each key tapped took the DOM focus, and none is a field a
            # phone would raise its keyboard for; the display, tapped, is
            # one made for numbers.
            focused = test_web.wait_focus(b, test_web.CAPTIONS['='])
            assert not raises_a_keyboard(focused), focused
            display = test_web.enable_screen_reader(b)['Affichage']
            tap(b, *b.center(display['backendDOMNodeId']))
            focused = test_web.wait_focus(b, 'Affichage')
            assert focused['tag'] == 'INPUT' and focused['inputMode'] in ('decimal', 'numeric'), focused
            if turn == 1:
                division_box(b, named, True, w['iw'] / DESIGN[0], '%s, the error box' % name)
                long_presses(b, named, w)
                drag_title(b, w)
                tap_keys(b, named, 'C2+2=')
                test_web.wait_said(b, '4')


def menu_and_boxes_by_mouse(browser, named, scale, what):
    """A right click on the window's background opens the menu, whose
    item's element lies on the item; a click there opens the about box,
    whose OK's element lies on OK, and a click there closes it; the error
    box likewise."""
    x, y = browser.center(named['Neuf']['backendDOMNodeId'])
    browser.click(x, y - 36 * scale, button='right')
    end = cdp.deadline(60)
    while not (browser.evaluate(MENU_WINDOW) and menu_items(browser)):
        if cdp.time.monotonic() > end:
            raise cdp.Timeout('%s: the menu never showed its item' % what)
        browser.pump(0.1)
    item = check_menu_item(browser, scale, what)
    browser.click(*browser.center(item['backendDOMNodeId']))
    browser.wait_until("%s.startsWith('Un programme de Zelvor')" % test_web.region(page_names.ALERT), 60,
                       '%s: the about box' % what)
    test_web.wait_focus(browser, 'OK')
    ok = check_box_ok(browser, scale, '%s, the about box' % what)
    browser.click(*browser.center(ok['backendDOMNodeId']))
    wait_closed(browser, '%s: a click on OK' % what, 'À propos de...')
    wait_closed(browser, '%s: the menu' % what)
    division_box(browser, named, False, scale, '%s, the error box' % what)


def desktop(site):
    """A desktop browser with room: the frame's corner at 198,114 and the
    window at its designed size. Made smaller than the window's place, the
    whole window, as large as fits, its keys taking the mouse's clicks;
    given room again, the design again; no reload."""
    with cdp.Browser('fr-FR', width=1200, height=1000) as b:
        b.open(site.origin + '/')
        b.wait_for_window()
        test_web.enable_screen_reader(b)
        designed = b.wait_until('(w => w.x === 198 && w.y === 114 && w.iw === 259 && w.ih === 352 ? w : null)(%s)'
                                % WINDOW, 60, 'the window at its designed place')
        assert designed['cw'] == 259 and designed['ch'] == 352, designed
        # A double click on Qt's title bar would maximize it: the design has
        # no such button, and the window stays as designed.
        x, y = designed['x'] + designed['w'] / 2, designed['y'] + 8
        b.call('Input.dispatchMouseEvent', type='mouseMoved', x=x, y=y)
        for count in (1, 2):
            b.call('Input.dispatchMouseEvent', type='mousePressed', x=x, y=y, button='left', clickCount=count)
            b.call('Input.dispatchMouseEvent', type='mouseReleased', x=x, y=y, button='left', clickCount=count)
        b.call('Runtime.evaluate', expression='new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))',
               awaitPromise=True)
        b.wait_until('(w => w.x === 198 && w.y === 114 && w.iw === 259 && w.ih === 352 ? w : null)(%s)'
                     % WINDOW, 60, 'the window at its designed place after a double click on its title bar')
        for width, height in [(700, 420), (420, 700)]:
            emulate(b, width, height, 1, touch=False)
            w = wait_fitted(b, width, height)
            check_drawn(w)
            # The mouse, too, hits the keys of a scaled window.
            named, _ = check_keys(b, w, False)
            test_web.click_keys(b, named, 'C7+5=')
            test_web.wait_said(b, '12')
            menu_and_boxes_by_mouse(b, named, w['iw'] / DESIGN[0], 'desktop %d x %d' % (width, height))
            MEASURED.append('desktop %d x %d: window %.0f x %.0f at %.0f,%.0f, scale %.3f'
                            % (width, height, w['w'], w['h'], w['x'], w['y'], w['iw'] / DESIGN[0]))
        b.call('Emulation.clearDeviceMetricsOverride')
        b.wait_until('(w => w.x === 198 && w.y === 114 && w.iw === 259 && w.ih === 352 && w.cw === 259 ? w : null)(%s)'
                     % WINDOW, 60, 'the window back at its designed place')
        named = accessible_keys(b)
        test_web.click_keys(b, named, '7+5=')
        test_web.wait_said(b, '12')
        menu_and_boxes_by_mouse(b, named, 1, 'desktop at the design')


def installed(site):
    """The installed app (display-mode: standalone) on a 390 x 844 phone:
    no title bar of Qt's, the window as large as fits."""
    with cdp.Browser('fr-FR') as b:
        # Chromium's emulation has no display mode: the page's question is
        # answered as an installed app's browser answers it.
        b.call('Page.enable')
        b.call('Page.addScriptToEvaluateOnNewDocument', source="""(() => {
            const ask = window.matchMedia.bind(window);
            window.matchMedia = q => /display-mode:\\s*standalone/.test(q)
                ? {matches: true, media: q, addEventListener() {}, removeEventListener() {},
                   addListener() {}, removeListener() {}}
                : ask(q); })();""")
        emulate(b, 390, 844, 3)
        b.open(site.origin + '/')
        b.wait_for_window()
        assert b.evaluate("matchMedia('(display-mode: standalone)').matches"), 'display-mode not emulated'
        w = wait_fitted(b, 390, 844)
        check_drawn(w)
        assert w['w'] == w['iw'] and w['h'] == w['ih'], ('a frame around the installed app', w)
        named, smallest = check_keys(b, w, True)
        MEASURED.append('installed app, 390x844 upright: window %.0f x %.0f, scale %.3f, digit keys %.1f x %.1f CSS px'
                        % (w['w'], w['h'], w['iw'] / DESIGN[0], smallest[0], smallest[1]))
        tap_keys(b, named, '7+5=')
        test_web.wait_said(b, '12')


def main():
    site = test_web.Site(sys.argv[1])
    tally = Tally()
    try:
        for name, width, height, ratio, thumb in DEVICES:
            for sideways_first in (False, True):
                tally.run('%s, loaded %s, turned twice: whole, as large as fits, keys by taps%s'
                          % (name, 'sideways' if sideways_first else 'upright',
                             ', long presses, the title bar dragged'),
                          device_run, site, name, width, height, ratio, thumb, sideways_first)
        tally.run('the desktop: the designed place with room, the whole window in a small one, after resizes',
                  desktop, site)
        tally.run('the installed app on a phone: no second title bar, as large as fits', installed, site)
    finally:
        site.stop()
    for line in MEASURED:
        print('        ' + line)
    return tally.report('screens')


if __name__ == '__main__':
    sys.exit(main())
