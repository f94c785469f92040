# Same bits: calc-replay of a build for another system against the host's
# x86-64 calc-replay, on the fixed cases of tests/portability/cases/ and on
# generated operands, with both separators; the outputs must be identical
# bytes. Sourced by scripts/cross-test.sh (other processors, under qemu) and
# scripts/ci-windows.sh (Windows, under Wine).
#
#   source scripts/same-bits.sh
#   same_bits NAME LABEL HOST_BUILD WORK REPLAY [LAUNCHER...]
#
# NAME starts each line it prints, LABEL names the other build's outputs in
# WORK (emptied first). The host's calc-replay and operand generator come
# from HOST_BUILD, configured with the test preset if it is not yet.
# SAME_BITS_SCRIPTS, SAME_BITS_NUMBERS and SAME_BITS_HEX set how many
# generated operands are compared besides the fixed cases. Sets
# same_bits_compared to the number of operand runs that agreed; returns 1 if
# any output differs or a calc-replay fails.
same_bits() {
  local name=$1 label=$2 host=$3 work=$4 replay=$5
  shift 5
  local launcher=("$@") root status=0 kind sep out operands
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  if [[ ! -f "$host/CMakeCache.txt" ]]; then
    cmake -S "$root" --preset test -B "$host" >/dev/null
  fi
  cmake --build "$host" -j"$(nproc)" --target calc-replay calc-replay-inputs >/dev/null
  rm -rf "$work"
  mkdir -p "$work"
  local -A count=([scripts]=${SAME_BITS_SCRIPTS:-3000} [numbers]=${SAME_BITS_NUMBERS:-20000} [hex]=${SAME_BITS_HEX:-20000})
  local -A mode=([scripts]="" [numbers]=--number [hex]=--text)
  same_bits_compared=0
  for kind in scripts numbers hex; do
    { grep -v '^#' "$root/tests/portability/cases/$kind.txt"
      "$host/tests/portability/calc-replay-inputs" "$kind" "${count[$kind]}"; } >"$work/$kind.in"
    operands=$(wc -l <"$work/$kind.in")
    for sep in , .; do
      out=$kind-$([[ $sep == , ]] && echo comma || echo point)
      "$host/tools/calc-replay" ${mode[$kind]} --separator "$sep" <"$work/$kind.in" >"$work/$out.x86-64" ||
        { echo "$name: the host's calc-replay failed on $kind.in" >&2; status=1; }
      "${launcher[@]}" "$replay" ${mode[$kind]} --separator "$sep" <"$work/$kind.in" >"$work/$out.$label" ||
        { echo "$name: the $label calc-replay failed on $kind.in" >&2; status=1; }
      if cmp -s "$work/$out.x86-64" "$work/$out.$label"; then
        echo "$name: same bits: $operands $kind, separator '$sep': $(wc -c <"$work/$out.$label") bytes identical"
        same_bits_compared=$((same_bits_compared + operands))
      else
        echo "$name: DIFFERENT output for $kind, separator '$sep' (inputs $work/$kind.in):" >&2
        diff "$work/$out.x86-64" "$work/$out.$label" | head -n 20 >&2
        status=1
      fi
    done
  done
  return $status
}
