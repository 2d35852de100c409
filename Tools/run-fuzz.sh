#!/usr/bin/env bash
# Builds the libFuzzer targets under Fuzz/ with clang (AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs each for a bounded time on a copy of its seed corpus. Exits non-zero when any target finds
# a crash, a leak, undefined behaviour, a time-out or an allocation beyond the limit.
#   FUZZ_SECONDS   run time per target (default 20)
#   FUZZ_TARGETS   targets to run (default: all)
#   FUZZ_BUILD     build folder (default build/fuzz)
#   FUZZ_JOBS      parallel build jobs, and targets run at once (default: the number of processors)
#   FUZZ_SEED      libFuzzer's random seed (default 1, so that a CI run explores the same inputs each time)
# Findings are kept in <build folder>/findings/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-20}
seed=${FUZZ_SEED:-1}
build=${FUZZ_BUILD:-build/fuzz}
jobs=${FUZZ_JOBS:-$(nproc)}
targets=(${FUZZ_TARGETS:-XmlDataObjectFuzz PluginStateFuzz PresetsFuzz TypedPointerFuzz FormulaFuzz SkinModelStateFuzz SkinParserFuzz ImageLoadFuzz TextMeasureFuzz SkinModelFactoryFuzz SkinUIFactoryFuzz EditorScriptFuzz AnnouncedLengthFuzz})

echo "== libFuzzer build (clang, AddressSanitizer + UndefinedBehaviorSanitizer) in $build"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPELLIX_BUILD_FUZZ=ON -DPELLIX_BUILD_TESTS=OFF -DPELLIX_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target pellix_fuzz_targets

export ASAN_OPTIONS=${FUZZ_ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0}
export UBSAN_OPTIONS=${FUZZ_UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

work=$(mktemp -d "${TMPDIR:-/tmp}/pellix-fuzz-run-XXXXXX")
trap 'rm -rf "$work"' EXIT

# One target per processor at a time: each run is single-threaded, so the wall time shrinks with the
# cores while every target still gets its full time.
run_target() {
  local target=$1
  local corpus="$work/$target"
  local findings="$build/findings/$target"
  mkdir -p "$corpus" "$findings"
  cp -R "Fuzz/corpus/$target/." "$corpus/"
  # The parsers' targets run with standard error closed, so that nothing a parsed input makes the
  # code print there slows the run (libFuzzer and the sanitizers keep a copy of it for their reports;
  # the targets' own checks print their line on standard output).
  local extra=()
  [ "$target" = FormulaFuzz ] && extra=(-close_fd_mask=2)
  [ "$target" = SkinParserFuzz ] && extra=(-close_fd_mask=2)
  [ "$target" = SkinModelFactoryFuzz ] && extra=(-close_fd_mask=2)
  [ "$target" = SkinUIFactoryFuzz ] && extra=(-close_fd_mask=2)
  [ -f "Fuzz/$target.dict" ] && extra+=(-dict="Fuzz/$target.dict")
  if "$build/Fuzz/$target" -seed="$seed" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=512 \
      -timeout=10 -print_final_stats=1 -artifact_prefix="$findings/" "${extra[@]}" "$corpus" \
      >"$work/$target.log" 2>&1; then
    touch "$work/$target.ok"
  fi
}

running=0
for target in "${targets[@]}"; do
  echo "== $target for ${seconds} s"
  run_target "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

failed=()
for target in "${targets[@]}"; do
  if [ -f "$work/$target.ok" ]; then
    echo "-- $target"
    grep -E '^(stat::number_of_executed_units|stat::average_exec_per_sec|#[0-9]+ *DONE)' "$work/$target.log" || true
  else
    echo "-- $target FAILED"
    tail -n 60 "$work/$target.log"
    failed+=("$target")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzzing found faults in: ${failed[*]} (inputs in $build/findings/)"
  exit 1
fi
echo "Fuzzing found nothing."
