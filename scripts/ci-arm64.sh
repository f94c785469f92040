#!/usr/bin/env bash
# The ARM64 build, cross-compiled on an x86-64 host: every suite, the window
# and its offscreen tests included, run under qemu-aarch64, and calc-replay
# compared byte for byte with the x86-64 build. Skipped on an ARM64 machine,
# where the normal build is the ARM64 build. See scripts/cross-test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh
suite_start ci-arm64
exec bash scripts/cross-test.sh arm64
