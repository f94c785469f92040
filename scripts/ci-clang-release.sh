#!/usr/bin/env bash
# The non-GUI suites built by the other compiler, Debian's clang, in Release (the
# optimisation users build with), in their own build directory, then run.
# A result that depends on what the optimiser does with floating-point code
# shows here, where the GCC build at -O2 and the sanitizer builds would not.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${CLANG_BUILD_DIR:-$ROOT/build-clang}
# The engine, its tools and the test areas that need no window.
AREAS=(calc tools tests/calc tests/robustness tests/x87)

if [[ ! -f "$BUILD/CMakeCache.txt" ]]; then
  cmake -S "$ROOT" --preset clang-release -B "$BUILD"
fi

targets=()
for area in "${AREAS[@]}"; do
  [[ -d "$ROOT/$area" ]] && targets+=("$area/all")
done
cmake --build "$BUILD" -j"$(nproc)" --target "${targets[@]}"
status=0
for area in "${AREAS[@]}"; do
  [[ -f "$BUILD/$area/CTestTestfile.cmake" ]] || continue
  echo "== ctest $area (clang, Release)"
  ctest --test-dir "$BUILD/$area" --output-on-failure -j"$(nproc)" || status=1
done
if ((status == 0)); then
  echo "ci-clang-release: the non-GUI suite passed built by $(clang++ --version | head -n1) in Release"
fi
exit $status
