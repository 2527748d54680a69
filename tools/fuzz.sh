#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time (default 30 s).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
bash tools/install-deps.sh
command -v clang++ >/dev/null || { sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo; $sudo apt-get install -y -qq clang >/dev/null; }
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTESSELIN_FUZZ=ON -DTESSELIN_GUI=OFF -DTESSELIN_TESTS=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)"
mkdir -p build-fuzz/corpus
for target in build-fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  mkdir -p "build-fuzz/corpus/$name"
  echo "== $name"
  "$target" -max_total_time="$seconds" -max_len=65536 "build-fuzz/corpus/$name" 2>&1 | tail -n 2
done
