#!/usr/bin/env bash
# The separator table against the C library on every locale the machine's
# locales package lists: each one is generated with localedef into a folder
# of its own (through LOCPATH: no root, the machine's locales untouched),
# then the locale test compares the table with the C library on all of them.
# Takes a few minutes; the ctest suite compares on a handful.
#   scripts/check-locale-separators.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
TEST=$BUILD/tests/calc/calc_locale_tests
[[ -x $TEST ]] || { echo "no $TEST: build the tests first" >&2; exit 1; }
SUPPORTED=/usr/share/i18n/SUPPORTED
OUT=$BUILD/all-locales
rm -rf "$OUT"
mkdir -p "$OUT"
# Every listed locale, in parallel; localedef warns (exit code 1) about some
# sources yet writes them: a locale counts as made when its LC_NUMERIC is there.
grep -v '^#' "$SUPPORTED" | awk 'NF == 2 {print $1, $2}' |
  xargs -P "$(nproc)" -n 2 sh -c 'localedef -i "$(echo "$0" | sed "s/\.[^@]*//")" -f "$1" "'"$OUT"'/$0" 2>/dev/null ||
    [ -e "'"$OUT"'/$0/LC_NUMERIC" ] || echo "not made: $0 $1" >&2'
listed=$(grep -vc '^#' "$SUPPORTED")
made=$(find "$OUT" -mindepth 1 -maxdepth 1 -type d | wc -l)
echo "check-locale-separators: $made of $listed listed locales generated"
LOCPATH=$OUT "$TEST" --gtest_filter='GeneratedLocales.TableAgreesWithTheCLibraryOnEveryGeneratedLocale'
