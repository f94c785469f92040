# Sourced by the CI suites that build the engine and its non-window tests in
# a build directory of their own (clang Release, sanitizers).
#
# non_gui_suite PRESET BUILD: configures BUILD from the configure preset the
# first time, builds the engine, its tools and the test areas that need no
# window (so a window test that cannot build without Qt Widgets does not
# stand in the way), then runs their tests. Returns 1 when a test failed.
NON_GUI_AREAS=(calc tools tests/calc tests/robustness tests/x87)

non_gui_suite() {
  local preset=$1 build=$2 area status=0 targets=()
  if [[ ! -f "$build/CMakeCache.txt" ]]; then
    cmake -S "$ROOT" --preset "$preset" -B "$build" || return 1
  fi
  # Building also lists the tests, which runs the test programs.
  for area in "${NON_GUI_AREAS[@]}"; do
    [[ -d "$ROOT/$area" ]] && targets+=("$area/all")
  done
  cmake --build "$build" -j"$(nproc)" --target "${targets[@]}" || return 1
  for area in "${NON_GUI_AREAS[@]}"; do
    [[ -f "$build/$area/CTestTestfile.cmake" ]] || continue
    echo "== ctest $area ($preset)"
    ctest --test-dir "$build/$area" --output-on-failure -j"$(nproc)" || status=1
  done
  return $status
}
