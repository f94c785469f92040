#!/usr/bin/env bash
# Debian 13 ("trixie") beside Debian 12: in a Debian 13 root made by
# scripts/debian13-root.sh (cached outside the clone), the same README
# command a Debian 13 user runs, ./build.sh test, limited to the suites
# below: the GCC build of everything with warnings as errors and the whole
# ctest suite (window tests, end to end under Xvfb, AT-SPI), the clang
# Release suite, the Debian package with lintian and appstream, and the
# sanitizer suite (LeakSanitizer's suppressions meet glibc 2.41 there). The
# ARM64 cross run and the fuzzing stay with the host's run.
#
# The sources are copied to build-debian13/src (mounted as /src in the root),
# where the root's builds and package land; the root itself is only read and
# has packages added by build.sh. Skipped on a machine that is Debian 13
# already (its own run is the Debian 13 run) and where mounting is not
# allowed (not root).
#
#   CALC_DEBIAN13_SUITES   the ci-*.sh run inside (default below)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
WORK=${DEBIAN13_BUILD_DIR:-$ROOT/build-debian13}
SUITES=${CALC_DEBIAN13_SUITES-"ci-clang-release ci-package ci-sanitizers"}

. /etc/os-release
if [[ ${ID:-} == debian && ${VERSION_ID:-} == 13 ]]; then
  echo "ci-debian13: this machine runs Debian 13: its own run is the Debian 13 run; skipped"
  exit 0
fi
if [[ $(id -u) -ne 0 ]]; then
  echo "ci-debian13: SKIPPED: making and entering the Debian 13 root needs root" >&2
  exit 0
fi

timings=()
phase() { timings+=("$1 $((SECONDS - phase_start)) s"); phase_start=$SECONDS; }
phase_start=$SECONDS

CHROOT=$(bash scripts/debian13-root.sh | tail -n 1)
phase "root"

# The sources as committed or changed in this tree, without its builds.
mkdir -p "$WORK/src"
tar -C "$ROOT" --exclude=./.git --exclude=./build --exclude='./build-*' --exclude=./dist --exclude=./fuzz/corpus-work -cf - . |
  tar -C "$WORK/src" -xf -

# Inside a mount namespace of its own, so that every mount goes away with it,
# and a process namespace, so that nothing started inside outlives the run.
status=0
unshare --mount --pid --fork --propagation private bash -euo pipefail -s "$CHROOT" "$WORK/src" "$SUITES" <<'INSIDE' || status=1
CHROOT=$1 SRC=$2 SUITES=$3
mount -t proc proc "$CHROOT/proc"
mount --rbind /sys "$CHROOT/sys"
mount --rbind /dev "$CHROOT/dev"
mount -t tmpfs -o mode=1777 tmpfs "$CHROOT/dev/shm"
mount -t tmpfs -o mode=1777 tmpfs "$CHROOT/tmp"
mount -t tmpfs -o mode=755 tmpfs "$CHROOT/run"
mkdir -p "$CHROOT/src"
mount --bind "$SRC" "$CHROOT/src"
# apt inside (build.sh installs what the lists gained since the root was made).
cp -L /etc/resolv.conf "$CHROOT/etc/resolv.conf" 2>/dev/null || true
# The package's own tests (dh_auto_test) run on Debian 13 in the build from
# Build-Depends alone (scripts/ci-source-package.sh); the package built here
# for lintian and autopkgtest skips them.
exec chroot "$CHROOT" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  HOME=/root LANG=C.UTF-8 CI=true CALC_CI_SUITES="$SUITES" DEB_BUILD_OPTIONS=nocheck bash -c 'cd /src && ./build.sh test'
INSIDE
phase "build and tests in Debian 13"

echo "ci-debian13: ${timings[*]/%/;}"
if ((status == 0)); then
  echo "ci-debian13: ./build.sh test passed in Debian 13 ($SUITES and the ctest suite)"
else
  echo "ci-debian13: FAILED in Debian 13 (logs above; builds under $WORK/src)" >&2
fi
exit $status
