#!/usr/bin/python3
"""Start-up of calculatrice.exe under Wine beside a bare Qt window built with
the same Qt for Windows: time from launch until the window is mapped on the
X server of $DISPLAY, and resident memory once it has settled. Runs
alternate between the two programs (the order flips every round), with the
Wine server kept running between them, and the medians are printed with
their ratios, with the slowest start of each. A benchmark, not a test: it
prints, it does not judge.

    startup_bench_wine.py CALCULATRICE.exe BARE_WINDOW.exe [ROUNDS]

Each program is started from its own folder, as a user starts it; WINEPREFIX
and WINEPATH are taken from the environment.
"""
import os
import select
import statistics
import subprocess
import sys
import time

from Xlib import X, display

TITLE = 'Calculatrice V2.2'
# A start that takes this long is waited for, not cut short: it is what the
# benchmark is there to show.
LIMIT_S = 300


def resident_kib(pid):
    try:
        with open('/proc/%d/status' % pid) as status:
            for line in status:
                if line.startswith('VmRSS:'):
                    return int(line.split()[1])
    except OSError:
        pass
    return -1


def titled(d, window):
    try:
        name = window.get_wm_name()
        if name is None:
            prop = window.get_full_property(d.intern_atom('_NET_WM_NAME'), X.AnyPropertyType)
            name = prop.value.decode('utf-8', 'replace') if prop else None
        return name == TITLE
    except Exception:  # the window went away meanwhile
        return False


def wait_for_map(d, process, deadline):
    """Waits for a top-level window of the program's title to be mapped;
    False if the program ends or the deadline passes first."""
    while True:
        while d.pending_events():
            event = d.next_event()
            if event.type == X.MapNotify and not event.override and titled(d, event.window):
                return True
        remaining = deadline - time.monotonic()
        if remaining <= 0 or process.poll() is not None:
            return False
        select.select([d], [], [], min(remaining, 0.5))


def launch(program, d):
    while d.pending_events():
        d.next_event()
    folder, name = os.path.split(os.path.abspath(program))
    start = time.monotonic()
    process = subprocess.Popen(['wine', name], cwd=folder, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    mapped = wait_for_map(d, process, start + LIMIT_S)
    elapsed = (time.monotonic() - start) * 1000
    resident = -1
    if mapped:
        # What it holds once the first paint and the loop's start are over.
        time.sleep(0.5)
        resident = resident_kib(process.pid)
    process.terminate()
    try:
        process.wait(timeout=60)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
    return (elapsed if mapped else None), resident


def main():
    if len(sys.argv) < 3:
        sys.exit('usage: %s CALCULATRICE.exe BARE_WINDOW.exe [ROUNDS]' % sys.argv[0])
    programs = sys.argv[1:3]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 15
    d = display.Display()
    d.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
    d.sync()

    for program in programs:  # warm the file cache and the Wine server for both
        launch(program, d)
    times, memory = ([], []), ([], [])
    for t in range(rounds):
        for k in range(2):
            i = k if t % 2 == 0 else 1 - k
            elapsed, resident = launch(programs[i], d)
            if elapsed is None:
                sys.exit('%s: no window (ended, or none within %d s)' % (programs[i], LIMIT_S))
            times[i].append(elapsed)
            memory[i].append(resident)

    names = ('calculatrice.exe', 'bare Qt window, same controls')
    print('start-up under Wine, median of %d interleaved runs each' % rounds)
    print('%-30s %11s %11s %13s' % ('', 'to map (ms)', 'slowest (ms)', 'resident (MB)'))
    for i in range(2):
        print('%-30s %11.1f %11.1f %13.1f' % (names[i], statistics.median(times[i]), max(times[i]),
                                              statistics.median(memory[i]) / 1024))
    print('%-30s %11.3f %11s %13.3f' % ('ratio', statistics.median(times[0]) / statistics.median(times[1]), '',
                                        statistics.median(memory[0]) / statistics.median(memory[1])))
    print('every start (ms): %s' % ' '.join('%.0f' % v for v in times[0]))
    print('bare window (ms): %s' % ' '.join('%.0f' % v for v in times[1]))


if __name__ == '__main__':
    main()
