#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them all (or the ones named, e.g. script_bench),
# then prints every benchmark's median and the ratios to the floors (tools/bench_report.py).
# TESSELIN_BENCH_MB sets the size of the large message file (default 200);
# TESSELIN_BENCH_REPETITIONS how often each benchmark of the other programs runs (default 5),
# of which the median is taken.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSELIN_BENCH=ON -DTESSELIN_TESTS=OFF -DTESSELIN_GUI=OFF >/dev/null
cmake --build build-rel -j"${TESSELIN_JOBS:-$(nproc)}"
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for source in bench/*_bench.cpp; do names+=("$(basename "$source" .cpp)"); done
fi
results=build-rel/bench-results
rm -rf "$results"
mkdir -p "$results"
for name in "${names[@]}"; do
  echo "== $name"
  repetitions=()
  # A program that takes the median of its own iterations runs once; the others are repeated
  # and Google Benchmark gives the median of the repetitions.
  if ! grep -q MeasureMedian "bench/$name.cpp"; then
    repetitions=(--benchmark_repetitions="${TESSELIN_BENCH_REPETITIONS:-5}" --benchmark_display_aggregates_only=true)
  fi
  "build-rel/bench/$name" "${repetitions[@]}" --benchmark_out="$results/$name.json" --benchmark_out_format=json
done
echo
echo "Summary (medians)"
python3 tools/bench_report.py "$results"/*.json
if [ $# -eq 0 ]; then echo; bash tools/startup_bench.sh; fi
