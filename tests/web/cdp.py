"""A small client of Chromium's DevTools protocol, enough to drive a page
as a person would: Debian's chromium, headless, in a profile of its own,
spoken to over its debugging WebSocket (python3-websocket).

Every wait is for an event or a state of the page, with a deadline that only
stops a run that hangs (CALC_WEB_TIMEOUT_SCALE stretches it)."""

import json
import os
import shutil
import subprocess
import tempfile
import time
import urllib.request

import websocket

from webdriver_common import SCALE, SocketClient, deadline, Timeout, wait_for_start


class Browser(SocketClient):
    """A headless chromium with one page. language sets the browser's
    language (navigator.languages and Accept-Language)."""

    def __init__(self, language='fr-FR', width=800, height=600, scale=1):
        self.profile = tempfile.mkdtemp(prefix='calc-chromium-')
        chromium = shutil.which('chromium') or '/usr/bin/chromium'
        # The switches keep it from reaching out to anything but the page.
        args = [chromium, '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--disable-default-apps', '--disable-extensions', '--mute-audio', '--no-default-browser-check',
                '--user-data-dir=' + self.profile, '--remote-debugging-port=0',
                '--lang=' + language, '--accept-lang=' + language,
                '--window-size=%d,%d' % (width, height), '--force-device-scale-factor=%s' % scale,
                'about:blank']
        # As root (CI is) chromium runs only without its sandbox; anyone else
        # keeps it.
        if hasattr(os, 'geteuid') and os.geteuid() == 0:
            args.insert(1, '--no-sandbox')
        env = dict(os.environ, LANGUAGE=language.replace('-', '_'), LANG=language.replace('-', '_') + '.UTF-8')
        self.log = open(os.path.join(self.profile, 'chromium.log'), 'w')
        self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log, env=env)
        port_file = os.path.join(self.profile, 'DevToolsActivePort')

        def written_port():
            if not (os.path.exists(port_file) and os.path.getsize(port_file) > 0):
                return None
            with open(port_file) as f:
                return int(f.readline())
        port = wait_for_start(self.process, self.log, written_port, 60, 'chromium',
                              'chromium did not open its debugging port')
        with urllib.request.urlopen('http://127.0.0.1:%d/json/list' % port) as r:
            targets = json.load(r)
        page = next(t for t in targets if t['type'] == 'page')
        self.socket = websocket.create_connection(page['webSocketDebuggerUrl'], timeout=30 * SCALE,
                                                  suppress_origin=True)
        self.next_id = 0
        self.events = []

    def close(self):
        try:
            self.socket.close()
        except Exception:
            pass
        self.process.terminate()
        try:
            self.process.wait(30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    # The protocol itself.

    @staticmethod
    def is_event(message):
        return 'method' in message

    def call(self, method, **params):
        self.next_id += 1
        ident = self.next_id
        self.socket.send(json.dumps({'id': ident, 'method': method, 'params': params}))
        end = deadline(60)
        while time.monotonic() < end:
            message = self._receive(end)
            if message is None:
                continue
            if message.get('id') == ident:
                if 'error' in message:
                    raise RuntimeError('%s: %s' % (method, message['error']))
                return message.get('result', {})
            if self.is_event(message):
                self.events.append(message)
        raise Timeout('no answer to ' + method)

    def evaluate(self, expression):
        result = self.call('Runtime.evaluate', expression=expression, returnByValue=True, awaitPromise=True)
        if 'exceptionDetails' in result:
            raise RuntimeError('%s: %s' % (expression, result['exceptionDetails']))
        return result['result'].get('value')

    # What a person does.

    def open(self, url):
        for domain in ('Page', 'Runtime', 'Log', 'Network', 'DOM', 'Accessibility'):
            self.call(domain + '.enable')
        self.call('Emulation.setFocusEmulationEnabled', enabled=True)
        self.call('Page.navigate', url=url)

    def wait_for_window(self, seconds=120):
        """Waits until the program's window is on screen (the first frame's
        mark); returns its time since the navigation started, in ms."""
        return self.wait_until(
            "(performance.getEntriesByName('qt-first-frame')[0] || {}).startTime",
            seconds, 'the first frame of the window')

    def click(self, x, y, button='left'):
        self.call('Input.dispatchMouseEvent', type='mouseMoved', x=x, y=y)
        self.call('Input.dispatchMouseEvent', type='mousePressed', x=x, y=y, button=button, clickCount=1)
        self.call('Input.dispatchMouseEvent', type='mouseReleased', x=x, y=y, button=button, clickCount=1)

    KEYS = {
        'Tab': ('Tab', 9, None), 'Enter': ('Enter', 13, '\r'), 'Space': (' ', 32, ' '),
        'Escape': ('Escape', 27, None), 'ArrowLeft': ('ArrowLeft', 37, None), 'ArrowUp': ('ArrowUp', 38, None),
        'ArrowRight': ('ArrowRight', 39, None), 'ArrowDown': ('ArrowDown', 40, None),
    }

    def press(self, code):
        key, virtual, text = self.KEYS[code]
        down = dict(type='keyDown' if text else 'rawKeyDown', key=key, code=code, windowsVirtualKeyCode=virtual,
                    nativeVirtualKeyCode=virtual)
        if text:
            down['text'] = text
        self.call('Input.dispatchKeyEvent', **down)
        self.call('Input.dispatchKeyEvent', type='keyUp', key=key, code=code, windowsVirtualKeyCode=virtual,
                  nativeVirtualKeyCode=virtual)

    def accessibility_tree(self):
        return self.call('Accessibility.getFullAXTree')['nodes']

    def center(self, backend_node):
        quad = self.call('DOM.getBoxModel', backendNodeId=backend_node)['model']['border']
        return (quad[0] + quad[4]) / 2, (quad[1] + quad[5]) / 2

    def run_on(self, backend_node, function):
        remote = self.call('DOM.resolveNode', backendNodeId=backend_node)['object']
        return self.call('Runtime.callFunctionOn', objectId=remote['objectId'], functionDeclaration=function,
                         returnByValue=True)


def ax_value(node, field):
    return (node.get(field) or {}).get('value')


def console_errors(events):
    """The errors the page logged: console errors, uncaught exceptions,
    failed loads."""
    errors = []
    for e in events:
        method, params = e['method'], e.get('params', {})
        if method == 'Runtime.consoleAPICalled' and params.get('type') in ('error', 'assert'):
            errors.append('console: ' + ' '.join(str(a.get('value', a.get('description', ''))) for a in params.get('args', [])))
        elif method == 'Runtime.exceptionThrown':
            details = params.get('exceptionDetails', {})
            errors.append('exception: %s' % (details.get('exception', {}).get('description') or details.get('text')))
        elif method == 'Log.entryAdded' and params.get('entry', {}).get('level') == 'error':
            entry = params['entry']
            errors.append('log: %s %s' % (entry.get('text'), entry.get('url', '')))
    return errors


def requested_urls(events):
    return [e['params']['request']['url'] for e in events if e['method'] == 'Network.requestWillBeSent']
