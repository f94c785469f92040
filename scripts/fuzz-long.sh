#!/usr/bin/env bash
# The fuzz targets for longer than CI allows: FUZZ_SECONDS per target
# (default 1800, or the first argument). The corpus grown under the build
# directory is kept between runs, so each run goes on from the last.
set -euo pipefail
export FUZZ_SECONDS=${1:-${FUZZ_SECONDS:-1800}}
exec "$(dirname "$0")/ci-fuzz.sh"
