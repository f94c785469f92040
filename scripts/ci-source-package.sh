#!/usr/bin/env bash
# The Debian source package, as Debian builds and checks it:
#  1. made from the git tree (scripts/source-package.sh) and checked by
#     lintian (any error or warning fails);
#  2. built twice in a Debian 13 build daemon's root (scripts/debian13-root.sh
#     buildd: Essential, build-essential and exactly the Build-Depends), each
#     time from the .dsc unpacked by dpkg-source -x, so that the Build-Depends
#     are shown to be enough;
#  3. the second build changes what a build must not depend on: its path,
#     the clock (faketime, 398 days on), the time zone, the umask, the
#     locale, the host name (a UTS namespace of its own), the number of jobs,
#     and the test run (nocheck). The packages of both builds must be the
#     same bytes; when they are not, diffoscope says where they differ.
# The two builds run side by side, each in a throwaway layer (overlayfs)
# over the cached root, which is only read. Skipped where the tree is not a
# git tree (no source package to make) and where mounting is not allowed
# (not root).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh
suite_start ci-source-package
WORK=${SOURCE_PACKAGE_BUILD_DIR:-$ROOT/build-source}

# What is left of a previous run: its layers may hold files of any owner.
rm -rf "$WORK"
mkdir -p "$WORK/source"
dsc=$(bash scripts/source-package.sh "$WORK/source" | tail -n 1)
echo "== lintian $(basename "$dsc")"
lintian_strict "$dsc"
phase "source package and lintian"

CHROOT=$(bash scripts/debian13-root.sh buildd | tail -n 1)
phase "build root"

package=$(dpkg-parsechangelog -SSource)
version=$(dpkg-parsechangelog -SVersion)
upstream=${version%-*}
upstream=${upstream#*:}

# build_in_layer NAME BUILD_PATH HOSTNAME VARY: builds the source package in a
# layer of its own over the root, the unpacked sources at BUILD_PATH; with
# VARY=1 in the changed environment. The packages land in
# $WORK/NAME/build/BUILD_PATH/.., the log in $WORK/NAME.log.
build_in_layer() {
  local name=$1 build_path=$2 host=$3 vary=$4 layer=$WORK/$1
  mkdir -p "$layer/upper" "$layer/work" "$layer/root" "$layer/build"
  unshare --mount --uts --pid --fork --propagation private \
    bash -euo pipefail -s "$CHROOT" "$layer" "$WORK/source" "$dsc" "$build_path" "$host" "$vary" "$package-$upstream" \
    >"$WORK/$name.log" 2>&1 <<'INSIDE'
CHROOT=$1 LAYER=$2 SOURCE=$3 DSC=$4 BUILD_PATH=$5 HOST=$6 VARY=$7 SOURCE_FOLDER=$8
R=$LAYER/root
mount -t overlay overlay -o "lowerdir=$CHROOT,upperdir=$LAYER/upper,workdir=$LAYER/work" "$R"
. scripts/lib.sh
mount_build_folders "$R"
mkdir -p "$R/source" "$R/build"
mount --bind -o ro "$SOURCE" "$R/source"
mount --bind "$LAYER/build" "$R/build"
hostname "$HOST"
env=(PATH="$ROOT_PATH" HOME=/nonexistent)
if [[ $VARY == 1 ]]; then
  # Only in this layer: faketime, and a French locale to build in.
  chroot "$R" sh -c 'dpkg -i /var/cache/calculatrice-tools/*.deb >/dev/null && localedef -i fr_FR -f UTF-8 fr_FR.UTF-8'
  env+=(LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8 TZ=XYZ-14 "DEB_BUILD_OPTIONS=parallel=1 nocheck")
  umask_value=0002
  clock=(faketime -f +398d)
else
  env+=(LANG=C.UTF-8 TZ=UTC "DEB_BUILD_OPTIONS=parallel=2")
  umask_value=0022
  clock=()
fi
echo "build in $BUILD_PATH on host $(hostname), umask $umask_value, ${env[*]:2}${clock:+, ${clock[*]}}"
exec chroot "$R" /usr/bin/env -i "${env[@]}" bash -euo pipefail -c '
  umask "$1"; shift
  mkdir -p "$(dirname "$1")"
  cd "$(dirname "$1")"
  dpkg-source -x "$2" "$(basename "$1")"
  cd "$(basename "$1")"
  echo "the build'"'"'s clock: $("${@:3}" date)"
  "${@:3}" dpkg-buildpackage -b -us -uc' \
  - "$umask_value" "$BUILD_PATH" "/source/$(basename "$DSC")" "${clock[@]}"
INSIDE
}

build_in_layer first "/build/$package-$upstream" buildd-a 0 & first=$!
build_in_layer second "/build/a/much/longer/path/$package-$upstream" other-machine 1 & second=$!
wait "$first" || { echo "ci-source-package: FAILED: the build in the build root:" >&2; tail -n 60 "$WORK/first.log" >&2; status=1; }
wait "$second" || { echo "ci-source-package: FAILED: the build in the changed environment:" >&2; tail -n 60 "$WORK/second.log" >&2; status=1; }
phase "two builds"
((status == 0)) || exit 1
grep -h -e '^build in' -e "^the build's clock" "$WORK/first.log" "$WORK/second.log"

# The packages of both builds, compared byte for byte.
# The program's package first, then its -dbgsym.
mapfile -t debs < <(cd "$WORK/first/build" && ls -- *.deb | LC_ALL=C sort -t _ -k 1,1)
((${#debs[@]})) || { echo "ci-source-package: FAILED: the build made no package" >&2; exit 1; }
for deb in "${debs[@]}"; do
  a=$WORK/first/build/$deb
  b=$WORK/second/build/a/much/longer/path/$deb
  if [[ ! -f $b ]]; then
    echo "ci-source-package: FAILED: the second build made no $deb" >&2
    status=1
  elif cmp -s "$a" "$b"; then
    echo "reproducible: $deb ($(sha256sum <"$a" | cut -c1-16)...)"
  else
    echo "ci-source-package: FAILED: $deb differs between the two builds" >&2
    if ! command -v diffoscope >/dev/null; then
      # Only its minimal form, without recommended packages (which would
      # bring hundreds).
      apt_get install --no-install-recommends diffoscope-minimal >/dev/null ||
        echo "ci-source-package: diffoscope could not be installed" >&2
    fi
    # diffoscope's exit code is 1 when it finds a difference: known already.
    if command -v diffoscope >/dev/null; then diffoscope --text - "$a" "$b" >&2 || true; fi
    status=1
  fi
done
phase "comparison"

print_phases ci-source-package
if ((status == 0)); then
  echo "ci-source-package: the source package is lintian-clean, builds from its Build-Depends alone and reproducibly"
fi
exit $status
