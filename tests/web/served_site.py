"""The site served from 127.0.0.1 as any static server serves it
(scripts/serve-web.py), on a free port, for the page checks."""

import importlib.util
import os
import threading

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
_spec = importlib.util.spec_from_file_location('serve_web', os.path.join(ROOT, 'scripts', 'serve-web.py'))
serve_web = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(serve_web)


class Site:
    """The site served on a free port of 127.0.0.1, until stopped; link
    holds serve-web's options of the link (validators, encodings,
    latency, bandwidth, cut)."""

    def __init__(self, folder, **link):
        self.server = serve_web.serve(folder, 0, quiet=True, **link)
        self.origin = 'http://127.0.0.1:%d' % self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        self.stopped = False

    def stop(self):
        if not self.stopped:
            self.stopped = True
            self.server.shutdown()
            self.server.server_close()
