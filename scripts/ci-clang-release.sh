#!/usr/bin/env bash
# The non-GUI suites built by the other compiler, Debian's clang, in Release (the
# optimisation users build with), in their own build directory, then run.
# A result that depends on what the optimiser does with floating-point code
# shows here, where the GCC build at -O2 and the sanitizer builds would not.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh
. scripts/non-gui-suite.sh
suite_start ci-clang-release

non_gui_suite clang-release "${CLANG_BUILD_DIR:-$ROOT/build-clang}" || status=1
if ((status == 0)); then
  echo "ci-clang-release: the non-GUI suite passed built by $(clang++ --version | head -n1) in Release"
fi
exit $status
