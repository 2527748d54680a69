#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them all (or the ones named, e.g. script_bench).
# TESSELIN_BENCH_MB sets the size of the large message file (default 200).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSELIN_BENCH=ON -DTESSELIN_TESTS=OFF -DTESSELIN_GUI=OFF >/dev/null
cmake --build build-rel -j"$(nproc)"
names=("$@")
[ ${#names[@]} -gt 0 ] || names=(script_bench table_bench main_window_bench edit_text_bench message_file_bench)
for name in "${names[@]}"; do
  echo "== $name"
  "build-rel/bench/$name"
done
