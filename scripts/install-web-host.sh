#!/usr/bin/env bash
# Installs what scripts/packages-web-host.txt lists and is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh
install_missing --no-install-recommends scripts/packages-web-host.txt
