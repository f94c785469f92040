#!/usr/bin/env python3
"""Lists every name in the C++ sources that holds a French word outside the
names the design fixes (docs/naming.md). Prints nothing and exits
0 when the rule holds; exits 1 with the names otherwise, and 77 (a skip for
CTest) when the word lists are not installed.

usage: check-names.py [SOURCE_ROOT]"""
import os
import re
import sys
import unicodedata

FRENCH = '/usr/share/dict/french'
ENGLISH = '/usr/share/dict/american-english'

# The names the design fixes (docs/naming.md), each one spelled out: the
# window, its controls and the engine's state, the conversions and the
# separator, the error kinds, the program's name, the keys named after their
# buttons, and the lower-case names of fields that mirror the state. A name
# built from one of them (ButtonVirguleClick, BM_TexteVersNombre,
# nombre1After) is checked with that part left out, so the rest must be
# English like any other name.
FIXED_NAMES = '''
    Unit1 TForm1 Form1 TApplication EditChiffres
    Button0 Button1 Button2 Button3 Button4 Button5 Button6 Button7 Button8 Button9
    ButtonVirgule ButtonPlus ButtonMoins ButtonMult ButtonDiv ButtonResultat ButtonEfface
    CE Label1 Label2 Label3 PopupMenu1 proposde1
    Nombre1 Nombre2 Operateur ResultatAffiche
    TexteVersNombre NombreVersTexte SeparateurDecimal
    Exception EConvertError EExternal EMathError EZeroDivide EInvalidOp EOverflow EUnderflow
    Calculatrice calculatrice
    Virgule Moins Resultat Efface
    nombre1 nombre2 operateur resultat resultatAffiche separateurDecimal
'''.split()

# A fixed name where it stands as whole words of an identifier: at its
# start, after "_", or (capitalised) after any word; and not run on into a
# longer lower-case word.
FIXED = re.compile(r'(?:^|(?<=_)|(?=[A-Z]))(?:' +
                   '|'.join(re.escape(n) for n in sorted(FIXED_NAMES, key=len, reverse=True)) +
                   r')(?![a-z])')

# French words that are English words too, so the English list lets them
# through, and which this code base has used in their French sense.
FRENCH_ALSO_ENGLISH = set('''
    affiche apres avant bas blanc boite cadre champ chiffre cite clair cote debut
    depart dix dossier entre est fenetre fiche fin fond gauche genre grand haut hauteur
    impair lire lit lu marge masque meme melange milieu mot motif nom noir pas pile
    police pour premier premiers programme rang rapport refuse sept singe somme
    sombre sortie sous sur tel temps texte tout touche touches tours un une vers vu vue
'''.split())

# English words, abbreviations and proper names the French list happens to hold.
NOT_FRENCH = set('''
    adwaita argc argv atspi calc callerfpu cout chrono dpr emax emin exp fchs fdiv invariants luminance sa
    fegetexcept fild fld frndint fstp fucom fuzzcheck fuzzer init json lc llvm locpath
    mxcsr pfd pixmap png printf rng roundings runtime snprintf strtold subnormals
    ui uint ulps utf xpm
'''.split())


def plain(word):
    return ''.join(c for c in unicodedata.normalize('NFD', word) if unicodedata.category(c) != 'Mn')


def words(name):
    return [w.lower() for w in re.findall(r'[A-Z]+(?=[A-Z][a-z])|[A-Z]?[a-z]+|[A-Z]+', name)]


def code_only(text):
    text = re.sub(r'//[^\n]*', '', text)
    text = re.sub(r'/\*.*?\*/', '', text, flags=re.S)
    text = re.sub(r'R"(\w*)\((.*?)\)\1"', '""', text, flags=re.S)
    text = re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)
    return re.sub(r"'(?:\\.|[^'\\\n])*'", "''", text)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..')
    if not (os.path.exists(FRENCH) and os.path.exists(ENGLISH)):
        print(f'check-names: {FRENCH} or {ENGLISH} missing (packages wfrench, wamerican)')
        return 77
    with open(ENGLISH, encoding='utf-8', errors='ignore') as f:
        english = {w.strip().lower() for w in f}
    with open(FRENCH, encoding='utf-8', errors='ignore') as f:
        french = {plain(w.strip().lower()) for w in f} - english
    french = (french | FRENCH_ALSO_ENGLISH) - NOT_FRENCH

    found = {}
    for folder in ('calc', 'ui', 'app', 'start', 'tools', 'tests', 'bench', 'fuzz'):
        for base, _, files in os.walk(os.path.join(root, folder)):
            for name in files:
                if not name.endswith(('.h', '.cpp')):
                    continue
                path = os.path.join(base, name)
                with open(path, encoding='utf-8', errors='ignore') as f:
                    code = code_only(f.read())
                for ident in set(re.findall(r'\b[A-Za-z_][A-Za-z0-9_]*\b', code)):
                    rest = FIXED.sub('_', ident)
                    if any(len(w) > 1 and w in french for w in words(rest)):
                        found.setdefault(ident, os.path.relpath(path, root))
    for ident in sorted(found, key=str.lower):
        print(f'{found[ident]}: {ident}')
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
