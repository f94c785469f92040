"""What the clients that drive the real program through AT-SPI (libatspi)
share: checks that are counted rather than fatal, waits for a condition,
walking the accessible tree, and reading text and alerts the same way on
libatspi 2.46 and 2.56."""

import sys
import time

import gi

gi.require_version('Atspi', '2.0')
from gi.repository import Atspi, Gio, GLib  # noqa: E402,F401

# The checks that failed so far; exit_on_failures() ends the client on them.
FAILURES = []

# Every limit is multiplied by this: more under an emulator (set_scale).
_scale = [1.0]

# libatspi 2.46 names the role "push button", 2.56 "button": roles are
# compared as values, never by name.
BUTTON = getattr(Atspi.Role, 'PUSH_BUTTON', None) or Atspi.Role.BUTTON


def set_scale(factor):
    """Scales every limit, libatspi's own reply timeout included (a loaded
    machine or an emulator answers slowly)."""
    _scale[0] = float(factor)
    limit = int(60000 * _scale[0])
    Atspi.set_timeout(limit, 2 * limit)


def check(condition, what):
    print(('ok: ' if condition else 'FAILED: ') + what, flush=True)
    if not condition:
        FAILURES.append(what)
    return condition


def wait_for(function, what, delay=60.0):
    """The first true result of function within delay seconds (scaled); an
    error from the bus counts as not yet."""
    deadline = time.monotonic() + delay * _scale[0]
    while time.monotonic() < deadline:
        try:
            result = function()
        except GLib.Error:
            result = None
        if result:
            return result
        time.sleep(0.05)
    raise SystemExit('FAILED: timed out waiting for ' + what)


def exit_on_failures():
    if FAILURES:
        print('%d check(s) failed' % len(FAILURES))
        sys.exit(1)


def children(acc):
    return [acc.get_child_at_index(i) for i in range(acc.get_child_count())]


def descendants(acc):
    for e in children(acc):
        if e is None:
            continue
        yield e
        yield from descendants(e)


def has_state(acc, state):
    return acc.get_state_set().contains(state)


def text_between(acc, start, end):
    # Through the Text interface itself: libatspi 2.56 gives Accessible a
    # get_text of its own that hides the Text interface's.
    return Atspi.Text.get_text(acc, start, end)


def text(acc):
    if 'Text' not in acc.get_interfaces():
        return None
    return text_between(acc, 0, Atspi.Text.get_character_count(acc))


def alert(app):
    """The application's alert (a box) on the screen, if any."""
    for f in children(app):
        try:
            if f is not None and f.get_role() == Atspi.Role.ALERT and has_state(f, Atspi.StateType.SHOWING):
                return f
        except GLib.Error:
            pass  # a box closing while it is looked at
    return None
