#!/usr/bin/env bash
# The fixed cases of tests/portability/cases/ through calc-replay, with both
# separators, against the bytes an x86-64 build printed for them
# (tests/portability/expected/): the same-bits check on any processor,
# without an x86-64 build beside it.
#
#   same_bits_cases.sh CALC_REPLAY [LAUNCHER...]
# With --update, writes the expected files instead (from an x86-64 build).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
update=0
[[ ${1:-} == --update ]] && { update=1; shift; }
replay=${1:?usage: $0 [--update] CALC_REPLAY [LAUNCHER...]}
shift
launcher=("$@")
declare -A MODE=([scripts]="" [numbers]=--number [hex]=--text)
status=0
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for kind in scripts numbers hex; do
  for sep in , .; do
    name=$kind-$([[ $sep == , ]] && echo comma || echo point)
    grep -v '^#' "$here/cases/$kind.txt" | "${launcher[@]}" "$replay" ${MODE[$kind]} --separator "$sep" >"$out" ||
      { echo "calc-replay failed on $kind.txt, separator '$sep'" >&2; status=1; continue; }
    if ((update)); then
      cat "$out" >"$here/expected/$name.txt"
    elif cmp -s "$out" "$here/expected/$name.txt"; then
      echo "same bits: $kind, separator '$sep': $(wc -c <"$out") bytes"
    else
      echo "DIFFERENT from the x86-64 bytes: $kind, separator '$sep':" >&2
      diff "$here/expected/$name.txt" "$out" | head -n 20 >&2
      status=1
    fi
  done
done
exit $status
