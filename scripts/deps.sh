#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, when any is missing.
# `deps.sh package` adds what the Debian package's build (scripts/package.sh) and its checks
# (scripts/check-package.sh) use.
set -euo pipefail
pkgs=(
  cmake ninja-build g++ clang pkg-config ccache
  qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-svg-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation2 xvfb xauth openbox poppler-utils
  desktop-file-utils shared-mime-info libxml2-utils
  cmark
)
if [ "${1:-}" = package ]; then
  # dpkg-shlibdeps and file for CPack's dependency list; the checks' tools; the package's
  # recommendations, so that installing it needs nothing from the network.
  pkgs+=(dpkg-dev file lintian appstream man-db xdg-utils bash-completion)
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq "${missing[@]}"
