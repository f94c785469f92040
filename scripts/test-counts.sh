#!/usr/bin/env bash
# The number of ctest tests each build of the matrix registers, read from
# the build folders present (made by ./build.sh test, ./build.sh test all
# or the suite named): the counts docs/testing.md refers to.
#
#   scripts/test-counts.sh
set -euo pipefail
cd "$(dirname "$0")/.."

# row LABEL FOLDER SUITE [SRC]: the count of FOLDER's tests, or where it
# comes from. A build made in the Debian 13 root names its files by their
# paths there, under the folder SRC mounted as /src: given SRC, ctest reads
# it in the root, SRC mounted so again.
row() {
  local count=- lister=(ctest -N --test-dir "$2")
  [[ -n ${4:-} ]] && lister=(bash scripts/debian13-run.sh "$4" ctest -N --test-dir "/src/${2#"$4"/}")
  if [[ -f $2/CTestTestfile.cmake ]]; then
    count=$("${lister[@]}" 2>/dev/null | sed -n 's/^Total Tests: //p') || true
    printf '%-46s %5s  %s\n' "$1" "${count:-?}" "$2"
  else
    printf '%-46s %5s  %s\n' "$1" "$count" "$2 (not built: $3)"
  fi
}
printf '%-46s %5s  %s\n' build tests folder
row "x86-64, Debian 12 (preset test)" "${BUILD_DIR:-build}" "./build.sh test"
row "x86-64, Debian 13 root" build-debian13/src/build ci-debian13 build-debian13/src
row "arm64 under qemu (preset arm64)" build-arm64 ci-arm64
for arch in armel armhf i386 ppc64el riscv64 s390x; do
  row "$arch, Qt-free and static, under qemu" "build-$arch" ci-cross
done
row "Windows, Qt-free (preset windows-lean)" build-windows-lean ci-windows
# ci-windows reads the window's build through a copy of its test lists
# with this machine's paths.
row "Windows, with the window (preset windows)" build-windows/ci/ctest ci-windows
