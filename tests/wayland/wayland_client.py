#!/usr/bin/env python3
"""The real program under a real Wayland compositor (weston), seen through
AT-SPI (libatspi) and through the Wayland protocol log that libwayland writes
for a client started with WAYLAND_DEBUG=client.

  wayland_client.py SESSION PROGRAM TITLE ARTEFACTS CLOSER [LAUNCHER]

SESSION is one of
  wayland        no X display at all: the program can only run natively on
                 Wayland. The tree, 7 + 5 = 12, the error alert (modal, the
                 window takes no key meanwhile, the box is the window's
                 transient child), and nothing on standard error.
  x11            an X display (XWayland) beside the Wayland one: the program
                 picks X, its window stands at the designed place, and
                 closing it ends the program with exit code 0.
  wayland-asked  both displays and QT_QPA_PLATFORM=wayland: the user's
                 choice wins.
  x-dead         an X display that nobody serves beside the Wayland one:
                 the program falls back to Wayland.

Runs inside its own D-Bus session (see run_wayland.sh), with
WAYLAND_DISPLAY and XDG_RUNTIME_DIR naming the compositor, and
CALC_X_DISPLAY the XWayland display for the sessions that use it."""

import os
import re
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from atspi_support import (BOUTON, Atspi, Gio, GLib, alerte, attendre, bilan, descendants,  # noqa: E402,F401
                           enfants, etat, regler_echelle, texte, verifier)

SESSION, PROGRAMME, TITRE, ARTEFACTS, FERMER = sys.argv[1:6]
# In a cross build, the emulator that runs the program (its pid is the program's).
LANCEUR = sys.argv[6].split() if len(sys.argv) > 6 else []
# Every limit is multiplied by this (larger under an emulator).
FACTEUR = float(os.environ.get('CALC_WAYLAND_FACTEUR', '1'))
regler_echelle(FACTEUR)

# A line libwayland writes for WAYLAND_DEBUG starts with a timestamp.
LIGNE_PROTOCOLE = re.compile(r'^\[\s*\d+[.:]\d+\]')


def actions(acc):
    return [Atspi.Action.get_action_name(acc, i) for i in range(Atspi.Action.get_n_actions(acc))]


def presser(acc):
    noms = actions(acc)
    if verifier('Press' in noms, '%s has a Press action (%s)' % (acc.get_name(), noms)):
        Atspi.Action.do_action(acc, noms.index('Press'))
        # Qt's press is an animated click: the key stays down a moment and
        # clicks when it comes up; a second press before then is lost.
        attendre(lambda: not etat(acc, Atspi.StateType.PRESSED), '%s up again' % acc.get_name())


def applications(pid):
    bureau = Atspi.get_desktop(0)
    return [a for a in enfants(bureau) if a is not None and a.get_process_id() == pid]


def lignes_hors_protocole(chemin):
    with open(chemin, encoding='utf-8', errors='replace') as f:
        return [l.rstrip('\n') for l in f if l.strip() and not LIGNE_PROTOCOLE.match(l)]


def protocole(chemin):
    with open(chemin, encoding='utf-8', errors='replace') as f:
        return [l for l in f if LIGNE_PROTOCOLE.match(l)]


def toplevels(chemin):
    """The program's xdg_toplevel objects in order of creation, and the
    set_parent requests made on them: {child: parent}."""
    crees, parents = [], {}
    for l in protocole(chemin):
        # libwayland writes interface@id, from 1.22 on interface#id.
        m = re.search(r'get_toplevel\(new id xdg_toplevel[@#](\d+)\)', l)
        if m:
            crees.append(m.group(1))
        m = re.search(r'xdg_toplevel[@#](\d+)\.set_parent\(xdg_toplevel[@#](\d+)\)', l)
        if m:
            parents[m.group(1)] = m.group(2)
    return crees, parents


def capture(nom):
    """A picture of the compositor's screen, kept beside the test's other
    artefacts for a person to look at (weston-screenshooter writes into the
    folder it runs in)."""
    avant = set(os.listdir(ARTEFACTS))
    r = subprocess.run(['weston-screenshooter'], cwd=ARTEFACTS, capture_output=True, text=True,
                       timeout=60 * FACTEUR)
    nouveaux = sorted(set(os.listdir(ARTEFACTS)) - avant)
    if r.returncode == 0 and nouveaux:
        os.replace(os.path.join(ARTEFACTS, nouveaux[-1]), os.path.join(ARTEFACTS, nom))
        print('screenshot: %s' % os.path.join(ARTEFACTS, nom), flush=True)
    else:
        print('note: no screenshot (%s)' % (r.stderr.strip() or r.returncode), flush=True)


def fenetres_x(nom):
    """The X windows named nom on the X display, as (id, x, y) of their
    client area on the screen."""
    arbre = subprocess.run(['xwininfo', '-root', '-tree'], env=env_x(), capture_output=True, text=True,
                           timeout=60 * FACTEUR)
    trouvees = []
    for l in arbre.stdout.splitlines():
        m = re.match(r'\s*(0x[0-9a-f]+) "%s":' % re.escape(nom), l)
        if m:
            info = subprocess.run(['xwininfo', '-id', m.group(1)], env=env_x(), capture_output=True, text=True,
                                  timeout=60 * FACTEUR).stdout
            x = re.search(r'Absolute upper-left X:\s+(-?\d+)', info)
            y = re.search(r'Absolute upper-left Y:\s+(-?\d+)', info)
            if x and y and 'IsViewable' in info:
                trouvees.append((m.group(1), int(x.group(1)), int(y.group(1))))
    return trouvees


def env_x():
    return dict(os.environ, DISPLAY=os.environ['CALC_X_DISPLAY'])


def demarrer(env, journal):
    env = dict(env)
    env.pop('QT_LINUX_ACCESSIBILITY_ALWAYS_ON', None)
    env['WAYLAND_DEBUG'] = 'client'
    sortie = open(journal, 'w')
    programme = subprocess.Popen(LANCEUR + [PROGRAMME], env=env, stdout=sortie, stderr=subprocess.STDOUT,
                                 stdin=subprocess.DEVNULL)
    def fenetre_montree():
        for app in applications(programme.pid) if programme.poll() is None else []:
            for f in enfants(app):
                if f is not None and f.get_role() == Atspi.Role.FRAME and etat(f, Atspi.StateType.SHOWING):
                    return app, f
        return None
    app, fenetre = attendre(fenetre_montree, 'the main window shown through AT-SPI')
    return programme, app, fenetre


def arreter(programme):
    if programme.poll() is None:
        programme.terminate()
        try:
            programme.wait(30 * FACTEUR)
        except subprocess.TimeoutExpired:
            programme.kill()
            programme.wait()


class Calculatrice:
    """The window's accessible objects, found as a screen reader finds them."""

    def __init__(self, app, fenetre):
        self.app = app
        self.fenetre = fenetre
        verifier(fenetre.get_name() == 'Calculatrice V2.2', 'main window: frame named "Calculatrice V2.2" (got %r)'
                 % fenetre.get_name())
        objets = list(descendants(fenetre))
        self.touches = {d.get_name(): d for d in objets if d.get_role() == BOUTON}
        attendus = ['Un', 'Deux', 'Trois', 'Quatre', 'Cinq', 'Six', 'Sept', 'Huit', 'Neuf', 'Zéro', 'Virgule',
                    'Égal', 'Divisé par', 'Multiplié par', 'Moins', 'Plus', 'Effacer', "Effacer l'entrée"]
        if not verifier(sorted(self.touches) == sorted(attendus),
                        'the 18 keys as buttons with their French names (got %s)' % sorted(self.touches)):
            raise SystemExit(1)
        affichages = [d for d in objets if d.get_name() == 'Affichage' and d.get_role() == Atspi.Role.TEXT]
        if not verifier(len(affichages) == 1, 'the display: text named "Affichage"'):
            raise SystemExit(1)
        self.affichage = affichages[0]

    def taper(self, *noms, attendu):
        for nom in noms:
            presser(self.touches[nom])
        attendre(lambda: texte(self.affichage) == attendu, 'the display reading %r' % attendu)

    def calcul(self):
        self.taper('Sept', 'Plus', 'Cinq', 'Égal', attendu='12')
        verifier(texte(self.affichage) == '12', '7 + 5 = 12 through the Press actions, read through Text')

    def ouvrir_erreur(self):
        """[5][/][0][0][=]: the error alert, modal, over a window that takes
        no key meanwhile. Returns its OK button."""
        self.taper('Effacer', 'Cinq', 'Divisé par', 'Zéro', 'Zéro', attendu='00')
        presser(self.touches['Égal'])
        boite = attendre(lambda: alerte(self.app), 'the error alert')
        verifier(boite.get_name() == TITRE, 'error alert named %r (got %r)' % (TITRE, boite.get_name()))
        verifier(etat(boite, Atspi.StateType.MODAL), 'the error alert is modal')
        lus = [texte(d) for d in descendants(boite) if d.get_role() == Atspi.Role.LABEL]
        verifier('Division par zéro en virgule flottante.' in lus, 'the alert reads the message (got %r)' % lus)
        ok = [d for d in descendants(boite) if d.get_role() == BOUTON and d.get_name() == 'OK']
        if not verifier(len(ok) == 1, 'the alert has one OK button'):
            raise SystemExit(1)
        un = self.touches['Un']
        verifier(not etat(un, Atspi.StateType.SENSITIVE), 'while the box is open the keys are disabled')
        # A disabled key offers no Press action; if one were offered, it must
        # change nothing.
        noms = actions(un) if 'Action' in un.get_interfaces() else []
        if 'Press' in noms:
            Atspi.Action.do_action(un, noms.index('Press'))
            attendre(lambda: not etat(un, Atspi.StateType.PRESSED), 'Un up again')
        verifier(texte(self.affichage) == '00', 'a key pressed while the box is open changes nothing (actions: %s)'
                 % noms)
        return ok[0]

    def fermer_erreur(self, ok):
        presser(ok)
        attendre(lambda: alerte(self.app) is None, 'the alert closed by OK')
        verifier(texte(self.affichage) == '00', 'the display keeps «00» after the error')
        attendre(lambda: etat(self.touches['Un'], Atspi.StateType.SENSITIVE), 'the keys enabled again')
        self.taper('Effacer', 'Sept', attendu='7')
        verifier(True, 'the window takes keys again once the box is closed')


def session_wayland():
    env = dict(os.environ)
    for variable in ('DISPLAY', 'QT_QPA_PLATFORM', 'CALC_X_DISPLAY'):
        env.pop(variable, None)
    # The desktop where the platform theme may start a toolkit of its own.
    env['XDG_CURRENT_DESKTOP'] = 'GNOME'
    journal = os.path.join(ARTEFACTS, 'wayland.log')
    programme, app, fenetre = demarrer(env, journal)
    try:
        verifier(any('xdg_wm_base' in l and '.bind(' in l for l in protocole(journal)),
                 'with no X display the program speaks Wayland to the compositor (binds xdg_wm_base)')
        verifier(len(applications(programme.pid)) == 1, 'one accessible application for the process (got %d)'
                 % len(applications(programme.pid)))
        calc = Calculatrice(app, fenetre)
        calc.calcul()
        capture('wayland-12.png')
        ok = calc.ouvrir_erreur()
        # The box is the window's child for the compositor: its toplevel
        # names the window's as parent.
        crees, parents = attendre(lambda: (lambda t: t if len(t[0]) >= 2 and t[0][1] in t[1] else None)
                                  (toplevels(journal)), 'the box made a child of the window')
        verifier(parents.get(crees[1]) == crees[0], 'the box is the transient child of the calculator window '
                 '(toplevels %s, parents %s)' % (crees, parents))
        capture('wayland-alerte.png')
        if any('get_keyboard(' in l for l in protocole(journal)):
            attendre(lambda: etat(ok, Atspi.StateType.FOCUSED), 'OK focused')
            verifier(True, 'OK has the focus')
        else:
            print('note: this compositor gives no keyboard (no wl_seat), so no window is ever active and '
                  'focus cannot be checked here', flush=True)
        calc.fermer_erreur(ok)
        print('note: the about box opens from a right click or the menu key; a compositor without a '
              'seat has neither, so it is left to the X11 tests', flush=True)
        print('note: the title bar Qt 6.4 draws on Wayland has a maximize box whatever the window asks; '
              'the window\'s own hints are checked in the X session', flush=True)
        verifier(programme.poll() is None, 'the program still runs')
    finally:
        arreter(programme)
    # GTK, started by Qt's platform theme on a GNOME desktop, complains of
    # a compositor with no seat, which no real desktop lacks.
    # The same warning of Qt 6.8 as in the X session.
    bruit = [l for l in lignes_hors_protocole(journal)
             if 'gdk_seat_get_keyboard' not in l and 'Could not find accessible on path' not in l]
    verifier(not bruit, 'nothing on standard error but the protocol log (got %r)' % bruit[:10])


def proprietes_x(identifiant):
    """The frame hints (_MOTIF_WM_HINTS: flags, functions, decorations) and
    the owner (WM_TRANSIENT_FOR) of an X window."""
    sortie = subprocess.run(['xprop', '-id', identifiant, '_MOTIF_WM_HINTS', 'WM_TRANSIENT_FOR'], env=env_x(),
                            capture_output=True, text=True, timeout=60 * FACTEUR).stdout
    m = re.search(r'_MOTIF_WM_HINTS\(_MOTIF_WM_HINTS\) = (0x[0-9a-f]+), (0x[0-9a-f]+), (0x[0-9a-f]+)', sortie)
    indices = tuple(int(v, 16) for v in m.groups()) if m else None
    m = re.search(r'WM_TRANSIENT_FOR\(WINDOW\): window id # (0x[0-9a-f]+)', sortie)
    return indices, int(m.group(1), 16) if m else None


# Motif's frame hints: which functions and decorations the window manager offers.
MWM_FONCTIONS, MWM_DECORATIONS = 1, 2
MWM_FUNC = {'resize': 2, 'move': 4, 'minimize': 8, 'maximize': 16, 'close': 32}
MWM_DECOR = {'border': 2, 'resizeh': 4, 'title': 8, 'menu': 16, 'minimize': 32, 'maximize': 64}


def offerts(indices):
    if indices is None:
        return None
    drapeaux, fonctions, decorations = indices
    f = {n for n, b in MWM_FUNC.items() if fonctions & b} if drapeaux & MWM_FONCTIONS else set(MWM_FUNC)
    d = {n for n, b in MWM_DECOR.items() if decorations & b} if drapeaux & MWM_DECORATIONS else set(MWM_DECOR)
    return f, d


def session_x11():
    env = dict(os.environ, DISPLAY=os.environ['CALC_X_DISPLAY'])
    env.pop('QT_QPA_PLATFORM', None)
    env.pop('CALC_X_DISPLAY', None)
    journal = os.path.join(ARTEFACTS, 'x11.log')
    programme, app, fenetre = demarrer(env, journal)
    try:
        trouvees = attendre(lambda: fenetres_x('Calculatrice V2.2'), 'the window on the X display')
        verifier(len(trouvees) == 1, 'with both displays the program opens its window on X (%s)' % trouvees)
        verifier(not any('xdg_wm_base' in l for l in protocole(journal)), 'and does not speak Wayland at all')
        identifiant = trouvees[0][0]

        # The client area lies inside the frame that weston's X window
        # manager adds once it has taken the window in: a border to the left
        # and a title bar above.
        def a_sa_place():
            f = fenetres_x('Calculatrice V2.2')
            return f and 198 <= f[0][1] <= 198 + 20 and 114 <= f[0][2] <= 114 + 60 and f[0]
        try:
            _, x, y = attendre(a_sa_place, 'the window framed at its designed place', 30)
            verifier(True, 'the window stands at its designed place: frame at 198,114, client area at %d,%d' % (x, y))
        except SystemExit:
            verifier(False, 'the window stands at its designed place (got %s)' % fenetres_x('Calculatrice V2.2'))
        indices, _ = proprietes_x(identifiant)
        fonctions, decorations = offerts(indices) or (set(), set())
        verifier(indices is not None and 'maximize' not in fonctions | decorations and
                 {'resize', 'minimize', 'close'} <= fonctions and 'minimize' in decorations,
                 'the window asks for no maximize box, and for minimize, close and a sizeable border '
                 '(functions %s, decorations %s)' % (sorted(fonctions), sorted(decorations)))

        calc = Calculatrice(app, fenetre)
        calc.calcul()
        ok = calc.ouvrir_erreur()
        boites = attendre(lambda: fenetres_x(TITRE), 'the box on the X display')
        indices, proprietaire = proprietes_x(boites[0][0])
        verifier(proprietaire == int(identifiant, 16), 'the box is transient for the calculator window '
                 '(WM_TRANSIENT_FOR %s, window %s)' % (proprietaire and hex(proprietaire), identifiant))
        fonctions, decorations = offerts(indices) or ({'?'}, {'?'})
        verifier(not {'minimize', 'maximize'} & (fonctions | decorations),
                 'the box asks for no minimize or maximize box (functions %s, decorations %s)'
                 % (sorted(fonctions), sorted(decorations)))
        attendre(lambda: etat(ok, Atspi.StateType.FOCUSED), 'OK focused')
        verifier(True, 'OK has the focus')
        capture('x11-alerte.png')
        calc.fermer_erreur(ok)
        # The program asks for its window to be activated again, but weston's
        # X window manager leaves the focus where the box took it (the same
        # before the box had the window as owner): told, not judged.
        try:
            attendre(lambda: etat(fenetre, Atspi.StateType.ACTIVE), 'the calculator window active again', 20)
            print('note: the calculator window is active again', flush=True)
        except SystemExit:
            print('note: weston\'s X window manager did not make the calculator window active again', flush=True)

        subprocess.run(LANCEUR + [FERMER, identifiant], env=env_x(), check=True, timeout=60 * FACTEUR)
        try:
            code = programme.wait(60 * FACTEUR)
        except subprocess.TimeoutExpired:
            code = None
        verifier(code == 0, 'closing the window ends the program with exit code 0 (got %s)' % code)
    finally:
        arreter(programme)
    # Qt 6.8 warns when a screen reader asks after an object that has just
    # gone (the box, closed while this client looked at it).
    bruit = [l for l in lignes_hors_protocole(journal) if 'Could not find accessible on path' not in l]
    verifier(not bruit, 'nothing on standard error (got %r)' % bruit[:10])


def session_wayland_demandee():
    env = dict(os.environ, DISPLAY=os.environ['CALC_X_DISPLAY'], QT_QPA_PLATFORM='wayland')
    env.pop('CALC_X_DISPLAY', None)
    journal = os.path.join(ARTEFACTS, 'wayland-demande.log')
    programme, app, fenetre = demarrer(env, journal)
    try:
        verifier(any('xdg_wm_base' in l and '.bind(' in l for l in protocole(journal)),
                 'QT_QPA_PLATFORM=wayland: the program runs on Wayland although an X display is there')
        verifier(not fenetres_x('Calculatrice V2.2'), 'and opens no window on X')
    finally:
        arreter(programme)


def session_x_mort():
    # An X display named but not served, a Wayland one that works: X is
    # tried first, then Wayland.
    mort = next(':%d' % n for n in range(9990, 10000) if not os.path.exists('/tmp/.X11-unix/X%d' % n))
    env = dict(os.environ, DISPLAY=mort)
    for variable in ('QT_QPA_PLATFORM', 'CALC_X_DISPLAY'):
        env.pop(variable, None)
    journal = os.path.join(ARTEFACTS, 'x-mort.log')
    programme, app, fenetre = demarrer(env, journal)
    try:
        verifier(any('xdg_wm_base' in l and '.bind(' in l for l in protocole(journal)),
                 'an X display that does not answer (%s): the program opens its window on Wayland' % mort)
    finally:
        arreter(programme)


def main():
    # What a screen reader does when it starts: accessibility on.
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync('org.a11y.Bus', '/org/a11y/bus', 'org.freedesktop.DBus.Properties', 'Set',
                  GLib.Variant('(ssv)', ('org.a11y.Status', 'IsEnabled', GLib.Variant('b', True))),
                  None, Gio.DBusCallFlags.NONE, -1, None)
    {'wayland': session_wayland, 'x11': session_x11, 'wayland-asked': session_wayland_demandee,
     'x-dead': session_x_mort}[SESSION]()
    bilan()


main()
