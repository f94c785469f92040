#!/usr/bin/env python3
"""Serves a folder as a static web site, on 127.0.0.1 only, as any static
server would serve the calculator's site: each file as it is, .wasm as
application/wasm; a file's precompressed twin (FILE.br, FILE.gz, written
by scripts/web_site.py) when the browser accepts its encoding, as nginx's
brotli_static and gzip_static do, and any other text gzip-compressed on the
fly; validators (ETag, Last-Modified) and 304 answers; and nothing cached
by the browser without asking (Cache-Control: no-cache), so that a new
build shows at the next visit.

    scripts/serve-web.py [--port N] [--quiet] FOLDER

Prints "serving http://127.0.0.1:PORT/" once it listens (8080 by default;
0 picks a free port), then serves until stopped.

The checks and the benchmark start it in their own process (serve()) with
what a real network or server does to a page: no validators, a slow link
(a latency before each answer and one bandwidth shared by all of them), an
answer cut off halfway; and they read what it sent (server.sent)."""

import argparse
import email.utils
import gzip
import http.server
import os
import sys
import threading
import time

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json',
    '.json': 'application/json',
    '.png': 'image/png',
    '.ico': 'image/x-icon',
    '.svg': 'image/svg+xml',
}
# What is worth compressing on the fly; images are compressed already.
COMPRESSIBLE = {'.html', '.js', '.css', '.wasm', '.webmanifest', '.json', '.svg'}
# The precompressed twins, in the order they are preferred.
PRECOMPRESSED = (('br', '.br'), ('gzip', '.gz'))


def accepted(header):
    """The encodings an Accept-Encoding header accepts (q=0 refuses)."""
    codings = set()
    for part in header.split(','):
        name, _, params = part.strip().partition(';')
        q = params.strip()
        if q.startswith('q=') and float(q[2:] or 0) == 0:
            continue
        if name.strip():
            codings.add(name.strip().lower())
    return codings


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'

    def guess_type(self, path):
        return TYPES.get(os.path.splitext(path)[1], 'application/octet-stream')

    def end_headers(self):
        self.send_header('Cache-Control', 'no-cache')
        self.send_header('X-Content-Type-Options', 'nosniff')
        super().end_headers()

    def send_response(self, code, message=None):
        # The link's latency, before each answer's first byte.
        self.server.wait_latency()
        self._status = code
        super().send_response(code, message)

    def _variant(self, path):
        """(file to send, its Content-Encoding or None, bytes if made here)."""
        extension = os.path.splitext(path)[1]
        codings = accepted(self.headers.get('Accept-Encoding', ''))
        for coding, suffix in PRECOMPRESSED:
            if coding in codings and coding in self.server.encodings and os.path.isfile(path + suffix):
                return path + suffix, coding, None
        if 'gzip' in codings and 'gzip' in self.server.encodings and extension in COMPRESSIBLE:
            stat = os.stat(path)
            with self.server.lock:
                kept = self.server.compressed.get(path)
            if kept is None or kept[:2] != (stat.st_mtime_ns, stat.st_size):
                with open(path, 'rb') as f:
                    kept = (stat.st_mtime_ns, stat.st_size, gzip.compress(f.read(), 9, mtime=0))
                with self.server.lock:
                    self.server.compressed[path] = kept
            return path, 'gzip', kept[2]
        return path, None, None

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split('?')[0].endswith('/'):
                return super().send_head()  # its redirect to FOLDER/
            path = os.path.join(path, 'index.html')
        if not os.path.isfile(path):
            self.send_error(404, 'File not found')
            return None
        source, coding, made = self._variant(path)
        stat = os.stat(source)
        compressible = os.path.splitext(path)[1] in COMPRESSIBLE
        if self.server.validators:
            tag = '"%x-%x%s"' % (stat.st_mtime_ns, stat.st_size, '-' + coding if coding else '')
            modified = email.utils.formatdate(int(stat.st_mtime), usegmt=True)
            if self._unchanged(tag, int(stat.st_mtime)):
                self.send_response(304)
                self.send_header('ETag', tag)
                self.send_header('Last-Modified', modified)
                if compressible:
                    self.send_header('Vary', 'Accept-Encoding')
                self.send_header('Content-Length', '0')
                self.end_headers()
                return None
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(path))
        if coding:
            self.send_header('Content-Encoding', coding)
        if compressible:
            self.send_header('Vary', 'Accept-Encoding')
        if self.server.validators:
            self.send_header('ETag', tag)
            self.send_header('Last-Modified', modified)
        body = _Body(made) if made is not None else open(source, 'rb')
        self.send_header('Content-Length', str(len(made) if made is not None else stat.st_size))
        self._cut = self.server.take_cut(self.path.split('?')[0])
        self.end_headers()
        return body

    def _unchanged(self, tag, mtime):
        asked = self.headers.get('If-None-Match')
        if asked is not None:
            return tag in [t.strip() for t in asked.split(',')] or asked.strip() == '*'
        since = self.headers.get('If-Modified-Since')
        if since:
            try:
                return mtime <= email.utils.parsedate_to_datetime(since).timestamp()
            except (TypeError, ValueError):
                return False
        return False

    def copyfile(self, source, outputfile):
        """The body, at the link's pace; cut off after half of it if asked."""
        data = source.read()
        if getattr(self, '_cut', False):
            self.server.pace(len(data) // 2)
            outputfile.write(data[:len(data) // 2])
            outputfile.flush()
            self.close_connection = True
            return
        for start in range(0, len(data), 16384):
            chunk = data[start:start + 16384]
            self.server.pace(len(chunk))
            outputfile.write(chunk)

    def handle_one_request(self):
        self._status = None
        self._cut = False
        written = self.wfile.written
        super().handle_one_request()
        if self._status is not None:
            self.server.record(self.command, self.path.split('?')[0], self._status, self.wfile.written - written)

    def setup(self):
        super().setup()
        self.wfile = _Counting(self.wfile)

    def log_message(self, format, *args):
        if not self.server.quiet:
            super().log_message(format, *args)


class _Counting:
    """The connection's output, counting what is written to it."""

    def __init__(self, raw):
        self.raw = raw
        self.written = 0

    def write(self, data):
        self.written += len(data)
        return self.raw.write(data)

    def __getattr__(self, name):
        return getattr(self.raw, name)


class _Body:
    """A response body as send_head's callers read it (copyfile, close)."""

    def __init__(self, data):
        self.data = data

    def read(self, n=-1):
        data, self.data = (self.data, b'') if n < 0 else (self.data[:n], self.data[n:])
        return data

    def close(self):
        pass


class Server(http.server.ThreadingHTTPServer):
    """The site's server. sent lists (method, path, status, bytes written,
    headers included) for each answer, in order."""

    daemon_threads = True

    def __init__(self, folder, port=0, quiet=False, validators=True, encodings=('br', 'gzip'),
                 latency=0.0, bandwidth=None, cut=()):
        self.folder = folder
        self.quiet = quiet
        self.validators = validators
        self.encodings = tuple(encodings)
        self.latency = latency
        self.bandwidth = bandwidth  # bytes a second, shared by every answer
        self.cuts = set(cut)  # paths whose next answer stops halfway
        self.lock = threading.Lock()
        self.compressed = {}  # path -> (mtime, size, gzip bytes)
        self.sent = []
        self._link_free = 0.0
        super().__init__(('127.0.0.1', port), lambda *a: Handler(*a, directory=folder))

    def handle_error(self, request, client_address):
        # A browser that goes away mid-answer (a reload, a page closed) is
        # no fault of the server's.
        if isinstance(sys.exc_info()[1], ConnectionError):
            return
        super().handle_error(request, client_address)

    def wait_latency(self):
        if self.latency:
            time.sleep(self.latency)

    def pace(self, count):
        """Holds count bytes back until the shared link has carried them."""
        if not self.bandwidth:
            return
        with self.lock:
            start = max(time.monotonic(), self._link_free)
            self._link_free = start + count / self.bandwidth
            until = self._link_free
        time.sleep(max(0.0, until - time.monotonic()))

    def take_cut(self, path):
        with self.lock:
            if path in self.cuts:
                self.cuts.discard(path)
                return True
        return False

    def record(self, method, path, status, count):
        with self.lock:
            self.sent.append((method, path, status, count))

    def answers(self):
        with self.lock:
            return list(self.sent)


def serve(folder, port=0, quiet=False, **link):
    """Returns a server on 127.0.0.1 (not yet serving); its address is
    server.server_address. link: Server's validators, encodings, latency
    (seconds before each answer), bandwidth (bytes a second), cut."""
    return Server(folder, port, quiet, **link)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--port', type=int, default=8080)
    parser.add_argument('--quiet', action='store_true')
    parser.add_argument('folder')
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.folder, 'index.html')):
        sys.exit('serve-web: no index.html in %s' % args.folder)
    try:
        server = serve(args.folder, args.port, args.quiet)
    except OSError as error:
        sys.exit('serve-web: cannot listen on 127.0.0.1:%d (%s); give another --port' % (args.port, error))
    print('serving http://127.0.0.1:%d/' % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
