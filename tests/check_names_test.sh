#!/usr/bin/env bash
# The names check against names it must list and names it must let through,
# in a source tree of its own (made here, so that the project's own check
# never reads these names): a mixed name built on a bare key word, a French
# word beside a fixed name, and the fixed names used as the rules allow.
#   check_names_test.sh PYTHON3 SOURCE_ROOT
set -uo pipefail
PYTHON=$1
ROOT=$2
TREE=$(mktemp -d)
trap 'rm -rf "$TREE"' EXIT
mkdir -p "$TREE/ui"
cat >"$TREE/ui/Names.cpp" <<'CPP'
int EffacePalette, ResultatKey, BoutonMoins, nombre1Ancien;
int ButtonEffacePalette, ButtonMoinsClick, nombre1After, operateur, resultat;
int Efface = calc::Key::Moins;
CPP
"$PYTHON" "$ROOT/scripts/check-names.py" "$TREE" "$ROOT/docs/naming.md" >"$TREE/listed"
code=$?
[[ $code == 77 ]] && exit 77
listed=$(sed 's/^[^:]*: //' "$TREE/listed" | LC_ALL=C sort | tr '\n' ' ')
expected="BoutonMoins EffacePalette ResultatKey nombre1Ancien "
[[ $code == 1 && $listed == "$expected" ]] && exit 0
echo "check-names exited $code and listed «$listed», expected 1 and «$expected»" >&2
exit 1
