#!/usr/bin/env bash
# Generates, into a folder of its own (used through LOCPATH, so no root and no
# change to the machine's locales), a handful of the locales Debian lists:
# those where the old table of conventions and the C library disagreed, a
# few ordinary ones, one whose value is followed by a comment in its source
# (uk_UA), one whose decimal point lies outside ASCII; and two made
# up for the tests, whose decimal points are ";" and a middle dot.
#   make_test_locales.sh OUTPUT_DIR
# localedef warns (exit code 1) about some sources yet writes them; a locale
# counts as made when its LC_NUMERIC is there.
set -euo pipefail
OUTPUT=$1
HERE=$(cd "$(dirname "$0")" && pwd)
SUPPORTED=/usr/share/i18n/SUPPORTED
[[ -r $SUPPORTED ]] || { echo "no $SUPPORTED (Debian package locales)" >&2; exit 1; }
command -v localedef >/dev/null || { echo "localedef is missing (Debian package libc-bin)" >&2; exit 1; }

# Names exactly as SUPPORTED writes them; the charset comes from there too.
NAMES=(af_ZA en_ZA hy_AM tk_TM uz_UZ eo ff_SN ht_HT ku_TR uk_UA fr_FR de_CH fr_BE.UTF-8 ps_AF en_US)

rm -rf "$OUTPUT.tmp"
mkdir -p "$OUTPUT.tmp"
for name in "${NAMES[@]}"; do
    charset=$(awk -v n="$name" '$1 == n { print $2; exit }' "$SUPPORTED")
    [[ -n $charset ]] || { echo "$name is not in $SUPPORTED" >&2; exit 1; }
    source=${name%%.*}
    localedef -i "$source" -f "$charset" "$OUTPUT.tmp/$name" 2>"$OUTPUT.tmp/$name.log" ||
        [[ -e $OUTPUT.tmp/$name/LC_NUMERIC ]] || { cat "$OUTPUT.tmp/$name.log" >&2; exit 1; }
done
for made_up in xx_PV xx_MD; do
    localedef -i "$HERE/locales/$made_up" -f ISO-8859-1 "$OUTPUT.tmp/$made_up" 2>"$OUTPUT.tmp/$made_up.log" ||
        [[ -e $OUTPUT.tmp/$made_up/LC_NUMERIC ]] || { cat "$OUTPUT.tmp/$made_up.log" >&2; exit 1; }
done
rm -f "$OUTPUT.tmp"/*.log
rm -rf "$OUTPUT"
mv "$OUTPUT.tmp" "$OUTPUT"
