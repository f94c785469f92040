#!/usr/bin/env python3
"""Serves a folder as a static web site, on 127.0.0.1 only, as any static
server would serve the calculator's site: each file as it is, .wasm as
application/wasm, gzip-compressed when the browser accepts it, and nothing
cached by the browser without asking (Cache-Control: no-cache), so that a
new build shows at the next visit.

    scripts/serve-web.py [--port N] [--quiet] FOLDER

Prints "serving http://127.0.0.1:PORT/" once it listens (8080 by default;
0 picks a free port), then serves until stopped."""

import argparse
import functools
import gzip
import http.server
import os
import sys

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


class Handler(http.server.SimpleHTTPRequestHandler):
    quiet = False
    compressed = {}  # path -> (mtime, size, gzip bytes)

    def guess_type(self, path):
        return TYPES.get(os.path.splitext(path)[1], 'application/octet-stream')

    def end_headers(self):
        self.send_header('Cache-Control', 'no-cache')
        self.send_header('X-Content-Type-Options', 'nosniff')
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split('?')[0].endswith('/'):
                return super().send_head()  # its redirect to FOLDER/
            path = os.path.join(path, 'index.html')
        if 'gzip' not in self.headers.get('Accept-Encoding', '') or not os.path.isfile(path):
            return super().send_head()
        stat = os.stat(path)
        kept = self.compressed.get(path)
        if kept is None or kept[:2] != (stat.st_mtime, stat.st_size):
            with open(path, 'rb') as f:
                kept = (stat.st_mtime, stat.st_size, gzip.compress(f.read(), 9, mtime=0))
            self.compressed[path] = kept
        body = kept[2]
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(path))
        self.send_header('Content-Encoding', 'gzip')
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        return _Body(body)

    def log_message(self, format, *args):
        if not self.quiet:
            super().log_message(format, *args)


class _Body:
    """A response body as send_head's callers read it (copyfile, close)."""

    def __init__(self, data):
        self.data = data

    def read(self, n=-1):
        data, self.data = (self.data, b'') if n < 0 else (self.data[:n], self.data[n:])
        return data

    def close(self):
        pass


def serve(folder, port=0, quiet=False):
    """Returns a server on 127.0.0.1 (not yet serving); its address is
    server.server_address."""
    Handler.quiet = quiet
    handler = functools.partial(Handler, directory=folder)
    return http.server.ThreadingHTTPServer(('127.0.0.1', port), handler)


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
