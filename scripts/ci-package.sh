#!/usr/bin/env bash
# The Debian package as a user gets it: built, checked by lintian (any error
# or warning fails), installed with apt-get, its desktop files validated and
# the end-to-end window test run against /usr/bin/calculatrice, and the
# package's own tests (debian/tests) run by autopkgtest; then purged
# with whatever its installation pulled in, leaving the machine as it was.
#
#   CALC_PACKAGE_DEB   a package built already from these sources (the
#                      Debian 13 run takes the one the source package's
#                      build made), checked instead of building one here
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh
suite_start ci-package
PACKAGE_BUILD=$ROOT/build-package

if [[ -n ${CALC_PACKAGE_DEB:-} ]]; then
  deb=$CALC_PACKAGE_DEB
  # autopkgtest reads the tests from the package's source tree.
  rm -rf "$PACKAGE_BUILD"
  copy_sources "$PACKAGE_BUILD/src"
else
  ./build.sh package
  deb=$ROOT/dist/calculatrice_$(dpkg-parsechangelog -SVersion)_$(dpkg-architecture -qDEB_HOST_ARCH 2>/dev/null).deb
fi
[[ -f $deb ]] || { echo "ci-package: FAILED: no $deb" >&2; exit 1; }
echo "ci-package: checking $deb"

echo "== lintian $(basename "$deb")"
lintian_strict "$deb"

if dpkg-query -W -f='${Status}' calculatrice 2>/dev/null | grep -q "install ok installed"; then
  skip_suite ci-package "lintian passed, but calculatrice is installed on this machine already, and the" \
    "installed-package test would replace and then purge it"
fi

# What installing adds (the package and any dependency missing here), from
# apt's own plan, so that only those are purged afterwards.
mapfile -t added < <(apt_get -s install "$deb" | awk '/^Inst /{print $2}')
purge() {
  echo "== purging ${added[*]}"
  apt_get purge "${added[@]}" >/dev/null
}
echo "== apt-get install $(basename "$deb") (adds: ${added[*]})"
apt_get install "$deb" >/dev/null
trap purge EXIT

[[ -x /usr/bin/calculatrice ]] || failed "no /usr/bin/calculatrice"
mapfile -t desktop < <(dpkg -L calculatrice | grep '^/usr/share/applications/.*\.desktop$')
mapfile -t metainfo < <(dpkg -L calculatrice | grep '^/usr/share/metainfo/.*\.xml$')
((${#desktop[@]} == 1)) || failed "expected one desktop entry, found ${#desktop[@]}"
((${#metainfo[@]} == 1)) || failed "expected one metainfo file, found ${#metainfo[@]}"
desktop-file-validate "${desktop[@]}" || failed "desktop-file-validate ${desktop[*]}"
appstreamcli validate --no-net "${metainfo[@]}" || failed "appstreamcli validate ${metainfo[*]}"
for page in /usr/share/man/man1/calculatrice.1.gz /usr/share/man/fr/man1/calculatrice.1.gz; do
  [[ -f $page ]] || failed "no manual page $page"
done

# The window test needs its close helper from the test build.
[[ -x $HOST_BUILD/tests/e2e/e2e_close_window ]] || cmake --build "$HOST_BUILD" --target e2e_close_window
echo "== end-to-end window test on /usr/bin/calculatrice"
tests/e2e/run_e2e.sh /usr/bin/calculatrice "$HOST_BUILD/tests/e2e/artefacts-installed" \
  "$HOST_BUILD/tests/e2e/e2e_close_window" || failed "end-to-end test of the installed program"

# Debian's own tests of the installed package (debian/tests), run by
# autopkgtest as Debian's CI runs them, on this machine itself (the null
# runner; see docs/platforms-and-packaging.md), against the package just
# built. The tests start their own X server. autopkgtest's apt and dpkg
# calls do not wait for another apt, and it gives up when it sees another
# dpkg at work: it runs holding dpkg's front-end lock, which waits for
# the one running and keeps the next ones out meanwhile.
echo "== autopkgtest $(basename "$deb") (debian/tests, null runner)"
rm -rf "$PACKAGE_BUILD/autopkgtest"
if as_root python3 scripts/with-dpkg-lock.py autopkgtest --output-dir "$PACKAGE_BUILD/autopkgtest" "$deb" \
     "$PACKAGE_BUILD/src" -- null >"$PACKAGE_BUILD/autopkgtest.log" 2>&1; then
  sed 's/^/autopkgtest: /' "$PACKAGE_BUILD/autopkgtest/summary"
else
  tail -n 60 "$PACKAGE_BUILD/autopkgtest.log" >&2
  failed "autopkgtest (whole log in $PACKAGE_BUILD/autopkgtest.log)"
fi

((status == 0)) && echo "ci-package: the package passed lintian, installs, runs, passes autopkgtest and purges"
exit $status
