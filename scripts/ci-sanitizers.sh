#!/usr/bin/env bash
# The whole non-GUI test suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer (LeakSanitizer comes with the first) in its own
# build directory, then run. Any sanitizer report fails the run, including
# one from a program a test starts (reports are written to files as well).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${ASAN_BUILD_DIR:-$ROOT/build-asan}
# The engine, its tools and the test areas that need no window. Only these
# are built and run, so a window test that cannot build without Qt Widgets
# does not stand in the way.
AREAS=(calc tools tests/calc tests/robustness tests/x87)

if [[ ! -f "$BUILD/CMakeCache.txt" ]]; then
  cmake -S "$ROOT" --preset asan -B "$BUILD"
fi

REPORTS=$BUILD/sanitizer-reports
rm -rf "$REPORTS"
mkdir -p "$REPORTS"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:log_path=$REPORTS/asan"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$REPORTS/ubsan"
export LSAN_OPTIONS="log_path=$REPORTS/lsan:suppressions=$ROOT/scripts/lsan-suppressions.txt:print_suppressions=0"

# Building also lists the tests, which runs the sanitized test programs.
targets=()
for area in "${AREAS[@]}"; do
  [[ -d "$ROOT/$area" ]] && targets+=("$area/all")
done
cmake --build "$BUILD" -j"$(nproc)" --target "${targets[@]}"
status=0
for area in "${AREAS[@]}"; do
  [[ -f "$BUILD/$area/CTestTestfile.cmake" ]] || continue
  echo "== ctest $area"
  ctest --test-dir "$BUILD/$area" --output-on-failure -j"$(nproc)" || status=1
done

if compgen -G "$REPORTS/*" >/dev/null; then
  echo "Sanitizer reports:" >&2
  cat "$REPORTS"/* >&2
  status=1
fi
if ((status == 0)); then
  echo "ci-sanitizers: the non-GUI suite passed under address, undefined and leak sanitizers"
fi
exit $status
