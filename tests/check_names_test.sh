#!/usr/bin/env bash
# The names check against names it must list and names it must let through,
# in a source tree of its own (made here, so that the project's own check
# never reads these names): a mixed name built on a bare key word, a French
# word beside a fixed name, French words that are English words too, the
# French comparative, d and f for a start and an end, a French file name
# written in a script, and the fixed names, English look-alikes and proper
# names used as the rules allow.
#   check_names_test.sh PYTHON3 SOURCE_ROOT
set -uo pipefail
PYTHON=$1
ROOT=$2
TREE=$(mktemp -d)
trap 'rm -rf "$TREE"' EXIT
mkdir -p "$TREE/ui" "$TREE/tests/e2e"
cat >"$TREE/ui/Names.cpp" <<'CPP'
int EffacePalette, ResultatKey, BoutonMoins, nombre1Ancien;
int ButtonEffacePalette, ButtonMoinsClick, nombre1After, operateur, resultat;
int Efface = calc::Key::Moins;
int plusLarge, trace_, Assembler(Large l);
int ProductPlus, widest, drawn_, ToUint128(Large l);
CPP
cat >"$TREE/ui/Bounds.cpp" <<'CPP'
void Bounds(int offset, int& d, int& f) { Around(offset, d, f); }
CPP
cat >"$TREE/ui/Conversion.cpp" <<'CPP'
void Bounds(int offset, int& start, int& end) { Around(offset, start, end); }
double Converted(int x) { double d = ToDouble(x, f); return d; }
CPP
# The French file name is put together here, so that this script does not
# write it out for the project's own check to read.
picture=fenetre
cat >"$TREE/tests/e2e/run.sh" <<SH
import -window "\$WINDOW" "\$ARTEFACTS/$picture.png"
import -window root "\$ARTEFACTS/e2e-calculatrice.png" "\$ARTEFACTS/window.png"
cp DejaVuSansCondensed.ttf "\$ARTEFACTS"
SH
"$PYTHON" "$ROOT/scripts/check-names.py" "$TREE" "$ROOT/docs/naming.md" >"$TREE/listed"
code=$?
[[ $code == 77 ]] && exit 77
listed=$(sed 's/^[^:]*: //' "$TREE/listed" | LC_ALL=C sort | tr '\n' ' ')
expected="Assembler BoutonMoins EffacePalette ResultatKey d, f $picture.png nombre1Ancien plusLarge trace_ "
[[ $code == 1 && $listed == "$expected" ]] && exit 0
echo "check-names exited $code and listed «$listed», expected 1 and «$expected»" >&2
exit 1
