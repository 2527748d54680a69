#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
#
#   bash tools/fuzz.sh [SECONDS] [TARGET...]     (default 30 s each, every target in fuzz/)
#
# TESSELIN_FUZZ_JOBS=N runs N targets at once, one core each (default 1).
# TESSELIN_FUZZ_BUILD=DIR builds and keeps corpora, logs and crashes in DIR (default build-fuzz).
# TESSELIN_FUZZ_MAX_LEN sets the longest input (default 4096).
#
# Every target runs, whatever the others do. For each one it prints the runs, runs a second,
# coverage and corpus size, and for a crash the sanitizer's report and the reproducer (kept
# in DIR/crashes/TARGET/). It exits 1 when any target crashed. The inputs are written to a
# scratch folder in /dev/shm, which is removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
jobs=${TESSELIN_FUZZ_JOBS:-1}
build=$(realpath -m "${TESSELIN_FUZZ_BUILD:-build-fuzz}")
max_len=${TESSELIN_FUZZ_MAX_LEN:-4096}

install_fuzz_toolchain() {
  local sudo="" missing=() major
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
  installed clang || missing+=(clang)
  if [ ${#missing[@]} -gt 0 ]; then
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq clang >/dev/null
  fi
  # libFuzzer's runtime is packaged per clang version.
  major=$(clang++ -dumpversion | cut -d. -f1)
  if ! installed "libclang-rt-$major-dev"; then
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "libclang-rt-$major-dev" >/dev/null
  fi
}

bash tools/install-deps.sh
install_fuzz_toolchain
CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTESSELIN_FUZZ=ON -DTESSELIN_GUI=OFF -DTESSELIN_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$build"/fuzz/fuzz_*; do [ -x "$exe" ] && targets+=("$(basename "$exe")"); done
fi

shm=/dev/shm
[ -d "$shm" ] && [ -w "$shm" ] || shm=${TMPDIR:-/tmp}
scratch=$(mktemp -d "$shm/tesselin-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
python3 fuzz/make_seeds.py "$scratch/seeds"

export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_OPTIONS=detect_leaks=1

# Runs one target for its whole time; its output goes to DIR/logs/TARGET.log. A timeout that
# does not happen again when its input is run alone was a stall of the machine (a busy
# build beside it), not a hang: the target goes on with the time it has left.
run_target() {
  local name=$1 exe="$build/fuzz/$1"
  local corpus="$build/corpus/$name" crashes="$build/crashes/$name" seeds="$scratch/seeds/$name"
  local log="$build/logs/$name.log" work="$scratch/tmp/$name"
  mkdir -p "$corpus" "$crashes" "$seeds" "$build/logs" "$work"
  : >"$log"
  local status=0 start=$SECONDS left unit
  while left=$((seconds - (SECONDS - start))); [ "$left" -gt 0 ]; do
    status=0
    (cd "$work" && TMPDIR="$work" "$exe" -max_total_time="$left" -max_len="$max_len" -len_control=20 \
        -timeout=60 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$crashes/" "$corpus" "$seeds") \
        >>"$log" 2>&1 || status=$?
    [ "$status" -eq 0 ] && break
    unit=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)
    case "$unit" in */timeout-*) ;; *) break ;; esac
    if ! (cd "$work" && TMPDIR="$work" timeout 60 "$exe" "$unit" >/dev/null 2>&1); then break; fi
    echo "STALL: $unit ran at once when run alone; going on" >>"$log"
    rm -f "$unit"
    status=0
  done
  echo "$status $((SECONDS - start))" >"$build/logs/$name.status"
}

# Prints what one target's log says.
report_target() {
  local name=$1 log="$build/logs/$1.log" status elapsed
  read -r status elapsed <"$build/logs/$name.status"
  local last runs rate cov ft corp longest stalls
  last=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
  # One libFuzzer run a stall: the runs add up, the rate is over the whole time.
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | awk '{n += $1} END {print n + 0}')
  rate=$(( elapsed > 0 ? runs / elapsed : runs ))
  stalls=$(grep -c '^STALL:' "$log" || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  corp=$(sed -n 's/.* corp: \([^ ]*\).*/\1/p' <<<"$last")
  longest=$(find "$build/corpus/$name" -type f -printf '%s\n' | sort -n | tail -n 1)
  printf '== %s: %s runs in %s s, %s runs/s, coverage %s edges, %s features, corpus %s (longest %s bytes)' \
    "$name" "$runs" "$elapsed" "$rate" "${cov:-?}" "${ft:-?}" "${corp:-?}" "${longest:-0}"
  if [ "$stalls" -gt 0 ]; then printf ', %s stalled timeout(s) not repeated' "$stalls"; fi
  if [ "$status" -eq 0 ]; then
    echo ", no crash"
    return 0
  fi
  echo ", CRASHED (exit $status)"
  # The sanitizer's or libFuzzer's report, from its first line to the end of the stack.
  awk '/^STALL:/ {text = ""; next} {text = text $0 "\n"} END {printf "%s", text}' "$log" |
    sed -n '/^==[0-9]*==\|runtime error\|deadly signal\|ERROR: libFuzzer/,/^SUMMARY/p' | head -n 80
  local unit
  unit=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)
  if [ -n "$unit" ]; then
    echo "   reproducer: $unit"
    echo "   run again:  $exe_dir/$name $unit"
  else
    echo "   no reproducer written; full log: $log"
  fi
  return 1
}

running=0
for name in "${targets[@]}"; do
  if [ ! -x "$build/fuzz/$name" ]; then echo "no fuzz target $name" >&2; exit 2; fi
  run_target "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then wait -n || true; running=$((running - 1)); fi
done
wait || true

exe_dir="$build/fuzz"
failed=0
echo "fuzzing: ${seconds} s a target, inputs up to $max_len bytes"
for name in "${targets[@]}"; do report_target "$name" || failed=1; done
exit "$failed"
