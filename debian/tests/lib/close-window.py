"""Asks an X window to close the way a window manager's close button does:
a WM_DELETE_WINDOW client message. The tests run without a window manager.
    close-window.py WINDOW_ID"""

import sys

from Xlib import X, display
from Xlib.protocol import event


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: close-window.py WINDOW_ID')
    d = display.Display()
    window = d.create_resource_object('window', int(sys.argv[1], 0))
    protocols = d.intern_atom('WM_PROTOCOLS')
    delete_window = d.intern_atom('WM_DELETE_WINDOW')
    message = event.ClientMessage(window=window, client_type=protocols,
                                  data=(32, [delete_window, X.CurrentTime, 0, 0, 0]))
    window.send_event(message, event_mask=X.NoEventMask)
    # A round trip, so the server has the request before we disconnect.
    d.sync()
    d.close()


main()
