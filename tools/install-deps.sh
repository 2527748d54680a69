#!/usr/bin/env bash
# Installs the Debian packages the build needs, where they are missing.
#   bash tools/install-deps.sh           the build, the tests and the benchmarks
#   bash tools/install-deps.sh package   also what tools/package.sh needs
#   bash tools/install-deps.sh lint      also what tools/lint.sh needs
#   bash tools/install-deps.sh smoke     also what tools/smoke_test.sh needs
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config qt6-base-dev libmspack-dev
          fonts-ipafont-gothic libgtest-dev libbenchmark-dev)
if [ "${1:-}" = package ]; then
  # dpkg-shlibdeps (dpkg-dev) and file find the package's dependencies; appstreamcli and
  # desktop-file-validate check the desktop metadata; man checks the manual page; lintian
  # checks the package as a whole.
  packages+=(dpkg-dev file appstream desktop-file-utils man-db lintian)
elif [ "${1:-}" = lint ]; then
  packages+=(clang-format clang-tidy)
elif [ "${1:-}" = smoke ]; then
  # An X server, a window manager, the keys sent to the windows, and xprop (x11-utils).
  packages+=(xvfb openbox xdotool x11-utils)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi
