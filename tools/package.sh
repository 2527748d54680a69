#!/usr/bin/env bash
# Builds the Debian package build-package/tesselin_VERSION_ARCH.deb in Release, checks it,
# and tries it out unpacked:
#   - the desktop entry and the AppStream metadata pass their validators, and the manual
#     page formats without warnings;
#   - every shared library the program links comes from a package its Depends names, the
#     font package is named too, and apt resolves them all on an empty system;
#   - lintian finds no error and no warning (informational tags are printed);
#   - the changelog, NEWS.md and the desktop metadata start with the project's version;
#   - the unpacked tesselin prints --help and its --version, and lists the demo data (--list).
# Install it afterwards with: apt install ./build-package/tesselin_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=build-package
bash tools/install-deps.sh package

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSELIN_PACKAGE=ON \
  -DTESSELIN_TESTS=OFF -DTESSELIN_BENCH=OFF >/dev/null
cmake --build "$build" -j"${TESSELIN_JOBS:-$(nproc)}"
rm -f "$build"/tesselin_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/tesselin_*.deb)
echo "package: $deb"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "package check failed: $*" >&2; exit 1; }

dpkg-deb -x "$deb" "$scratch/root"
dpkg-deb -f "$deb" Package Version Architecture Maintainer Depends

# lintian: every tag is printed; an error or a warning fails the check. As root it wants to
# be told that is meant.
lintian_opts=(--info --display-info --tag-display-limit 0)
[ "$(id -u)" -eq 0 ] && lintian_opts+=(--allow-root)
lintian_status=0
lintian "${lintian_opts[@]}" "$deb" >"$scratch/lintian.txt" 2>&1 || lintian_status=$?
sed 's/^/  lintian: /' "$scratch/lintian.txt"
[ "$lintian_status" -le 1 ] || fail "lintian could not check the package (status $lintian_status)"
if grep -Eq '^[EW]: ' "$scratch/lintian.txt"; then
  fail "lintian reports $(grep -c '^E: ' "$scratch/lintian.txt") errors and $(grep -c '^W: ' "$scratch/lintian.txt") warnings"
fi
files=(usr/bin/tesselin usr/share/man/man1/tesselin.1.gz usr/share/applications/org.tesselin.Tesselin.desktop
       usr/share/icons/hicolor/scalable/apps/org.tesselin.Tesselin.svg
       usr/share/metainfo/org.tesselin.Tesselin.metainfo.xml usr/share/tesselin/screenshots/main-window.png
       usr/share/tesselin/help usr/share/doc/tesselin/copyright usr/share/doc/tesselin/changelog.gz)
for f in "${files[@]}"; do [ -e "$scratch/root/$f" ] || fail "$f is not in the package"; done
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package version is not the project's"
[ "$(head -n1 data/debian/changelog)" = "tesselin ($version) unstable; urgency=medium" ] ||
  fail "data/debian/changelog does not begin with version $version"
news=$(grep -m1 '^## ' NEWS.md)
[[ "$news" == "## $version "* ]] || fail "NEWS.md does not begin with version $version"
release=$(grep -m1 '<release ' "$scratch/root/usr/share/metainfo/org.tesselin.Tesselin.metainfo.xml")
[[ "$release" == *"version=\"$version\""* ]] || fail "the desktop metadata's newest release is not $version"

desktop-file-validate "$scratch/root/usr/share/applications/org.tesselin.Tesselin.desktop"
appstreamcli validate --no-net --explain "$scratch/root/usr/share/metainfo/org.tesselin.Tesselin.metainfo.xml"
man_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$scratch/root/usr/share/man/man1/tesselin.1.gz" 2>&1 >/dev/null || true)
[ -z "$man_warnings" ] || fail "the manual page: $man_warnings"

# Every library the program names (NEEDED) belongs to a package that Depends names.
depends=$(dpkg-deb -f "$deb" Depends)
grep -qw fonts-ipafont-gothic <<<"$depends" || fail "Depends lacks the font package"
program="$scratch/root/usr/bin/tesselin"
for lib in $(objdump -p "$program" | awk '$1 == "NEEDED" {print $2}'); do
  path=$(ldd "$program" | awk -v lib="$lib" '$1 == lib {print $3}')
  [ -n "$path" ] || fail "$lib is not found on this machine"
  owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "$(realpath "$path")" 2>/dev/null ||
          dpkg -S "/usr$path" 2>/dev/null || true)
  owner=${owner%%:*}
  [ -n "$owner" ] || fail "no package holds $path"
  grep -qw -- "$owner" <<<"$depends" || fail "$lib comes from $owner, which Depends does not name"
  echo "  $lib: $owner"
done

# On a machine with none of these installed, apt finds every dependency in the archive
# (a dry run against an empty package database).
if compgen -G "/var/lib/apt/lists/*_Packages*" >/dev/null; then
  : >"$scratch/empty-status"
  apt-get install -s -o Dir::State::status="$scratch/empty-status" "./$deb" >"$scratch/apt.txt" 2>&1 ||
    fail "apt cannot install the package on an empty system: $(tail -n 5 "$scratch/apt.txt")"
  grep -q '^Conf tesselin ' "$scratch/apt.txt" || fail "apt would not set up the package: $(tail -n 5 "$scratch/apt.txt")"
  echo "apt on an empty system: $(grep -c '^Inst ' "$scratch/apt.txt") packages, tesselin among them"
else
  echo "apt dry run skipped: no package lists (apt-get update makes them)"
fi

# The unpacked program works: its help, and the list of the demo data.
"$program" --help >"$scratch/help.txt" || fail "tesselin --help failed"
grep -q -- "--list" "$scratch/help.txt" || fail "tesselin --help does not name --list"
[ "$("$program" --version)" = "tesselin $version" ] || fail "tesselin --version does not print $version"
cp -r examples/demo "$scratch/demo"
run() { "$program" --settings "$scratch/settings.ini" --drive "C=$scratch/demo" --table 'C:\V\DEMO.TBL' "$@"; }
run --list >"$scratch/list.txt" || fail "tesselin --list failed on the demo data"
run --check >"$scratch/check.txt" || fail "tesselin --check failed on the demo data"
entries=$(sed -n 's/^script file .*: reads, \([0-9]*\) entries$/\1/p' "$scratch/check.txt")
[ -n "$entries" ] && [ "$entries" -gt 0 ] && [ "$(wc -l <"$scratch/list.txt")" -eq "$entries" ] ||
  fail "--list printed $(wc -l <"$scratch/list.txt") lines for ${entries:-no} entries"
diff -r examples/demo "$scratch/demo" >/dev/null || fail "--list or --check changed the demo data"
echo "unpacked tesselin: --help ok, --list printed the $entries entries of the demo"
echo "ok: $deb (install it with: apt install ./$deb)"
