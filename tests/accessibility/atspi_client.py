#!/usr/bin/env python3
"""The calculator as a screen reader meets it, through AT-SPI (libatspi):
the tree, roles and French names; 7 + 5 = 12 through the keys' Press
actions; the display read through the Text interface; the error alert after
[5][/][0][0][=] and the about alert, each read as an alert named by its
caption whose message is static text with the Text interface and whose OK
button has the focus. Last, a box quoting a display of a megabyte, with the
time its queries take (printed, not judged; left out under an emulator,
where Qt's text layout of a megabyte alone takes longer than the rest).

Roles are compared as libatspi's values, never as their names, which differ
between versions ("push button" in 2.46, "button" in 2.56). Every wait is
for a condition, with a limit generous for a loaded machine and larger
under an emulator; libatspi's own reply timeout is raised to match.

  atspi_client.py PROGRAM TITLE

Runs inside its own D-Bus session with DISPLAY set (see run_atspi.sh)."""

import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from atspi_support import (Atspi, Gio, GLib, alert, wait_for, exit_on_failures, descendants,  # noqa: E402
                           children, set_scale, text, text_between, check)

PROGRAM, TITLE = sys.argv[1], sys.argv[2]
# In a cross build, the emulator that runs the program (its pid is the program's).
LAUNCHER = sys.argv[3].split() if len(sys.argv) > 3 else []
# Limits in seconds: what a loaded machine needs, four times that under an
# emulator (the program answers about ten times slower there).
SCALE = 4 if LAUNCHER else 1
LIMIT = 60 * SCALE


def role(acc):
    return acc.get_role()


def press(acc):
    action = acc.get_action_iface()
    names = [action.get_action_name(i) for i in range(action.get_n_actions())]
    if not check('Press' in names, '%s has a Press action (%s)' % (acc.get_name(), names)):
        return
    action.do_action(names.index('Press'))


def application(pid):
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def read_alert(app, title, message, what):
    box = wait_for(lambda: alert(app), what)
    check(box.get_name() == title, '%s: alert named %r (got %r)' % (what, title, box.get_name()))
    labels = [d for d in descendants(box) if role(d) == Atspi.Role.LABEL and d.get_text_iface() is not None]
    read = [text(d) for d in labels]
    check(message in read, '%s: static text with the Text interface reads %r (got %r)'
          % (what, message[:80], [l[:80] for l in read]))
    ok = [d for d in descendants(box) if role(d) == Atspi.Role.PUSH_BUTTON and d.get_name() == 'OK']
    if check(len(ok) == 1, what + ': one OK button'):
        wait_for(lambda: ok[0].get_state_set().contains(Atspi.StateType.FOCUSED), what + ': OK focused')
        check(ok[0].get_state_set().contains(Atspi.StateType.FOCUSED), what + ': OK has the focus')
    return box, labels, ok


def close_alert(app, ok, what):
    if ok:
        press(ok[0])
    deadline = time.monotonic() + LIMIT
    while alert(app) is not None and time.monotonic() < deadline:
        time.sleep(0.05)
    check(alert(app) is None, what + ': closed by OK')


def visible_windows(pid):
    # The program's mapped X windows: its main window, then a menu or a box.
    r = subprocess.run(['xdotool', 'search', '--onlyvisible', '--pid', str(pid)],
                       capture_output=True, text=True)
    return len(r.stdout.split())


def main():
    set_scale(SCALE)
    # What a screen reader does when it starts: accessibility on.
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync('org.a11y.Bus', '/org/a11y/bus', 'org.freedesktop.DBus.Properties', 'Set',
                  GLib.Variant('(ssv)', ('org.a11y.Status', 'IsEnabled', GLib.Variant('b', True))),
                  None, Gio.DBusCallFlags.NONE, -1, None)
    env = dict(os.environ)
    env.pop('QT_QPA_PLATFORM', None)
    env.pop('QT_LINUX_ACCESSIBILITY_ALWAYS_ON', None)
    program = subprocess.Popen(LAUNCHER + [PROGRAM], env=env)
    try:
        app = wait_for(lambda: program.poll() is None and application(program.pid), 'the application on the bus')
        check(program.poll() is None, 'the program runs')
        window = wait_for(lambda: next((f for f in children(app) if f is not None and role(f) == Atspi.Role.FRAME), None),
                          'the main window as a frame')
        check(window.get_name() == 'Calculatrice V2.2', 'main window: frame named "Calculatrice V2.2" (got %r)'
              % window.get_name())
        check(all(role(f) != Atspi.Role.FILLER for f in children(app)), 'no top-level filler')

        objects = list(descendants(window))
        keys = {d.get_name(): d for d in objects if role(d) == Atspi.Role.PUSH_BUTTON}
        expected = ['Un', 'Deux', 'Trois', 'Quatre', 'Cinq', 'Six', 'Sept', 'Huit', 'Neuf', 'Zéro', 'Virgule',
                    'Égal', 'Divisé par', 'Multiplié par', 'Moins', 'Plus', 'Effacer', "Effacer l'entrée"]
        check(sorted(keys) == sorted(expected), 'the 18 keys as push buttons with their French names (got %s)'
              % sorted(keys))
        displays = [d for d in objects if d.get_name() == 'Affichage']
        if not check(len(displays) == 1 and role(displays[0]) == Atspi.Role.TEXT, 'the display: text named "Affichage"'):
            raise SystemExit(1)
        display = displays[0]
        labels = sorted(d.get_name() for d in objects if role(d) == Atspi.Role.LABEL)
        check(labels == sorted(['Un programme de Zelvor', 'Cliquer sur', 'les touches']),
              'the three labels (got %s)' % labels)

        def type_keys(*names):
            for name in names:
                before = text(display)
                press(keys[name])
                # Each key changes the display or not; give it time to land.
                time.sleep(0.15)
                del before

        type_keys('Sept', 'Plus', 'Cinq', 'Égal')
        wait_for(lambda: text(display) == '12', 'the display reading 12')
        check(text(display) == '12', '7 + 5 = 12 through the Press actions, read through Text')

        type_keys('Effacer', 'Cinq', 'Divisé par', 'Zéro', 'Zéro')
        press(keys['Égal'])
        _, _, ok = read_alert(app, TITLE, 'Division par zéro en virgule flottante.', 'error alert')
        close_alert(app, ok, 'error alert')
        check(text(display) == '00', 'the display keeps «00» after the error')

        # The about box: the menu of a right click on the window's background.
        x, y = window.get_position(Atspi.CoordType.SCREEN).x, window.get_position(Atspi.CoordType.SCREEN).y
        before = visible_windows(program.pid)
        subprocess.run(['xdotool', 'mousemove', str(x + 10), str(y + 200), 'click', '3'], check=True)
        # Qt keeps its pop-up menus out of the tree (a reader meets them
        # through focus events): once the menu's window is mapped, the item
        # is chosen from the keyboard.
        wait_for(lambda: visible_windows(program.pid) > before, 'the right-click menu')
        subprocess.run(['xdotool', 'key', 'Down', 'Return'], check=True)
        _, _, ok = read_alert(app, 'À propos de...', about_text(), 'about alert')
        close_alert(app, ok, 'about alert')

        measure(app, display, keys, (10,) if LAUNCHER else (10, 1 << 20))
    finally:
        program.terminate()
        try:
            program.wait(10)
        except subprocess.TimeoutExpired:
            program.kill()
    exit_on_failures()


def about_text():
    return os.environ.get('CALC_ABOUT_TEXT', '')


def measure(app, display, keys, lengths):
    """A box quoting a display of a megabyte: it must open and answer as a
    short one does. The figures are printed beside those of a short box."""
    def timings(label):
        t = label.get_text_iface()
        n = t.get_character_count()
        times = {}
        for name, call in (
                ('character count', lambda: t.get_character_count()),
                ('name', lambda: label.get_name()),
                ('100 characters', lambda: text_between(t, n // 2, n // 2 + 100)),
                ('line at the middle', lambda: t.get_text_at_offset(n // 2, Atspi.TextBoundaryType.LINE_START)),
                ('word at the middle', lambda: t.get_text_at_offset(n // 2, Atspi.TextBoundaryType.WORD_START)),
                ('sentence at the middle', lambda: t.get_text_at_offset(n // 2, Atspi.TextBoundaryType.SENTENCE_START)),
                ('whole text', lambda: text_between(t, 0, n))):
            start = time.perf_counter()
            for _ in range(5):
                call()
            times[name] = (time.perf_counter() - start) / 5 * 1000
        return n, times

    editable = display.get_editable_text_iface()
    results = []
    for length in lengths:
        content = 'x' * (length - 1) + 'a'
        editable.set_text_contents(content)
        wait_for(lambda: display.get_text_iface().get_character_count() == length, 'the display filled')
        press(keys['Plus'])
        message = "'%s' n'est pas une valeur en virgule flottante correcte." % content
        start = time.perf_counter()
        box, labels, ok = read_alert(app, TITLE, message, 'conversion alert quoting %d characters' % length)
        opening = (time.perf_counter() - start) * 1000
        if labels:
            n, times = timings(labels[0])
            results.append((length, opening, times))
        close_alert(app, ok, 'conversion alert')
    print('Accessibility queries on the message of a box (ms per call, mean of 5):')
    names = list(results[0][2]) if results else []
    print('%-24s' % 'query' + ''.join('%16s' % ('%d chars' % r[0]) for r in results))
    print('%-24s' % 'found and read once' + ''.join('%16.2f' % r[1] for r in results))
    for name in names:
        print('%-24s' % name + ''.join('%16.3f' % r[2][name] for r in results))


main()
