#!/usr/bin/env bash
# Start-up under a real X server: the milliseconds from launch to the map of the main window,
# for the demo data and for scripts of 10,000 and 100,000 forum entries, against a bare Qt
# dialog with a list widget started the same way, run in turn: bare dialog, every case, bare
# dialog ... Gives the ratio of the medians, the lowest and highest ratio of one round, and
# the peak memory of each (every run a child of its own). Installs its measuring tools (the X
# server, a window manager) when missing.
# TESSELIN_STARTUP_RUNS sets the rounds (default 9); TESSELIN_STARTUP_NICE the niceness of the
# X server, the window manager and the programs measured (default 0; as root, a negative one
# steadies the figures on a busy machine); TESSELIN_STARTUP_BUILD the build to use (default
# build-startup, made here); TESSELIN_STARTUP_BASELINE another build of tesselin measured in
# the same rounds.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${TESSELIN_STARTUP_RUNS:-9}"
prio=(nice -n "${TESSELIN_STARTUP_NICE:-0}")

if ! command -v Xvfb >/dev/null || ! command -v openbox >/dev/null; then
  echo "installing the measuring tools: xvfb openbox x11-utils"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq xvfb openbox x11-utils >/dev/null
fi

build="${TESSELIN_STARTUP_BUILD:-build-startup}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSELIN_BENCH=ON -DTESSELIN_TESTS=OFF >/dev/null
cmake --build "$build" -j"${TESSELIN_JOBS:-$(nproc)}" --target tesselin map_timer bare_dialog >/dev/null
declare -A programs=([now]="$build/tesselin")
[ -n "${TESSELIN_STARTUP_BASELINE:-}" ] && programs[before]="$TESSELIN_STARTUP_BASELINE"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tesselin-startup-XXXXXX")
xvfb_pid="" wm_pid=""
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
mkdir -m 700 "$scratch/runtime"
export XDG_RUNTIME_DIR="$scratch/runtime"

# The X server on the first free display, and a window manager that frames the windows.
exec 3>"$scratch/display"
"${prio[@]}" Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$scratch/display")"
exec 3>&-
"${prio[@]}" openbox >/dev/null 2>&1 &
wm_pid=$!
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.05; done

# A world: a copy of the demo, with count generated forum entries before the end of its entries.
make_world() {
  local dir="$scratch/$1" count=$2
  mkdir -p "$dir/c"
  cp -r examples/demo/. "$dir/c/"
  python3 - "$dir/c/V/DEMO.DAT" "$count" <<'PY'
import sys
path, count = sys.argv[1], int(sys.argv[2])
data = open(path, "rb").read()
entries = b"".join(
    b"*-------\r\nFORUM:F%06d\r\n*/Forum %d\r\n\tP@:960301/7:MES\r\n\tANN\r\n\tRC:5\r\n\tRTN:1-3\r\n"
    b"\tP@:960301/7:LIB\r\n\t^@:SCA:1:960215\r\n\t@:WRI\r\n" % (i, i) for i in range(count))
at = data.index(b"\r\n*END----\r\n") + 2
open(path, "wb").write(data[:at] + entries + data[at:])
PY
}

cases=(demo:0 10000:10000 100000:100000)
for entry in "${cases[@]}"; do
  name=${entry%%:*}
  make_world "$name" "${entry##*:}"
  # The demo holds lines a save drops, which the start tells of before the main window opens:
  # the script is saved once, so that every start goes straight to the main window.
  "$build/tesselin" --settings "$scratch/$name/TESSELIN.INI" --drive "C=$scratch/$name/c" --table 'C:\V\DEMO.TBL' \
    --save >/dev/null
done
# One line a run: round, case, program, milliseconds, peak kB.
log="$scratch/times"
for round in $(seq "$runs"); do
  echo "$round bare bare $("${prio[@]}" "$build/bench/map_timer" "Bare dialog" "$build/bench/bare_dialog")" >>"$log"
  for entry in "${cases[@]}"; do
    name=${entry%%:*} dir="$scratch/${entry%%:*}"
    for program in "${!programs[@]}"; do
      echo "$round $name $program $("${prio[@]}" "$build/bench/map_timer" "Tesselin for" "${programs[$program]}" \
        --settings "$dir/TESSELIN.INI" --drive "C=$dir/c" --table 'C:\V\DEMO.TBL')" >>"$log"
    done
  done
done

echo "Start-up, launch to the main window's map ($runs rounds, Xvfb with openbox)"
python3 - "$log" <<'PY'
import collections, statistics, sys
runs = collections.defaultdict(dict)
for line in open(sys.argv[1]):
    round_, case, program, ms, kb = line.split()
    runs[(case, program)][round_] = (float(ms), int(kb) / 1024)
bare = runs.pop(("bare", "bare"))
bare_ms = statistics.median(ms for ms, _ in bare.values())
print(f"  {'bare Qt dialog':<34} {bare_ms:8.1f} ms                           peak {max(p for _, p in bare.values()):6.1f} MB")
for (case, program), times in sorted(runs.items(), key=lambda k: (int(k[0][0]) if k[0][0].isdigit() else 0, k[0][1])):
    ms = statistics.median(t for t, _ in times.values())
    ratios = [t / bare[r][0] for r, (t, _) in times.items()]
    label = "demo" if case == "demo" else f"demo + {case} forum entries"
    print(f"  {label + ' (' + program + ')':<34} {ms:8.1f} ms  {ms / bare_ms:5.2f}x the bare dialog"
          f" ({min(ratios):.2f} to {max(ratios):.2f})   peak {max(p for _, p in times.values()):6.1f} MB")
PY
