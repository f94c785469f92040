"""A proxy that goes nowhere: the browsers under test are told to send it
every request that is not for 127.0.0.1, and it keeps the first line of
each (the method and the address asked) and answers 403. What it keeps is
what a browser tried to fetch from beyond this machine."""

import socketserver
import threading


class _Handler(socketserver.StreamRequestHandler):
    def handle(self):
        self.connection.settimeout(30)
        try:
            line = self.rfile.readline(8192).decode('latin-1').strip()
        except OSError:
            return
        if line:
            with self.server.lock:
                self.server.asked.append(line)
        try:
            self.wfile.write(b'HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n')
        except OSError:
            pass


class _Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


class NetworkTrap:
    def __init__(self):
        self.server = _Server(('127.0.0.1', 0), _Handler)
        self.server.asked = []
        self.server.lock = threading.Lock()
        self.address = '127.0.0.1:%d' % self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def asked(self):
        with self.server.lock:
            return list(self.server.asked)

    def forget(self):
        with self.server.lock:
            self.server.asked.clear()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()
