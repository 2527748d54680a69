#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them all (or the ones named, e.g. script_bench),
# then `--save` on large scripts (tools/save_bench.py) and the start-up (tools/startup_bench.sh),
# and prints every benchmark's median and, for each one measured against a floor, the ratio of
# the medians with the lowest and highest ratio of one round (tools/bench_report.py). A floor
# always runs in turn with what it is compared with: floor, program, floor, program ...
#
# TESSELIN_BENCH_BASELINE=REV (a commit, e.g. main) builds that commit with today's bench/
# beside this tree and runs everything on both in the same run: the in-process benchmarks one
# build after the other, each against its own floor; --save and the start-up with both builds
# in the same rounds (and --save checks that both write the same bytes).
# TESSELIN_BENCH_MB sets the size of the large message file (default 200);
# TESSELIN_BENCH_REPETITIONS how often each benchmark without a floor runs (default 5), of
# which the median is taken; TESSELIN_BENCH_RUNS the rounds of --save (default 9);
# TESSELIN_SAVE_ENTRIES the entry counts of --save (default "100000 1000000").
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs="${TESSELIN_JOBS:-$(nproc)}"

# build DIR SOURCE: a Release build of the program and the benchmarks.
build() {
  cmake -S "$2" -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSELIN_BENCH=ON -DTESSELIN_TESTS=OFF >/dev/null
  cmake --build "$1" -j"$jobs" >/dev/null
}

build build-rel .
base=""
if [ -n "${TESSELIN_BENCH_BASELINE:-}" ]; then
  base=build-base
  rm -rf "$base/tree"
  mkdir -p "$base/tree"
  git archive "$TESSELIN_BENCH_BASELINE" | tar -x -C "$base/tree"
  rm -rf "$base/tree/bench"
  cp -r bench "$base/tree/bench"
  echo "baseline: $(git rev-parse --short "$TESSELIN_BENCH_BASELINE") with today's benchmarks, in $base"
  build "$base/build" "$base/tree"
fi

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for source in bench/*_bench.cpp bench/qt/*_bench.cpp; do names+=("$(basename "$source" .cpp)"); done
fi
failed=()

# run BUILD RESULTS: every benchmark named, from the build given.
run() {
  local build=$1 results=$2
  rm -rf "$results"
  mkdir -p "$results"
  for name in "${names[@]}"; do
    local source=bench/$name.cpp
    [ -f "$source" ] || source=bench/qt/$name.cpp
    echo "== $name ($build)"
    local repetitions=()
    # A program whose benchmarks run against a floor (or take the median of their own
    # iterations) runs once; the others are repeated, and the median of the repetitions taken.
    if ! grep -q 'MeasureAgainstFloor\|MeasureMedian' "$source"; then
      repetitions=(--benchmark_repetitions="${TESSELIN_BENCH_REPETITIONS:-5}" --benchmark_display_aggregates_only=true)
    fi
    QT_QPA_PLATFORM=offscreen "$build/bench/$name" "${repetitions[@]}" --benchmark_out="$results/$name.json" \
      --benchmark_out_format=json || failed+=("$name ($build)")
  done
}

run build-rel build-rel/bench-results
[ -n "$base" ] && run "$base/build" "$base/bench-results"

echo
echo "Summary (medians)"
shopt -s nullglob
if [ -n "$base" ]; then
  python3 tools/bench_report.py --baseline "$base/bench-results" build-rel/bench-results/*.json
else
  python3 tools/bench_report.py build-rel/bench-results/*.json
fi
if [ $# -eq 0 ]; then
  baseline=()
  [ -n "$base" ] && baseline=(--baseline "$base/build/tesselin")
  echo
  # shellcheck disable=SC2086
  python3 tools/save_bench.py --program build-rel/tesselin "${baseline[@]}" \
    --entries ${TESSELIN_SAVE_ENTRIES:-100000 1000000} || failed+=(save)
  echo
  TESSELIN_STARTUP_BASELINE="${base:+$base/build/tesselin}" bash tools/startup_bench.sh || failed+=(startup)
fi
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
