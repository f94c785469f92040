#!/usr/bin/env bash
# ./build.sh package web: the calculator as a static site that any web
# server can serve as files, dist/calculatrice-VERSION-web.zip, from the
# web build (scripts/platform-build.sh web, in the Debian 13 root). The site
# is left in build-web/site, where ./build.sh run web serves it.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
. scripts/lib.sh
VERSION=$(project_version)
ZIP=dist/calculatrice-$VERSION-web.zip

bash scripts/platform-build.sh web calculatrice >/dev/null
# In the root, whose brotli writes the precompressed files.
bash scripts/debian13-run.sh "$ROOT" python3 scripts/web_site.py build-web build-web/site "$ZIP" "$VERSION"
echo "$ZIP"
