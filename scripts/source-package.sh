#!/usr/bin/env bash
# Makes the Debian source package from this git tree: the upstream tarball
# (git archive of everything but debian/), the Debian tarball and the .dsc,
# format 3.0 (quilt), unsigned.
#
#   scripts/source-package.sh [OUTDIR]   (default dist/); prints the .dsc's path
#
# The sources are the tree as committed plus the changes to tracked files not
# committed yet (git stash create); files git does not track are left out.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
OUT=$(realpath -m "${1:-$ROOT/dist}")
command -v git >/dev/null || { echo "source-package: git is needed" >&2; exit 1; }
git rev-parse --git-dir >/dev/null 2>&1 || { echo "source-package: $ROOT is not a git tree" >&2; exit 1; }

# A commit holding the work tree's changes, or HEAD when there are none (a
# fresh clone may have no identity configured to sign that commit with).
tree=$(GIT_AUTHOR_NAME=source-package GIT_AUTHOR_EMAIL=source-package@localhost \
        GIT_COMMITTER_NAME=source-package GIT_COMMITTER_EMAIL=source-package@localhost git stash create)
tree=${tree:-HEAD}
package=$(dpkg-parsechangelog -SSource)
version=$(dpkg-parsechangelog -SVersion)
upstream=${version%-*}
upstream=${upstream#*:}

mkdir -p "$OUT"
WORKDIR=$(mktemp -d "$OUT/.source.XXXXXX")
trap 'rm -rf "$WORKDIR"' EXIT
# The upstream tarball: git gives every file the commit's time, so the same
# commit always gives the same tarball.
orig=${package}_$upstream.orig.tar.xz
git archive --format=tar --prefix="$package-$upstream/" "$tree" -- . ':(exclude)debian' |
  xz -6 -T1 >"$WORKDIR/$orig"
mkdir "$WORKDIR/$package-$upstream"
git archive --format=tar "$tree" | tar -C "$WORKDIR/$package-$upstream" -xf -
(cd "$WORKDIR" && dpkg-source --compression=xz -b "$package-$upstream" >&2)
dsc=${package}_${version#*:}.dsc
rm -f "$OUT/$orig" "$OUT/$dsc" "$OUT/${package}_${version#*:}.debian.tar.xz"
mv "$WORKDIR/$orig" "$WORKDIR/$dsc" "$WORKDIR/${package}_${version#*:}.debian.tar.xz" "$OUT/"
echo "$OUT/$dsc"
