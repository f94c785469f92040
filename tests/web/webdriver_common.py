"""What the browser clients share: the deadlines of their waits, for all
three (cdp.py for chromium, webdriver_bidi.py for Firefox, webdriver_http.py
for WebKit), and the WebDriver standard's codes of the keys the checks
press, for the two WebDriver clients."""

import os
import time

SCALE = float(os.environ.get('CALC_WEB_TIMEOUT_SCALE', '1'))

# The WebDriver standard's code points for keys that type no character.
KEYS = {
    'Tab': '\ue004', 'Enter': '\ue007', 'Space': ' ', 'Escape': '\ue00c',
    'ArrowLeft': '\ue012', 'ArrowUp': '\ue013', 'ArrowRight': '\ue014', 'ArrowDown': '\ue015',
}


def deadline(seconds):
    """A limit that only a hung run reaches."""
    return time.monotonic() + seconds * SCALE


class Timeout(Exception):
    pass
