#!/usr/bin/env python3
"""Lists every name in the C++ sources that holds a French word outside the
names the design fixes, which it reads from docs/naming.md. Prints nothing and exits
0 when the rule holds; exits 1 with the names otherwise, and 77 (a skip for
CTest) when the word lists are not installed.

usage: check-names.py [SOURCE_ROOT [NAMING_PAGE]]
NAMING_PAGE is SOURCE_ROOT/docs/naming.md unless given."""
import os
import re
import sys
import unicodedata

FRENCH = '/usr/share/dict/french'
ENGLISH = '/usr/share/dict/american-english'

# The names the design fixes, read from docs/naming.md, where they are listed
# one by one in two blocks, so that the page and this check keep one list.
# A name that may be built on (ButtonVirgule, Nombre1) is left out of a longer
# name (ButtonVirguleClick, BM_TexteVersNombre, nombre1After), so the rest
# must be English like any other name. A name that passes only whole is a
# bare French word (the key Efface): as part of a longer name it is checked
# like any other word, so EffacePalette is listed.
def listed_names(page_path, marker):
    with open(page_path, encoding='utf-8') as f:
        page = f.read()
    block = re.search(r'<!-- ' + marker + r' -->\s*```text\n(.*?)```', page, re.S)
    if block is None:
        sys.exit(f'check-names: no "{marker}" list in {page_path}')
    return block.group(1).split()


# A fixed name where it stands as whole words of an identifier: at its
# start, after "_", or (capitalised) after any word; and not run on into a
# longer lower-case word.
def fixed_pattern(names):
    return re.compile(r'(?:^|(?<=_)|(?=[A-Z]))(?:' +
                      '|'.join(re.escape(n) for n in sorted(names, key=len, reverse=True)) +
                      r')(?![a-z])')


# French words that are English words too, so the English list lets them
# through, and which this code base has used in their French sense.
FRENCH_ALSO_ENGLISH = set('''
    affiche apres avant bas blanc boite cadre champ chiffre cite clair cote debut efface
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

    page = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, 'docs', 'naming.md')
    fixed = fixed_pattern(listed_names(page, 'names-built-on'))
    whole_only = set(listed_names(page, 'names-whole-only'))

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
                    if ident in whole_only:
                        continue
                    rest = fixed.sub('_', ident)
                    if any(len(w) > 1 and w in french for w in words(rest)):
                        found.setdefault(ident, os.path.relpath(path, root))
    for ident in sorted(found, key=str.lower):
        print(f'{found[ident]}: {ident}')
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
