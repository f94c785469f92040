#!/usr/bin/env python3
"""The calculator's page checked on its pixels: what headless chromium
shows of the window after 7 + 5 =, and of the division box, against
committed pictures (tests/web/pixels/*.png). The page's other checks read
the accessibility tree, which still holds every letter when the drawing
has lost some: a Qt built without what its text drawing needs shows
labels with holes and passes them all. This one fails then.

    python3 tests/web/test_pixels.py SITE            compare
    python3 tests/web/test_pixels.py SITE --update   write the pictures anew

Each Qt window (its frame, title bar and content, as the page places it)
is cut out of the page's screenshot and compared tile by tile, 16 x 16
pixels: a tile fails when more than a few of its pixels differ by more
than a small step from the picture. Rendering noise spread over the
window passes; a missing letter, icon or key, all in one place, does
not. When a check fails, the screenshot is written beside the picture
(NAME.actual.png) for a look, and the failing tiles are named.

The picture is of one build of Qt and the page: a deliberate change of
what the window shows (its fonts, its size, Qt's drawing) needs
--update, and a look at the new pictures before they are committed.
Prints one line a check and "N passed, N failed"."""

import base64
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import test_web  # noqa: E402
from checks import Tally  # noqa: E402

PICTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'pixels')
TILE = 16
# A channel that moves by at most STEP is noise (antialiasing, rounding);
# a tile may hold up to NOISY pixels beyond that. A letter of the labels
# is about 6 x 9 pixels, of which a third or more are ink.
STEP = 48
NOISY = 6


# PNG, as chromium writes it and as the pictures are kept: 8 bits a
# channel, RGB or RGBA, not interlaced.

def read_png(data):
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('not a PNG')
    pos, idat, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat.append(body)
        elif kind == b'IEND':
            break
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError('PNG of depth %d, colour type %d, interlace %d not read here' % (depth, colour, interlace))
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(b''.join(idat))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 255
            elif kind == 4:
                corner = previous[i - channels] if i >= channels else 0
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line) if channels == 3 else bytes(b for j, b in enumerate(line) if j % 4 != 3))
        previous = line
    return width, height, rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)
    raw = b''.join(b'\x00' + row for row in rows)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
                + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def failing_tiles(expected, actual):
    """The tiles (x, y, differing pixels) where actual departs from expected,
    both (width, height, rows) of the same size."""
    width, height, want = expected
    _, _, got = actual
    counts = {}
    for y in range(height):
        a, b = want[y], got[y]
        if a == b:
            continue
        for x in range(width):
            i = 3 * x
            if max(abs(a[i] - b[i]), abs(a[i + 1] - b[i + 1]), abs(a[i + 2] - b[i + 2])) > STEP:
                key = (x // TILE, y // TILE)
                counts[key] = counts.get(key, 0) + 1
    return sorted((tx * TILE, ty * TILE, n) for (tx, ty), n in counts.items() if n > NOISY)


def compare(name, actual, update):
    """Compares a window's pixels with the picture NAME.png (or writes it)."""
    path = os.path.join(PICTURES, name + '.png')
    if update:
        os.makedirs(PICTURES, exist_ok=True)
        write_png(path, *actual)
        return
    with open(path, 'rb') as f:
        expected = read_png(f.read())
    problem = None
    if expected[:2] != actual[:2]:
        problem = 'the window is %dx%d pixels, the picture %dx%d' % (actual[0], actual[1], expected[0], expected[1])
    else:
        tiles = failing_tiles(expected, actual)
        if tiles:
            problem = '%d tile(s) of %dx%d differ, at (x, y, pixels) %s' % (
                len(tiles), TILE, TILE, ', '.join('(%d, %d, %d)' % t for t in tiles[:12]))
    if problem:
        write_png(os.path.join(PICTURES, name + '.actual.png'), *actual)
        raise AssertionError('%s: %s; the screenshot is in %s.actual.png' % (name, problem, name))


def comparison_sees_one_letter():
    """The comparison itself, on the committed picture of the window: one
    letter erased (a 6 x 9 block from the first ink below the title bar,
    painted in the colour beside it) fails it; a step of noise on every
    pixel does not."""
    with open(os.path.join(PICTURES, 'window-12.png'), 'rb') as f:
        width, height, rows = read_png(f.read())
    ink = next((x, y) for y in range(32, height) for x in range(width)
               if sum(rows[y][3 * x:3 * x + 3]) < 200)
    x0, y0 = ink
    erased = [bytearray(r) for r in rows]
    background = rows[y0][3 * (x0 - 2):3 * (x0 - 1)]
    for y in range(y0 - 1, y0 + 8):
        erased[y][3 * x0:3 * (x0 + 6)] = background * 6
    erased = [bytes(r) for r in erased]
    assert erased != rows
    assert failing_tiles((width, height, rows), (width, height, erased)), 'an erased letter at %s passes' % (ink,)
    noisy = [bytes(min(255, v + STEP // 2) if (i + y) % 2 else max(0, v - STEP // 2) for i, v in enumerate(r))
             for y, r in enumerate(rows)]
    tiles = failing_tiles((width, height, rows), (width, height, noisy))
    assert not tiles, 'noise of %d fails at %s' % (STEP // 2, tiles[:4])


# The page's Qt windows, newest last, each as the page shows it: its frame,
# title bar and content.
WINDOWS = """(() => {
  const root = document.querySelector('#qt-shadow-container').shadowRoot;
  return [...root.querySelectorAll('.qt-window')]
    .filter(w => w.offsetParent !== null)
    .map(w => { const r = w.getBoundingClientRect();
                return [Math.round(r.x), Math.round(r.y), Math.round(r.width), Math.round(r.height)]; });
})()"""


def window_pixels(browser, rect):
    x, y, width, height = rect
    shot = browser.call('Page.captureScreenshot', format='png',
                        clip=dict(x=x, y=y, width=width, height=height, scale=1))
    return read_png(base64.b64decode(shot['data']))


def settled(browser, rect):
    """The window's pixels once two screenshots in a row agree: the frame
    after the last key press may still be on its way."""
    last = None
    end = cdp.deadline(30)
    while True:
        now = window_pixels(browser, rect)
        if now == last:
            return now
        if cdp.time.monotonic() > end:
            raise cdp.Timeout('the window never stopped changing')
        last = now
        browser.pump(0.2)


def main():
    folder = sys.argv[1]
    update = '--update' in sys.argv[2:]
    tally = Tally()
    if not update:
        tally.run('the comparison fails on one letter erased, passes noise', comparison_sees_one_letter)
    site = test_web.Site(folder)
    # A desktop page with room for the window at its designed place and
    # size, as the pictures were taken: on a smaller page it is scaled to
    # fit, and its pixels are another drawing.
    browser = cdp.Browser('fr-FR', width=1200, height=1000)
    try:
        named = test_web.load(browser, site.origin + '/')
        # The mouse, once the keys are pressed, rests outside the windows.

        def after_sum():
            test_web.click_keys(browser, named, '7+5=')
            test_web.wait_said(browser, '12')
            browser.call('Input.dispatchMouseEvent', type='mouseMoved', x=1, y=1)
            windows = browser.evaluate(WINDOWS)
            assert len(windows) == 1, windows
            compare('window-12', settled(browser, windows[0]), update)

        def error_box():
            test_web.click_keys(browser, named, 'C5/00=')
            test_web.wait_said(browser, 'Division par zéro en virgule flottante.', 'alerte')
            browser.call('Input.dispatchMouseEvent', type='mouseMoved', x=1, y=1)
            windows = browser.wait_until('(w => w.length == 2 && w)(%s)' % WINDOWS, 30, 'the box on screen')
            compare('division-box', settled(browser, windows[-1]), update)

        tally.run('the window after 7 + 5 = matches its picture', after_sum)
        tally.run('the division box matches its picture', error_box)
    finally:
        browser.close()
        site.stop()
    return tally.report('pixels')


if __name__ == '__main__':
    sys.exit(main())
