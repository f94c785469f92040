#!/usr/bin/env python3
"""Lists every name in the C++ sources, and every file name in the tree or
written in its sources and scripts, that holds a French word outside the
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
    assembler trace
'''.split())

# English words, abbreviations and proper names the French list happens to hold.
NOT_FRENCH = set('''
    adwaita argc argv atspi calc callerfpu cout chrono dpr emax emin exp fchs fdiv invariants luminance sa
    fegetexcept fild fld frndint fstp fucom fuzzcheck fuzzer init json lc llvm locpath
    mxcsr pfd pixmap png printf rng roundings runtime snprintf strtold subnormals
    suppressions ui uint ulps utf xpm
'''.split())


# Two words, each English, that together are French: "plus" before another
# word is the comparative ("plusLarge", the widest), where English puts it
# after or between ("ProductPlus").
def french_comparative(ws):
    return len(ws) > 1 and ws[0] == 'plus'


# The pair d, f is the French initials of a start and an end (début, fin):
# two names standing side by side, as arguments, parameters or a pair.
START_END_PAIR = re.compile(r'(?<![\w.>:])&?d\s*,\s*(?:[A-Za-z_][\w:]*\s+)?&?f(?![\w(])')

# File names written in the sources and scripts: a file the tests leave as an
# artefact is named in English like the tree's own.
FILE_NAME = re.compile(r'(?<![\w.])([A-Za-z][A-Za-z0-9_-]*)\.(?:png|jpe?g|svg|ppm|bmp|ico|txt|log|json|csv|xml|html?|js|css|ttf|wav)\b')
SCRIPT_ENDINGS = ('.h', '.cpp', '.sh', '.py', '.cmake', '.js', '.html', 'CMakeLists.txt')


# Proper names of others, left out like the fixed ones: the fonts.
PROPER_NAMES = re.compile(r'DejaVu')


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

    def is_french(name):
        if name in whole_only or re.fullmatch(r'[0-9a-f]+', name):
            return False  # a fixed name, or a fuzz input's hash
        ws = words(fixed.sub('_', PROPER_NAMES.sub('_', name.replace('-', '_'))))
        return french_comparative(ws) or any(len(w) > 1 and w in french for w in ws)

    found = {}
    pairs = []
    for folder in ('calc', 'ui', 'app', 'start', 'tools', 'tests', 'bench', 'fuzz',
                   'scripts', 'web', 'cmake', 'desktop', 'man'):
        for base, dirs, files in os.walk(os.path.join(root, folder)):
            # Others' files that the web checks install (npm's) are not ours.
            dirs[:] = [d for d in dirs if d != 'node_modules' and not d.startswith('.')]
            for name in files:
                path = os.path.join(base, name)
                where = os.path.relpath(path, root)
                stem = name.split('.')[0]
                if is_french(stem):
                    found.setdefault(name, where)
                if not name.endswith(SCRIPT_ENDINGS):
                    continue
                with open(path, encoding='utf-8', errors='ignore') as f:
                    text = f.read()
                for written in FILE_NAME.finditer(text):
                    if is_french(written.group(1)):
                        found.setdefault(written.group(0), where)
                if not name.endswith(('.h', '.cpp')):
                    continue
                code = code_only(text)
                for ident in set(re.findall(r'\b[A-Za-z_][A-Za-z0-9_]*\b', code)):
                    if is_french(ident):
                        found.setdefault(ident, where)
                if START_END_PAIR.search(code):
                    pairs.append(where)
    for ident in sorted(found, key=str.lower):
        print(f'{found[ident]}: {ident}')
    for where in sorted(pairs):
        print(f'{where}: d, f')
    return 1 if found or pairs else 0


if __name__ == '__main__':
    sys.exit(main())
