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
    fenetre = d.create_resource_object('window', int(sys.argv[1], 0))
    protocoles = d.intern_atom('WM_PROTOCOLS')
    fermer = d.intern_atom('WM_DELETE_WINDOW')
    message = event.ClientMessage(window=fenetre, client_type=protocoles,
                                  data=(32, [fermer, X.CurrentTime, 0, 0, 0]))
    fenetre.send_event(message, event_mask=X.NoEventMask)
    # A round trip, so the server has the request before we disconnect.
    d.sync()
    d.close()


main()
