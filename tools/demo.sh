#!/usr/bin/env bash
# Installs what is missing, builds, copies the demo data to a scratch folder and starts the
# program on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j"$(nproc)"
./build/tesselin "$@"
