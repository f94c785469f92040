#!/usr/bin/env bash
# Debian 13 ("trixie") beside Debian 12: in the Debian 13 root
# (scripts/debian13-root.sh, entered by scripts/debian13-run.sh), the same
# README command a Debian 13 user runs, ./build.sh test all, limited to the
# suites below: the GCC build of everything with warnings as errors and the
# whole ctest suite (window tests, end to end under Xvfb, AT-SPI), the clang
# Release suite, the Debian package with lintian, appstream and autopkgtest,
# and the sanitizer suite (LeakSanitizer's suppressions meet glibc 2.41
# there). The ARM64 cross run and the fuzzing stay with the host's run.
#
# The package checked is the one the source package's first build made in
# the Debian 13 build root, when ./build.sh test all ran that suite just
# before and passes its folder in CALC_DEBIAN13_DEBS: the same sources are
# not built into a package twice. Otherwise the root builds its own.
#
# The sources are copied to build-debian13/src (mounted as /src in the root),
# where the root's builds land. Skipped on a machine that is Debian 13
# already (its own run is the Debian 13 run) and where mounting is not
# allowed (not root).
#
#   CALC_DEBIAN13_SUITES   the ci-*.sh run inside (default: those of
#                          scripts/suites.txt marked for Debian 13)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh
suite_start ci-debian13
WORK=${DEBIAN13_BUILD_DIR:-$ROOT/build-debian13}
SUITES=${CALC_DEBIAN13_SUITES-$(suite_rows | awk '$5 == "yes" {print $1}' | paste -sd ' ')}

bash scripts/debian13-root.sh >/dev/null
phase "root"

copy_sources "$WORK/src"
package=()
version=$(dpkg-parsechangelog -SVersion)
deb=calculatrice_${version}_amd64.deb
if [[ -n ${CALC_DEBIAN13_DEBS:-} && -f $CALC_DEBIAN13_DEBS/$deb ]]; then
  mkdir -p "$WORK/src/dist"
  cp "$CALC_DEBIAN13_DEBS/$deb" "$WORK/src/dist/"
  package=(CALC_PACKAGE_DEB="/src/dist/$deb")
  echo "ci-debian13: the package checked is the source package's Debian 13 build ($deb)"
fi

bash scripts/debian13-run.sh "$WORK/src" CALC_CI_SUITES="$SUITES" DEB_BUILD_OPTIONS=nocheck "${package[@]}" \
  ./build.sh test all || status=1
phase "build and tests in Debian 13"

print_phases ci-debian13
if ((status == 0)); then
  echo "ci-debian13: ./build.sh test passed in Debian 13 ($SUITES and the ctest suite)"
else
  echo "ci-debian13: FAILED in Debian 13 (logs above; builds under $WORK/src)" >&2
fi
exit $status
