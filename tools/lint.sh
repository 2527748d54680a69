#!/usr/bin/env bash
# Checks the C++ sources: the layout of every tracked .h and .cpp file against .clang-format,
# then the checks of .clang-tidy over the sources of src/ and tools/render_windows/. Prints
# every finding and exits non-zero on any.
#   bash tools/lint.sh                 both
#   bash tools/lint.sh --format-only   the layout only
#   bash tools/lint.sh --tidy-only     clang-tidy only
# clang-tidy reads the compile commands of a build folder of its own, build-lint, in which
# only the Qt library's generated headers are made: nothing is compiled. The tests and the
# benchmarks are not given to clang-tidy: with the test framework's macros they take three
# times as long as src/ to check (half an hour of processor time).
set -euo pipefail
cd "$(dirname "$0")/.."

format=1 tidy=1
case "${1:-}" in
  "") ;;
  --format-only) tidy=0 ;;
  --tidy-only) format=0 ;;
  *) echo "usage: $0 [--format-only | --tidy-only]" >&2; exit 2 ;;
esac

bash tools/install-deps.sh lint
jobs=$(nproc)
status=0

if [ "$format" = 1 ]; then
  # Each place a reformat would change, with its line.
  report=$(git ls-files -z '*.h' '*.cpp' | xargs -0 clang-format --dry-run -Werror 2>&1) || true
  if [ -n "$report" ]; then
    printf '%s\n' "$report"
    places=$(grep -c 'Wclang-format-violations' <<<"$report" || true)
    files=$(grep 'Wclang-format-violations' <<<"$report" | cut -d: -f1 | sort -u | wc -l)
    echo "clang-format: $places places in $files files are not laid out as .clang-format says" \
         "(clang-format -i FILE lays them out)"
    status=1
  else
    echo "clang-format: every file is laid out as .clang-format says"
  fi
fi

if [ "$tidy" = 1 ]; then
  cmake -S . -B build-lint -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DTESSELIN_TESTS=OFF >/dev/null
  cmake --build build-lint --target tesselin_qt_autogen >/dev/null
  logs=$(mktemp -d)
  trap 'rm -rf "$logs"' EXIT
  # Each file's findings go to a log of its own, printed once every file is done.
  export LINT_LOGS=$logs
  git ls-files -z 'src/*.cpp' 'tools/render_windows/*.cpp' |
    xargs -0 -P"$jobs" -n1 sh -c \
      'clang-tidy -p build-lint --quiet "$1" >"$LINT_LOGS/$(echo "$1" | tr / _).log" 2>&1 ||
         echo "$1" >>"$LINT_LOGS/failed"' sh
  if [ -s "$logs/failed" ]; then
    # A finding in a header comes from every file that includes it: each is printed once,
    # under its path in src/ (the build folder reaches the headers through links).
    report=$(for file in $(sort "$logs/failed"); do cat "$logs/$(echo "$file" | tr / _).log"; done |
      sed -e "s|^$PWD/||" -e 's|^build-lint/include/[a-z_]*/|src/|' |
      awk '/^[^ ]+:[0-9]+:[0-9]+: (warning|error): / { skip = seen[$0]++ }
           /^[0-9]+ (warning|error)s? (and [0-9]+ errors? )?generated\.$/ { next }
           !skip')
    printf '%s\n' "$report"
    echo "clang-tidy: $(grep -cE '^[^ ]+:[0-9]+:[0-9]+: (warning|error): ' <<<"$report") findings" \
         "(the checks are in .clang-tidy)"
    status=1
  else
    echo "clang-tidy: no findings"
  fi
fi
exit $status
