#!/usr/bin/env bash
# The number of ctest tests each build of the matrix registers, read from
# the build folders present (made by ./build.sh test, ./build.sh test all
# or the suite named): the counts docs/testing.md refers to.
#
#   scripts/test-counts.sh
set -euo pipefail
cd "$(dirname "$0")/.."

# row LABEL FOLDER SUITE: the count of FOLDER's tests, or where it comes from.
row() {
  local count=-
  if [[ -f $2/CTestTestfile.cmake ]]; then
    count=$(ctest -N --test-dir "$2" 2>/dev/null | sed -n 's/^Total Tests: //p')
    printf '%-46s %5s  %s\n' "$1" "$count" "$2"
  else
    printf '%-46s %5s  %s\n' "$1" "$count" "$2 (not built: $3)"
  fi
}
printf '%-46s %5s  %s\n' build tests folder
row "x86-64, Debian 12 (preset test)" "${BUILD_DIR:-build}" "./build.sh test"
row "x86-64, Debian 13 root" build-debian13/src/build ci-debian13
row "arm64 under qemu (preset arm64)" build-arm64 ci-arm64
for arch in armel armhf i386 ppc64el riscv64 s390x; do
  row "$arch, Qt-free and static, under qemu" "build-$arch" ci-cross
done
row "Windows, Qt-free (preset windows-lean)" build-windows-lean ci-windows
row "Windows, with the window (preset windows)" build-windows ci-windows
