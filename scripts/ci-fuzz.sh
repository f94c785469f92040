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
ROOT=$PWD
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
status=0
total=0
for target in "${TARGETS[@]}"; do
  binary=$BUILD/fuzz/fuzz-${target//_/-}
  work=$BUILD/corpus-work/$target
  findings=$BUILD/findings/$target
  mkdir -p "$work" "$findings"
  inputs=("$work" "fuzz/corpus/$target")
  [[ -d "fuzz/regressions/$target" ]] && inputs+=("fuzz/regressions/$target")
  log=$BUILD/findings/$target.log
  echo "== fuzz-${target//_/-}: ${SECONDS_EACH}s"
  if "$binary" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$findings/" "${inputs[@]}" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    echo "   ${runs:-0} executions, no finding"
    total=$((total + ${runs:-0}))
  else
    echo "   FINDING (log: $log, input under $findings/):" >&2
    grep -E "finding:|ERROR:|SUMMARY:|runtime error" "$log" | head -n 20 >&2 || tail -n 40 "$log" >&2
    status=1
  fi
done
echo "ci-fuzz: $total executions in all"
exit $status
