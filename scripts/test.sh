#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (unit, GUI offscreen, end-to-end, fuzz replays).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/build.sh"
build=${FV_BUILD_DIR:-$top/build}
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 300
