#!/usr/bin/env bash
# Builds the libFuzzer targets (Debian's clang, with AddressSanitizer and
# UndefinedBehaviorSanitizer) in their own build directory and runs each
# for a bounded time from its committed seeds and past findings. Any crash,
# sanitizer report, timeout or broken check fails the run; the input that
# caused it is left under the build directory's findings/.
#
#   FUZZ_SECONDS   time per target (default 60)
#   FUZZ_BUILD_DIR build directory (default build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh
suite_start ci-fuzz
BUILD=${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}
SECONDS_EACH=${FUZZ_SECONDS:-60}
TARGETS=(text_to_number number_to_text engine)
# The extended type against the x87 needs an x87.
[[ $(uname -m) == x86_64 ]] && TARGETS+=(extended)

if [[ ! -f "$BUILD/CMakeCache.txt" ]]; then
  cmake -S "$ROOT" --preset fuzz -B "$BUILD"
fi
names=()
for target in "${TARGETS[@]}"; do names+=("fuzz-${target//_/-}"); done
cmake --build "$BUILD" -j"$(nproc)" --target "${names[@]}"

# A small quarantine and short allocation traces keep the runs fast; use
# after free is still caught within the last 16 MB freed.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:quarantine_size_mb=16:malloc_context_size=8"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# One target a core: each runs its full time on a processor of its own, so
# the suite takes the time of the targets divided by the cores.
run_target() {
  local target=$1 binary=$BUILD/fuzz/fuzz-${1//_/-} work=$BUILD/corpus-work/$1 findings=$BUILD/findings/$1
  local inputs=("$work" "fuzz/corpus/$target")
  mkdir -p "$work" "$findings"
  [[ -d "fuzz/regressions/$target" ]] && inputs+=("fuzz/regressions/$target")
  "$binary" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/" "${inputs[@]}" >"$BUILD/findings/$target.log" 2>&1
}
total=0
pending=("${TARGETS[@]}")
while ((${#pending[@]})); do
  batch=("${pending[@]:0:$(nproc)}")
  pending=("${pending[@]:${#batch[@]}}")
  pids=()
  for target in "${batch[@]}"; do
    echo "== fuzz-${target//_/-}: ${SECONDS_EACH}s"
    run_target "$target" & pids+=($!)
  done
  for i in "${!batch[@]}"; do
    target=${batch[$i]}
    log=$BUILD/findings/$target.log
    if wait "${pids[$i]}"; then
      runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
      echo "   fuzz-${target//_/-}: ${runs:-0} executions, no finding"
      total=$((total + ${runs:-0}))
    else
      echo "   fuzz-${target//_/-}: FINDING (log: $log, input under $BUILD/findings/$target/):" >&2
      grep -E "finding:|ERROR:|SUMMARY:|runtime error" "$log" | head -n 20 >&2 || tail -n 40 "$log" >&2
      status=1
    fi
  done
done
echo "ci-fuzz: $total executions in all"
exit $status
