#!/usr/bin/env bash
# The Debian package cross-built for the foreign architectures that have a
# package list of their own (scripts/packages-cross-<arch>.txt), as
# "./build.sh package ARCH" builds it, and checked by lintian (any error or
# warning fails). The cross build runs no tests: those of the same code run
# under qemu in scripts/ci-arm64.sh and scripts/ci-cross.sh. Skipped on a
# machine that is not Debian x86-64.
#
#   CALC_PACKAGE_ARCHS   the architectures (default below)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh
suite_start ci-package-cross
ARCHS=${CALC_PACKAGE_ARCHS-"arm64 armhf"}

version=$(dpkg-parsechangelog -SVersion)
for arch in $ARCHS; do
  deb=dist/calculatrice_${version}_$arch.deb
  rm -f "$deb"
  if ./build.sh package "$arch" && [[ -f $deb ]]; then
    echo "== lintian $(basename "$deb")"
    lintian_strict "$deb" || { echo "ci-package-cross: FAILED: lintian on $deb" >&2; status=1; }
  else
    echo "ci-package-cross: FAILED: no $deb" >&2
    status=1
  fi
  phase "$arch"
done
print_phases ci-package-cross
((status == 0)) && echo "ci-package-cross: the $ARCHS packages built and passed lintian"
exit $status
