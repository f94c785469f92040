#!/usr/bin/env python3
"""The real program under a real Wayland compositor (weston), seen through
AT-SPI (libatspi) and through the Wayland protocol log that libwayland writes
for a client started with WAYLAND_DEBUG=client.

  wayland_client.py SESSION PROGRAM TITLE ARTEFACTS CLOSER [LAUNCHER]

SESSION is one of
  wayland        no X display at all: the program can only run natively on
                 Wayland. The tree, 7 + 5 = 12, the error alert (modal, the
                 window takes no key meanwhile, the box is the window's
                 transient child), and nothing on standard error.
  x11            an X display (XWayland) beside the Wayland one: the program
                 picks X, its window stands at the designed place, and
                 closing it ends the program with exit code 0.
  wayland-asked  both displays and QT_QPA_PLATFORM=wayland: the user's
                 choice wins.
  x-dead         an X display that nobody serves beside the Wayland one:
                 the program falls back to Wayland.

Runs inside its own D-Bus session (see run_wayland.sh), with
WAYLAND_DISPLAY and XDG_RUNTIME_DIR naming the compositor, and
CALC_X_DISPLAY the XWayland display for the sessions that use it."""

import os
import re
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from atspi_support import (BUTTON, Atspi, Gio, GLib, alert, wait_for, exit_on_failures, descendants,  # noqa: E402,F401
                           children, has_state, set_scale, text, check)

SESSION, PROGRAM, TITLE, ARTEFACTS, CLOSER = sys.argv[1:6]
# In a cross build, the emulator that runs the program (its pid is the program's).
LAUNCHER = sys.argv[6].split() if len(sys.argv) > 6 else []
# Every limit is multiplied by this (larger under an emulator).
FACTOR = float(os.environ.get('CALC_WAYLAND_FACTOR', '1'))
set_scale(FACTOR)

# A line libwayland writes for WAYLAND_DEBUG starts with a timestamp.
PROTOCOL_LINE = re.compile(r'^\[\s*\d+[.:]\d+\]')


def actions(acc):
    return [Atspi.Action.get_action_name(acc, i) for i in range(Atspi.Action.get_n_actions(acc))]


def press(acc):
    names = actions(acc)
    if check('Press' in names, '%s has a Press action (%s)' % (acc.get_name(), names)):
        Atspi.Action.do_action(acc, names.index('Press'))
        # Qt's press is an animated click: the key stays down a moment and
        # clicks when it comes up; a second press before then is lost.
        wait_for(lambda: not has_state(acc, Atspi.StateType.PRESSED), '%s up again' % acc.get_name())


def applications(pid):
    desktop = Atspi.get_desktop(0)
    return [a for a in children(desktop) if a is not None and a.get_process_id() == pid]


def non_protocol_lines(path):
    with open(path, encoding='utf-8', errors='replace') as f:
        return [l.rstrip('\n') for l in f if l.strip() and not PROTOCOL_LINE.match(l)]


def protocol_lines(path):
    with open(path, encoding='utf-8', errors='replace') as f:
        return [l for l in f if PROTOCOL_LINE.match(l)]


def toplevels(path):
    """The program's xdg_toplevel objects in order of creation, and the
    set_parent requests made on them: {child: parent}."""
    created, parents = [], {}
    for l in protocol_lines(path):
        # libwayland writes interface@id, from 1.22 on interface#id.
        m = re.search(r'get_toplevel\(new id xdg_toplevel[@#](\d+)\)', l)
        if m:
            created.append(m.group(1))
        m = re.search(r'xdg_toplevel[@#](\d+)\.set_parent\(xdg_toplevel[@#](\d+)\)', l)
        if m:
            parents[m.group(1)] = m.group(2)
    return created, parents


def screenshot(name):
    """A picture of the compositor's screen, kept beside the test's other
    artefacts for a person to look at (weston-screenshooter writes into the
    folder it runs in)."""
    before = set(os.listdir(ARTEFACTS))
    r = subprocess.run(['weston-screenshooter'], cwd=ARTEFACTS, capture_output=True, text=True,
                       timeout=60 * FACTOR)
    new = sorted(set(os.listdir(ARTEFACTS)) - before)
    if r.returncode == 0 and new:
        os.replace(os.path.join(ARTEFACTS, new[-1]), os.path.join(ARTEFACTS, name))
        print('screenshot: %s' % os.path.join(ARTEFACTS, name), flush=True)
    else:
        print('note: no screenshot (%s)' % (r.stderr.strip() or r.returncode), flush=True)


def x_windows(name):
    """The X windows named name on the X display, as (id, x, y) of their
    client area on the screen."""
    tree = subprocess.run(['xwininfo', '-root', '-tree'], env=x_env(), capture_output=True, text=True,
                          timeout=60 * FACTOR)
    found = []
    for l in tree.stdout.splitlines():
        m = re.match(r'\s*(0x[0-9a-f]+) "%s":' % re.escape(name), l)
        if m:
            info = subprocess.run(['xwininfo', '-id', m.group(1)], env=x_env(), capture_output=True, text=True,
                                  timeout=60 * FACTOR).stdout
            x = re.search(r'Absolute upper-left X:\s+(-?\d+)', info)
            y = re.search(r'Absolute upper-left Y:\s+(-?\d+)', info)
            if x and y and 'IsViewable' in info:
                found.append((m.group(1), int(x.group(1)), int(y.group(1))))
    return found


def x_env():
    return dict(os.environ, DISPLAY=os.environ['CALC_X_DISPLAY'])


def start_program(env, log_path):
    env = dict(env)
    env.pop('QT_LINUX_ACCESSIBILITY_ALWAYS_ON', None)
    env['WAYLAND_DEBUG'] = 'client'
    log = open(log_path, 'w')
    program = subprocess.Popen(LAUNCHER + [PROGRAM], env=env, stdout=log, stderr=subprocess.STDOUT,
                               stdin=subprocess.DEVNULL)
    def window_shown():
        for app in applications(program.pid) if program.poll() is None else []:
            for f in children(app):
                if f is not None and f.get_role() == Atspi.Role.FRAME and has_state(f, Atspi.StateType.SHOWING):
                    return app, f
        return None
    app, window = wait_for(window_shown, 'the main window shown through AT-SPI')
    return program, app, window


def stop(program):
    if program.poll() is None:
        program.terminate()
        try:
            program.wait(30 * FACTOR)
        except subprocess.TimeoutExpired:
            program.kill()
            program.wait()


class Calculator:
    """The window's accessible objects, found as a screen reader finds them."""

    def __init__(self, app, window):
        self.app = app
        self.window = window
        check(window.get_name() == 'Calculatrice V2.2', 'main window: frame named "Calculatrice V2.2" (got %r)'
              % window.get_name())
        objects = list(descendants(window))
        self.keys = {d.get_name(): d for d in objects if d.get_role() == BUTTON}
        expected = ['Un', 'Deux', 'Trois', 'Quatre', 'Cinq', 'Six', 'Sept', 'Huit', 'Neuf', 'Zéro', 'Virgule',
                    'Égal', 'Divisé par', 'Multiplié par', 'Moins', 'Plus', 'Effacer', "Effacer l'entrée"]
        if not check(sorted(self.keys) == sorted(expected),
                     'the 18 keys as buttons with their French names (got %s)' % sorted(self.keys)):
            raise SystemExit(1)
        displays = [d for d in objects if d.get_name() == 'Affichage' and d.get_role() == Atspi.Role.TEXT]
        if not check(len(displays) == 1, 'the display: text named "Affichage"'):
            raise SystemExit(1)
        self.display = displays[0]

    def type_keys(self, *names, expected):
        for name in names:
            press(self.keys[name])
        wait_for(lambda: text(self.display) == expected, 'the display reading %r' % expected)

    def seven_plus_five(self):
        self.type_keys('Sept', 'Plus', 'Cinq', 'Égal', expected='12')
        check(text(self.display) == '12', '7 + 5 = 12 through the Press actions, read through Text')

    def open_error(self):
        """[5][/][0][0][=]: the error alert, modal, over a window that takes
        no key meanwhile. Returns its OK button."""
        self.type_keys('Effacer', 'Cinq', 'Divisé par', 'Zéro', 'Zéro', expected='00')
        press(self.keys['Égal'])
        box = wait_for(lambda: alert(self.app), 'the error alert')
        check(box.get_name() == TITLE, 'error alert named %r (got %r)' % (TITLE, box.get_name()))
        check(has_state(box, Atspi.StateType.MODAL), 'the error alert is modal')
        read = [text(d) for d in descendants(box) if d.get_role() == Atspi.Role.LABEL]
        check('Division par zéro en virgule flottante.' in read, 'the alert reads the message (got %r)' % read)
        ok = [d for d in descendants(box) if d.get_role() == BUTTON and d.get_name() == 'OK']
        if not check(len(ok) == 1, 'the alert has one OK button'):
            raise SystemExit(1)
        key_one = self.keys['Un']
        check(not has_state(key_one, Atspi.StateType.SENSITIVE), 'while the box is open the keys are disabled')
        # A disabled key offers no Press action; if one were offered, it must
        # change nothing.
        names = actions(key_one) if 'Action' in key_one.get_interfaces() else []
        if 'Press' in names:
            Atspi.Action.do_action(key_one, names.index('Press'))
            wait_for(lambda: not has_state(key_one, Atspi.StateType.PRESSED), 'Un up again')
        check(text(self.display) == '00', 'a key pressed while the box is open changes nothing (actions: %s)'
              % names)
        return ok[0]

    def close_error(self, ok):
        press(ok)
        wait_for(lambda: alert(self.app) is None, 'the alert closed by OK')
        check(text(self.display) == '00', 'the display keeps «00» after the error')
        wait_for(lambda: has_state(self.keys['Un'], Atspi.StateType.SENSITIVE), 'the keys enabled again')
        self.type_keys('Effacer', 'Sept', expected='7')
        check(True, 'the window takes keys again once the box is closed')


def session_wayland():
    env = dict(os.environ)
    for variable in ('DISPLAY', 'QT_QPA_PLATFORM', 'CALC_X_DISPLAY'):
        env.pop(variable, None)
    # The desktop where the platform theme may start a toolkit of its own.
    env['XDG_CURRENT_DESKTOP'] = 'GNOME'
    log_path = os.path.join(ARTEFACTS, 'wayland.log')
    program, app, window = start_program(env, log_path)
    try:
        check(any('xdg_wm_base' in l and '.bind(' in l for l in protocol_lines(log_path)),
              'with no X display the program speaks Wayland to the compositor (binds xdg_wm_base)')
        check(len(applications(program.pid)) == 1, 'one accessible application for the process (got %d)'
              % len(applications(program.pid)))
        calc = Calculator(app, window)
        calc.seven_plus_five()
        screenshot('wayland-12.png')
        ok = calc.open_error()
        # The box is the window's child for the compositor: its toplevel
        # names the window's as parent.
        created, parents = wait_for(lambda: (lambda t: t if len(t[0]) >= 2 and t[0][1] in t[1] else None)
                                    (toplevels(log_path)), 'the box made a child of the window')
        check(parents.get(created[1]) == created[0], 'the box is the transient child of the calculator window '
              '(toplevels %s, parents %s)' % (created, parents))
        screenshot('wayland-alert.png')
        if any('get_keyboard(' in l for l in protocol_lines(log_path)):
            wait_for(lambda: has_state(ok, Atspi.StateType.FOCUSED), 'OK focused')
            check(True, 'OK has the focus')
        else:
            print('note: this compositor gives no keyboard (no wl_seat), so no window is ever active and '
                  'focus cannot be checked here', flush=True)
        calc.close_error(ok)
        print('note: the about box opens from a right click or the menu key; a compositor without a '
              'seat has neither, so it is left to the X11 tests', flush=True)
        print('note: the title bar Qt 6.4 draws on Wayland has a maximize box whatever the window asks; '
              'the window\'s own hints are checked in the X session', flush=True)
        check(program.poll() is None, 'the program still runs')
    finally:
        stop(program)
    # GTK, started by Qt's platform theme on a GNOME desktop, complains of
    # a compositor with no seat, which no real desktop lacks.
    # The same warning of Qt 6.8 as in the X session.
    noise = [l for l in non_protocol_lines(log_path)
             if 'gdk_seat_get_keyboard' not in l and 'Could not find accessible on path' not in l]
    check(not noise, 'nothing on standard error but the protocol log (got %r)' % noise[:10])


def x_properties(window_id):
    """The frame hints (_MOTIF_WM_HINTS: flags, functions, decorations) and
    the owner (WM_TRANSIENT_FOR) of an X window."""
    output = subprocess.run(['xprop', '-id', window_id, '_MOTIF_WM_HINTS', 'WM_TRANSIENT_FOR'], env=x_env(),
                            capture_output=True, text=True, timeout=60 * FACTOR).stdout
    m = re.search(r'_MOTIF_WM_HINTS\(_MOTIF_WM_HINTS\) = (0x[0-9a-f]+), (0x[0-9a-f]+), (0x[0-9a-f]+)', output)
    hints = tuple(int(v, 16) for v in m.groups()) if m else None
    m = re.search(r'WM_TRANSIENT_FOR\(WINDOW\): window id # (0x[0-9a-f]+)', output)
    return hints, int(m.group(1), 16) if m else None


# Motif's frame hints: which functions and decorations the window manager offers.
MWM_FUNCTIONS, MWM_DECORATIONS = 1, 2
MWM_FUNC = {'resize': 2, 'move': 4, 'minimize': 8, 'maximize': 16, 'close': 32}
MWM_DECOR = {'border': 2, 'resizeh': 4, 'title': 8, 'menu': 16, 'minimize': 32, 'maximize': 64}


def offered(hints):
    if hints is None:
        return None
    flags, functions, decorations = hints
    f = {n for n, b in MWM_FUNC.items() if functions & b} if flags & MWM_FUNCTIONS else set(MWM_FUNC)
    d = {n for n, b in MWM_DECOR.items() if decorations & b} if flags & MWM_DECORATIONS else set(MWM_DECOR)
    return f, d


def session_x11():
    env = dict(os.environ, DISPLAY=os.environ['CALC_X_DISPLAY'])
    env.pop('QT_QPA_PLATFORM', None)
    env.pop('CALC_X_DISPLAY', None)
    log_path = os.path.join(ARTEFACTS, 'x11.log')
    program, app, window = start_program(env, log_path)
    try:
        found = wait_for(lambda: x_windows('Calculatrice V2.2'), 'the window on the X display')
        check(len(found) == 1, 'with both displays the program opens its window on X (%s)' % found)
        check(not any('xdg_wm_base' in l for l in protocol_lines(log_path)), 'and does not speak Wayland at all')
        window_id = found[0][0]

        # The client area lies inside the frame that weston's X window
        # manager adds once it has taken the window in: a border to the left
        # and a title bar above.
        def in_place():
            f = x_windows('Calculatrice V2.2')
            return f and 198 <= f[0][1] <= 198 + 20 and 114 <= f[0][2] <= 114 + 60 and f[0]
        try:
            _, x, y = wait_for(in_place, 'the window framed at its designed place', 30)
            check(True, 'the window stands at its designed place: frame at 198,114, client area at %d,%d' % (x, y))
        except SystemExit:
            check(False, 'the window stands at its designed place (got %s)' % x_windows('Calculatrice V2.2'))
        hints, _ = x_properties(window_id)
        functions, decorations = offered(hints) or (set(), set())
        check(hints is not None and 'maximize' not in functions | decorations and
              {'resize', 'minimize', 'close'} <= functions and 'minimize' in decorations,
              'the window asks for no maximize box, and for minimize, close and a sizeable border '
              '(functions %s, decorations %s)' % (sorted(functions), sorted(decorations)))

        calc = Calculator(app, window)
        calc.seven_plus_five()
        ok = calc.open_error()
        boxes = wait_for(lambda: x_windows(TITLE), 'the box on the X display')
        hints, owner = x_properties(boxes[0][0])
        check(owner == int(window_id, 16), 'the box is transient for the calculator window '
              '(WM_TRANSIENT_FOR %s, window %s)' % (owner and hex(owner), window_id))
        functions, decorations = offered(hints) or ({'?'}, {'?'})
        check(not {'minimize', 'maximize'} & (functions | decorations),
              'the box asks for no minimize or maximize box (functions %s, decorations %s)'
              % (sorted(functions), sorted(decorations)))
        wait_for(lambda: has_state(ok, Atspi.StateType.FOCUSED), 'OK focused')
        check(True, 'OK has the focus')
        screenshot('x11-alert.png')
        calc.close_error(ok)
        # The program asks for its window to be activated again, but weston's
        # X window manager leaves the focus where the box took it (the same
        # before the box had the window as owner): told, not judged.
        try:
            wait_for(lambda: has_state(window, Atspi.StateType.ACTIVE), 'the calculator window active again', 20)
            print('note: the calculator window is active again', flush=True)
        except SystemExit:
            print('note: weston\'s X window manager did not make the calculator window active again', flush=True)

        subprocess.run(LAUNCHER + [CLOSER, window_id], env=x_env(), check=True, timeout=60 * FACTOR)
        try:
            code = program.wait(60 * FACTOR)
        except subprocess.TimeoutExpired:
            code = None
        check(code == 0, 'closing the window ends the program with exit code 0 (got %s)' % code)
    finally:
        stop(program)
    # Qt 6.8 warns when a screen reader asks after an object that has just
    # gone (the box, closed while this client looked at it).
    noise = [l for l in non_protocol_lines(log_path) if 'Could not find accessible on path' not in l]
    check(not noise, 'nothing on standard error (got %r)' % noise[:10])


def session_wayland_asked():
    env = dict(os.environ, DISPLAY=os.environ['CALC_X_DISPLAY'], QT_QPA_PLATFORM='wayland')
    env.pop('CALC_X_DISPLAY', None)
    log_path = os.path.join(ARTEFACTS, 'wayland-requested.log')
    program, app, window = start_program(env, log_path)
    try:
        check(any('xdg_wm_base' in l and '.bind(' in l for l in protocol_lines(log_path)),
              'QT_QPA_PLATFORM=wayland: the program runs on Wayland although an X display is there')
        check(not x_windows('Calculatrice V2.2'), 'and opens no window on X')
    finally:
        stop(program)


def session_x_dead():
    # An X display named but not served, a Wayland one that works: X is
    # tried first, then Wayland.
    dead = next(':%d' % n for n in range(9990, 10000) if not os.path.exists('/tmp/.X11-unix/X%d' % n))
    env = dict(os.environ, DISPLAY=dead)
    for variable in ('QT_QPA_PLATFORM', 'CALC_X_DISPLAY'):
        env.pop(variable, None)
    log_path = os.path.join(ARTEFACTS, 'x-dead.log')
    program, app, window = start_program(env, log_path)
    try:
        check(any('xdg_wm_base' in l and '.bind(' in l for l in protocol_lines(log_path)),
              'an X display that does not answer (%s): the program opens its window on Wayland' % dead)
    finally:
        stop(program)


def main():
    # What a screen reader does when it starts: accessibility on.
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync('org.a11y.Bus', '/org/a11y/bus', 'org.freedesktop.DBus.Properties', 'Set',
                  GLib.Variant('(ssv)', ('org.a11y.Status', 'IsEnabled', GLib.Variant('b', True))),
                  None, Gio.DBusCallFlags.NONE, -1, None)
    {'wayland': session_wayland, 'x11': session_x11, 'wayland-asked': session_wayland_asked,
     'x-dead': session_x_dead}[SESSION]()
    exit_on_failures()


main()
