#!/usr/bin/env bash
# The non-GUI suites built by the other compiler, Debian's clang, in Release (the
# optimisation users build with), in their own build directory, then run.
# A result that depends on what the optimiser does with floating-point code
# shows here, where the GCC build at -O2 and the sanitizer builds would not.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${CLANG_BUILD_DIR:-$ROOT/build-clang}
. scripts/lib.sh
suite_needs ci-clang-release
. scripts/non-gui-suite.sh

status=0
non_gui_suite clang-release "$BUILD" || status=1
if ((status == 0)); then
  echo "ci-clang-release: the non-GUI suite passed built by $(clang++ --version | head -n1) in Release"
fi
exit $status
