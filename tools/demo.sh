#!/usr/bin/env bash
# Installs what is missing, builds, copies the demo data to a scratch folder and starts the
# program on it: drive C is the scratch folder, the settings file lies beside it, so nothing
# of yours is read or written. Without a display it lists and checks the demo instead.
# Any arguments are passed on (for example: bash tools/demo.sh --list).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j"$(nproc)"

scratch="${XDG_CACHE_HOME:-$HOME/.cache}/tesselin-demo"
rm -rf "$scratch"
mkdir -p "$scratch/c"
cp -r examples/demo/. "$scratch/c/"
run=(./build/tesselin --settings "$scratch/TESSELIN.INI" --drive "C=$scratch/c" --table 'C:\V\DEMO.TBL')
echo "demo data in $scratch/c (drive C:), settings in $scratch/TESSELIN.INI"

if [ $# -gt 0 ]; then
  exec "${run[@]}" "$@"
elif [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "${run[@]}"
else
  echo "no display: the main window cannot open here; listing and checking the demo instead"
  "${run[@]}" --list
  "${run[@]}" --check
  echo "to look at the windows without a display, render them to PNG files:"
  echo "  QT_QPA_PLATFORM=offscreen ./build/render_windows window-pictures"
fi
