#!/usr/bin/env python3
"""The calculator as a screen reader meets it, through AT-SPI (libatspi):
the tree, roles and French names; 7 + 5 = 12 through the keys' Press
actions; the display read through the Text interface; the error alert after
[5][/][0][0][=] and the about alert, each read as an alert named by its
caption whose message is static text with the Text interface and whose OK
button has the focus. Last, a box quoting a display of a megabyte, with the
time its queries take (printed, not judged; left out under an emulator,
where Qt's text layout of a megabyte alone takes longer than the rest).

Roles are compared as libatspi's values, never as their names, which differ
between versions ("push button" in 2.46, "button" in 2.56). Every wait is
for a condition, with a limit generous for a loaded machine and larger
under an emulator; libatspi's own reply timeout is raised to match.

  atspi_client.py PROGRAM TITLE

Runs inside its own D-Bus session with DISPLAY set (see run_atspi.sh)."""

import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from atspi_support import (Atspi, Gio, GLib, alerte, attendre, bilan, descendants,  # noqa: E402
                           enfants, regler_echelle, texte, texte_entre, verifier)

PROGRAMME, TITRE = sys.argv[1], sys.argv[2]
# In a cross build, the emulator that runs the program (its pid is the program's).
LANCEUR = sys.argv[3].split() if len(sys.argv) > 3 else []
# Limits in seconds: what a loaded machine needs, four times that under an
# emulator (the program answers about ten times slower there).
ECHELLE = 4 if LANCEUR else 1
LIMITE = 60 * ECHELLE


def role(acc):
    return acc.get_role()


def presser(acc):
    action = acc.get_action_iface()
    noms = [action.get_action_name(i) for i in range(action.get_n_actions())]
    if not verifier('Press' in noms, '%s has a Press action (%s)' % (acc.get_name(), noms)):
        return
    action.do_action(noms.index('Press'))


def application(pid):
    bureau = Atspi.get_desktop(0)
    for app in enfants(bureau):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def lire_alerte(app, titre, message, quoi):
    boite = attendre(lambda: alerte(app), quoi)
    verifier(boite.get_name() == titre, '%s: alert named %r (got %r)' % (quoi, titre, boite.get_name()))
    textes = [d for d in descendants(boite) if role(d) == Atspi.Role.LABEL and d.get_text_iface() is not None]
    lus = [texte(d) for d in textes]
    verifier(message in lus, '%s: static text with the Text interface reads %r (got %r)'
             % (quoi, message[:80], [l[:80] for l in lus]))
    ok = [d for d in descendants(boite) if role(d) == Atspi.Role.PUSH_BUTTON and d.get_name() == 'OK']
    if verifier(len(ok) == 1, quoi + ': one OK button'):
        attendre(lambda: ok[0].get_state_set().contains(Atspi.StateType.FOCUSED), quoi + ': OK focused')
        verifier(ok[0].get_state_set().contains(Atspi.StateType.FOCUSED), quoi + ': OK has the focus')
    return boite, textes, ok


def fermer(app, ok, quoi):
    if ok:
        presser(ok[0])
    fin = time.monotonic() + LIMITE
    while alerte(app) is not None and time.monotonic() < fin:
        time.sleep(0.05)
    verifier(alerte(app) is None, quoi + ': closed by OK')


def fenetres_visibles(pid):
    # The program's mapped X windows: its main window, then a menu or a box.
    r = subprocess.run(['xdotool', 'search', '--onlyvisible', '--pid', str(pid)],
                       capture_output=True, text=True)
    return len(r.stdout.split())


def main():
    regler_echelle(ECHELLE)
    # What a screen reader does when it starts: accessibility on.
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync('org.a11y.Bus', '/org/a11y/bus', 'org.freedesktop.DBus.Properties', 'Set',
                  GLib.Variant('(ssv)', ('org.a11y.Status', 'IsEnabled', GLib.Variant('b', True))),
                  None, Gio.DBusCallFlags.NONE, -1, None)
    env = dict(os.environ)
    env.pop('QT_QPA_PLATFORM', None)
    env.pop('QT_LINUX_ACCESSIBILITY_ALWAYS_ON', None)
    programme = subprocess.Popen(LANCEUR + [PROGRAMME], env=env)
    try:
        app = attendre(lambda: programme.poll() is None and application(programme.pid), 'the application on the bus')
        verifier(programme.poll() is None, 'the program runs')
        fenetre = attendre(lambda: next((f for f in enfants(app) if f is not None and role(f) == Atspi.Role.FRAME), None),
                           'the main window as a frame')
        verifier(fenetre.get_name() == 'Calculatrice V2.2', 'main window: frame named "Calculatrice V2.2" (got %r)'
                 % fenetre.get_name())
        verifier(all(role(f) != Atspi.Role.FILLER for f in enfants(app)), 'no top-level filler')

        objets = list(descendants(fenetre))
        touches = {d.get_name(): d for d in objets if role(d) == Atspi.Role.PUSH_BUTTON}
        attendus = ['Un', 'Deux', 'Trois', 'Quatre', 'Cinq', 'Six', 'Sept', 'Huit', 'Neuf', 'Zéro', 'Virgule',
                    'Égal', 'Divisé par', 'Multiplié par', 'Moins', 'Plus', 'Effacer', "Effacer l'entrée"]
        verifier(sorted(touches) == sorted(attendus), 'the 18 keys as push buttons with their French names (got %s)'
                 % sorted(touches))
        affichages = [d for d in objets if d.get_name() == 'Affichage']
        if not verifier(len(affichages) == 1 and role(affichages[0]) == Atspi.Role.TEXT, 'the display: text named "Affichage"'):
            raise SystemExit(1)
        affichage = affichages[0]
        labels = sorted(d.get_name() for d in objets if role(d) == Atspi.Role.LABEL)
        verifier(labels == sorted(['Un programme de Zelvor', 'Cliquer sur', 'les touches']),
                 'the three labels (got %s)' % labels)

        def taper(*noms):
            for nom in noms:
                avant = texte(affichage)
                presser(touches[nom])
                # Each key changes the display or not; give it time to land.
                time.sleep(0.15)
                del avant

        taper('Sept', 'Plus', 'Cinq', 'Égal')
        attendre(lambda: texte(affichage) == '12', 'the display reading 12')
        verifier(texte(affichage) == '12', '7 + 5 = 12 through the Press actions, read through Text')

        taper('Effacer', 'Cinq', 'Divisé par', 'Zéro', 'Zéro')
        presser(touches['Égal'])
        _, _, ok = lire_alerte(app, TITRE, 'Division par zéro en virgule flottante.', 'error alert')
        fermer(app, ok, 'error alert')
        verifier(texte(affichage) == '00', 'the display keeps «00» after the error')

        # The about box: the menu of a right click on the window's background.
        x, y = fenetre.get_position(Atspi.CoordType.SCREEN).x, fenetre.get_position(Atspi.CoordType.SCREEN).y
        avant = fenetres_visibles(programme.pid)
        subprocess.run(['xdotool', 'mousemove', str(x + 10), str(y + 200), 'click', '3'], check=True)
        # Qt keeps its pop-up menus out of the tree (a reader meets them
        # through focus events): once the menu's window is mapped, the item
        # is chosen from the keyboard.
        attendre(lambda: fenetres_visibles(programme.pid) > avant, 'the right-click menu')
        subprocess.run(['xdotool', 'key', 'Down', 'Return'], check=True)
        _, _, ok = lire_alerte(app, 'À propos de...', texte_a_propos(), 'about alert')
        fermer(app, ok, 'about alert')

        mesurer(app, affichage, touches, (10,) if LANCEUR else (10, 1 << 20))
    finally:
        programme.terminate()
        try:
            programme.wait(10)
        except subprocess.TimeoutExpired:
            programme.kill()
    bilan()


def texte_a_propos():
    return os.environ.get('CALC_ABOUT_TEXT', '')


def mesurer(app, affichage, touches, longueurs):
    """A box quoting a display of a megabyte: it must open and answer as a
    short one does. The figures are printed beside those of a short box."""
    def chronos(boite_texte):
        t = boite_texte.get_text_iface()
        n = t.get_character_count()
        mesures = {}
        for nom, appel in (
                ('character count', lambda: t.get_character_count()),
                ('name', lambda: boite_texte.get_name()),
                ('100 characters', lambda: texte_entre(t, n // 2, n // 2 + 100)),
                ('line at the middle', lambda: t.get_text_at_offset(n // 2, Atspi.TextBoundaryType.LINE_START)),
                ('word at the middle', lambda: t.get_text_at_offset(n // 2, Atspi.TextBoundaryType.WORD_START)),
                ('sentence at the middle', lambda: t.get_text_at_offset(n // 2, Atspi.TextBoundaryType.SENTENCE_START)),
                ('whole text', lambda: texte_entre(t, 0, n))):
            debut = time.perf_counter()
            for _ in range(5):
                appel()
            mesures[nom] = (time.perf_counter() - debut) / 5 * 1000
        return n, mesures

    editable = affichage.get_editable_text_iface()
    resultats = []
    for longueur in longueurs:
        contenu = 'x' * (longueur - 1) + 'a'
        editable.set_text_contents(contenu)
        attendre(lambda: affichage.get_text_iface().get_character_count() == longueur, 'the display filled')
        presser(touches['Plus'])
        message = "'%s' n'est pas une valeur en virgule flottante correcte." % contenu
        debut = time.perf_counter()
        boite, textes, ok = lire_alerte(app, TITRE, message, 'conversion alert quoting %d characters' % longueur)
        ouverture = (time.perf_counter() - debut) * 1000
        if textes:
            n, mesures = chronos(textes[0])
            resultats.append((longueur, ouverture, mesures))
        fermer(app, ok, 'conversion alert')
    print('Accessibility queries on the message of a box (ms per call, mean of 5):')
    noms = list(resultats[0][2]) if resultats else []
    print('%-24s' % 'query' + ''.join('%16s' % ('%d chars' % r[0]) for r in resultats))
    print('%-24s' % 'found and read once' + ''.join('%16.2f' % r[1] for r in resultats))
    for nom in noms:
        print('%-24s' % nom + ''.join('%16.3f' % r[2][nom] for r in resultats))


main()
