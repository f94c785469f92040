#!/usr/bin/env bash
# The Qt-free parts (engine, calc-replay, the tests needing no MPFR) built
# for Debian's other release architectures with Debian's cross compilers,
# statically, and run under qemu's user-mode emulation; then calc-replay's
# output compared byte for byte with this machine's (scripts/cross-test.sh).
# arm64, which builds everything, has its own suite (scripts/ci-arm64.sh).
# Skipped on a machine that is not Debian x86-64.
#
#   CALC_CROSS_ARCHS   the architectures (default below)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh
suite_start ci-cross
ARCHS=${CALC_CROSS_ARCHS-"armel armhf i386 ppc64el riscv64 s390x"}

# Every cross compiler at once: one apt run.
bash scripts/install-cross.sh static
phase packages

for arch in $ARCHS; do
  echo "== cross-$arch"
  bash scripts/cross-test.sh "$arch" || { echo "ci-cross: FAILED: $arch" >&2; status=1; }
  phase "$arch"
done
print_phases ci-cross
exit $status
