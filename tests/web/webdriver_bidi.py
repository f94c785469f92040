"""A small client of WebDriver BiDi, the W3C protocol built into Firefox,
enough to drive a page as a person would: Debian's firefox-esr, headless,
in a fresh profile of its own, spoken to over the WebSocket that
--remote-debugging-port opens (python3-websocket). Debian ships no
geckodriver, and none is needed.

Every wait is for an answer or a state of the page, with a deadline that
only stops a run that hangs (CALC_WEB_TIMEOUT_SCALE stretches it)."""

import json
import os
import shutil
import subprocess
import tempfile
import time

import websocket

from webdriver_common import Actions, SocketClient, deadline, Timeout, wait_for_start

# Firefox's own services call home at start and later (updates, telemetry,
# remote settings, safe browsing, captive-portal probes, suggestions).
# These turn them off; the proxy, which only a request to another host
# than 127.0.0.1 goes through, catches whatever is left (test_engines.py
# counts what reaches it).
QUIET_PREFS = {
    'app.update.auto': False,
    'app.update.enabled': False,
    'app.update.checkInstallTime': False,
    'app.normandy.enabled': False,
    'app.normandy.api_url': '',
    'app.shield.optoutstudies.enabled': False,
    'browser.aboutHomeSnippets.updateUrl': '',
    'browser.discovery.enabled': False,
    'browser.newtabpage.enabled': False,
    'browser.newtabpage.activity-stream.feeds.section.topstories': False,
    'browser.newtabpage.activity-stream.feeds.topsites': False,
    'browser.newtabpage.activity-stream.default.sites': '',
    'browser.ping-centre.telemetry': False,
    'browser.region.network.url': '',
    'browser.region.update.enabled': False,
    'browser.safebrowsing.blockedURIs.enabled': False,
    'browser.safebrowsing.downloads.enabled': False,
    'browser.safebrowsing.downloads.remote.enabled': False,
    'browser.safebrowsing.malware.enabled': False,
    'browser.safebrowsing.phishing.enabled': False,
    'browser.safebrowsing.provider.google.updateURL': '',
    'browser.safebrowsing.provider.google4.updateURL': '',
    'browser.safebrowsing.provider.mozilla.updateURL': '',
    'browser.search.geoip.url': '',
    'browser.search.suggest.enabled': False,
    'browser.search.update': False,
    'browser.shell.checkDefaultBrowser': False,
    'browser.startup.homepage': 'about:blank',
    'browser.startup.page': 0,
    'browser.topsites.contile.enabled': False,
    'browser.urlbar.quicksuggest.enabled': False,
    'browser.urlbar.suggest.quicksuggest.sponsored': False,
    'captivedetect.canonicalURL': '',
    'datareporting.healthreport.uploadEnabled': False,
    'datareporting.policy.dataSubmissionEnabled': False,
    'dom.push.connection.enabled': False,
    'dom.push.serverURL': '',
    'extensions.blocklist.enabled': False,
    'extensions.getAddons.cache.enabled': False,
    'extensions.systemAddon.update.enabled': False,
    'extensions.update.enabled': False,
    'geo.provider.network.url': '',
    'media.gmp-gmpopenh264.enabled': False,
    'media.gmp-manager.url': '',
    'network.captive-portal-service.enabled': False,
    'network.connectivity-service.enabled': False,
    'network.dns.disablePrefetch': True,
    'network.http.speculative-parallel-limit': 0,
    'network.prefetch-next': False,
    'network.trr.mode': 5,
    'privacy.query_stripping.enabled': False,
    'security.OCSP.enabled': 0,
    'security.remote_settings.crlite_filters.enabled': False,
    'security.remote_settings.intermediates.enabled': False,
    # The dummy server that Firefox's own tests use: with it (and
    # MOZ_DISABLE_NONLOCAL_CONNECTIONS, without which a release build
    # ignores the pref) remote settings fetch nothing.
    'services.settings.server': 'data:,#remote-settings-dummy/v1',
    'services.sync.enabled': False,
    'signon.management.page.breach-alerts.enabled': False,
    'toolkit.telemetry.enabled': False,
    'toolkit.telemetry.server': '',
    'toolkit.telemetry.unified': False,
    'toolkit.telemetry.archive.enabled': False,
    'toolkit.coverage.endpoint.base': '',
    'messaging-system.rsexperimentloader.enabled': False,
    'nimbus.enabled': False,
    'browser.contentblocking.report.lockwise.enabled': False,
    'browser.translations.enable': False,
    'browser.ml.enable': False,
}


def firefox_version(binary):
    out = subprocess.run([binary, '--version'], capture_output=True, text=True, timeout=60).stdout
    return out.strip()


class Firefox(SocketClient, Actions):
    """A headless firefox-esr with one tab. language sets the browser's
    language (navigator.languages and Accept-Language); proxy (host:port)
    takes every request that is not for 127.0.0.1."""

    name = 'firefox'
    reads_console = True  # its log events

    def __init__(self, language='fr-FR', width=800, height=600, proxy=None):
        self.binary = shutil.which('firefox-esr') or shutil.which('firefox') or '/usr/bin/firefox-esr'
        self.version = firefox_version(self.binary)
        self.home = tempfile.mkdtemp(prefix='calc-firefox-')
        self.profile = os.path.join(self.home, 'profile')
        os.mkdir(self.profile)
        prefs = dict(QUIET_PREFS)
        prefs['intl.accept_languages'] = language
        prefs['intl.locale.requested'] = language
        if proxy:
            host, port = proxy.rsplit(':', 1)
            prefs.update({'network.proxy.type': 1, 'network.proxy.http': host, 'network.proxy.http_port': int(port),
                          'network.proxy.ssl': host, 'network.proxy.ssl_port': int(port),
                          'network.proxy.share_proxy_settings': True,
                          'network.proxy.no_proxies_on': '127.0.0.1',
                          'network.proxy.allow_hijacking_localhost': False})
        with open(os.path.join(self.profile, 'user.js'), 'w') as f:
            for key, value in prefs.items():
                f.write('user_pref(%s, %s);\n' % (json.dumps(key), json.dumps(value)))
        args = [self.binary, '--headless', '--no-remote', '--profile', self.profile, '--remote-debugging-port=0',
                '--width=%d' % width, '--height=%d' % height, 'about:blank']
        env = dict(os.environ, HOME=self.home, MOZ_CRASHREPORTER_DISABLE='1', MOZ_DISABLE_NONLOCAL_CONNECTIONS='1',
                   LANGUAGE=language.replace('-', '_'), LANG=language.replace('-', '_') + '.UTF-8')
        env.pop('DISPLAY', None)
        env.pop('WAYLAND_DISPLAY', None)
        self.log = open(os.path.join(self.home, 'firefox.log'), 'w')
        self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log, env=env,
                                        start_new_session=True)
        self.socket = None
        try:
            self._connect()
        except BaseException:
            self.close()
            raise

    def _connect(self):
        server_file = os.path.join(self.profile, 'WebDriverBiDiServer.json')

        def written_port():
            try:
                with open(server_file) as f:
                    return json.load(f)['ws_port']
            except (OSError, ValueError, KeyError):
                return None
        port = wait_for_start(self.process, self.log, written_port, 90, 'firefox',
                              'firefox did not open its WebDriver BiDi port')
        self.socket = websocket.create_connection('ws://127.0.0.1:%d/session' % port, timeout=30,
                                                  suppress_origin=True)
        self.next_id = 0
        self.events = []
        self.call('session.new', capabilities={'alwaysMatch': {'unhandledPromptBehavior': 'ignore'}})
        contexts = self.call('browsingContext.getTree')['contexts']
        self.context = contexts[0]['context']
        self.call('session.subscribe', events=['log.entryAdded', 'network.beforeRequestSent'])

    def close(self):
        if self.socket is not None:
            try:
                self.call('session.end', seconds=10)
            except Exception:
                pass
            try:
                self.socket.close()
            except Exception:
                pass
        self.process.terminate()
        try:
            self.process.wait(30)
        except subprocess.TimeoutExpired:
            # Its content processes are in its session: they go with it.
            os.killpg(self.process.pid, 9)
            self.process.wait()
        try:
            os.killpg(self.process.pid, 9)
        except OSError:
            pass
        self.log.close()
        shutil.rmtree(self.home, ignore_errors=True)

    # The protocol itself.

    @staticmethod
    def is_event(message):
        return message.get('type') == 'event'

    def call(self, method, seconds=60, **params):
        self.next_id += 1
        ident = self.next_id
        self.socket.send(json.dumps({'id': ident, 'method': method, 'params': params}))
        end = deadline(seconds)
        while time.monotonic() < end:
            message = self._receive(end)
            if message is None:
                continue
            if message.get('id') == ident:
                if message.get('type') == 'error':
                    raise RuntimeError('%s: %s: %s' % (method, message.get('error'), message.get('message')))
                return message.get('result', {})
            if self.is_event(message):
                self.events.append(message)
        raise Timeout('no answer to ' + method)

    # What the checks use (the same in webdriver_http.py).

    def evaluate(self, expression):
        """The expression's value, awaited if it is a promise, as JSON gives it."""
        result = self.call('script.evaluate', target={'context': self.context}, awaitPromise=True,
                           expression='(async () => JSON.stringify(await (%s)))()' % expression)
        if result.get('type') == 'exception':
            raise RuntimeError('%s: %s' % (expression, result['exceptionDetails'].get('text')))
        value = result['result']
        return None if value.get('type') != 'string' else json.loads(value['value'])

    def open(self, url):
        self.call('browsingContext.navigate', seconds=120, context=self.context, url=url, wait='complete')

    def reload(self):
        self.call('browsingContext.reload', seconds=120, context=self.context, wait='complete')

    def _perform(self, source):
        self.call('input.performActions', context=self.context, actions=[source])

    def console_errors(self):
        """The errors the page logged: console errors and uncaught exceptions."""
        return ['%s: %s' % (e['params'].get('type'), e['params'].get('text'))
                for e in self.events if e.get('method') == 'log.entryAdded' and e['params'].get('level') == 'error']

    def requested_urls(self):
        return [e['params']['request']['url'] for e in self.events if e.get('method') == 'network.beforeRequestSent']

    def forget_events(self):
        self.events.clear()
