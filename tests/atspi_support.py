"""What the clients that drive the real program through AT-SPI (libatspi)
share: checks that are counted rather than fatal, waits for a condition,
walking the accessible tree, and reading text and alerts the same way on
libatspi 2.46 and 2.56."""

import sys
import time

import gi

gi.require_version('Atspi', '2.0')
from gi.repository import Atspi, Gio, GLib  # noqa: E402,F401

# The checks that failed so far; bilan() ends the client on them.
ECHECS = []

# Every limit is multiplied by this: more under an emulator (regler_echelle).
_echelle = [1.0]

# libatspi 2.46 names the role "push button", 2.56 "button": roles are
# compared as values, never by name.
BOUTON = getattr(Atspi.Role, 'PUSH_BUTTON', None) or Atspi.Role.BUTTON


def regler_echelle(facteur):
    """Scales every limit, libatspi's own reply timeout included (a loaded
    machine or an emulator answers slowly)."""
    _echelle[0] = float(facteur)
    limite = int(60000 * _echelle[0])
    Atspi.set_timeout(limite, 2 * limite)


def verifier(condition, quoi):
    print(('ok: ' if condition else 'FAILED: ') + quoi, flush=True)
    if not condition:
        ECHECS.append(quoi)
    return condition


def attendre(fonction, quoi, delai=60.0):
    """The first true result of fonction within delai seconds (scaled); an
    error from the bus counts as not yet."""
    fin = time.monotonic() + delai * _echelle[0]
    while time.monotonic() < fin:
        try:
            resultat = fonction()
        except GLib.Error:
            resultat = None
        if resultat:
            return resultat
        time.sleep(0.05)
    raise SystemExit('FAILED: timed out waiting for ' + quoi)


def bilan():
    if ECHECS:
        print('%d check(s) failed' % len(ECHECS))
        sys.exit(1)


def enfants(acc):
    return [acc.get_child_at_index(i) for i in range(acc.get_child_count())]


def descendants(acc):
    for e in enfants(acc):
        if e is None:
            continue
        yield e
        yield from descendants(e)


def etat(acc, quoi):
    return acc.get_state_set().contains(quoi)


def texte_entre(acc, debut, fin):
    # Through the Text interface itself: libatspi 2.56 gives Accessible a
    # get_text of its own that hides the Text interface's.
    return Atspi.Text.get_text(acc, debut, fin)


def texte(acc):
    if 'Text' not in acc.get_interfaces():
        return None
    return texte_entre(acc, 0, Atspi.Text.get_character_count(acc))


def alerte(app):
    """The application's alert (a box) on the screen, if any."""
    for f in enfants(app):
        try:
            if f is not None and f.get_role() == Atspi.Role.ALERT and etat(f, Atspi.StateType.SHOWING):
                return f
        except GLib.Error:
            pass  # a box closing while it is looked at
    return None
