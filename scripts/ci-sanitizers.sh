#!/usr/bin/env bash
# The whole non-GUI test suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer (LeakSanitizer comes with the first) in its own
# build directory, then run. Any sanitizer report fails the run, including
# one from a program a test starts (reports are written to files as well).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh
. scripts/non-gui-suite.sh
suite_start ci-sanitizers
BUILD=${ASAN_BUILD_DIR:-$ROOT/build-asan}

REPORTS=$BUILD/sanitizer-reports
rm -rf "$REPORTS"
mkdir -p "$REPORTS"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:log_path=$REPORTS/asan"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$REPORTS/ubsan"
export LSAN_OPTIONS="log_path=$REPORTS/lsan:suppressions=$ROOT/scripts/lsan-suppressions.txt:print_suppressions=0"

non_gui_suite asan "$BUILD" || status=1

if compgen -G "$REPORTS/*" >/dev/null; then
  echo "Sanitizer reports:" >&2
  cat "$REPORTS"/* >&2
  status=1
fi
if ((status == 0)); then
  echo "ci-sanitizers: the non-GUI suite passed under address, undefined and leak sanitizers"
fi
exit $status
