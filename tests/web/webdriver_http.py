"""A small client of classic WebDriver (W3C, over HTTP), enough to drive a
page in WebKit, Safari's engine, as Debian ships it:

  - WebKitGTK: WebKitWebDriver (webkit2gtk-driver) starts MiniBrowser
    --automation, which needs an X display: the checks' own Xvfb, on a free
    display, started and ended here;
  - WPE WebKit: WPEWebDriver (wpewebkit-driver) starts cog --automation
    --platform=headless, which draws without any display.

Neither driver can read the page's console (WebKit's setting
enable-write-console-messages-to-stdout is not applied to the pages that
automation opens): the checks load a watcher into the page instead
(console-watch.js), whose list is read here. Every wait is for an answer
or a state of the page, with a deadline that only stops a run that hangs (CALC_WEB_TIMEOUT_SCALE
stretches it)."""

import json
import os
import shutil
import signal
import socket
import subprocess
import tempfile
import time
import urllib.error
import urllib.request

from webdriver_common import SCALE, Actions, Client, deadline, Timeout

MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser'

def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


def package_version(package):
    try:
        return subprocess.run(['dpkg-query', '-W', '-f=${Version}', package], capture_output=True, text=True,
                              timeout=60).stdout.strip()
    except (OSError, subprocess.TimeoutExpired):
        return ''


def stop(process):
    """Ends a process started in its own session, and all it started."""
    if process is None or process.poll() is not None:
        return
    try:
        os.killpg(process.pid, signal.SIGTERM)
    except OSError:
        pass
    try:
        process.wait(30)
    except subprocess.TimeoutExpired:
        pass
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except OSError:
        pass
    process.wait()


class Xvfb:
    """An X server of the checks' own, on the first free display (-displayfd),
    never reset between clients."""

    def __init__(self, width=1280, height=1024):
        read, write = os.pipe()
        self.process = subprocess.Popen(['Xvfb', '-displayfd', str(write), '-noreset', '-nolisten', 'tcp',
                                         '-screen', '0', '%dx%dx24' % (width, height)],
                                        pass_fds=(write,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, start_new_session=True)
        os.close(write)
        number = b''
        end = deadline(60)
        with os.fdopen(read, 'rb', buffering=0) as pipe:
            os.set_blocking(pipe.fileno(), False)
            while not number.endswith(b'\n'):
                if self.process.poll() is not None or time.monotonic() > end:
                    stop(self.process)
                    raise RuntimeError('Xvfb did not start')
                try:
                    number += pipe.read(16) or b''
                except BlockingIOError:
                    pass
                time.sleep(0.05)
        self.display = ':' + number.decode().strip()

    def close(self):
        stop(self.process)


class WebDriverHTTP(Client, Actions):
    """One WebDriver session with one page. language sets the browser's
    language (from the environment, as a person's desktop sets it); proxy
    (host:port) takes every request that is not for 127.0.0.1."""

    name = None
    reads_console = False  # the page needs console-watch.js
    move_extra = {'duration': 0}  # a pointer's move made at once
    title = None     # the engine, as its version line names it
    library = None   # the package of the engine, whose version is the engine's
    driver = None
    needs_x = False
    # JavaScriptCore's options for a release of the engine (its x.y), which
    # it reads from the environment (see the ports below).
    engine_options = {}

    def capabilities(self, proxy):
        raise NotImplementedError

    def environment(self):
        return {}

    def options(self):
        release = '.'.join(package_version(self.library).split('.')[:2])
        return self.engine_options.get(release, {})

    def __init__(self, language='fr-FR', width=800, height=600, proxy=None):
        self.version = '%s %s' % (self.title, package_version(self.library))
        # Said on the version line, with the checks' results.
        if self.options():
            self.version += ', with ' + ' '.join('%s=%s' % pair for pair in sorted(self.options().items()))
        self.home = tempfile.mkdtemp(prefix='calc-%s-' % self.name)
        self.log = open(os.path.join(self.home, 'browser.log'), 'w')
        self.process = None
        self.xvfb = None
        self.session = None
        try:
            self._start(language, width, height, proxy)
        except BaseException:
            self.close()
            raise

    def _start(self, language, width, height, proxy):
        posix = language.replace('-', '_')
        env = dict(os.environ, HOME=self.home, XDG_CACHE_HOME=os.path.join(self.home, 'cache'),
                   XDG_DATA_HOME=os.path.join(self.home, 'data'), XDG_CONFIG_HOME=os.path.join(self.home, 'config'),
                   XDG_RUNTIME_DIR=self.home, LANGUAGE=posix, LANG=posix + '.UTF-8', LC_ALL=posix + '.UTF-8',
                   # No desktop's settings, proxy or accessibility bus to ask.
                   GSETTINGS_BACKEND='memory', GIO_USE_VFS='local', NO_AT_BRIDGE='1',
                   # Software drawing: the machines that run the checks have no GPU.
                   LIBGL_ALWAYS_SOFTWARE='1', WEBKIT_DISABLE_COMPOSITING_MODE='1')
        env.pop('WAYLAND_DISPLAY', None)
        env.pop('DBUS_SESSION_BUS_ADDRESS', None)
        for variable in ('http_proxy', 'https_proxy', 'HTTP_PROXY', 'HTTPS_PROXY', 'no_proxy', 'NO_PROXY'):
            env.pop(variable, None)
        if hasattr(os, 'geteuid') and os.geteuid() == 0:
            # As root (CI is) WebKit's bubblewrap sandbox cannot start;
            # anyone else keeps it.
            env['WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS'] = '1'
        env.pop('DISPLAY', None)
        env.update(self.environment(), **self.options())
        if self.needs_x:
            self.xvfb = Xvfb()
            env['DISPLAY'] = self.xvfb.display
        port = free_port()
        self.process = subprocess.Popen([shutil.which(self.driver) or self.driver, '--port=%d' % port],
                                        stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT, env=env,
                                        start_new_session=True)
        self.base = 'http://127.0.0.1:%d' % port
        end = deadline(60)
        while True:
            if self.process.poll() is not None:
                raise RuntimeError('%s ended at start (code %s); see %s' % (self.driver, self.process.returncode,
                                                                           self.log.name))
            try:
                self._request('GET', '/status', seconds=5)
                break
            except (OSError, urllib.error.URLError):
                if time.monotonic() > end:
                    raise Timeout('%s did not answer' % self.driver)
                time.sleep(0.1)
        answer = self._request('POST', '/session', {'capabilities': {'alwaysMatch': self.capabilities(proxy)}},
                               seconds=120)
        self.session = answer['sessionId']
        self.window_size(width, height)

    def close(self):
        if self.session is not None:
            try:
                self._request('DELETE', '/session/' + self.session, seconds=30)
            except Exception:
                pass
            self.session = None
        stop(self.process)
        if self.xvfb is not None:
            self.xvfb.close()
        self.log.close()
        shutil.rmtree(self.home, ignore_errors=True)

    # The protocol itself.

    def _request(self, method, path, body=None, seconds=60):
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={'Content-Type': 'application/json; charset=utf-8'})
        try:
            with urllib.request.urlopen(request, timeout=seconds * SCALE) as r:
                answer = json.load(r)
        except urllib.error.HTTPError as error:
            try:
                value = json.load(error).get('value', {})
            except ValueError:
                value = {}
            raise RuntimeError('%s %s: %s: %s' % (method, path, value.get('error', error.code), value.get('message')))
        return answer.get('value')

    def call(self, method, path, body=None, seconds=60):
        return self._request(method, '/session/%s%s' % (self.session, path), body, seconds)

    def window_size(self, width, height):
        self.call('POST', '/window/rect', {'width': width, 'height': height})

    # What the checks use (the same in webdriver_bidi.py).

    def evaluate(self, expression):
        """The expression's value, awaited if it is a promise, as JSON gives it."""
        script = ('const done = arguments[arguments.length - 1];'
                  '(async () => JSON.stringify(await (%s)))().then('
                  's => done({value: s}), e => done({error: String(e && e.stack || e)}));' % expression)
        answer = self.call('POST', '/execute/async', {'script': script, 'args': []}, seconds=90)
        if answer is None:
            raise RuntimeError('%s: no answer (the page navigated?)' % expression)
        if 'error' in answer:
            raise RuntimeError('%s: %s' % (expression, answer['error']))
        return None if answer.get('value') is None else json.loads(answer['value'])

    def wait_until(self, expression, seconds=60, what=None):
        """Waits until the page's expression is true; returns its value."""
        end = deadline(seconds)
        while True:
            try:
                value = self.evaluate(expression)
            except RuntimeError:
                # A page being replaced answers nothing for a moment.
                if time.monotonic() > end:
                    raise
                value = None
            if value:
                return value
            if time.monotonic() > end:
                raise Timeout('waited for ' + (what or expression))
            time.sleep(0.05)

    def open(self, url):
        self.call('POST', '/url', {'url': url}, seconds=120)

    def reload(self):
        self.call('POST', '/refresh', {}, seconds=120)

    def _perform(self, source):
        self.call('POST', '/actions', {'actions': [source]})
        self.call('DELETE', '/actions')

    def console_errors(self):
        """The errors the page logged, as console-watch.js kept them."""
        errors = self.evaluate('window.calcConsoleErrors || null')
        return ['the console watcher is not in the page'] if errors is None else errors

    def requested_urls(self):
        """What the page loaded, as it knows it: its resource timing entries."""
        return self.evaluate("[location.href].concat(performance.getEntriesByType('resource').map(e => e.name))")

    def forget_events(self):
        pass  # each page keeps its own list


def _proxy(proxy):
    if not proxy:
        return {}
    return {'proxy': {'proxyType': 'manual', 'httpProxy': proxy, 'sslProxy': proxy, 'noProxy': ['127.0.0.1']}}


class WebKitGTK(WebDriverHTTP):
    name = 'webkitgtk'
    title = 'WebKitGTK (MiniBrowser, WebKitWebDriver)'
    library = 'libwebkit2gtk-4.1-0'
    driver = 'WebKitWebDriver'
    needs_x = True
    # WebKitGTK 2.50's web process crashes now and then, in the wasm
    # interpreter reading its next instruction from memory that is no longer
    # there, in about one load in 260 with its defaults and in none of
    # 1,500 with the tiers compiled in place (docs/platforms-and-packaging.md,
    # "the engines").
    engine_options = {'2.50': {'JSC_useConcurrentJIT': 'false'}}

    def environment(self):
        return {'GDK_BACKEND': 'x11'}

    def capabilities(self, proxy):
        return dict(_proxy(proxy), **{'browserName': 'MiniBrowser', 'webkitgtk:browserOptions': {
            'binary': MINIBROWSER,
            'args': ['--automation', '--enable-dns-prefetching=false']}})


class WPE(WebDriverHTTP):
    name = 'wpe'
    title = 'WPE WebKit (cog, WPEWebDriver)'
    library = 'libwpewebkit-1.1-0'
    driver = 'WPEWebDriver'

    # JavaScriptCore 2.38 runs wrong code, now and then, for a function
    # whose faster tier was compiled on its background threads while the
    # program ran: an index past the function table, a null function, an
    # emval handle of 0, an access out of memory, in about one load in 20
    # on a busy machine, where the same module did not fail once in 320
    # loads with that compilation done in place, nor in 150 in the
    # interpreter alone (docs/platforms-and-packaging.md, "the engines").
    # Other versions run with their defaults.
    engine_options = {'2.38': {'JSC_useConcurrentJIT': 'false'}}

    def environment(self):
        return {'COG_PLATFORM_NAME': 'headless'}

    def capabilities(self, proxy):
        return dict(_proxy(proxy), **{'browserName': 'cog', 'wpe:browserOptions': {
            'binary': shutil.which('cog') or '/usr/bin/cog',
            'args': ['--automation', '--platform=headless', '--enable-dns-prefetching=false']}})
