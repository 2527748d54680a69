#!/usr/bin/env bash
# The program under a real X server, driven from the keyboard as a user would: Xvfb with a
# window manager (openbox), keys sent with xdotool. On a copy of the demo (its load report
# taken away with Return), every window the main window opens is opened with its mnemonic
# (each entry's editor, rename, new, paths, ID change, top menu with its header and footer)
# and closed with Escape; then "保存終了"
# (Alt+X). It fails when the program crashes, a window does not come or go, a message is
# left open, or any file of the demo differs afterwards from the demo, the script from what
# --save writes. Then a first start in a Wine prefix with the demo and no settings: the table
# file chooser opens on the demo's table, and Return opens the main window on it.
#   bash tools/smoke_test.sh [PROGRAM]    (default: build-test/tesselin, built when missing)
# Needs no display and no standard input; TESSELIN_SMOKE_TIMEOUT sets the seconds to wait
# for a window (default 20).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
wait_s="${TESSELIN_SMOKE_TIMEOUT:-20}"
bash tools/install-deps.sh smoke

program="${1:-}"
if [ -z "$program" ]; then
  program=build-test/tesselin
  if [ ! -x "$program" ]; then
    cmake -S . -B build-test -G Ninja -DTESSELIN_SANITIZE=ON -DTESSELIN_BENCH=ON >/dev/null
    cmake --build build-test -j"${TESSELIN_JOBS:-$(nproc)}" --target tesselin >/dev/null
  fi
fi
program=$(realpath "$program")

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tesselin-smoke-XXXXXX")
xvfb_pid="" wm_pid="" app_pid=""
cleanup() {
  for pid in $app_pid $wm_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "smoke test failed: $*" >&2
  if [ -s "$scratch/app.err" ]; then
    echo "the program's standard error:" >&2
    tail -n 40 "$scratch/app.err" >&2
  fi
  exit 1
}
exec </dev/null

mkdir -m 700 "$scratch/runtime"
export XDG_RUNTIME_DIR="$scratch/runtime" XDG_CONFIG_HOME="$scratch/config" HOME="$scratch/home"
mkdir -p "$HOME" "$XDG_CONFIG_HOME"
unset WINEPREFIX WAYLAND_DISPLAY QT_QPA_PLATFORM
export LANG=C.UTF-8 LC_ALL=C.UTF-8
# The sanitizers report faults; the leaks of the toolkit's libraries at exit are not ours.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

# The X server on the first free display, and the window manager.
exec 3>"$scratch/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 200); do [ -s "$scratch/display" ] && break; sleep 0.05; done
exec 3>&-
[ -s "$scratch/display" ] || fail "Xvfb did not start: $(tail -n 5 "$scratch/xvfb.log")"
export DISPLAY=":$(head -n1 "$scratch/display")"
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep 'window id #' >/dev/null; }
# The window manager, started again when it ends before it is up.
for _ in 1 2 3; do
  openbox >"$scratch/openbox.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq $((wait_s * 20))); do
    wm_running && break
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.05
  done
  wm_running && break
done
wm_running || fail "openbox did not start: $(tail -n 5 "$scratch/openbox.log")"

# Two copies of the demo: one for the window, one that --save writes for comparison.
for world in window saved; do
  mkdir -p "$scratch/$world/c"
  cp -r examples/demo/. "$scratch/$world/c/"
done
run_in() { "$program" --settings "$scratch/$1.ini" --drive "C=$scratch/$1/c" --table 'C:\V\DEMO.TBL' "${@:2}"; }
run_in saved --save >/dev/null 2>"$scratch/save.err" || fail "--save on the demo: $(cat "$scratch/save.err")"

run_in window >"$scratch/app.out" 2>"$scratch/app.err" &
app_pid=$!

# The active window's id, once it is not the given one (and not none); fails after the wait.
active_other_than() {
  local before=$1 what=$2 id
  for _ in $(seq $((wait_s * 20))); do
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended while waiting for $what"
    id=$(xdotool getactivewindow 2>/dev/null || true)
    if [ -n "$id" ] && [ "$id" != "$before" ]; then
      echo "$id"
      return
    fi
    sleep 0.05
  done
  fail "no window came for $what within ${wait_s}s"
}

# Waits until the given window is active again (the one opened from it has closed).
wait_active() {
  local id=$1 what=$2
  for _ in $(seq $((wait_s * 20))); do
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended while waiting for $what"
    [ "$(xdotool getactivewindow 2>/dev/null || true)" = "$id" ] && return
    sleep 0.05
  done
  fail "$what: the window \"$(xdotool getactivewindow getwindowname 2>/dev/null || true)\" is still open after ${wait_s}s"
}

# The program's visible windows.
visible_windows() { xdotool search --onlyvisible --name '.' 2>/dev/null | sort -u; }

# The demo holds lines a save would not keep: the load tells them once, before the main
# window is used; Return takes the message away.
dismiss_load_report() {
  local id
  id=$(timeout "$wait_s" xdotool search --sync --onlyvisible --name '^データの読み込み$' 2>/dev/null | head -n1) || true
  [ -n "$id" ] || fail "the load report of the demo did not come within ${wait_s}s"
  xdotool windowactivate --sync "$id" >/dev/null 2>&1 || true
  wait_active "$id" "the load report"
  xdotool key --clearmodifiers Return
}
dismiss_load_report

main=$(timeout "$wait_s" xdotool search --sync --onlyvisible --name '^Tesselin for ' 2>/dev/null |
  head -n1) || true
[ -n "$main" ] || fail "the main window did not open within ${wait_s}s"
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
wait_active "$main" "the main window"
echo "main window: $(xdotool getwindowname "$main")"

# Presses keys in window parent, waits for a new window (the X server is the test's own: every
# window on it is the program's), opens and closes the windows that the keys after it open
# from it, one after the other, then closes it with Escape and waits for parent again.
opened=0
open_and_close() {
  local parent=$1 keys=$2 what=$3 id child
  xdotool key --clearmodifiers "$keys"
  id=$(active_other_than "$parent" "$what")
  echo "  $what: \"$(xdotool getwindowname "$id")\""
  opened=$((opened + 1))
  for child in "${@:4}"; do open_and_close "$id" "$child" "$what, $child"; done
  xdotool key --clearmodifiers Escape
  wait_active "$parent" "closing $what"
}

# The windows each kind of entry opens from its editor, by their mnemonics.
declare -A children=(
  [個人メール]=""
  [forum]="alt+t alt+p alt+o alt+u"
  [area]="alt+t"
  [patio]=""
)
# The entry list: Alt+L focuses it, Home goes to the first entry, each Down to the next.
mapfile -t lines < <(run_in saved --list)
[ "${#lines[@]}" -gt 0 ] || fail "the demo lists no entries"
for i in "${!lines[@]}"; do
  xdotool key --clearmodifiers alt+l Home
  for _ in $(seq "$i"); do xdotool key --clearmodifiers Down; done
  case "${lines[$i]}" in
    *フォーラム) kind=forum ;;
    # In the PATIO window Alt+T names three controls: it moves the focus and opens nothing.
    *ＰＡＴＩＯ*) kind=patio ;;
    *ＨＰ* | *ＢＢＳ*) kind=area ;;
    *) kind=個人メール ;;
  esac
  # shellcheck disable=SC2086 # the children are words of keys
  open_and_close "$main" alt+e "entry $((i + 1)) (内容編集)" ${children[$kind]}
done
entries=${#lines[@]}
open_and_close "$main" alt+r "名称変更"
open_and_close "$main" alt+n "新規追加"
open_and_close "$main" alt+p "パス設定"
open_and_close "$main" alt+i "ＩＤ変更"
open_and_close "$main" alt+t "ﾄｯﾌﾟﾒﾆｭｰ" alt+f

left=$(visible_windows | grep -vx "$main" || true)
[ -z "$left" ] || fail "windows left open: $(for w in $left; do xdotool getwindowname "$w"; done | tr '\n' ' ')"

# Presses the keys that end the program, and waits for its end with status 0 and nothing on
# its standard error.
end_with() {
  local keys=$1 what=$2 status=""
  xdotool key --clearmodifiers "$keys"
  for _ in $(seq $((wait_s * 20))); do
    if ! kill -0 "$app_pid" 2>/dev/null; then
      wait "$app_pid" && status=0 || status=$?
      break
    fi
    sleep 0.05
  done
  if [ -z "$status" ]; then
    fail "the program did not end after $what; open: $(visible_windows | while read -r w; do xdotool getwindowname "$w"; done | tr '\n' ' ')"
  fi
  app_pid=""
  [ "$status" -eq 0 ] || fail "the program ended with status $status after $what"
  [ ! -s "$scratch/app.err" ] || fail "the program wrote to standard error"
}
end_with alt+x "保存終了"

# Every file as the demo has it, the script as --save writes it.
diff -r "$scratch/saved/c" "$scratch/window/c" >"$scratch/diff.txt" ||
  fail "the files differ from the demo and --save: $(head -n 20 "$scratch/diff.txt")"
diff -r -x DEMO.DAT "$root/examples/demo" "$scratch/window/c" >"$scratch/diff.txt" ||
  fail "the files differ from the demo: $(head -n 20 "$scratch/diff.txt")"
echo "smoke test ok: $opened windows opened and closed by keys (the editors of the $entries entries among them), the files unchanged"

# A first start in a Wine prefix that holds the demo: no settings file and no table named. The
# chooser opens on the table found, nothing is written before it is chosen (Return), and then
# the main window opens on it; 操作中止 (Alt+C) leaves without a save.
prefix="$scratch/wine"
mkdir -p "$prefix/dosdevices" "$prefix/drive_c"
cp -r examples/demo/. "$prefix/drive_c/"
ln -s ../drive_c "$prefix/dosdevices/c:"
first_config="$scratch/first-config"
WINEPREFIX="$prefix" XDG_CONFIG_HOME="$first_config" "$program" >"$scratch/app.out" 2>"$scratch/app.err" &
app_pid=$!
# The window named, once it is shown and active; fails after the wait.
shown() {
  local name=$1 what=$2 id
  id=$(timeout "$wait_s" xdotool search --sync --onlyvisible --name "$name" 2>/dev/null | head -n1) || true
  [ -n "$id" ] || fail "no window for $what within ${wait_s}s (open: $(visible_windows | while read -r w; do xdotool getwindowname "$w"; done | tr '\n' ' '))"
  wait_active "$id" "$what"
  echo "$id"
}
shown '^Velkarin\.TBL を選択$' "the table file chooser of a first start" >/dev/null
[ ! -e "$first_config" ] || fail "a first start wrote $(find "$first_config" -type f) before the table was chosen"
xdotool key --clearmodifiers Return
dismiss_load_report
shown '^Tesselin for DEMO$' "the main window on the table chosen" >/dev/null
end_with alt+c "操作中止"
grep -q '^TABLE=C:\\V\\DEMO\.TBL' "$first_config/tesselin/TESSELIN.INI" ||
  fail "the chosen table is not recorded: $(cat "$first_config/tesselin/TESSELIN.INI")"
diff -r "$root/examples/demo" "$prefix/drive_c" >"$scratch/diff.txt" ||
  fail "a first start left without a save changed files: $(head -n 20 "$scratch/diff.txt")"
echo "smoke test ok: a first start in a Wine prefix opened the chooser on C:\\V\\DEMO.TBL and then the main window"
