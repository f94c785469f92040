"""What the browser clients share: the deadlines of their waits and the
handling of the browser they start, for all three (cdp.py for chromium,
webdriver_bidi.py for Firefox, webdriver_http.py for WebKit); the reading
of a WebSocket, for the two that speak over one (chromium's DevTools,
Firefox's BiDi); and the WebDriver standard's actions, the pointer and
the keys the checks press, for the two WebDriver clients."""

import json
import os
import time

import websocket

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


def wait_for_start(process, log, ready, seconds, ended, silent):
    """Waits for a browser or driver just started (process, printing into
    log) until ready() gives what it needs, its port or its answer, instead
    of None. Its end first is a RuntimeError that names ended, the program;
    the deadline a Timeout that says silent."""
    end = deadline(seconds)
    while True:
        answer = ready()
        if answer is not None:
            return answer
        if process.poll() is not None:
            raise RuntimeError('%s ended at start (code %s); see %s' % (ended, process.returncode, log.name))
        if time.monotonic() > end:
            raise Timeout(silent)
        time.sleep(0.1)


class Actions:
    """The pointer and the keys as the WebDriver standard's actions, which
    both WebDriver clients send (their _perform). A pointer's move carries
    what move_extra holds besides its place."""

    move_extra = {}

    def _move(self, x, y):
        return dict({'type': 'pointerMove', 'x': int(round(x)), 'y': int(round(y)), 'origin': 'viewport'},
                    **self.move_extra)

    def click(self, x, y, button='left'):
        number = {'left': 0, 'right': 2}[button]
        self._perform({'type': 'pointer', 'id': 'mouse', 'parameters': {'pointerType': 'mouse'}, 'actions': [
            self._move(x, y), {'type': 'pointerDown', 'button': number}, {'type': 'pointerUp', 'button': number}]})

    def tap(self, x, y):
        self._perform({'type': 'pointer', 'id': 'finger', 'parameters': {'pointerType': 'touch'}, 'actions': [
            self._move(x, y), {'type': 'pointerDown', 'button': 0}, {'type': 'pointerUp', 'button': 0}]})

    def press(self, key):
        value = KEYS.get(key, key)
        self._perform({'type': 'key', 'id': 'keyboard', 'actions': [
            {'type': 'keyDown', 'value': value}, {'type': 'keyUp', 'value': value}]})


class Client:
    """A browser the checks started, with its log (self.log) and close();
    used in a with statement, it is closed at the end."""

    def log_tail(self, size=3000):
        """The end of what the browser and its driver printed, for a failure's report."""
        try:
            self.log.flush()
            with open(self.log.name, errors='replace') as f:
                return f.read()[-size:]
        except (OSError, ValueError):
            return ''

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class SocketClient(Client):
    """A client that speaks to its browser over a WebSocket (self.socket):
    answers and events arrive on it mixed, and every message that
    is_event() calls one is kept in self.events."""

    @staticmethod
    def is_event(message):
        raise NotImplementedError

    def _receive(self, until):
        self.socket.settimeout(max(0.05, until - time.monotonic()))
        try:
            return json.loads(self.socket.recv())
        except websocket.WebSocketTimeoutException:
            return None

    def pump(self, seconds=0.0):
        """Takes in the events that arrived (waiting at most seconds)."""
        end = time.monotonic() + seconds
        while True:
            message = self._receive(end)
            if message is None:
                return
            if self.is_event(message):
                self.events.append(message)

    def wait_until(self, expression, seconds=60, what=None):
        """Waits until the page's expression is true; returns its value."""
        end = deadline(seconds)
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > end:
                raise Timeout('waited for ' + (what or expression))
            self.pump(0.05)
